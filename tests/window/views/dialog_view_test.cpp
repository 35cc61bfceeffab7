// The status window's views on the real template: visibility and height per dialog type, button
// texts, ink meter commands, progress texts, tips.
#include <gtest/gtest.h>
#include <windows.h>

#include <commctrl.h>

#include <array>
#include <map>
#include <vector>

#include "config/res_string.h"
#include "config/win_handles.h"
#include "resource_ids.h"
#include "status_host.h"

#include "support/sim_scenario.h"

namespace {

// Every meter command received, per meter control id: (command, block copy).
struct MeterCall {
    int command;
    std::vector<int32_t> block;  // empty when no block came
};
std::map<int, std::vector<MeterCall>> g_meterCalls;

// Sits in front of the meter control's own procedure. The block is copied while the message is
// being handled, so later checks do not depend on the sender's memory, and the message then goes
// on so that the control still acts on it.
LRESULT CALLBACK RecordMeter(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, UINT_PTR,
                             DWORD_PTR id) {
    if (msg == WM_USER) {
        MeterCall call{static_cast<int>(wParam), {}};
        if (lParam != 0) {
            auto* words = reinterpret_cast<const int32_t*>(lParam);
            call.block.assign(words, words + CInkTankView::kBlockWords);
        }
        g_meterCalls[static_cast<int>(id)].push_back(call);
    }
    return DefSubclassProc(hwnd, msg, wParam, lParam);
}

std::wstring Text(HWND item) {
    wchar_t text[1024] = {};
    GetWindowTextW(item, text, 1024);
    return text;
}

class DialogViewTest : public testing::Test {
  protected:
    // The hooks can only be set once Create has made the controls, so meter commands sent during
    // creation are not recorded. The module is loaded as data: its resources are usable, but none
    // of its code runs.
    void SetUp() override {
        module.reset(LoadLibraryExW(PackageModulePath(L"K_VRES1E.DLL").c_str(), nullptr,
                                    LOAD_LIBRARY_AS_DATAFILE));
        ASSERT_TRUE(module.valid());
        host = std::make_unique<CStatusHost>(module.get(), L"Korva KV-1000", L"LPT1:");
        ASSERT_TRUE(host->Create());
        for (int id = IDC_INK_METER1; id <= IDC_INK_METER4; ++id)
            SetWindowSubclass(Item(id), RecordMeter, 1, static_cast<DWORD_PTR>(id));
        g_meterCalls.clear();
    }
    void TearDown() override {
        // The host goes before the list is cleared, so commands that reach the meters during
        // destruction are dropped as well. It also goes before the module that supplies its
        // resources.
        host.reset();
        g_meterCalls.clear();
    }
    HWND Item(int id) const { return GetDlgItem(host->Window(), id); }
    // IsWindowVisible also needs every parent to be visible, so this is false for all controls
    // while the status window is hidden. IsWindowEnabled below looks only at the control's own
    // state.
    bool Visible(int id) const { return IsWindowVisible(Item(id)) != FALSE; }
    bool Enabled(int id) const { return IsWindowEnabled(Item(id)) != FALSE; }
    int ClientHeight() const {
        RECT rc = {};
        GetClientRect(host->Window(), &rc);
        return rc.bottom;
    }
    // The height the view itself reports, without caption or frame, which is why the sums are
    // compared with the client height and not the window height.
    int BandHeight(int view) const {
        int height = 0;
        host->View().View(view)->GetSize(nullptr, &height);
        return height;
    }

