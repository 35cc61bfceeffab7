// The preferences dialog driven through its export: what OK and Cancel store, and one dialog
// per printer across processes.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include <cstdio>
#include <vector>

#include "config/reg_key.h"
#include "config/registry_names.h"
#include "config/sample_package.h"
#include "config/target_key.h"
#include "interface/exports.h"
#include "prefs/tray_start.h"
#include "prefs_test_env.h"
#include "resource_ids.h"
#include "support/test_support.h"

namespace {
constexpr wchar_t kDriver[] = L"KORVA KV-1000 Series";
constexpr wchar_t kModel[] = L"KV-1000";
constexpr wchar_t kPort[] = L"LPT1:";
// DialogScript compares this as a prefix, so the rest of the caption may vary.
constexpr wchar_t kCaption[] = L"Monitoring Preferences : ";

// What the dialog stores for one printer. The order of `values` is fixed by Take: sound, tray
// icon, tray picture, then notify items 012, 011, 009 and 501.
struct Snapshot {
    std::vector<DWORD> values;
    bool bRunValue = false;
    bool operator==(const Snapshot&) const = default;
};

Snapshot Take(const std::wstring& printer) {
    Snapshot s;
    std::wstring key;
    GetTargetPrnKey(printer, false, &key);
    CRegKey target, notify, run;
    target.Open(HKEY_CURRENT_USER, key, false, KEY_READ);
    notify.Open(HKEY_CURRENT_USER, key + L"\\Notify", false, KEY_READ);
    for (const wchar_t* name :
         {regnames::kSoundNotifyEnable, regnames::kTrayIconEnable, regnames::kTrayIconSelected}) {
        s.values.push_back(target.ReadDword(name));
    }
    for (const wchar_t* item : {L"012", L"011", L"009", L"501"})
        s.values.push_back(notify.ReadDword(item));
    // The value is looked up only if the key could be opened; a missing Run key counts as no
    // start-up entry.
    s.bRunValue = run.Open(HKEY_CURRENT_USER, regnames::kRunKey, false, KEY_READ) &&
                  run.HasValue(printer.c_str());
    return s;
}

// Does not return until the dialog has closed. The tests expect 0 after OK and 1 after Cancel or a
// refused opening.
int Open(const std::wstring& printer) {
    return PrStartPreference(printer.c_str(), kDriver, kPort, kModel, nullptr, nullptr);
}

// The command is posted, not sent, so the script returns to the message loop before the dialog
// acts on it and closes.
void Post(HWND dialog, WORD command) {
    PostMessageW(dialog, WM_COMMAND, command, 0);
}
}  // namespace

TEST(PreferencesDialog, CancelStoresNothingAndOkStoresEverySetting) {
    ScopedUserHive hive;
    ScopedPrinter printer(L"KV Prefs");
    ASSERT_TRUE(printer.Added());
    StandinLog log;
    {
        // The script must exist before Open, which blocks in the dialog's own message loop. The
        // inner scope removes its hook before the next script is made, as a thread has one active
        // script at a time.
        DialogScript cancel(kCaption, [](HWND dialog) { Post(dialog, IDCANCEL); });
        EXPECT_EQ(Open(printer.Name()), 1);  // the first opening writes the missing defaults
        EXPECT_TRUE(cancel.Ran());
    }
    const Snapshot before = Take(printer.Name());
    EXPECT_EQ(before.values, (std::vector<DWORD>{1, 1, 0, 1, 0, 0, 1}));  // from the data file
    {
        DialogScript cancel(kCaption, [](HWND dialog) {
            // BM_CLICK is sent, so the box has changed by the time Cancel is posted. The unchanged
            // snapshot below then shows that the change was dropped.
            SendDlgItemMessageW(dialog, IDC_SOUND_CHECK, BM_CLICK, 0, 0);
            Post(dialog, IDCANCEL);
        });
        EXPECT_EQ(Open(printer.Name()), 1);
    }
    EXPECT_EQ(Take(printer.Name()), before);
    EXPECT_EQ(log.Text(), L"");

    int rows = 0;
    {
        // The script runs on this thread while Open is still waiting, so `rows` may be captured by
        // reference and is set when Open returns.
        DialogScript ok(kCaption, [&rows](HWND dialog) {
            SendDlgItemMessageW(dialog, IDC_SOUND_CHECK, BM_CLICK, 0, 0);
            SendDlgItemMessageW(dialog, IDC_TRAY_CHECK, BM_CLICK, 0, 0);
            // CB_SETCURSEL raises no CBN_SELCHANGE, so the 2 expected below has to be stored
            // without that notification.
            SendDlgItemMessageW(dialog, IDC_TRAY_PICTURES, CB_SETCURSEL, 2, 0);
            HWND list = GetDlgItem(dialog, IDC_NTFY_LIST);
            rows = ListView_GetItemCount(list);
            for (int row = 0; row < rows; ++row) {
                ListView_SetCheckState(list, row, !ListView_GetCheckState(list, row));
            }
            Post(dialog, IDOK);
        });
        EXPECT_EQ(Open(printer.Name()), 0);
    }
    EXPECT_EQ(rows, 4);
    const Snapshot after = Take(printer.Name());
    // Every setting differs from {1, 1, 0, 1, 0, 0, 1}: both boxes are off, the picture is 2 and
    // the four items are inverted.
    EXPECT_EQ(after.values, (std::vector<DWORD>{0, 0, 2, 0, 1, 1, 0}));
    EXPECT_FALSE(after.bRunValue);  // tray icon off: no start-up entry
    EXPECT_TRUE(log.WaitFor(L"P=" + printer.Name() + L"\nO=LPT1:\nM=KV-1000\nR=\n")) << log.Text();

    // The tray icon switched back on: a start-up entry, and the tray program without "/R".
    {
        DialogScript ok(kCaption, [](HWND dialog) {
            SendDlgItemMessageW(dialog, IDC_TRAY_CHECK, BM_CLICK, 0, 0);
            Post(dialog, IDOK);
        });
        EXPECT_EQ(Open(printer.Name()), 0);
    }
    EXPECT_TRUE(Take(printer.Name()).bRunValue);
    // The first OK already logged one such record, so the wait is for the second.
    ASSERT_TRUE(log.WaitFor(L"[K_VTRAY1]", 2)) << log.Text();
    const std::wstring text = log.Text();
    // Cuts the log down to the newest record; the earlier one contains "R=" and would spoil the
    // check below.
    const std::wstring last = text.substr(text.rfind(L"[K_VTRAY1]"));
    EXPECT_NE(last.find(L"P=" + printer.Name() + L"\nO=LPT1:\nM=KV-1000\n"), std::wstring::npos)
        << last;
    EXPECT_EQ(last.find(L"R="), std::wstring::npos) << last;
    RegStartupEntry(0, printer.Name(), kDriver, kPort, kModel);
}

