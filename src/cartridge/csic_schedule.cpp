/*
 * Decides whether a cartridge check is due and which warning template goes with it.
 * LookupCsicRegion supplies the schedule that IsCsicCheckDue takes and the variant that
 * CsicWarningTemplate takes, while ParseCsicDate and FormatCsicDate convert the recorded date from
 * and to text. Nothing is stored here: the caller passes in both today's date and the last one.
 */
#include "cartridge/csic_schedule.h"

#include <cstdio>
#include <cwchar>

namespace {
// Days before each month in a year of 365 days, so March starts after 59.
constexpr int kMonthStart[] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
constexpr int kWeekDays = 7;

// Region, variant, schedule, flag; the end row's first value is -1.
constexpr CsicRegion kRegions[] = {
    {39, 1, 0, 0},  {244, 1, 0, 0}, {12, 1, 0, 0},    {183, 1, 0, 0}, {11, 2, 1, 0},
    {246, 2, 1, 0}, {66, 2, 1, 0},  {72, 2, 1, 0},    {99, 2, 1, 0},  {54, 2, 1, 0},
    {51, 2, 1, 0},  {124, 2, 1, 0}, {46, 2, 1, 0},    {65, 2, 1, 0},  {225, 2, 1, 0},
    {182, 2, 1, 0}, {192, 2, 1, 0}, {185, 2, 1, 0},   {18, 2, 1, 0},  {32, 2, 1, 0},
    {249, 2, 1, 0}, {187, 2, 1, 0}, {26, 2, 1, 0},    {106, 2, 1, 0}, {166, 2, 1, 0},
    {134, 1, 2, 1}, {122, 1, 2, 1}, {154, 3, 3, 1},   {45, 3, 3, 1},  {151, 1, 3, 1},
    {104, 1, 3, 1}, {237, 1, 3, 1}, {113, 2, 3, 1},   {111, 2, 3, 1}, {40, 2, 3, 1},
    {215, 2, 3, 1}, {42, 2, 3, 1},  {227, 2, 3, 1},   {178, 2, 3, 1}, {190, 2, 3, 1},
    {23, 2, 3, 1},  {201, 2, 3, 1}, {34, 2, 3, 1},    {37, 2, 3, 1},  {251, 2, 3, 1},
    {167, 2, 3, 1}, {27, 2, 3, 1},  {165, 2, 3, 1},   {138, 2, 3, 1}, {7299303, 2, 3, 1},
    {110, 0, 3, 1}, {68, 0, 3, 1},  {5, 0, 3, 1},     {3, 0, 3, 1},   {224, 0, 3, 1},
    {4, 0, 3, 1},   {6, 0, 3, 1},   {7, 0, 3, 1},     {9, 0, 3, 1},   {8, 0, 3, 1},
    {261, 0, 3, 1}, {117, 0, 3, 1}, {118, 0, 3, 1},   {121, 0, 3, 1}, {240, 0, 3, 1},
    {241, 0, 3, 1}, {67, 0, 3, 1},  {70, 0, 3, 1},    {73, 0, 3, 1},  {71, 0, 3, 1},
    {14, 0, 3, 1},  {164, 0, 3, 1}, {176, 0, 3, 1},   {89, 0, 3, 1},  {57, 0, 3, 1},
    {197, 0, 3, 1}, {87, 0, 3, 1},  {49, 0, 3, 1},    {86, 0, 3, 1},  {100, 0, 3, 1},
    {196, 0, 3, 1}, {59, 0, 3, 1},  {98, 0, 3, 1},    {136, 0, 3, 1}, {93, 0, 3, 1},
    {88, 0, 3, 1},  {108, 0, 3, 1}, {129, 0, 3, 1},   {50, 0, 3, 1},  {43, 0, 3, 1},
    {205, 0, 3, 1}, {233, 0, 3, 1}, {263, 0, 3, 1},   {214, 0, 3, 1}, {213, 0, 3, 1},
    {62, 0, 3, 1},  {90, 0, 3, 1},  {264, 0, 3, 1},   {223, 0, 3, 1}, {221, 0, 3, 1},
    {220, 0, 3, 1}, {217, 0, 3, 1}, {143, 0, 3, 1},   {212, 0, 3, 1}, {260, 0, 3, 1},
    {208, 0, 3, 1}, {210, 0, 3, 1}, {269, 0, 3, 1},   {343, 0, 3, 1}, {216, 0, 3, 1},
    {239, 0, 3, 1}, {75, 0, 3, 1},  {41, 0, 3, 1},    {234, 0, 3, 1}, {61, 0, 3, 1},
    {94, 0, 3, 1},  {232, 0, 3, 1}, {235, 0, 3, 1},   {175, 0, 3, 1}, {254, 0, 3, 1},
    {173, 0, 3, 1}, {334, 0, 3, 1}, {177, 0, 3, 1},   {17, 0, 3, 1},  {253, 0, 3, 1},
    {184, 0, 3, 1}, {109, 0, 3, 1}, {77, 0, 3, 1},    {306, 0, 3, 1}, {81, 0, 3, 1},
    {84, 0, 3, 1},  {35, 0, 3, 1},  {245, 0, 3, 1},   {38, 0, 3, 1},  {28, 0, 3, 1},
    {29, 0, 3, 1},  {21, 0, 3, 1},  {191, 0, 3, 1},   {25, 0, 3, 1},  {19, 0, 3, 1},
    {193, 0, 3, 1}, {331, 0, 3, 1}, {19618, 0, 3, 1}, {149, 0, 3, 1}, {156, 0, 3, 1},
    {157, 0, 3, 1}, {163, 0, 3, 1}, {15126, 0, 3, 1}, {160, 0, 3, 1}, {162, 0, 3, 1},
    {168, 0, 3, 1}, {152, 0, 3, 1}, {159, 0, 3, 1},   {125, 0, 3, 1}, {126, 0, 3, 1},
    {140, 0, 3, 1}, {141, 0, 3, 1}, {148, 0, 3, 1},   {145, 0, 3, 1}, {142, 0, 3, 1},
    {200, 0, 3, 1}, {147, 0, 3, 1}, {204, 0, 3, 1},   {146, 0, 3, 1}, {139, 0, 3, 1},
    {198, 0, 3, 1}, {203, 0, 3, 1}, {242, 0, 3, 1},   {69, 0, 3, 1},  {209, 0, 3, 1},
    {-1, 0, 0, 0},
};

// The test for -1 is needed because its low four bits are all set and would otherwise count as
// slots. 0x10 selects none and leaves the decision to the schedule.
bool SelectsSlot(int32_t rcCode) {
    return rcCode == 0 || (rcCode != -1 && (rcCode & 0xF) != 0);
}
}  // namespace

