// The cartridge information dialog against the printer simulator: the four slots asked in
// order, each row's cells from its chip and the driver data, failed slots unavailable.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "cartridge/ink_info_dlg.h"
#include "config/res_string.h"
#include "config/win_handles.h"
#include "csic_sim.h"
#include "ids_cartridge.h"
#include "support/sim_scenario.h"
#include "support/test_support.h"

namespace {
const wchar_t kPrinter[] = L"KV Csic Printer";
// Rows stand for slots 1 to 4 and columns for date, name, colour and logo. Poll reads the controls
// in this order, so the expected rows in the tests must list their texts the same way.
constexpr int kCells[4][4] = {
    {IDC_INKINFO_DATE1, IDC_INKINFO_NAME1, IDC_INKINFO_COLOR1, IDC_INKINFO_LOGO1},
    {IDC_INKINFO_DATE2, IDC_INKINFO_NAME2, IDC_INKINFO_COLOR2, IDC_INKINFO_LOGO2},
    {IDC_INKINFO_DATE3, IDC_INKINFO_NAME3, IDC_INKINFO_COLOR3, IDC_INKINFO_LOGO3},
    {IDC_INKINFO_DATE4, IDC_INKINFO_NAME4, IDC_INKINFO_COLOR4, IDC_INKINFO_LOGO4}};
using Rows = std::vector<std::vector<std::wstring>>;

// The rules go after the complete printer section, so each rule has to open a section of its own.
// An empty string gives a printer that has a channel but no answers for the slots.
std::string Scenario(const std::string& rules) {
    return "[printer]\nname = KV Csic Printer\nport = USB078\n"
           "device_id = MFG:Korva;CMD:KVL,BDC;MDL:KV-1000;\n"
           "channel = 0x10000005 0x0007\n" +
           rules;
}

// Runs the dialog until every slot is answered (or 20 s pass), then reads its cells and closes
// it as the user would.
struct DialogRun {
    CInkInfoDlg* dialog;
    Rows cells;
    bool finished = false;
    int ticks = 0;
    INT_PTR result = 0;
};
// A timer callback gets no user pointer, so the current run reaches Poll through this global.
// RunDialog sets it before the timer starts and clears it after the timer is killed, which allows
// one dialog at a time.
DialogRun* g_run = nullptr;

// The timer belongs to no window, so the dialog's own modal message loop calls this on the
// dialog's thread. Reading the controls and the dialog's state therefore needs no lock.
void CALLBACK Poll(HWND, UINT, UINT_PTR, DWORD) {
    DialogRun& run = *g_run;
    HWND hwnd = run.dialog->GetSafeHwnd();
    if (hwnd == nullptr) return;
    ++run.ticks;
    // Done when every slot is answered, or at once when nothing was asked at all.
    run.finished = run.dialog->CurrentSlot() >= 4 ||
                   (run.dialog->RequestState() == CInkInfoDlg::kIdle && run.ticks > 2);
    // 400 ticks of 50 ms make the 20 s limit. On a time-out the code goes on to read the cells and
    // close the dialog, so the test fails on finished instead of hanging.
    if (!run.finished && run.ticks < 400) return;
    // The timer can fire again before the posted cancel is handled. Clearing first keeps the
    // result at four rows instead of eight.
    run.cells.clear();
    for (const auto& row : kCells) {
        std::vector<std::wstring> texts;
        for (int id : row) {
            wchar_t text[256] = {};
            GetDlgItemTextW(hwnd, id, text, 256);
            texts.push_back(text);
        }
        run.cells.push_back(texts);
    }
    // The cancel is posted, so the dialog closes from its message loop after this callback has
    // returned.
    PostMessageW(hwnd, WM_COMMAND, IDCANCEL, 0);
}

DialogRun RunDialog(HMODULE module, const std::wstring& datFile,
                    const wchar_t* printer = kPrinter) {
    CInkInfoDlg dialog(module);
    DialogRun run{&dialog, {}};
    g_run = &run;
    // DoModal blocks until the dialog closes, so the timer has to exist before it. Without a
    // window the timer gets a new id, and KillTimer needs that returned value.
    UINT_PTR timer = SetTimer(nullptr, 0, 50, Poll);
    // One colour code for each slot. The colour texts don't follow from these: the second test
    // expects Yellow in slot 1, whose code is 1, because the matching data file entry decides.
    const uint16_t codes[4] = {1, 3, 4, 5};
    run.result = dialog.DoModal(nullptr, datFile, printer, codes);
    KillTimer(nullptr, timer);
    g_run = nullptr;
    EXPECT_EQ(dialog.RequestState(), CInkInfoDlg::kIdle);  // the channel went with the window
    return run;
}

// Finds the logged request for a slot from 1 to 4; the leading 0 allows one digit only. A slot
// that was not asked gives npos, the largest size_t.
size_t Position(const std::string& log, int slot) {
    return log.find("data=69 69 02 00 01 0" + std::to_string(slot) + ")");
}

class InkInfoDlgTest : public testing::Test {
  protected:
    void SetUp() override {
        // Loading as a data file gives access to the resources without running the module's code.
        // The expected texts come from the same module the dialog uses, so the tests hold whatever
        // their wording.
        module.reset(LoadLibraryExW(PackageModulePath(L"K_VRES1E.DLL").c_str(), nullptr,
                                    LOAD_LIBRARY_AS_DATAFILE));
        ASSERT_TRUE(module.valid());
        none = LoadResString(IDS_INKINFO_NONE, module.get());
        genuine = LoadResString(IDS_INKINFO_GENUINE, module.get());
    }
    UniqueModule module;
    std::wstring none;
    std::wstring genuine;
};
}  // namespace

