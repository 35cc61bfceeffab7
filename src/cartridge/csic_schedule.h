// When the check before printing is due, and which warning a region gets: the region table,
// the recorded date of the last check and the schedules. Plain C++.
#pragma once

#include <cstdint>
#include <string>

struct CsicDate {
    int nYear = 0;
    int nMonth = 0;
    int nDay = 0;
};

// "year,month,day" (the recorded last check "%04d,%04d,%04d" and the debugging date); false
// when the text does not hold three numbers with a month of 1 to 12 and a day of 1 to 31.
bool ParseCsicDate(const std::wstring& text, CsicDate* date);
std::wstring FormatCsicDate(const CsicDate& date);
// Days counted with fixed month starts and 365 days per year (no leap days).
int CsicDayNumber(const CsicDate& date);

struct CsicRegion {
    int nRegion;
    int nVariant;   // warning dialog variant 0 to 3
    int nSchedule;  // 1 weekly, 2 daily, 3 always, else only when the RC code asks
    int nFlag;      // the region checks (the genuine query's warning follows the variant)
};
// The row of a system geographical identifier; the end row (0, 0, 0) for one not in the table,
// schedule -1 and flag 0 for -1 (no region known).
CsicRegion LookupCsicRegion(int geoId);

// Whether the check runs: the RC code asks for it (known and selecting a slot, or 0), or the
// schedule says it is due. last is null when no check is recorded.
bool IsCsicCheckDue(int schedule, const CsicDate& today, const CsicDate* last, int32_t rcCode);

// Template of a warning variant: 133, 134, 135 for 1 to 3, else 132.
unsigned CsicWarningTemplate(int variant);
