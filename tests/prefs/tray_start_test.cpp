// Tray starts, Run values and their command files, the installer's walk and the UI exports.
#include <gtest/gtest.h>
#include <windows.h>
#include <winspool.h>

#include "config/reg_key.h"
#include "config/registry_names.h"
#include "config/sample_package.h"
#include "config/target_key.h"
#include "interface/exports.h"
#include "prefs/command_file.h"
#include "prefs/entry_icon_dlg.h"
#include "prefs/printer_ui.h"
#include "prefs/startup_text.h"
#include "prefs/tray_start.h"
#include "prefs_test_env.h"
#include "support/dialog_answerer.h"
#include "support/test_support.h"

namespace {
constexpr wchar_t kDriver[] = L"KORVA KV-1000 Series";
constexpr wchar_t kModel[] = L"KV-1000";
constexpr wchar_t kPort[] = L"LPT1:";

// Cuts every character to one byte, so it is right only for ASCII text such as the paths placed in
// the setup file here.
std::string Narrow(const std::wstring& text) {
    return std::string(text.begin(), text.end());
}

// A registered value can be empty, so presence has to be tested with HasRunValue and not by
// comparing this text.
std::wstring RunValue(const std::wstring& name) {
    CRegKey run;
    run.Open(HKEY_CURRENT_USER, regnames::kRunKey, false, KEY_READ);
    return run.ReadSz(name.c_str());
}

// A Run key that cannot be opened counts as having no value.
bool HasRunValue(const std::wstring& name) {
    CRegKey run;
    return run.Open(HKEY_CURRENT_USER, regnames::kRunKey, false, KEY_READ) &&
           run.HasValue(name.c_str());
}

class TrayStartTest : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(m_printer.Added()); }
    // Declared first, so the hive is in place before the printer and the log are made, and goes
    // away after them.
    ScopedUserHive m_hive;
    ScopedPrinter m_printer{L"KV Tray"};
    StandinLog m_log;
};

// Sets an environment variable for one scope. Only the pointer to the name is kept, so the name
// must outlive the object; the callers pass literals.
class ScopedEnv {
  public:
    ScopedEnv(const wchar_t* name, const wchar_t* value) : m_name(name) {
        wchar_t old[MAX_PATH] = {};
        // The call returns 0 for an unset variable and also for an empty one, so an empty variable
        // is unset again at the end. The old value has to fit into MAX_PATH characters.
        m_bHad = GetEnvironmentVariableW(name, old, MAX_PATH) > 0;
        m_old = old;
        SetEnvironmentVariableW(name, value);
    }
    // A null value deletes the variable, which restores the state of one that was not set before.
    ~ScopedEnv() { SetEnvironmentVariableW(m_name, m_bHad ? m_old.c_str() : nullptr); }

  private:
    const wchar_t* m_name;
    std::wstring m_old;
    bool m_bHad = false;
};
}  // namespace

