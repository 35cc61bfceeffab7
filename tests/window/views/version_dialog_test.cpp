// The version dialog: file versions through the version resource, and the communication
// library line by library level and file.
#include <gtest/gtest.h>
#include <windows.h>

#include <map>

#include "config/win_handles.h"
#include "resource_ids.h"
#include "window/file_version.h"
#include "window/version_dialog.h"
#include "window/version_rules.h"

#include "support/sim_scenario.h"

namespace {

TEST(VersionRules, CommunicationLibraryLineByLevelAndFile) {
    struct Case {
        int level;
        const wchar_t* file;
        int wagent;
        const wchar_t* network;
        bool show;
        const wchar_t* text;
    };
    // With level 0 the file name decides, without regard to case: qxapi3.dll is treated like level
    // 3 and hidden. A network name appends the plain version, as in 2.10 / 1.50. With wagent 1 a
    // generation library is shown only if there is a network name.
    const Case cases[] = {
        {3, L"QXAPI.DLL", 0, L"", false, L"1.50"},
        {0, L"qxapi3.dll", 0, L"", false, L"1.50"},
        {1, L"QXAPI.DLL", 0, L"", true, L"1.50"},
        {0, L"QXAPI.DLL", 0, L"", true, L"1.50"},
        {2, L"QXAPI2.DLL", 0, L"", true, L"2.10"},
        {2, L"QXAPI2.DLL", 0, L"NET", true, L"2.10 / 1.50"},
        {4, L"QXAPI4.DLL", 0, L"", true, L"4.02"},
        {0, L"QXAPI4.DLL", 1, L"", false, L"4.02"},
        {4, L"QXAPI4.DLL", 1, L"NET", true, L"4.02 / 1.50"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.level << " " << c.file << " " << c.wagent);
        // The last three texts are the plain, the fourth and the second generation version, in
        // that order.
        QxApiVersionInputs in{c.level, c.file, c.wagent, c.network, L"1.50", L"4.02", L"2.10"};
        QxApiVersionShown shown = QxApiVersionText(in);
        EXPECT_EQ(shown.show, c.show);
        // The text is compared for hidden rows too, so it has to be filled in even when show is
        // false.
        EXPECT_EQ(shown.text, c.text);
    }
    // No generation text and no network name: nothing to show for a generation library.
    QxApiVersionInputs empty{4, L"QXAPI4.DLL", 1, L"", L"1.50", L"", L""};
    EXPECT_FALSE(QxApiVersionText(empty).show);
    EXPECT_TRUE(IsReceiverLibrary(L"QXAPI3.DLL"));
    EXPECT_FALSE(IsReceiverLibrary(L"QXAPI.DLL"));
}

TEST(FileVersion, ProductVersionFromTheVersionResource) {
    EXPECT_FALSE(GetFileProductVersion(PackageModulePath(L"K_V6M0RD.DLL")).empty());
    wchar_t self[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    // A file without a version resource and a missing file give the same answer, an empty text.
    EXPECT_TRUE(GetFileProductVersion(self).empty());  // the test program has none
    EXPECT_TRUE(GetFileProductVersion(L"Z:\\no\\such\\file.dll").empty());
}

// Reads its texts once shown, then closes itself with OK.
class ReadingVersionDialog : public CVersionDialog {
  public:
    using CVersionDialog::CVersionDialog;
    std::map<int, std::wstring> texts;

  protected:
    BOOL OnInitDialog() override {
        // The base class fills in the texts, so it has to run before they are read.
        BOOL result = CVersionDialog::OnInitDialog();
        // Relies on the version control ids being consecutive. The texts are copied because the
        // controls are gone once Run returns.
        for (int id = IDC_VER_DRIVER; id <= IDC_VER_RECEIVER_LABEL; ++id) texts[id] = Text(id);
        // Posted, not sent, so the dialog finishes its initialisation before it handles OK; Run
        // then returns 1, the value of IDOK.
        PostMessageW(m_hWnd, WM_COMMAND, IDOK, 0);
        return result;
    }
};

TEST(VersionDialog, ShowsTheLibraryVersionOnlyForAModuleWithAVersionResource) {
    UniqueModule res(LoadLibraryExW(PackageModulePath(L"K_VRES1E.DLL").c_str(), nullptr,
                                    LOAD_LIBRARY_AS_DATAFILE));
    ASSERT_TRUE(res.valid());
    // Loaded as a real module, unlike the resource file above, because its handle is passed as the
    // library whose version is shown.
    UniqueModule library(LoadLibraryW(PackageModulePath(L"K_V6M0RD.DLL").c_str()));
    ASSERT_TRUE(library.valid());
    std::wstring expected = L"Ver. " + GetFileProductVersion(PackageModulePath(L"K_V6M0RD.DLL"));

    ReadingVersionDialog with(res.get(), VersionSources{L"", L"", L"", L"", library.get()});
    EXPECT_EQ(with.Run(nullptr), 1);
    EXPECT_EQ(with.texts[IDC_VER_LIBRARY], expected);
    EXPECT_EQ(with.texts[IDC_VER_DRIVER], L"");          // no data file: "N/A" is not shown
    EXPECT_EQ(with.texts[IDC_VER_RECEIVER_LABEL], L"");  // only for the third generation

    // Empty sources carry no library module, so the line has to stay blank.
    ReadingVersionDialog without(res.get(), VersionSources{});
    EXPECT_EQ(without.Run(nullptr), 1);
    EXPECT_EQ(without.texts[IDC_VER_LIBRARY], L"");
}

}  // namespace