    UniqueModule module;
    std::unique_ptr<CStatusHost> host;
};

// Each ink pair is a cartridge code and its level, listed in meter order: {5, 60} feeds the second
// meter. Tests take this as a base and change single fields.
HostStatus Ready() {
    HostStatus status;
    status.inks = {{3, 80}, {5, 60}, {4, 70}, {1, 90}};
    return status;
}

TEST_F(DialogViewTest, EachDialogTypeShowsItsViewsAndTheWindowFitsThem) {
    auto status = MakeHostStatus(Ready());
    ASSERT_NE(status, nullptr);
    CProgressInfo job;
    job.SetProgressData(MakeHostJob(7, L"Report.docx", 3, 1, 50, 100, 120));

    struct Case {
        int type;
        bool inkTankState;
        // message, progress, support, ink tank, button, tip: visible / enabled
        bool visible[6];
        bool enabled[6];
    };
    // Visible and enabled are separate states. Switching the ink tank off in the fourth row hides
    // view 3 but leaves it enabled, while the hidden-progress row keeps its views marked visible,
    // disables them all and hides the window itself.
    const Case cases[] = {
        {VRO_DLGTYPE_POPUP, true, {1, 0, 1, 1, 1, 0}, {1, 0, 1, 1, 1, 0}},
        {VRO_DLGTYPE_DETAIL, true, {1, 0, 1, 1, 1, 0}, {1, 0, 1, 1, 1, 0}},
        {VRO_DLGTYPE_PROGRESS, true, {0, 1, 1, 1, 0, 1}, {0, 1, 1, 1, 0, 1}},
        {VRO_DLGTYPE_PROGRESS, false, {0, 1, 1, 0, 0, 1}, {0, 1, 1, 1, 0, 1}},
        {VRO_DLGTYPE_HIDEPROGRESS, true, {0, 1, 1, 1, 0, 1}, {0, 0, 0, 0, 0, 0}},
        {7, true, {1, 0, 1, 1, 1, 0}, {1, 0, 1, 1, 1, 0}},  // any other value: detail
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " ink " << c.inkTankState);
        // Set before Apply, because the layout made there depends on it.
        host->View().SetInkTankViewState(c.inkTankState);
        host->Apply(status.get(), &job, c.type);
        int expectedHeight = 0;
        for (int v = 0; v < CDialogView::kViews; ++v) {
            EXPECT_EQ(host->View().View(v)->IsVisible(), c.visible[v]) << "view " << v;
            EXPECT_EQ(host->View().View(v)->IsEnabled(), c.enabled[v]) << "view " << v;
            // Only visible views add to the height, so the fourth row's sum leaves out band 3. The
            // hidden-progress row still has to fit its views although the window is not shown.
            if (c.visible[v]) expectedHeight += BandHeight(v);
        }
        EXPECT_EQ(ClientHeight(), expectedHeight);
        EXPECT_EQ(IsWindowVisible(host->Window()) != FALSE, c.type != VRO_DLGTYPE_HIDEPROGRESS);
    }
    // The detail ink band is taller than the small one of the other types.
    host->Apply(status.get(), &job, VRO_DLGTYPE_POPUP);
    int small = BandHeight(3);
    host->Apply(status.get(), &job, VRO_DLGTYPE_DETAIL);
    EXPECT_GT(BandHeight(3), small);
    EXPECT_TRUE(Visible(IDC_CSICINFO_BTN));
    EXPECT_FALSE(Visible(IDC_INK_CAPTION));
    EXPECT_FALSE(Visible(IDC_STATUS_PICTURE));  // detail mode gives its place to the text
}

TEST_F(DialogViewTest, TypeThreeWithoutTheInkTankViewShrinksByItsBand) {
    auto status = MakeHostStatus(Ready());
    CProgressInfo job;
    job.SetProgressData(MakeHostJob(7, L"Report.docx", 3, 1, 50, 100, 120));
    host->View().SetInkTankViewState(true);
    host->Apply(status.get(), &job, VRO_DLGTYPE_PROGRESS);
    int withInk = ClientHeight();
    host->View().SetInkTankViewState(false);
    // The type is the one already shown; only the ink visibility differs, and that alone has to
    // cause a new layout. The hidden view still reports its band height, which the next line
    // subtracts.
    host->View().ChangeDialogType(VRO_DLGTYPE_PROGRESS);
    EXPECT_EQ(ClientHeight(), withInk - BandHeight(3));
}

