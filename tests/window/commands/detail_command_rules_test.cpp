/*
 * Checks the decisions behind the detail window's buttons, help context, job cancelling and ink
 * messages, mostly through tables of inputs and expected results. The planners turn plain values
 * into a plan, so no window, printer or spooler is needed. Two parts carry state between calls:
 * cancelling runs in passes over lists the caller shortens, and the ink pop-up memory is updated
 * in place.
 */
#include <gtest/gtest.h>

#include "status/printer_status_data.h"
#include "window/detail_command_rules.h"
#include "window/dialog_type.h"

namespace {

// The dialog type matters for 1601, which cancels the current job only in a pop-up. 1606 plans a
// job cancel in both dialog types and adds the current job only in the pop-up. 1608 and 1614 plan
// nothing here, as they act only as sub buttons.
TEST(DetailCommandRules, MainButtonByTypeAndDialogType) {
    const struct {
        int type, dialogType;
        bool discharge, jobCancel, cancelJob, close;
    } cases[] = {
        {1600, VRO_DLGTYPE_DETAIL, false, false, false, true},
        {1607, VRO_DLGTYPE_POPUP, false, false, false, true},  // any other type closes
        {1601, VRO_DLGTYPE_POPUP, false, false, true, false},
        {1601, VRO_DLGTYPE_DETAIL, false, false, false, false},
        {1605, VRO_DLGTYPE_POPUP, true, false, false, false},
        {1606, VRO_DLGTYPE_POPUP, false, true, true, false},
        {1606, VRO_DLGTYPE_DETAIL, false, true, false, false},
        {1612, VRO_DLGTYPE_POPUP, false, true, true, false},
        {1608, VRO_DLGTYPE_POPUP, false, false, false, false},
        {1614, VRO_DLGTYPE_POPUP, false, false, false, false},
    };
    for (const auto& c : cases) {
        const MainButtonPlan plan = PlanMainButton(c.type, c.dialogType);
        EXPECT_EQ(c.discharge, plan.bPaperDischarge) << c.type << "/" << c.dialogType;
        EXPECT_EQ(c.jobCancel, plan.bJobCancel) << c.type << "/" << c.dialogType;
        EXPECT_EQ(c.cancelJob, plan.bCancelCurrentJob) << c.type << "/" << c.dialogType;
        EXPECT_EQ(c.close, plan.bCloseOrHide) << c.type << "/" << c.dialogType;
    }
    EXPECT_EQ(SubButtonAction::PaperDischarge, PlanSubButton(1605));
    EXPECT_EQ(SubButtonAction::InkReturn, PlanSubButton(1608));
    EXPECT_EQ(SubButtonAction::OfflineCancel, PlanSubButton(1614));
    for (int type : {0, 1600, 1601, 1606, 1612})
        EXPECT_EQ(SubButtonAction::None, PlanSubButton(type));
}

// Bad digits are treated differently by base: "12ab" keeps the leading 12, while "0x1G" gives 0
// and not 1. Both still count as a value; a minus sign, empty text and numbers too large give
// none.
TEST(DetailCommandRules, HelpContext) {
    const struct {
        const wchar_t* text;
        bool has;
        uint32_t context;
    } cases[] = {
        {L"0x1A", true, 26},       {L"0X1a", true, 26},        {L"0x1G", true, 0},
        {L"0x", true, 0},          {L"3005", true, 3005},      {L" 42", true, 42},
        {L"12ab", true, 12},       {L"-5", false, 0},          {L"", false, 0},
        {L"0xFFFFFFFF", false, 0}, {L"99999999999", false, 0},
    };
    for (const auto& c : cases) {
        const std::optional<uint32_t> context = ParseHelpContext(c.text);
        EXPECT_EQ(c.has, context.has_value()) << static_cast<const void*>(c.text);
        if (c.has && context) {
            EXPECT_EQ(c.context, *context);
        }
    }
}

// One spooler job per pass, the first in spooler order that the meter lists.
TEST(DetailCommandRules, OfflineCancelPasses) {
    std::vector<uint32_t> spooler = {7, 3, 9, 5};
    std::vector<uint32_t> meter = {5, 3};
    std::vector<uint32_t> deleted;
    // The first pass skips 7, which the meter does not list, and takes 3; the second skips 7 and 9
    // and takes 5. The meter's own order, 5 before 3, has no influence.
    for (size_t pass = 0; pass < OfflineCancelPassLimit(2) && !meter.empty(); ++pass) {
        const auto job = NextOfflineCancelJob(spooler, meter);
        if (!job) break;
        deleted.push_back(*job);
        // The job must leave both lists, or the next pass would pick it again.
        std::erase(spooler, *job);
        std::erase(meter, *job);
    }
    EXPECT_EQ((std::vector<uint32_t>{3, 5}), deleted);
    EXPECT_FALSE(NextOfflineCancelJob({1, 2}, {4}).has_value());
    // The limit bounds the loop even when jobs do not disappear: 3 allows four passes.
    EXPECT_EQ(4u, OfflineCancelPassLimit(3));
}

TEST(DetailCommandRules, InkPopupMemory) {
    const struct {
        const char* what;
        InkPopupMemory before;
        uint16_t code;
        uint8_t level;
        bool goesOn;
        InkPopupMemory after;
    } cases[] = {
        {"new colour starts afresh", {L"M", 2, 5, 1}, 3, 40, true, {L"C", 0, 40, 0}},
        {"level fell: memory kept", {L"C", 1, 50, 0}, 3, 10, true, {L"C", 1, 10, 0}},
        {"level rose: may pop up again", {L"C", 2, 5, 0}, 3, 90, true, {L"C", 0, 90, 0}},
        {"not a real level: remain kept", {L"BK", 2, 5, 0}, 1, 0xFE, true, {L"BK", 2, 5, 0}},
        {"cartridge issue: remain kept", {L"Y", 1, 7, 0}, 5, 0xFD, true, {L"Y", 1, 7, 0}},
        {"unknown code ends the scan", {L"C", 1, 5, 1}, 2, 40, false, {L"C", 1, 5, 1}},
    };
    for (const auto& c : cases) {
        // The update works in place, so each row runs on a copy. Code 3 is C: a level falling from
        // 50 to 10 keeps the memory and stores 10, while a rise from 5 to 90 clears the pop-up
        // state. Code 2 returns false and changes nothing.
        InkPopupMemory m = c.before;
        EXPECT_EQ(c.goesOn, UpdateInkPopupMemory(c.code, c.level, &m)) << c.what;
        EXPECT_EQ(c.after.strColor, m.strColor) << c.what;
        EXPECT_EQ(c.after.dwPopup, m.dwPopup) << c.what;
        EXPECT_EQ(c.after.dwInkRemain, m.dwInkRemain) << c.what;
        EXPECT_EQ(c.after.dwIsPopup, m.dwIsPopup) << c.what;
    }
    EXPECT_STREQ(L"M", InkColourName(4));
    EXPECT_EQ(nullptr, InkColourName(0));
}

TEST(DetailCommandRules, InkMonitorCalls) {
    PrinterStatusData data;
    data.InkLevelCount = 4;
    // Levels 0 and 0xFE each plan an "E" call, here for inks 0 and 2. The zeros from the fifth
    // place on lie beyond the count of 4 and plan nothing.
    data.Ink = {0, 50, 0xFE, 10, 0, 0, 0, 0, 0, 0};
    // The low digit names the ink: 0x13, 0x11 and 0x10 plan "L" for 3, 1 and 0, in this order.
    // 0x05 lacks the 0x10 bit, and 0x15 names ink 5, which a model with four inks does not have.
    data.Warning = {0x13, 0x05, 0x11, 0x15, 0x10};
    const std::vector<InkMonitorCall> calls = PlanInkMonitorCalls(data, 4);
    std::vector<std::pair<std::wstring, int>> got;
    for (const auto& c : calls) got.emplace_back(c.pszKind, c.nInk);
    const std::vector<std::pair<std::wstring, int>> want = {
        {L"E", 0}, {L"E", 2}, {L"L", 3}, {L"L", 1}, {L"L", 0}};
    EXPECT_EQ(want, got);
    EXPECT_TRUE(PlanInkMonitorCalls(data, 0).empty());
    // Inks beyond the model's count are not asked about.
    EXPECT_EQ(2u, PlanInkMonitorCalls(data, 1).size());
}

}  // namespace
