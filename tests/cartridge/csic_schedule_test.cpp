/*
 * Checks the rules that decide whether a cartridge check is due, with fixed dates so that the
 * system clock plays no part. A region id is looked up to give a schedule and a warning variant;
 * the schedule, today's date, the date of the last check and the RC code then decide. That last
 * date is kept as text, so reading and writing it are tested here too.
 */
#include <gtest/gtest.h>

#include "cartridge/csic_schedule.h"

namespace {
CsicDate D(int y, int m, int d) {
    return CsicDate{y, m, d};
}
}  // namespace

// Schedule 1 is due from the seventh day on, 2 when the last check was before today, 3 on each
// call, and 0 and -1 not by date at all. Days are counted over the calendar: from 24 February to 3
// March 2026 is 4 + 3 = 7. An RC code that selects a slot makes the check due whatever the date
// says; 0 selects all slots, while -1 and 0x10 select none.
TEST(CsicSchedule, DueByScheduleAndRcCode) {
    struct {
        const char* name;
        int schedule;
        CsicDate today;
        bool recorded;
        CsicDate last;
        int32_t rc;
        bool due;
    } cases[] = {
        {"weekly, 6 days", 1, D(2026, 12, 15), true, D(2026, 12, 9), -1, false},
        {"weekly, 7 days", 1, D(2026, 12, 15), true, D(2026, 12, 8), -1, true},
        {"weekly, across a month", 1, D(2026, 3, 3), true, D(2026, 2, 24), -1, true},
        {"weekly, 6 days across a month", 1, D(2026, 3, 2), true, D(2026, 2, 24), -1, false},
        {"weekly, across a year", 1, D(2027, 1, 4), true, D(2026, 12, 28), -1, true},
        {"weekly, 6 days across a year", 1, D(2027, 1, 3), true, D(2026, 12, 28), -1, false},
        {"weekly, never checked", 1, D(2026, 12, 15), false, {}, -1, true},
        {"daily, today", 2, D(2026, 12, 15), true, D(2026, 12, 15), -1, false},
        {"daily, in the future", 2, D(2026, 12, 15), true, D(2027, 1, 1), -1, false},
        {"daily, yesterday", 2, D(2026, 12, 15), true, D(2026, 12, 14), -1, true},
        {"always", 3, D(2026, 12, 15), true, D(2026, 12, 15), -1, true},
        {"RC only, unknown", 0, D(2026, 12, 15), false, {}, -1, false},
        {"RC only, no slot", 0, D(2026, 12, 15), false, {}, 0x10, false},
        {"RC only, slot 2", 0, D(2026, 12, 15), false, {}, 0x2, true},
        {"RC 0 means all", 0, D(2026, 12, 15), false, {}, 0, true},
        {"RC asks although the week is not over", 1, D(2026, 12, 15), true, D(2026, 12, 14), 0x1,
         true},
        {"no region", -1, D(2026, 12, 15), false, {}, -1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A null pointer stands for "never checked", which makes the weekly schedule due at once.
        EXPECT_EQ(c.due, IsCsicCheckDue(c.schedule, c.today, c.recorded ? &c.last : nullptr, c.rc));
    }
}

// Reading accepts leading zeros and blanks, while writing always pads month and day to four
// digits. Month 13, day 0, a missing part and a fourth part are all refused.
TEST(CsicSchedule, Dates) {
    CsicDate d;
    ASSERT_TRUE(ParseCsicDate(L"2026,0012,0015", &d));
    EXPECT_EQ(2026, d.nYear);
    EXPECT_EQ(12, d.nMonth);
    EXPECT_EQ(15, d.nDay);
    EXPECT_TRUE(ParseCsicDate(L"2026, 1, 31", &d));
    EXPECT_EQ(L"2026,0001,0031", FormatCsicDate(d));
    for (const wchar_t* bad : {L"", L"2026,13,1", L"2026,1,0", L"2026,1", L"x,1,1", L"2026,1,1,4"})
        EXPECT_FALSE(ParseCsicDate(bad, &d)) << bad;
}

// The template number is 132 plus the variant, so variant 3 gives 135. An id that is not in the
// table gets schedule 0 and can still be checked through the RC code, unlike -1, which gets
// schedule -1.
TEST(CsicSchedule, Regions) {
    struct {
        int geo, variant, schedule, flag;
        unsigned templ;
    } cases[] = {
        {39, 1, 0, 0, 133},  {11, 2, 1, 0, 134},  {134, 1, 2, 1, 133},
        {154, 3, 3, 1, 135}, {151, 1, 3, 1, 133}, {7299303, 2, 3, 1, 134},
        {209, 0, 3, 1, 132}, {244, 1, 0, 0, 133}, {999, 0, 0, 0, 132},  // not in the table
        {-1, 0, -1, 0, 132},                                            // no region known
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.geo);
        const CsicRegion r = LookupCsicRegion(c.geo);
        EXPECT_EQ(c.variant, r.nVariant);
        EXPECT_EQ(c.schedule, r.nSchedule);
        EXPECT_EQ(c.flag, r.nFlag);
        EXPECT_EQ(c.templ, CsicWarningTemplate(r.nVariant));
    }
}