// Without a support link the support band has nothing to show and leaves no empty stripe.
TEST_F(DialogViewTest, SupportBandWithoutButtonsTakesNoRoom) {
    auto status = MakeHostStatus(Ready());
    host->View().SetSupportLink(false);
    host->Apply(status.get(), nullptr, VRO_DLGTYPE_DETAIL);
    EXPECT_EQ(BandHeight(2), 0);
    const int without = ClientHeight();
    host->View().SetSupportLink(true);
    host->Apply(status.get(), nullptr, VRO_DLGTYPE_POPUP);
    host->Apply(status.get(), nullptr, VRO_DLGTYPE_DETAIL);
    EXPECT_TRUE(Visible(IDC_SUPPORT_BTN));
    EXPECT_GT(BandHeight(2), 0);
    EXPECT_EQ(ClientHeight(), without + BandHeight(2));
}

TEST_F(DialogViewTest, SameTypeWithTheSameInkVisibilityChangesNothing) {
    auto status = MakeHostStatus(Ready());
    host->Apply(status.get(), nullptr, VRO_DLGTYPE_DETAIL);
    // The caption and the outer height of 100 serve as markers: a new layout or caption update
    // would overwrite them, so finding both intact shows that the call returned early.
    SetWindowTextW(host->Window(), L"marker caption");
    SetWindowPos(host->Window(), nullptr, 0, 0, 300, 100, SWP_NOMOVE | SWP_NOZORDER);
    EXPECT_EQ(host->View().ChangeDialogType(VRO_DLGTYPE_DETAIL), VRO_DLGTYPE_DETAIL);
    EXPECT_EQ(Text(host->Window()), L"marker caption");
    RECT rc = {};
    GetWindowRect(host->Window(), &rc);
    EXPECT_EQ(rc.bottom - rc.top, 100);
}

TEST_F(DialogViewTest, CaptionNamesThePrinterOrThePortByType) {
    auto status = MakeHostStatus(Ready());
    // Detail comes first so that the second Apply is a change away from it, which the close count
    // at the end relies on.
    host->Apply(status.get(), nullptr, VRO_DLGTYPE_DETAIL);
    EXPECT_EQ(Text(host->Window()), L"Printer Status : Korva KV-1000");
    host->Apply(status.get(), nullptr, VRO_DLGTYPE_PROGRESS);
    EXPECT_EQ(Text(host->Window()), L"Korva KV-1000 - LPT1:");
    EXPECT_GE(host->CloseCalls(), 1);  // leaving detail closes the cartridge information
}

TEST_F(DialogViewTest, ButtonTextsFollowTheStatusRowByType) {
    struct Case {
        HostStatus status;
        int type;
        const wchar_t* main;  // null: hidden
        const wchar_t* sub;
    };
    HostStatus paperOut = Ready();
    paperOut.state = 0x00;
    paperOut.error = 0x06;  // main 1606, sub 1608
    HostStatus stopped = Ready();
    stopped.state = 0x00;
    stopped.error = 0x01;  // main 1612
    HostStatus offline;
    offline.forcedNo = 59;  // main 1600, sub 1614 without a print job
    // The job is null for every row, so the offline status keeps its sub button hidden although
    // its row names 1614. The stopped status appears under two types to show that the main text
    // depends on the type as well as on the status.
    const Case cases[] = {
        {Ready(), VRO_DLGTYPE_POPUP, L"Close", nullptr},
        {paperOut, VRO_DLGTYPE_POPUP, L"Cancel Printing", L"Continue"},
        {stopped, VRO_DLGTYPE_POPUP, L"Cancel Printing", nullptr},
        {stopped, VRO_DLGTYPE_DETAIL, L"Close", nullptr},       // 1612 becomes 1600 in detail
        {paperOut, VRO_DLGTYPE_DETAIL, L"Close", L"Continue"},  // no cancel asked
        {offline, VRO_DLGTYPE_DETAIL, L"Close", nullptr},
    };
    for (const Case& c : cases) {
        auto status = MakeHostStatus(c.status);
        ASSERT_NE(status, nullptr);
        host->Apply(status.get(), nullptr, c.type);
        SCOPED_TRACE(testing::Message()
                     << "status " << status->RealStatusNo() << " type " << c.type);
        EXPECT_EQ(Visible(IDOK), c.main != nullptr);
        if (c.main != nullptr) {
            EXPECT_EQ(Text(Item(IDOK)), c.main);
        }
        EXPECT_EQ(Visible(IDC_SUB_BTN), c.sub != nullptr);
        // Hiding is not enough: the button's own enabled state must follow, since a hidden control
        // can still be enabled.
        EXPECT_EQ(Enabled(IDC_SUB_BTN), c.sub != nullptr);
        if (c.sub != nullptr) {
            EXPECT_EQ(Text(Item(IDC_SUB_BTN)), c.sub);
        }
    }
    // The offline row's sub button when the view is given it (a job waits).
    host->View().ButtonView().SetButtonTexts(1600, 1614);
    EXPECT_TRUE(Visible(IDC_SUB_BTN));
    EXPECT_EQ(Text(Item(IDC_SUB_BTN)), LoadResString(1614, module.get()));
    // Unknown button types show no extra button.
    host->View().ButtonView().SetButtonTexts(1600, 1699);
    EXPECT_FALSE(Visible(IDC_SUB_BTN));
}