TEST(PreferencesDialog, ASecondDialogForThePrinterInAnotherProcessIsRefused) {
    ScopedUserHive hive;
    ScopedPrinter printer(L"KV Prefs");
    ASSERT_TRUE(printer.Added());
    const std::wstring event = L"KVPrefsPeer" + std::to_wstring(GetCurrentProcessId());
    // The event exists before the peer starts, so the name on its command line is already valid.
    // It is manual-reset and starts unsignalled.
    UniqueHandle done(CreateEventW(nullptr, TRUE, FALSE, event.c_str()));
    wchar_t temp[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, temp);
    const std::wstring report = std::wstring(temp) + UniqueName(L"peer") + L".txt";
    std::wstring line = L"\"" + TestBinDir() + L"window_table_peer.exe\" VroV5MapFile_KV1000 \"" +
                        printer.Name() + L"\" 0 \"" + report + L"\" " + event;
    STARTUPINFOW startup = {};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process = {};
    // CreateProcessW may write to its command line, hence the modifiable string.
    ASSERT_TRUE(CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                               &startup, &process));
    UniqueHandle peer(process.hProcess);
    UniqueHandle thread(process.hThread);
    // Waits up to 10 seconds for the peer's report. Opening the dialog earlier could come before
    // the peer has made its entry.
    for (int i = 0; i < 100 && ReadFileBytes(report).empty(); ++i) Sleep(100);
    ASSERT_EQ(ReadFileBytes(report).substr(0, 2), "0 ");

    {
        DialogScript ok(kCaption, [](HWND dialog) { Post(dialog, IDOK); });
        EXPECT_EQ(Open(printer.Name()), 1);  // closed at once, before anything could be confirmed
        EXPECT_FALSE(ok.Ran());
        EXPECT_EQ(Open(printer.Name()), 1);  // the refused dialog left the peer's entry alone
    }
    // Lets the peer finish, and the wait makes sure it has ended before the dialog is tried again.
    SetEvent(done.get());
    WaitForSingleObject(peer.get(), 10000);
    DeleteFileW(report.c_str());

    DialogScript cancel(kCaption, [](HWND dialog) { Post(dialog, IDCANCEL); });
    // Cancel and a refusal both return 1, so it is Ran() that shows the dialog really opened.
    EXPECT_EQ(Open(printer.Name()), 1);
    EXPECT_TRUE(cancel.Ran()) << "the dialog stays refused after the other one ended";
}

// A model without sound: the sound switch is hidden, and OK stores it off even when the user's
// key had it on.
TEST(PreferencesDialog, AModelWithoutSoundHidesTheSwitchAndStoresItOff) {
    ScopedUserHive hive;
    PrivateDriver driver;
    ASSERT_TRUE(driver.Ready());
    ReplaceFileLine(driver.ModelDataFile(), "SOUND=", "SOUND=0");
    ScopedPrinter printer(L"KV Silent", driver.Name());
    ASSERT_TRUE(printer.Added());
    const auto open = [&] {
        return PrStartPreference(printer.Name().c_str(), driver.Name().c_str(), kPort, kModel,
                                 nullptr, nullptr);
    };
    {
        DialogScript cancel(kCaption, [](HWND dialog) { Post(dialog, IDCANCEL); });
        EXPECT_EQ(open(), 1);  // makes the printer's key
    }
    std::wstring key;
    ASSERT_EQ(GetTargetPrnKey(printer.Name(), false, &key), 0);
    CRegKey target;
    ASSERT_TRUE(target.Open(HKEY_CURRENT_USER, key, false, KEY_ALL_ACCESS));
    target.WriteDword(regnames::kSoundNotifyEnable, 1);
    bool shown = true;
    {
        DialogScript ok(kCaption, [&shown](HWND dialog) {
            shown =
                (GetWindowLongW(GetDlgItem(dialog, IDC_SOUND_CHECK), GWL_STYLE) & WS_VISIBLE) != 0;
            Post(dialog, IDOK);
        });
        EXPECT_EQ(open(), 0);
        EXPECT_TRUE(ok.Ran());
    }
    EXPECT_FALSE(shown);
    EXPECT_EQ(target.ReadDword(regnames::kSoundNotifyEnable), 0u);
    RegStartupEntry(0, printer.Name(), driver.Name().c_str(), kPort, kModel);
}