bool ParseCsicDate(const std::wstring& text, CsicDate* date) {
    if (date == nullptr) return false;
    int y = 0, m = 0, d = 0;
    wchar_t rest = 0;
    // The last conversion catches anything but blanks behind the day: n is then 4 and the text is
    // refused. Days are checked against 31 in every month, so "2023,02,31" passes. On failure the
    // caller's date is unchanged.
    const int n = std::swscanf(text.c_str(), L" %d , %d , %d %lc", &y, &m, &d, &rest);
    if (n != 3 || m < 1 || m > 12 || d < 1 || d > 31 || y < 0) return false;
    *date = CsicDate{y, m, d};
    return true;
}

std::wstring FormatCsicDate(const CsicDate& date) {
    wchar_t text[40] = {};
    // 7 March 2024 becomes "2024,0003,0007", which ParseCsicDate reads back as decimal. Three
    // full-size numbers, two commas and the end fit into 40 characters.
    std::swprintf(text, 40, L"%04d,%04d,%04d", date.nYear, date.nMonth, date.nDay);
    return text;
}

// Meant for differences: 31 December is day 365 of its year and 1 January is day 366 on the same
// count, so they lie one apart. A month outside 1 to 12 counts as January, which keeps the index
// inside the table.
int CsicDayNumber(const CsicDate& date) {
    const int month = date.nMonth >= 1 && date.nMonth <= 12 ? date.nMonth : 1;
    return date.nYear * 365 + kMonthStart[month - 1] + date.nDay;
}

CsicRegion LookupCsicRegion(int geoId) {
    // Tested before the search, because the end row also carries -1 and would give schedule 0
    // instead of -1.
    if (geoId == -1) return CsicRegion{-1, 0, -1, 0};
    for (const CsicRegion& row : kRegions) {
        if (row.nRegion == -1) return CsicRegion{geoId, 0, 0, 0};
        if (row.nRegion == geoId) return row;
    }
    return CsicRegion{geoId, 0, 0, 0};
}

bool IsCsicCheckDue(int schedule, const CsicDate& today, const CsicDate* last, int32_t rcCode) {
    // The RC code outranks the schedule, so a check can be due even with schedule 0 or -1.
    if (SelectsSlot(rcCode)) return true;
    switch (schedule) {
        case 1:
            // With the last check on day 100, day 106 is not due and day 107 is. A recorded date
            // later than today is not due either, here or in schedule 2.
            return last == nullptr || CsicDayNumber(today) - CsicDayNumber(*last) >= kWeekDays;
        case 2:
            return last == nullptr || CsicDayNumber(*last) < CsicDayNumber(today);
        case 3:
            return true;
        default:
            return false;
    }
}

unsigned CsicWarningTemplate(int variant) {
    switch (variant) {
        case 1:
            return 133;
        case 2:
            return 134;
        case 3:
            return 135;
        default:
            return 132;
    }
}