TEST_F(DialogViewTest, InkMetersGetColourLevelAndMarkCommands) {
    HostStatus status = Ready();
    status.state = 0x04;
    status.warnings = {0x11};                           // yellow low
    status.inks = {{3, 80}, {5, 9}, {4, 0}, {1, 200}};  // magenta empty, black beyond 100
    auto record = MakeHostStatus(status);
    ASSERT_NE(record, nullptr);
    host->Apply(record.get(), nullptr, VRO_DLGTYPE_DETAIL);

    // What each meter saw last, and its colour command.
    struct Expect {
        int id;
        int colour;
        int level;
        int lastCommand;
    };
    // Meters follow the order of the ink list, not the colour index. The second pair {5, 9} gives
    // colour 4 and level 9 and, with the yellow warning, ends on command 23; {4, 0} ends on 24;
    // {1, 200} is cut to level 100.
    const Expect expects[] = {{IDC_INK_METER1, 2, 80, 22},
                              {IDC_INK_METER2, 4, 9, 23},
                              {IDC_INK_METER3, 3, 0, 24},
                              {IDC_INK_METER4, 1, 100, 22}};
    for (int i = 0; i < 4; ++i) {
        const Expect& e = expects[i];
        SCOPED_TRACE(e.id);
        // Looking up a meter that received nothing creates an empty list, which the assertion
        // below catches before back() is used.
        const auto& calls = g_meterCalls[e.id];
        ASSERT_FALSE(calls.empty());
        // Starting at -1 makes a command that never came fail the comparison. The loop keeps the
        // last value seen, so repeated commands are judged by their final state.
        int colour = -1;
        int level = -1;
        for (const MeterCall& call : calls) {
            if (call.command == 21) {
                colour = call.block[0];
                EXPECT_EQ(call.block[66], i + 1);
                EXPECT_EQ(call.block[67], 100);
                EXPECT_EQ(call.block[69], -1);
            }
            // Each meter has its own level word, at its one-based number: the third meter reads
            // word 3.
            if (call.command == 22) level = call.block[static_cast<size_t>(i + 1)];
        }
        EXPECT_EQ(colour, e.colour);
        // Command 24 comes without a block, so the level in that row of the table is not compared.
        if (e.lastCommand != 24) {
            EXPECT_EQ(level, e.level);
        }
        EXPECT_EQ(calls.back().command, e.lastCommand);
        if (e.lastCommand == 24) {
            EXPECT_TRUE(calls.back().block.empty());
        }
        if (e.lastCommand == 23) {
            EXPECT_EQ(calls.back().block[static_cast<size_t>(i + 1)], 9);
            EXPECT_EQ(calls.back().block[68], 0);
        }
    }

    // Replace, not installed and cartridge issue hide the meter.
    g_meterCalls.clear();
    status.warnings.clear();
    // A letter in place of a level stands for a cartridge state. The fourth level, 250, is again
    // above the range and has to come out as 100, with its meter still shown.
    status.inks = {{3, 'r'}, {5, 'i'}, {4, 'n'}, {1, 250}};  // replace, issue, not available
    record = MakeHostStatus(status);
    ASSERT_NE(record, nullptr);
    host->Apply(record.get(), nullptr, VRO_DLGTYPE_DETAIL);
    auto& view = host->View().InkTankView();
    EXPECT_TRUE(view.IsMeterHidden(0));
    EXPECT_TRUE(view.IsMeterHidden(1));
    EXPECT_TRUE(view.IsMeterHidden(2));
    EXPECT_FALSE(view.IsMeterHidden(3));
    EXPECT_FALSE(Visible(IDC_INK_METER1));
    EXPECT_TRUE(Visible(IDC_INK_METER4));
    // 0xFE: greyed with the error mark at level 100; 0xFD: greyed with the warning mark at 0.
    const MeterCall& replace = g_meterCalls[IDC_INK_METER1].back();
    EXPECT_EQ(replace.command, 25);
    EXPECT_EQ(replace.block[1], 100);
    EXPECT_EQ(replace.block[68], 1);
    // Word 69 separates the two hidden states: 1 for replace here, 0 for the cartridge issue
    // below. The colour command in the first half of the test left it at -1.
    EXPECT_EQ(replace.block[69], 1);
    const MeterCall& issue = g_meterCalls[IDC_INK_METER2].back();
    EXPECT_EQ(issue.command, 25);
    EXPECT_EQ(issue.block[2], 0);
    EXPECT_EQ(issue.block[69], 0);
    EXPECT_EQ(g_meterCalls[IDC_INK_METER4].back().block[4], 100);
}