// The Run value of a tray program whose path holds a blank starts that program, with the
// options of a command file that the next registration replaces and the removal deletes.
TEST_F(TrayStartTest, RunValueStartsATrayProgramWhosePathHasABlank) {
    // The process id keeps parallel runs apart. The blank is the point of the test: without
    // quotes, CreateProcessW would try C:\KV.exe before the full path.
    const std::wstring folder = L"C:\\KV Tray " + std::to_wstring(GetCurrentProcessId());
    CreateDirectoryW(folder.c_str(), nullptr);
    const std::wstring tray = folder + L"\\K_VTRAY1.EXE";
    ASSERT_TRUE(CopyFileW((SampleDriverDir() + L"\\K_VTRAY1.EXE").c_str(), tray.c_str(), FALSE));
    {
        PrivateDriver driver;
        ASSERT_TRUE(driver.Ready());
        ScopedPrinter printer(L"KV Tray", driver.Name());
        ASSERT_TRUE(printer.Added());
        driver.ReplaceSetupLine("REGENTER = DRIVER, \"K_VICN\"",
                                "REGENTER = DRIVER, \"K_VICN\", \"" + Narrow(tray) + "\"");
        const std::wstring name = printer.Name();
        // Hides the constant of the same name, so the calls below use the private driver with the
        // changed setup line.
        const wchar_t* kDriver = driver.Name().c_str();
        EXPECT_EQ(RegStartupEntry(1, name, kDriver, kPort, kModel), 1);
        const std::wstring value = RunValue(name);
        const std::wstring prefix = L"\"" + tray + L"\" /FU \"";
        // Searching backwards from position 0 can match only there, which makes this a test for
        // the beginning. It is an ASSERT because the substr below throws if the value is shorter
        // than ten characters.
        ASSERT_EQ(value.rfind(prefix, 0), 0u) << value;
        EXPECT_EQ(value.substr(value.size() - 10), L"/EF \"HKCU\"");
        const std::wstring file = CommandFileInRunValue(value);
        EXPECT_EQ(ReadUtf16(file), L"/P \"" + name + L"\"\n/O \"LPT1:\"\n/M \"KV-1000\"\n");

        // What a logon does with the value.
        STARTUPINFOW startup = {};
        startup.cb = sizeof(startup);
        PROCESS_INFORMATION process = {};
        // CreateProcessW may write into its command line, so it gets a modifiable copy. With no
        // program name given, it has to find the program in the value itself.
        std::wstring line = value;
        ASSERT_TRUE(CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr,
                                   nullptr, &startup, &process));
        // The tray program should have ended before the cleanup, because Windows does not delete
        // the file of a running program.
        WaitForSingleObject(process.hProcess, 10000);
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
        EXPECT_TRUE(m_log.WaitFor(L"P=" + name + L"\nO=LPT1:\nM=KV-1000\n")) << m_log.Text();

        // Registering again writes a file under a new name and deletes the one the old value
        // named, so repeated registrations do not pile up files.
        EXPECT_EQ(RegStartupEntry(1, name, kDriver, kPort, kModel), 1);
        const std::wstring second = CommandFileInRunValue(RunValue(name));
        EXPECT_NE(second, file);
        EXPECT_FALSE(FileExists(file)) << "the replaced command file stays behind";
        EXPECT_EQ(RegStartupEntry(0, name, kDriver, kPort, kModel), 1);
        EXPECT_FALSE(HasRunValue(name));
        EXPECT_FALSE(FileExists(second));
        EXPECT_EQ(RegStartupEntry(0, name, kDriver, kPort, kModel), 1);  // nothing to remove
    }
    DeleteFileW(tray.c_str());
    RemoveDirectoryW(folder.c_str());
}

