// The resource module follows the user's language. ctest runs this program twice, once with a
// German and once with an English Unix locale, which Wine turns into the user's default language
// of the process; the library asks the real GetUserDefaultLangID.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "config/res_path.h"
#include "config/res_string.h"
#include "config/win_handles.h"
#include "ids_status.h"
#include "sample_package.h"

namespace {

struct LanguageCase {
    const char* locale;  // LC_ALL of the run
    LANGID langId;
    const wchar_t* module;
    const wchar_t* readyTitle;
};

const LanguageCase kCases[] = {
    {"de_DE.UTF-8", MAKELANGID(LANG_GERMAN, SUBLANG_GERMAN), L"K_VRES1D.DLL", L"Bereit"},
    {"en_US.UTF-8", MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US), L"K_VRES1E.DLL", L"Ready"},
};

const LanguageCase* CaseOfThisRun() {
    const char* locale = std::getenv("LC_ALL");
    for (const auto& c : kCases) {
        if (locale != nullptr && std::string(locale) == c.locale) return &c;
    }
    return nullptr;
}

bool EndsWith(const std::wstring& text, const std::wstring& end) {
    return text.size() >= end.size() &&
           text.compare(text.size() - end.size(), end.size(), end) == 0;
}

}  // namespace

TEST(UserLanguage, ChoosesTheResourceModuleOfTheLanguage) {
    const LanguageCase* run = CaseOfThisRun();
    ASSERT_NE(run, nullptr) << "run with LC_ALL set to one of the cases' locales";
    ASSERT_EQ(GetUserDefaultLangID(), run->langId) << run->locale;

    ScopedUserHive hive;
    ScopedPrinter printer;
    ASSERT_TRUE(printer.Added());
    // Both ways to the module: the model data file's language list, and the driver's interface
    // module, which answers first.
    std::wstring fileName;
    ASSERT_EQ(LookupResDll(SampleModelDataFile(), 0, &fileName), 0);
    EXPECT_EQ(fileName, run->module);
    std::wstring path;
    ASSERT_EQ(GetResPath(&path, L"KORVA KV-1000 Series", L"KV-1000", printer.Name()), 1);
    EXPECT_TRUE(EndsWith(path, std::wstring(L"\\") + run->module)) << path;

    UniqueModule module(LoadLibraryExW(path.c_str(), nullptr,
                                       LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE));
    ASSERT_TRUE(module);
    EXPECT_EQ(LoadResString(IDS_TITLE_READY, module.get()), run->readyTitle);
}