TEST_F(DialogViewTest, NoInkRecordClearsAndDisablesTheMeters) {
    auto ready = MakeHostStatus(Ready());
    host->Apply(ready.get(), nullptr, VRO_DLGTYPE_DETAIL);
    // Checked first so that the disabled state at the end is known to come from the second status.
    EXPECT_TRUE(Enabled(IDC_INK_METER1));
    g_meterCalls.clear();
    HostStatus comm;
    comm.forcedNo = 21;
    auto error = MakeHostStatus(comm);
    host->Apply(error.get(), nullptr, VRO_DLGTYPE_DETAIL);
    for (int id = IDC_INK_METER1; id <= IDC_INK_METER4; ++id) {
        ASSERT_FALSE(g_meterCalls[id].empty());
        EXPECT_EQ(g_meterCalls[id].back().command, 25);
        // Comparing whole vectors checks the length too, so this also ties
        // CInkTankView::kBlockWords to 70.
        EXPECT_EQ(g_meterCalls[id].back().block, std::vector<int32_t>(70, 0));
        EXPECT_FALSE(Enabled(id));
    }
    EXPECT_FALSE(Visible(IDC_NONGENUINE_TEXT));
}

TEST_F(DialogViewTest, UnknownCartridgeAndPictureGiveGreyMeterAndDefaultPicture) {
    // The index is not the code itself: 3, 4 and 5 each map one lower, and 9, which has no colour
    // of its own, maps to 8.
    EXPECT_EQ(CInkTankView::ColorIndexOfCode(1), 1);
    EXPECT_EQ(CInkTankView::ColorIndexOfCode(3), 2);
    EXPECT_EQ(CInkTankView::ColorIndexOfCode(4), 3);
    EXPECT_EQ(CInkTankView::ColorIndexOfCode(5), 4);
    EXPECT_EQ(CInkTankView::ColorIndexOfCode(9), 8);
    HostStatus odd = Ready();
    // The unknown code sits in the second slot between known ones, so the record still has to be
    // accepted and shown as a whole.
    odd.inks = {{3, 80}, {9, 60}, {4, 70}, {1, 90}};
    auto record = MakeHostStatus(odd);
    ASSERT_NE(record, nullptr);
    host->Apply(record.get(), nullptr, VRO_DLGTYPE_POPUP);
    EXPECT_FALSE(host->View().MessageView().Picture().FrameIds().empty());
    EXPECT_FALSE(Text(Item(IDC_STATUS_TITLE)).empty());
}

