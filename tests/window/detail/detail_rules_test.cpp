/*
 * Checks the decisions behind the detail window as plain functions of their inputs, with no
 * window, printer or registry involved. They cover which dialog type to show next, how the first
 * one starts, when a sound plays, where the window goes and which status number stands in when
 * none could be read. Most tests are tables of inputs and expected results. Only the sound rule
 * keeps state between calls, so the order of its expectations matters.
 */
#include <gtest/gtest.h>

#include "window/detail_condition.h"
#include "window/detail_position.h"
#include "window/detail_sound_rule.h"
#include "window/detail_status_rules.h"

namespace {

// Describes a printer with no job printing or queued; the cases below switch on what they need.
ConditionInput Ready(int current, bool error) {
    ConditionInput in;
    in.iCurrentType = current;
    in.bError = error;
    return in;
}

// Types are 1 pop-up, 2 detail, 3 progress and 4 hidden; 0 closes the window. A printing job
// outranks queued ones: the progress case has both and gets row 10. The row is checked along with
// the type because several rows lead to the same type.
TEST(DetailCondition, TableRows) {
    const struct {
        const char* what;
        ConditionInput in;
        int row, type;
    } cases[] = {
        {"ready normal, auto, help window open: hides",
         [] {
             auto in = Ready(2, false);
             in.bAutoMode = in.bHelpWindow = true;
             return in;
         }(),
         6, 4},
        {"ready normal, auto, no help window: closes",
         [] {
             auto in = Ready(2, false);
             in.bAutoMode = true;
             return in;
         }(),
         7, 0},
        {"ready normal, opened by the user: detail", Ready(1, false), 8, 2},
        {"ready error: detail", Ready(4, true), 9, 2},
        {"printing normal: progress",
         [] {
             auto in = Ready(2, false);
             in.bJobPrinting = true;
             in.nQueuedJobs = 1;
             return in;
         }(),
         10, 3},
        {"printing error: pop-up",
         [] {
             auto in = Ready(3, true);
             in.bJobPrinting = true;
             return in;
         }(),
         11, 1},
        {"waiting normal in detail, auto: hides",
         [] {
             auto in = Ready(2, false);
             in.nQueuedJobs = 2;
             in.bAutoMode = true;
             return in;
         }(),
         0, 4},
        {"waiting normal in progress, auto: hides",
         [] {
             auto in = Ready(3, false);
             in.nQueuedJobs = 1;
             in.bAutoMode = true;
             return in;
         }(),
         1, 4},
        {"waiting normal in detail, by the user: detail",
         [] {
             auto in = Ready(2, false);
             in.nQueuedJobs = 1;
             return in;
         }(),
         12, 2},
        {"waiting normal stays hidden",
         [] {
             auto in = Ready(4, false);
             in.nQueuedJobs = 1;
             return in;
         }(),
         2, 4},
        {"type 4, waiting error, same number: stays hidden",
         [] {
             auto in = Ready(4, true);
             in.nQueuedJobs = 1;
             in.iStatusNo = in.iPreviousStatusNo = 6;
             return in;
         }(),
         3, 4},
        {"type 4, waiting error, changed number: pop-up",
         [] {
             auto in = Ready(4, true);
             in.nQueuedJobs = 1;
             in.iStatusNo = 6;
             in.iPreviousStatusNo = 1;
             return in;
         }(),
         4, 1},
        {"pop-up, waiting error: stays pop-up",
         [] {
             auto in = Ready(1, true);
             in.nQueuedJobs = 1;
             return in;
         }(),
         5, 1},
        {"detail, waiting error: detail",
         [] {
             auto in = Ready(2, true);
             in.nQueuedJobs = 1;
             return in;
         }(),
         13, 2},
    };
    for (const auto& c : cases) {
        const ConditionDecision d = DecideDialogCondition(c.in);
        EXPECT_EQ(c.row, d.iRow) << c.what;
        EXPECT_EQ(c.type, d.iNewType) << c.what;
        // Type 0 closes the window and so is no change of type, and neither is staying put. Row 9
        // goes from 4 to 2 and reports a change; row 13 stays at 2 and does not.
        EXPECT_EQ(d.iNewType != 0 && d.iNewType != c.in.iCurrentType, d.bChangeType) << c.what;
    }
    // The input is that of the row 5 case, a pop-up with an error and one queued job.
    EXPECT_EQ(0x402u, DecideDialogCondition([] {
                          auto in = Ready(1, true);
                          in.nQueuedJobs = 1;
                          return in;
                      }())
                          .dwCondition);
}

// The input is changed step by step, so each expectation builds on the fields set before it.
// PostWait needs the double-sided wait reason and either no error or a tolerated one.
TEST(DetailCondition, WaitHandOffAndShowing) {
    ConditionInput in = Ready(4, false);
    in.bJobPrinting = true;
    in.dwSelectedWaitReason = kWaitReasonDoubleSidedNext;
    EXPECT_EQ(WaitHandOff::PostWait, DecideDialogCondition(in).handOff);
    in.dwSelectedWaitReason = 2;
    EXPECT_EQ(WaitHandOff::None, DecideDialogCondition(in).handOff);

    // An error the wait dialog must show; ink low, communication error and 32 are tolerated.
    in.dwSelectedWaitReason = kWaitReasonDoubleSidedNext;
    in.bError = true;
    for (int no : {20, 21, 32}) {
        in.iStatusNo = no;
        EXPECT_EQ(WaitHandOff::PostWait, DecideDialogCondition(in).handOff) << no;
    }
    // 6 is not a tolerated number, so the wait dialog is not opened. If it is already open, the
    // error is sent to it instead.
    in.iStatusNo = 6;
    EXPECT_EQ(WaitHandOff::None, DecideDialogCondition(in).handOff);
    in.bWaitDialog = true;
    EXPECT_EQ(WaitHandOff::SendError, DecideDialogCondition(in).handOff);
    // With the dialog open and no error there is nothing to hand over, although the wait reason is
    // still selected.
    in.bError = false;
    EXPECT_EQ(WaitHandOff::None, DecideDialogCondition(in).handOff);

    // The hidden window is shown for an ink pop-up while the wait dialog is open.
    ConditionInput popup = Ready(4, true);
    popup.bJobPrinting = true;
    popup.bWaitDialog = true;
    popup.bWindowVisible = false;
    popup.iStatusNo = 20;
    ConditionDecision d = DecideDialogCondition(popup);
    EXPECT_EQ(1, d.iNewType);
    EXPECT_TRUE(d.bShowForWaitDialog);
    EXPECT_TRUE(d.bEndGrace);
    popup.iStatusNo = 6;
    EXPECT_FALSE(DecideDialogCondition(popup).bShowForWaitDialog);

    // Changing to detail keeps the grace period; staying changes nothing.
    d = DecideDialogCondition(Ready(1, false));
    EXPECT_TRUE(d.bChangeType);
    EXPECT_FALSE(d.bEndGrace);
    d = DecideDialogCondition(Ready(2, false));
    EXPECT_FALSE(d.bChangeType);
}

// View type 1 starts as a detail dialog in auto mode with the default status. 3 and 4 start hidden
// and handle the request that came with the start. Any other number, even a negative one, is
// treated as a window opened by the user.
TEST(DetailCondition, FirstDialogByViewType) {
    const FirstDialog popup = DecideFirstDialog(1);
    EXPECT_TRUE(popup.bSavePos && popup.bAutoMode && !popup.bHandleRequest);
    EXPECT_EQ(FirstStatus::Default, popup.status);
    EXPECT_EQ(2, popup.iDialogType);
    for (int viewType : {3, 4}) {
        const FirstDialog progress = DecideFirstDialog(viewType);
        EXPECT_TRUE(progress.bSavePos && progress.bAutoMode && progress.bHandleRequest);
        EXPECT_EQ(FirstStatus::Searching, progress.status);
        EXPECT_EQ(4, progress.iDialogType);
    }
    for (int viewType : {0, 2, 5, -1}) {
        const FirstDialog detail = DecideFirstDialog(viewType);
        EXPECT_FALSE(detail.bSavePos || detail.bAutoMode || detail.bHandleRequest);
        EXPECT_EQ(FirstStatus::Searching, detail.status);
        EXPECT_EQ(2, detail.iDialogType);
    }
}

// The rule remembers the last number and stays silent while it repeats. A false first argument
// resets the memory to -1, so the same number can sound again afterwards; a false second argument
// only mutes.
TEST(DetailSoundRule, OncePerSimpleNumber) {
    CDetailSoundRule rule;
    EXPECT_TRUE(rule.Decide(true, true, 5));
    EXPECT_FALSE(rule.Decide(true, true, 5));  // the same number again: silent
    EXPECT_TRUE(rule.Decide(true, true, 7));
    EXPECT_TRUE(rule.Decide(true, true, 5));    // after another number: plays again
    EXPECT_FALSE(rule.Decide(true, false, 9));  // sound switched off: nothing, but remembered
    EXPECT_EQ(9, rule.LastSound());
    // 9 was remembered while the sound was off, so switching it on does not play it late.
    EXPECT_FALSE(rule.Decide(true, true, 9));
    EXPECT_FALSE(rule.Decide(false, true, 9));  // no player or not reading from the registry
    EXPECT_EQ(-1, rule.LastSound());
    EXPECT_TRUE(rule.Decide(true, true, 9));
}

// A 300 by 200 window on a 1024 by 760 area: types 1 and 2 are centred at 362, 280, types 3 and 4
// go to the lower right corner at 724, 560. Each axis is replaced on its own, so an absent x with
// y = 50 keeps the 50.
TEST(DetailPosition, OffScreenPositionsAreReplaced) {
    // No marker test is needed to catch this value: it lies far beyond any screen.
    constexpr int32_t kAbsent = 0x70000000;
    const struct {
        int32_t x, y;
        int type;
        int32_t wantX, wantY;
        bool replaced;
    } cases[] = {
        {kAbsent, kAbsent, 1, (1024 - 300) / 2, (760 - 200) / 2, true},
        {kAbsent, kAbsent, 2, (1024 - 300) / 2, (760 - 200) / 2, true},
        {kAbsent, kAbsent, 3, 1024 - 300, 760 - 200, true},
        {kAbsent, kAbsent, 4, 1024 - 300, 760 - 200, true},
        {100, 50, 1, 100, 50, false},
        {kAbsent, 50, 3, 1024 - 300, 50, true},
        {-299, -199, 2, -299, -199, false},  // a corner still on the screen
        {-301, 10, 2, (1024 - 300) / 2, 10, true},
        {INT32_MIN, INT32_MIN, 1, (1024 - 300) / 2, (760 - 200) / 2, true},
        {INT32_MAX, 0, 4, 1024 - 300, 0, true},
    };
    // At x = -299 the right edge is at 1 and still visible; at -301 it is at -1 and x is replaced.
    // INT32_MAX plus the width does not fit 32 bits, so the comparison must not depend on that
    // sum.
    for (const auto& c : cases) {
        const DetailPosition p = PlaceDetailWindow(c.x, c.y, 300, 200, 1024, 760, c.type);
        EXPECT_EQ(c.wantX, p.x) << c.x << " type " << c.type;
        EXPECT_EQ(c.wantY, p.y) << c.y << " type " << c.type;
        EXPECT_EQ(c.replaced, p.bReplaced) << c.x << "," << c.y;
    }
}

// Results -2, -3 and -4 have numbers of their own. For other results the three fields are asked in
// order: the first gives 59, the second 22, the third 21, and with none set it is 1000. The
// offline input sets all three and still gives 59.
TEST(DetailStatusRules, ForcedNumbers) {
    ForcedStatusInput grace{false, 0, false}, over{false, 0, true}, enabled{false, 1, false},
        offline{true, 1, true};
    EXPECT_EQ(16, ForcedStatusForResult(-2, over));
    EXPECT_EQ(22, ForcedStatusForResult(-3, grace));
    EXPECT_EQ(59, ForcedStatusForResult(-4, grace));
    for (int result : {-1, 0, 1, -99}) {
        EXPECT_EQ(1000, ForcedStatusForResult(result, grace)) << result;
        EXPECT_EQ(21, ForcedStatusForResult(result, over)) << result;
        EXPECT_EQ(22, ForcedStatusForResult(result, enabled)) << result;
        EXPECT_EQ(59, ForcedStatusForResult(result, offline)) << result;
    }
    // Reading the stored reply: 0 and -2 leave the shown status alone.
    EXPECT_EQ(0, ForcedStatusForReadError(0, offline));
    EXPECT_EQ(0, ForcedStatusForReadError(-2, offline));
    EXPECT_EQ(59, ForcedStatusForReadError(-4, offline));
    // Unlike in ForcedStatusForResult, -3 has no number of its own here, so the fields decide and
    // give 21.
    EXPECT_EQ(21, ForcedStatusForReadError(-3, over));
    EXPECT_EQ(1000, ForcedStatusForReadError(-1, grace));

    // Chained with the function above, 3 becomes -2 and then 16, 4 ends at 22 and 5 at 59, the
    // same numbers DefaultStatusForComStatus gives directly. 6 is treated like 2.
    const int comStatus[][2] = {{0, -1}, {1, 1}, {2, 0}, {3, -2}, {4, -3}, {5, -4}, {6, 0}};
    for (const auto& c : comStatus) EXPECT_EQ(c[1], ResultFromComStatus(c[0])) << c[0];

    EXPECT_EQ(0, DefaultStatusForComStatus(1, true));
    EXPECT_EQ(16, DefaultStatusForComStatus(3, true));
    EXPECT_EQ(22, DefaultStatusForComStatus(4, false));
    EXPECT_EQ(59, DefaultStatusForComStatus(5, false));
    // For 2 the flag decides between 59 and 21.
    EXPECT_EQ(59, DefaultStatusForComStatus(2, true));
    EXPECT_EQ(21, DefaultStatusForComStatus(2, false));
}

// The ids are packed to the front and end with a 0. Only the value 1 selects a notice: with 0, 2
// and 1 the third id moves to the first place.
TEST(DetailStatusRules, NoticesAndTimerDefinition) {
    CommErrorNotices all = SelectCommErrorNotices(1, 1, 1);
    EXPECT_EQ(1233u, all.ids[0]);
    EXPECT_EQ(1234u, all.ids[1]);
    EXPECT_EQ(1235u, all.ids[2]);
    EXPECT_EQ(0u, all.ids[3]);
    CommErrorNotices some = SelectCommErrorNotices(0, 2, 1);
    EXPECT_EQ(1235u, some.ids[0]);
    EXPECT_EQ(0u, some.ids[1]);

    // Whole numbers from 2 to 60 are taken as they are. Anything else, including an empty text, an
    // overflow and a null pointer, gives 10.
    const struct {
        const wchar_t* text;
        int want;
    } timers[] = {{L"1", 10}, {L"61", 10}, {L"60", 60},          {L"2", 2},    {L"", 10},
                  {L"x", 10}, {L"-5", 10}, {L"99999999999", 10}, {nullptr, 10}};
    for (const auto& t : timers) EXPECT_EQ(t.want, TimerDefFromText(t.text));
}

}  // namespace