TEST_F(TrayStartTest, AForeignFileNamedByTheRunValueIsKept) {
    wchar_t temp[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, temp);
    const std::wstring foreign = std::wstring(temp) + L"K_Vforeign.tmp";
    {
        // The file is opened without sharing, so the block must close it before the registration.
        // With the handle still open a deletion would fail, and the test would pass for the wrong
        // reason.
        UniqueFile file(
            CreateFileW(foreign.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
        DWORD written = 0;
        // Nine bytes are the text without its terminator.
        WriteFile(file.get(), "user data", 9, &written, nullptr);
    }
    CRegKey run;
    ASSERT_TRUE(run.Open(HKEY_CURRENT_USER, regnames::kRunKey, true));
    // Looks like an earlier registration of this printer, but the file after /FU is someone
    // else's. Registering must replace the value and leave the file.
    run.WriteSz(m_printer.Name().c_str(), L"other.exe /FU \"" + foreign + L"\"");
    EXPECT_EQ(RegStartupEntry(1, m_printer.Name(), kDriver, kPort, kModel), 1);
    EXPECT_TRUE(FileExists(foreign));
    EXPECT_NE(RunValue(m_printer.Name()).find(L"K_VTRAY1.EXE\" /FU"), std::wstring::npos);
    DeleteFileW(foreign.c_str());
    RegStartupEntry(0, m_printer.Name(), kDriver, kPort, kModel);
}

TEST_F(TrayStartTest, WithoutACommandFileTheValueIsEmptyAndOptionsGoOnTheCommandLine) {
    // GetTempPathW reads TMP first and then TEMP, so both have to be changed. It does not check
    // that the folder exists; creating the command file there is what fails.
    ScopedEnv tmp(L"TMP", L"C:\\no such folder");
    ScopedEnv temp(L"TEMP", L"C:\\no such folder");
    // With an empty printer name the value goes under the port name, and the call still returns 1
    // although no command file could be written.
    EXPECT_EQ(RegStartupEntry(1, L"", kDriver, L"KVPORT9", kModel), 1);
    EXPECT_TRUE(HasRunValue(L"KVPORT9"));  // registered under the port name
    EXPECT_EQ(RunValue(L"KVPORT9"), L"");

    const std::wstring name = m_printer.Name();
    EXPECT_EQ(StartTrayIconExe(0, name, kDriver, kPort, kModel), 1);
    EXPECT_TRUE(m_log.WaitFor(L"P=" + name + L"\nO=LPT1:\nM=KV-1000\nR=\n")) << m_log.Text();
    // The command line gives the length before the quoted name: a printer called KV Tray would
    // appear as /P7 "KV Tray".
    EXPECT_NE(m_log.Text().find(L"/P" + std::to_wstring(name.size()) + L" \"" + name + L"\""),
              std::wstring::npos);
}

TEST(CommandFile, WritesUtf16LinesWithoutMarkAndLeavesNothingOnFailure) {
    CCommandFile file;
    file.Reset();
    // The percent sign must arrive unchanged, which a name used as a format string would not
    // manage.
    file.Fields().strPrinter = L"Korva 100%";
    file.Fields().bR = true;
    std::wstring path;
    ASSERT_EQ(file.Write(&path), 1);
    EXPECT_TRUE(HasCommandFileName(path)) << path;
    // The first character is a slash, stored low byte first; a byte order mark would stand before
    // it. The length is given because the literal contains a zero byte.
    EXPECT_EQ(ReadFileBytes(path).substr(0, 2), std::string("/\0", 2));
    // A flag becomes a bare option, and fields left unset produce no line.
    EXPECT_EQ(ReadUtf16(path), L"/P \"Korva 100%\"\n/R\n");
    EXPECT_TRUE(IsOwnCommandFile(path));
    const size_t slash = path.find_last_of(L'\\');
    EXPECT_TRUE(CCommandFile::Delete(path.substr(slash + 1)));  // found in the temporary folder
    EXPECT_FALSE(FileExists(path));

    // A name of 300 characters is too long to be written. The path is cleared first because it
    // still holds the earlier file, which would hide whether the failed call set it.
    file.Fields().strPrinter = std::wstring(300, L'n');
    path.clear();
    EXPECT_EQ(file.Write(&path), 0);
    EXPECT_TRUE(path.empty());

    std::wstring param;
    ASSERT_TRUE(WriteTempTextFile(EntryIconParamText(L"Abcd"), false, &param));
    // Two bytes per character and one character more than the text: ten characters would take 22
    // bytes.
    EXPECT_EQ(ReadFileBytes(param).size(), (EntryIconParamText(L"Abcd").size() + 1) * 2);
    DeleteFileW(param.c_str());
}

TEST_F(TrayStartTest, EntryIconOfferStartsTheLauncherOncePerPrinter) {
    std::wstring key;
    ASSERT_NE(GetTargetPrnKey(m_printer.Name(), false, &key), 0);
    ASSERT_EQ(CreateTargetPrnKey(m_printer.Name(), false, &key), 0);
    CRegKey target;
    ASSERT_TRUE(target.Open(HKEY_CURRENT_USER, key, false, KEY_ALL_ACCESS));
    target.WriteDword(regnames::kTrayIconEnable, 1);
    {
        // Stands in for another dialog already open for this printer. The handle closes with the
        // block, so the next offer is not held back.
        UniqueHandle other(
            CreateMutexW(nullptr, TRUE, EntryIconMutexName(m_printer.Name()).c_str()));
        EXPECT_TRUE(IsEntryIconDialogRunning(m_printer.Name()));
        EXPECT_FALSE(OfferEntryIcon(m_printer.Name(), kDriver, kPort, key));
    }
    EXPECT_TRUE(OfferEntryIcon(m_printer.Name(), kDriver, kPort, key));
    EXPECT_TRUE(m_log.WaitFor(L"[K_VLNCH1]")) << m_log.Text();
    EXPECT_TRUE(m_log.WaitFor(L"TD=\nP=" + m_printer.Name() + L"\n")) << m_log.Text();

    RegStartupEntry(1, m_printer.Name(), kDriver, kPort, kModel);  // a Run value: no offer
    EXPECT_FALSE(OfferEntryIcon(m_printer.Name(), kDriver, kPort, key));
    // The flag is cleared and the Run value removed, so the refusal below can come only from the
    // flag.
    target.WriteDword(regnames::kTrayIconEnable, 0);
    RegStartupEntry(0, m_printer.Name(), kDriver, kPort, kModel);
    EXPECT_FALSE(OfferEntryIcon(m_printer.Name(), kDriver, kPort, key));
}

TEST_F(TrayStartTest, StartPreferenceIsRefusedWhenTheMonitorIsSwitchedOff) {
    HANDLE printer = nullptr;
    // Writing printer data needs administrative access to the printer, which a handle opened with
    // the defaults need not have.
    PRINTER_DEFAULTSW all{nullptr, nullptr, PRINTER_ALL_ACCESS};
    ASSERT_TRUE(OpenPrinterW(const_cast<LPWSTR>(m_printer.Name().c_str()), &printer, &all));
    // The value 1 is what switches the monitor off, despite the variable's name.
    DWORD off = 1;
    EXPECT_EQ(SetPrinterDataW(printer, const_cast<LPWSTR>(L"VROSetting"), REG_DWORD,
                              reinterpret_cast<BYTE*>(&off), sizeof(off)),
              static_cast<DWORD>(ERROR_SUCCESS));
    ClosePrinter(printer);
    // A dialog that did appear would be cancelled, and a cancel also returns 1. The empty list of
    // answered dialogs is what proves the refusal.
    ScopedDialogAnswerer answerer(IDCANCEL);
    EXPECT_EQ(PrStartPreference(m_printer.Name().c_str(), kDriver, kPort, kModel, nullptr, nullptr),
              1);
    EXPECT_TRUE(answerer.Answered().empty());
}

TEST_F(TrayStartTest, DocumentPropertiesAndQueueWindowKeepTheirRules) {
    const std::wstring mutexName = L"VRO3 CallDocumentProperties /DP_" + m_printer.Name();
    {
        // The mutex name contains the printer, and while another holder has it the call returns 0
        // instead of opening a second sheet.
        UniqueHandle held(CreateMutexW(nullptr, TRUE, mutexName.c_str()));
        EXPECT_EQ(PrDocumentProperties(m_printer.Name().c_str()), 0);
    }
    EXPECT_EQ(PrDocumentProperties(L""), 1);  // no printer: nothing shown
    EXPECT_EQ(PrDisplaySpoolJob(L"", nullptr), -1);

    // Static, so that the lambda can use it without a capture.
    static std::wstring opened;
    SetQueueWindowForTest([](HWND, const wchar_t* name) {
        opened = name;
        return TRUE;
    });
    EXPECT_TRUE(OpenPrinterQueue(m_printer.Name(), nullptr));
    EXPECT_EQ(opened, m_printer.Name());
    SetQueueWindowForTest(nullptr);
}

// Three printers of the driver; the printer option names one of them (with the spooler's
// extra fields): only that one gets an entry, a Run value and a tray start.
TEST(IconInstall, StartsTheTrayForTheOneNamedPrinter) {
    ScopedUserHive hive;
    PrivateDriver driver;
    ASSERT_TRUE(driver.Ready());
    const wchar_t* kDriver = driver.Name().c_str();
    ScopedPrinter first(L"KV Icon", kDriver), second(L"KV Icon", kDriver),
        third(L"KV Icon", kDriver);
    ASSERT_TRUE(first.Added() && second.Added() && third.Added());
    StandinLog log;
    wchar_t exe[MAX_PATH] = {};
    // The test program's own path serves as a file that is sure to exist.
    GetModuleFileNameW(nullptr, exe, MAX_PATH);
    CRegKey ordering;
    const std::wstring orderingKey = L"software\\KORVA\\" + driver.Name() + L" IO_URL";
    ordering.Open(HKEY_LOCAL_MACHINE, orderingKey, true);
    {
        // The replacement contains a line break, so one setup line becomes two.
        driver.ReplaceSetupLine("REGENTER = DRIVER, \"ModelID\"",
                                "REGENTER = DRIVER, \"ModelID\", \"KV-1000\"\r\nREGENTER = DRIVER, "
                                "\"DepExe\", \"" +
                                    Narrow(exe) + "\"");
        // For a printer named KV Icon this gives "KV Icon ,winspool,LPT1:". The blank before the
        // comma must not count as part of the name, or no printer would match.
        const std::wstring option = second.Name() + L" ,winspool,LPT1:";
        EXPECT_EQ(PrIconInstall(option.c_str(), kDriver, kModel), 1);
    }
    EXPECT_TRUE(log.WaitFor(L"P=" + second.Name() + L"\nM=KV-1000\nI=\n")) << log.Text();
    Sleep(300);
    // This works as long as neither name is contained in the second printer's name, which the log
    // does hold.
    EXPECT_EQ(log.Text().find(first.Name()), std::wstring::npos);
    EXPECT_EQ(log.Text().find(third.Name()), std::wstring::npos);
    EXPECT_TRUE(HasRunValue(second.Name()));
    EXPECT_FALSE(HasRunValue(first.Name()));
    std::wstring key;
    // A result of 0 means the printer's key exists, 1 that it does not.
    EXPECT_EQ(GetTargetPrnKey(second.Name(), false, &key), 0);
    EXPECT_EQ(GetTargetPrnKey(first.Name(), false, &key), 1);
    RegStartupEntry(0, second.Name(), kDriver, kPort, kModel);
    // An open handle would keep the key alive after its deletion. RegDeleteKeyW also needs the key
    // to have no subkeys.
    ordering.Close();
    RegDeleteKeyW(HKEY_LOCAL_MACHINE, orderingKey.c_str());
}