// A status row whose picture type the picture table does not know, or whose picture is not in
// the module, shows the default picture instead of an empty or stale one.
TEST_F(DialogViewTest, PictureRowsWithoutAPictureShowTheDefault) {
    const auto ready = MakeHostStatus(Ready());
    ASSERT_NE(ready, nullptr);
    const PrinterStatusData data = ready->StatusData();
    const auto info = ready->StatusInfo();
    struct Case {
        const char* name;
        bool known;  // false: the table has no row for the type
        std::array<int32_t, kPictureColumns> row;
        UINT shown;
    };
    const Case cases[] = {
        {"known, animated", true, {3, 512, 1, 760, 770, 1}, 512},
        {"unknown type", false, {}, CMessageView::kDefaultPicture},
        {"known again", true, {5, 510, 1, 761, 0, 1}, 510},
        {"picture not in the module", true, {99, 9999, 1, 0, 0, 0}, CMessageView::kDefaultPicture},
        {"negative picture", true, {98, -3, 1, 0, 0, 1}, CMessageView::kDefaultPicture},
    };
    for (const Case& c : cases) {
        StatusClassInfo classInfo;
        classInfo.pStatusBuff = &data;
        classInfo.pStatusInfo = info.data();
        classInfo.pPicture = c.known ? c.row.data() : nullptr;
        const CPrinterStatus status(&classInfo);
        host->Apply(&status, nullptr, VRO_DLGTYPE_POPUP);
        EXPECT_EQ(host->View().MessageView().Picture().FrameIds(), std::vector<UINT>{c.shown})
            << c.name;
        EXPECT_TRUE(IsWindowVisible(host->View().MessageView().Picture().Window())) << c.name;
    }
}

TEST_F(DialogViewTest, NonGenuineNoticeInDetail) {
    HostStatus fake = Ready();
    fake.logo = 0x002;
    auto record = MakeHostStatus(fake);
    ASSERT_NE(record, nullptr);
    host->Apply(record.get(), nullptr, VRO_DLGTYPE_DETAIL);
    EXPECT_TRUE(host->View().InkTankView().IsDetailCsicGrp());
    EXPECT_TRUE(Visible(IDC_NONGENUINE_TEXT));
    EXPECT_EQ(Text(Item(IDC_NONGENUINE_TEXT)), LoadResString(IDS_NONGENUINE, module.get()));
    auto genuine = MakeHostStatus(Ready());
    // The type stays at detail, so no new layout is due, yet the notice must go: Apply has to
    // refresh the contents even when the type is unchanged. The text is emptied as well as hidden.
    host->Apply(genuine.get(), nullptr, VRO_DLGTYPE_DETAIL);
    EXPECT_FALSE(Visible(IDC_NONGENUINE_TEXT));
    EXPECT_TRUE(Text(Item(IDC_NONGENUINE_TEXT)).empty());
}

