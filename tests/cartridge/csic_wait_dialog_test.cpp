// The wait window before printing against the printer simulator: switched off by the model,
// judged from the status word or the chips, the warning's answer and the recorded last check.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdio>
#include <string>

#include "cartridge/csic_ii_status_check.h"
#include "cartridge/csic_wait_dialog.h"
#include "config/reg_key.h"
#include "config/registry_names.h"
#include "config/win_handles.h"
#include "csic_sim.h"
#include "support/sim_scenario.h"
#include "support/dialog_answerer.h"
#include "support/test_support.h"

namespace {
const wchar_t kPrinter[] = L"KV Csic Printer";
// A key used only by these tests, so the whole tree can be deleted before and after each of them.
const wchar_t kPrinterKey[] = L"Software\\KvTest\\CsicWaitDialog";
constexpr int kAlwaysRegion = 154;  // variant 3, checked on every job
constexpr int kWeeklyRegion = 11;   // variant 2, checked once a week

// The status goes into the reply line of channel 4, and the rules come after it, so they have to
// begin with a section header.
std::string Scenario(const std::string& status, const std::string& rules = "") {
    return "[printer]\nname = KV Csic Printer\nport = USB078\n"
           "device_id = MFG:Korva;CMD:KVL,BDC;MDL:KV-1000;\n"
           "channel = 0x10000005 0x0007\nchannel = 4 0x0004\n[status 4]\nreply = " +
           status + "\n" + rules;
}

// Gives each test the resource module, a fixed date, an empty printer key and two data files, one
// with the check switched on and one with it off.
class CsicWaitDialogTest : public testing::Test {
  protected:
    void SetUp() override {
        // Loaded as a data file: the resources can be read, but no code of the DLL runs.
        module.reset(LoadLibraryExW(PackageModulePath(L"K_VRES1E.DLL").c_str(), nullptr,
                                    LOAD_LIBRARY_AS_DATAFILE));
        ASSERT_TRUE(module.valid());
        // An aborted run may have left a last-check date behind, which would change whether a
        // check is due.
        RegDeleteTreeW(HKEY_CURRENT_USER, kPrinterKey);
        CRegKey debug;
        ASSERT_TRUE(debug.Open(HKEY_LOCAL_MACHINE, regnames::kDebugKey, true));
        // Today is 2 March 2026 for all tests here, and the dates they write and expect are
        // counted from it. The value lies under HKEY_LOCAL_MACHINE, so the tests need write access
        // there.
        ASSERT_TRUE(debug.WriteSz(regnames::kDebugSysTimeStr, L"2026,03,02"));
        datOn = WriteDat(L"csic_wait_on.dat", "[CSIC]\nMKIWT=1\n");
        datOff = WriteDat(L"csic_wait_off.dat", "[CSIC]\nMKIWT=0\n");
    }
    void TearDown() override {
        CRegKey debug;
        // The date has to go, or checks run later on this machine would still take it as today.
        // Only the value is deleted, since the key may hold other settings.
        if (debug.Open(HKEY_LOCAL_MACHINE, regnames::kDebugKey, false))
            RegDeleteValueW(debug.Handle(), regnames::kDebugSysTimeStr);
        RegDeleteTreeW(HKEY_CURRENT_USER, kPrinterKey);
        DeleteFileW(datOn.c_str());
        DeleteFileW(datOff.c_str());
    }
    static std::wstring WriteDat(const wchar_t* name, const char* text) {
        std::wstring path = TestBinDir() + name;
        if (FILE* f = _wfopen(path.c_str(), L"w")) {
            fputs(text, f);
            fclose(f);
        }
        return path;
    }
    // Runs the dialog to its end and keeps its error code for the test. DoModal blocks until the
    // window closes, so the object that answers dialogs must exist before this is called.
    INT_PTR Check(int region, const std::wstring& dat) {
        CsicWaitContext context;
        context.hResModule = module.get();
        context.nGeoId = region;
        context.strPrinterKey = kPrinterKey;
        CCsicWaitDialog dialog(context);
        const INT_PTR result = dialog.DoModal(kPrinter, dat);
        error = dialog.ErrorCode();
        return result;
    }
    // A missing key and a missing date both come back as an empty string, so empty means that no
    // check was recorded.
    std::wstring LastCheck() const {
        CRegKey key;
        if (!key.Open(HKEY_CURRENT_USER, kPrinterKey, false)) return {};
        return key.ReadSz(regnames::kCsicLastCheck);
    }
    // The answerer also lists the wait window itself, so the warning has to be picked out by its
    // caption.
    static bool Warned(const ScopedDialogAnswerer& answerer) {
        for (const std::wstring& caption : answerer.Answered())
            if (caption == L"Ink Cartridge Warning") return true;
        return false;
    }

    UniqueModule module;
    std::wstring datOn;
    std::wstring datOff;
    int error = 0;
};
}  // namespace

// The status would mark slot 1, and a warning would be answered with Cancel. IDOK therefore shows
// that none appeared, and the log shows that not even the status was read.
TEST_F(CsicWaitDialogTest, SwitchedOffByTheModelReadsNothing) {
    SimScenario sim(Scenario("binary st=04 rc=0001 logo=0001"));
    ScopedDialogAnswerer answerer(IDCANCEL);
    EXPECT_EQ(Check(kAlwaysRegion, datOff), IDOK);
    EXPECT_FALSE(Warned(answerer));
    EXPECT_EQ(sim.Log().find("QXGetStatus"), std::string::npos);
}