TEST_F(InkInfoDlgTest, FourGenuineCartridgesAskedInOrder) {
    std::string rules;
    // Slots count from 1, the genuine chips from 0.
    for (int s = 1; s <= 4; ++s) rules += SlotRule(s, Reply(GenuineChip(s - 1)));
    SimScenario sim(Scenario(rules));
    DialogRun run = RunDialog(module.get(), PackageModulePath(L"KVM1000.DAT"));
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.result, IDCANCEL);
    const Rows expected = {{L"2026/04", L"KV-01BK", L"Black", genuine},
                           {L"2026/04", L"KV-01CY", L"Cyan", genuine},
                           {L"2026/04", L"KV-01MA", L"Magenta", genuine},
                           {L"2026/04", L"KV-01YE", L"Yellow", genuine}};
    EXPECT_EQ(run.cells, expected);
    const std::string log = sim.Log();
    // Checked before the order: a missing slot's npos would otherwise pass as later than any real
    // position.
    for (int s = 1; s <= 4; ++s) ASSERT_NE(Position(log, s), std::string::npos) << s;
    EXPECT_LT(Position(log, 1), Position(log, 2));
    EXPECT_LT(Position(log, 2), Position(log, 3));
    EXPECT_LT(Position(log, 3), Position(log, 4));
}

TEST_F(InkInfoDlgTest, FailedSlotsAreUnavailableAndTheRestStillAsked) {
    // A driver data file whose last colour entry names the black chip again: the colour list
    // is searched after the black one and its match wins.
    const std::wstring dat = TestBinDir() + L"ink_info_test.dat";
    FILE* out = _wfopen(dat.c_str(), L"w");
    ASSERT_NE(out, nullptr);
    // COLOR02 starts with the same digits as BLACK00 and then goes on. Slot 1's expected name
    // KV-01BK-C, with the colour Yellow, shows that the later entry was taken.
    fputs(
        "[CSIC]\nBLACK00=343630392C31322C4B562D3031424B\n"
        "COLOR00=343631302C33332C4B562D30314359\n"
        "COLOR01=343631302C33342C4B562D30314D41\n"
        "COLOR02=343630392C31322C4B562D3031424B2D43\n",
        out);
    fclose(out);
    // In slot 1, PDY:0A is hexadecimal 10 and PDM:03 is March, giving 2010/03. Slot 3 has no date
    // fields, so only its date is unavailable, and its logo keeps the trailing space that makes it
    // differ from the genuine one.
    const std::string rules =
        SlotRule(1, Reply(ChipReply("01;PDY:0A;PDM:03;IC1:1201;IC2:000C;LOG:KORVA;"))) +
        SlotRule(2, Reply(ChipReply("01;IC1:12"))) +                         // malformed
        SlotRule(3, Reply(ChipReply("01;IC1:1202;IC2:0022;LOG:KORVA ;"))) +  // not genuine
        SlotRule(4, Reply(ChipReply("01;IC1:9999;IC2:0001;")));              // unknown, no date
    SimScenario sim(Scenario(rules));
    DialogRun run = RunDialog(module.get(), dat);
    // Deleted before the first check on the run, since a failing ASSERT leaves the test at once
    // and would leave the file behind.
    DeleteFileW(dat.c_str());
    ASSERT_TRUE(run.finished);
    const Rows expected = {{L"2010/03", L"KV-01BK-C", L"Yellow", genuine},
                           {none, none, none, none},
                           {none, L"KV-01MA", L"Magenta", L"KORVA "},
                           {none, none, none, none}};
    EXPECT_EQ(run.cells, expected);
}

// The simulator knows only kPrinter, so the other name gets no channel. The request state stays
// idle and Poll stops at its third tick; the log must then hold no slot request.
TEST_F(InkInfoDlgTest, NoChannelShowsEveryCellUnavailable) {
    SimScenario sim(Scenario(""));
    DialogRun run = RunDialog(module.get(), PackageModulePath(L"KVM1000.DAT"), L"No Such Printer");
    EXPECT_EQ(run.cells, Rows(4, std::vector<std::wstring>(4, none)));
    EXPECT_EQ(sim.Log().find("data=69 69"), std::string::npos);
}

// Small codes and four-digit codes can share an icon, as 1 and 0xB101 do for black. Codes without
// an icon, here 2 and 0xFFFF, give 0.
TEST(InkInfoIcons, ColourCodesPickTheirIcons) {
    const struct {
        uint16_t code;
        UINT icon;
    } cases[] = {{1, IDI_INK_BLACK},
                 {0xB101, IDI_INK_BLACK},
                 {0xA140, IDI_INK_PHOTO_BLACK},
                 {0x3202, IDI_INK_CYAN},
                 {4, IDI_INK_MAGENTA},
                 {0x7320, IDI_INK_LIGHT_MAGENTA},
                 {5, IDI_INK_YELLOW},
                 {16, IDI_INK_LIGHT_GREY},
                 {2, 0},
                 {0xFFFF, 0}};
    for (const auto& c : cases) EXPECT_EQ(CInkInfoDlg::InkIconOfCode(c.code), c.icon) << c.code;
    CInkInfoDlg dialog;
    EXPECT_EQ(dialog.SetInkIcon(nullptr), 0);
}