TEST_F(DialogViewTest, ProgressTextsFromTheJobRecord) {
    auto status = MakeHostStatus(Ready());
    struct Case {
        int done, total, remain;
        bool paused;
        const wchar_t* remainText;
        int low, high, pos;
        const wchar_t* pause;
    };
    // Times of a minute or more are cut to whole minutes, so 130 s reads 2 min, while 59 s stays
    // in seconds and -1 gives no text. A total of 0 falls back to the range 0 to 100. Row order
    // matters: the last row leaves the bar alone and so expects the values the third row set.
    const Case cases[] = {
        {50, 100, 130, false, L"About 2 min remaining", 0, 100, 50, L"Pause"},
        {3, 12, 59, true, L"About 59 s remaining", 0, 12, 3, L"Resume"},
        {5, 0, -1, false, L"", 0, 100, 0, L"Pause"},
        {-1, 12, 10, false, L"About 10 s remaining", 0, 100, 0, L"Pause"},  // bar unchanged
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.remainText);
        CProgressInfo job;
        job.SetProgressData(
            MakeHostJob(7, L"Quarterly report.docx", 3, 2, c.done, c.total, c.remain, c.paused));
        host->Apply(status.get(), &job, VRO_DLGTYPE_PROGRESS);
        EXPECT_EQ(Text(Item(IDC_DOCUMENT_NAME)), L"Quarterly report.docx");
        EXPECT_EQ(Text(Item(IDC_JOB_COUNTERS)), L"Printing page 3, copy 2");
        EXPECT_EQ(Text(Item(IDC_REMAIN_TIME)), c.remainText);
        EXPECT_EQ(Text(Item(IDC_MEDIA_INFO)), L"Media type : Plain Paper\r\nPaper size : A4\r\n");
        const CProgressBar& bar = host->View().ProgressView().Bar();
        EXPECT_EQ(bar.GetLow(), c.low);
        EXPECT_EQ(bar.GetHigh(), c.high);
        EXPECT_EQ(bar.GetPos(), c.pos);
        EXPECT_EQ(Text(Item(IDC_PRNPAUSE_BTN)), c.pause);
        EXPECT_EQ(host->View().ProgressView().Animation().OverlayId(),
                  c.paused ? static_cast<UINT>(IDI_PAUSED) : 0u);
    }
    // An invalid record leaves the texts alone.
    CProgressInfo none;
    // A default-made CProgressInfo holds no record. SetViewStatus is used instead of Apply, so the
    // views get new data without a change of type.
    host->View().SetViewStatus(status.get(), &none);
    EXPECT_EQ(Text(Item(IDC_DOCUMENT_NAME)), L"Quarterly report.docx");
}

TEST_F(DialogViewTest, TipsRotateAndTheInkLowTipComesAndGoes) {
    CTipView& tips = host->View().TipView();
    ASSERT_EQ(tips.Tips().size(), 4u);  // six tips, two of them special
    auto ready = MakeHostStatus(Ready());
    CProgressInfo job;
    // With 100 left in this job the tips may rotate; the ending job further down has 14 left,
    // which is what holds the tip in place.
    job.SetProgressData(MakeHostJob(7, L"a", 1, 1, 1, 10, 100));
    host->Apply(ready.get(), &job, VRO_DLGTYPE_PROGRESS);
    EXPECT_EQ(tips.CurrentIndex(), 0);
    // One full round of ticks moves on by exactly one tip, from index 0 to 1.
    for (int i = 0; i < CTipView::kTicksPerTip; ++i) tips.OnTick();
    EXPECT_EQ(tips.CurrentIndex(), 1);

    HostStatus low = Ready();
    low.warnings = {0x12};
    auto lowRecord = MakeHostStatus(low);
    host->View().SetViewStatus(lowRecord.get(), &job);
    ASSERT_EQ(tips.Tips().size(), 5u);
    EXPECT_EQ(tips.Tips().back().textId, static_cast<UINT>(IDS_TIP_INKLOW));
    EXPECT_EQ(tips.CurrentIndex(), 0);  // rotation restarted

    // Close to the end of the job the tip stays.
    CProgressInfo ending;
    ending.SetProgressData(MakeHostJob(7, L"a", 1, 1, 9, 10, 14));
    host->View().SetViewStatus(lowRecord.get(), &ending);
    // The same number of ticks that moved the index before must now leave it at 0.
    for (int i = 0; i < CTipView::kTicksPerTip; ++i) tips.OnTick();
    EXPECT_EQ(tips.CurrentIndex(), 0);

    // With the warning gone the extra tip is removed again, taking the list from five back to
    // four.
    host->View().SetViewStatus(ready.get(), &job);
    EXPECT_EQ(tips.Tips().size(), 4u);
    host->Apply(ready.get(), &job, VRO_DLGTYPE_DETAIL);
    EXPECT_EQ(tips.CurrentIndex(), -1);  // hidden: index reset
}

}  // namespace