// In logo=0100 the high byte marks slot 1, and rc=0003 includes that slot, so the warning appears.
// Its answer becomes the dialog's result, and only a continued job counts as a finished check.
TEST_F(CsicWaitDialogTest, StatusWordWarningAndItsAnswers) {
    SimScenario sim(Scenario("binary st=04 rc=0003 logo=0100"));
    {
        // Stop: no date is recorded.
        ScopedDialogAnswerer answerer(IDCANCEL);
        EXPECT_EQ(Check(kAlwaysRegion, datOn), IDCANCEL);
        EXPECT_TRUE(Warned(answerer));
        EXPECT_EQ(LastCheck(), L"");
    }
    {
        // Continue: today is recorded as the last check.
        ScopedDialogAnswerer answerer(IDOK);
        EXPECT_EQ(Check(kAlwaysRegion, datOn), IDOK);
        EXPECT_TRUE(Warned(answerer));
        EXPECT_EQ(LastCheck(), L"2026,0003,0002");
    }
    // A logo word that the RC code does not select gives no warning.
    sim.Rewrite(Scenario("binary st=04 rc=0002 logo=0100"));
    ScopedDialogAnswerer answerer(IDCANCEL);
    EXPECT_EQ(Check(kAlwaysRegion, datOn), IDOK);
    EXPECT_FALSE(Warned(answerer));
}

// The status has no rc on purpose: an RC code that selects a slot would make the check due in any
// week. Without it the schedule alone decides, and the logo mark of slot 1 still counts.
TEST_F(CsicWaitDialogTest, WeeklyScheduleSkipsACheckDoneThisWeek) {
    SimScenario sim(Scenario("binary st=04 logo=0001"));
    CRegKey key;
    ASSERT_TRUE(key.Open(HKEY_CURRENT_USER, kPrinterKey, true));
    ASSERT_TRUE(key.WriteSz(regnames::kCsicLastCheck, L"2026,0002,0024"));  // six days before
    ScopedDialogAnswerer answerer(IDCANCEL);
    // The recorded date is 4 + 2 = 6 days back, so the check is skipped and IDOK comes back
    // although the answerer would have cancelled.
    EXPECT_EQ(Check(kWeeklyRegion, datOn), IDOK);
    EXPECT_FALSE(Warned(answerer));
    ASSERT_TRUE(key.WriteSz(regnames::kCsicLastCheck, L"2026,0002,0023"));  // seven days before
    EXPECT_EQ(Check(kWeeklyRegion, datOn), IDCANCEL);
    EXPECT_TRUE(Warned(answerer));
}

// A status without a logo word sends the dialog to the chips, where the foreign logo in slot 2
// leads to the same warning as a marked status word.
TEST_F(CsicWaitDialogTest, ChipsJudgedWhenTheStatusHasNoLogoResult) {
    const std::string rules =
        SlotRule(1, Reply(GenuineChip(0))) + SlotRule(2, Reply(ChipReply("01;LOG:OTHER;"))) +
        SlotRule(3, Reply(GenuineChip(2))) + SlotRule(4, Reply(GenuineChip(3)));
    SimScenario sim(Scenario("binary st=04", rules));
    ScopedDialogAnswerer answerer(IDCANCEL);
    // The dialog is built here and not through Check, because its flags have to be read after
    // DoModal and Check keeps only the error code.
    CsicWaitContext context;
    context.hResModule = module.get();
    context.nGeoId = kAlwaysRegion;
    CCsicWaitDialog dialog(context);
    EXPECT_EQ(dialog.DoModal(kPrinter, datOn), IDCANCEL);
    EXPECT_EQ((CsicLogoFlags{0, 1, 0, 0}), dialog.LogoFlags());
    EXPECT_TRUE(Warned(answerer));
}

TEST_F(CsicWaitDialogTest, APrinterThatNeverAnswersEndsByTheTimeOut) {
    SimScenario sim(Scenario("binary st=04", "[calls]\nQXReceive = hang\n"));
    // Shortens the static chip time-out for this test; it is set back to 0 below so that later
    // tests do not inherit it.
    CsicIIStatusCheck::SetTimeoutForTest(3000);
    ScopedDialogAnswerer answerer(IDCANCEL);
    const DWORD start = GetTickCount();
    // The result can be an error code as well as IDOK or IDCANCEL. A chip query that fails shows
    // no warning, so the caller has to tell these results apart.
    EXPECT_EQ(Check(kAlwaysRegion, datOn), CCsicWaitDialog::kErrChips);
    EXPECT_LT(GetTickCount() - start, 20000u);
    EXPECT_EQ(error, CCsicWaitDialog::kErrChips);
    EXPECT_FALSE(Warned(answerer));
    CsicIIStatusCheck::SetTimeoutForTest(0);

    // No status at all: the check ends at once with its code.
    sim.Rewrite("[printer]\nname = Another\nport = USB079\n");
    EXPECT_EQ(Check(kAlwaysRegion, datOn), CCsicWaitDialog::kErrStatus);
}
