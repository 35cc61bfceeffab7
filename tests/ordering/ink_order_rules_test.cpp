// The ink order decision as values: levels before and now, border lines and the remembered
// state in, whether the ordering program starts and with which notify code out.
#include <gtest/gtest.h>

#include "ordering/ink_order_rules.h"

namespace {

using Levels = std::vector<uint8_t>;
using Memory = std::array<std::optional<uint32_t>, 4>;

// One row of the table. The code is compared only when an offer is expected and newBorder only
// when a replacement is, so the empty text and the 0 in other rows are fillers.
struct DecisionCase {
    const char* name;
    Levels now;
    std::array<uint32_t, 4> before;
    BorderLines borders;
    Memory orderLevels;
    bool purchased, disabled, running;
    bool offer;
    const wchar_t* code;  // notify code of the offer
    bool replaced;
    uint32_t newBorder;
};

constexpr BorderLines kDef = kDefaultBorderLines;
const Memory k20 = {20u, 20u, 20u, 20u};
const Memory k10 = {10u, 10u, 10u, 10u};

// An offer is due when the border for the lowest level lies under the remembered one, and its code
// names the line above that level. With the default lines a lowest level of 15 has border 10:
// remembered 20 gives AUTO20, remembered 10 gives nothing, and a drop to 7 (border 5) then gives
// AUTO10. Two states step outside this: an empty ink is offered even with 0 remembered, and a
// replacement (3 to 95) suppresses the offer and yields a new border from the lowest level left,
// 20 for 50 but 5 for 8.
const DecisionCase kCases[] = {
    {"below the remembered border offers the border above",
     {60, 40, 15, 80},
     {60, 40, 15, 80},
     kDef,
     k20,
     false,
     false,
     false,
     true,
     L"AUTO20",
     false,
     0},
    {"not below the remembered border",
     {60, 40, 15, 80},
     {60, 40, 15, 80},
     kDef,
     k10,
     false,
     false,
     false,
     false,
     L"",
     false,
     0},
    {"next border down",
     {60, 40, 7, 80},
     {60, 40, 15, 80},
     kDef,
     k10,
     false,
     false,
     false,
     true,
     L"AUTO10",
     false,
     0},
    {"empty ink offers whatever is remembered",
     {60, 0, 50, 80},
     {60, 0, 50, 80},
     kDef,
     {0u, 0u, 0u, 0u},
     false,
     false,
     false,
     true,
     L"AUTO00",
     false,
     0},
    {"replacement resets the borders",
     {60, 95, 50, 80},
     {60, 3, 50, 80},
     kDef,
     {5u, 5u, 5u, 5u},
     false,
     false,
     false,
     false,
     L"",
     true,
     20},
    {"replacement with a low ink left waits for its border",
     {60, 95, 8, 80},
     {60, 3, 8, 80},
     kDef,
     {20u, 20u, 20u, 20u},
     false,
     false,
     false,
     false,
     L"",
     true,
     5},
    {"custom borders: second position",
     {60, 40, 10, 80},
     {60, 40, 10, 80},
     {30, 15, 8, 0},
     k20,
     false,
     false,
     false,
     true,
     L"AUTO10",
     false,
     0},
    {"nothing remembered: no border to fall below",
     {60, 40, 15, 80},
     {60, 40, 15, 80},
     kDef,
     {},
     false,
     false,
     false,
     true,
     L"AUTO20",
     false,
     0},
    {"already purchased",
     {60, 40, 15, 80},
     {60, 40, 15, 80},
     kDef,
     k20,
     true,
     false,
     false,
     false,
     L"",
     false,
     0},
    {"disabled by the ordering side",
     {60, 40, 15, 80},
     {60, 40, 15, 80},
     kDef,
     k20,
     false,
     true,
     false,
     false,
     L"",
     false,
     0},
    {"ordering program already running",
     {60, 40, 15, 80},
     {60, 40, 15, 80},
     kDef,
     k20,
     false,
     false,
     true,
     false,
     L"",
     false,
     0},
    {"one ink only",
     {12},
     {12, 100, 100, 100},
     kDef,
     k20,
     false,
     false,
     false,
     true,
     L"AUTO20",
     false,
     0},
    // Status codes are not percentages: "NA" neither counts as a replacement nor as the lowest.
    {"NA is no replacement",
     {60, 0xFF, 50, 80},
     {60, 20, 50, 80},
     kDef,
     k20,
     false,
     false,
     false,
     false,
     L"",
     false,
     0},
    {"RE is not the lowest level",
     {60, 0xFE, 15, 80},
     {60, 40, 15, 80},
     kDef,
     k20,
     false,
     false,
     false,
     true,
     L"AUTO20",
     false,
     0},
    {"no ink information offers nothing",
     {},
     {100, 100, 100, 100},
     kDef,
     k20,
     false,
     false,
     false,
     false,
     L"",
     false,
     0},
    {"only status codes offer nothing",
     {0xFF, 0xFF},
     {100, 100, 100, 100},
     kDef,
     k20,
     false,
     false,
     false,
     false,
     L"",
     false,
     0},
};

// Both switches are on for each row, so a row without an offer owes that to its levels, borders or
// state flags. The switches themselves are covered by the next test.
TEST(InkOrderRulesTest, DecisionTable) {
    for (const DecisionCase& c : kCases) {
        SCOPED_TRACE(c.name);
        InkOrderFacts f;
        f.bOfferEnabled = true;
        f.bOrderingEnabled = true;
        f.levels = c.now;
        f.lastLevels = c.before;
        f.borders = c.borders;
        f.orderLevels = c.orderLevels;
        f.bAlreadyPurchased = c.purchased;
        f.bOrderDisabled = c.disabled;
        f.bProgramRunning = c.running;
        const InkOrderDecision d = DecideInkOrder(f);
        EXPECT_EQ(d.bOffer, c.offer);
        EXPECT_EQ(d.bReplaced, c.replaced);
        // Outside a replacement the new border is left unchecked.
        if (c.replaced) {
            EXPECT_EQ(d.dwNewBorder, c.newBorder);
        }
        if (c.offer) {
            // The code depends on the position of the level in the row's own lines, not on its
            // value: with 30, 15, 8, 0 the level 15 sits second and gives AUTO10.
            EXPECT_EQ(NotifyCode(c.borders, d.dwNotifyLevel), c.code);
        }
        // Percent levels are remembered whether or not an offer was made.
        for (size_t i = 0; i < 4; ++i) {
            // The status codes 0xFF and 0xFE are above 100 and so must come back empty, as must
            // positions past the end of a short list: the row with the single level 12 expects 12
            // and then three empty entries.
            if (i < c.now.size() && c.now[i] <= 100) {
                EXPECT_EQ(d.newLastLevels[i], std::optional<uint32_t>(c.now[i]));
            } else {
                EXPECT_FALSE(d.newLastLevels[i].has_value());
            }
        }
    }
}

// The two switches act at different stages. With offers off the decision does not run at all; with
// only ordering off it is still found due, but neither an offer nor new levels come out.
TEST(InkOrderRulesTest, NothingWithoutOffersOrOrdering) {
    InkOrderFacts f;
    f.levels = {0, 0, 0, 0};
    f.bOrderingEnabled = true;
    EXPECT_FALSE(DecideInkOrder(f).bRun);  // offers switched off
    f.bOfferEnabled = true;
    f.bOrderingEnabled = false;
    const InkOrderDecision d = DecideInkOrder(f);
    EXPECT_TRUE(d.bDue);
    EXPECT_FALSE(d.bOffer);
    // The level here is 0, a valid percentage, so the empty entry comes from the ordering switch
    // and not from the status code rule.
    EXPECT_FALSE(d.newLastLevels[0].has_value());
}

TEST(InkOrderRulesTest, BorderLinesAndLevels) {
    // Parsing never fails as a whole. Missing fields become 0, as do fields that are not plain
    // numbers ("x", "-4"), a fifth field is dropped, and a number too large for 32 bits is held at
    // UINT32_MAX.
    EXPECT_EQ(ParseBorderLines(L"30,15,8,0"), (BorderLines{30, 15, 8, 0}));
    EXPECT_EQ(ParseBorderLines(L"30, 15"), (BorderLines{30, 15, 0, 0}));
    EXPECT_EQ(ParseBorderLines(L"x,-4,7,9,11"), (BorderLines{0, 0, 7, 9}));
    EXPECT_EQ(ParseBorderLines(L"99999999999"), (BorderLines{UINT32_MAX, 0, 0, 0}));
    // The border is the highest line that is not above the level, and the notify level is the next
    // line up: 15 lies between 10 and 20, so it gives 10 and 20, while exactly 5 already counts as
    // border 5 and notifies 10. A notify level of 0 has two sources, an empty ink and a level at
    // or above the top line; the border, 0 or 20, tells them apart.
    const struct {
        uint32_t lowest, border, notify;
    } rows[] = {{0, 0, 0},    {3, 0, 5},   {5, 5, 10}, {7, 5, 10},
                {15, 10, 20}, {20, 20, 0}, {90, 20, 0}};
    for (const auto& r : rows) {
        EXPECT_EQ(BorderForLevel(kDef, r.lowest), r.border) << r.lowest;
        EXPECT_EQ(NotifyLevelFor(kDef, r.lowest), r.notify) << r.lowest;
    }
    EXPECT_EQ(NotifyCode(kDef, 5), L"AUTO05");
    // A level that is not itself one of the lines has no code, so callers must pass the result of
    // NotifyLevelFor and not the raw ink level.
    EXPECT_EQ(NotifyCode(kDef, 7), L"");
    EXPECT_EQ(NotifyCode({10, 10, 5, 0}, 10), L"AUTO10");  // a later match wins
}

TEST(InkOrderRulesTest, OrderCommandTexts) {
    OrderCommand cmd;
    cmd.strNotifyCode = L"AUTO20";
    cmd.strPrinter = L"Korva KV-1000";
    cmd.strDriver = L"KORVA KV-1000 Series";
    cmd.strModel = L"KV-1000";
    cmd.strPort = L"USB001";
    // The numbers differ per column so that a mix-up shows. The first goes to /L as hex
    // (3C0FFE00), the second to /IC (03050401), the third to /N (02040301) and the fourth to /CN
    // (00010402). Four inks are sent at most, so the fifth must not appear in any option.
    cmd.inks = {{0x3C, 3, 2, 0, L"Cyan", L"KV-01CY"},
                {0x0F, 5, 4, 1, L"Yellow", L"KV-01YE"},
                {0xFE, 4, 3, 4, L"Magenta", L"KV-01MA"},
                {0x00, 1, 1, 2, L"Black", L"KV-01BK\r\nKV-01BKXL"},
                {0x50, 9, 0, 0, L"Fifth", L"not sent"}};
    EXPECT_EQ(*BuildOrderCommandText(cmd),
              L" /A\n /T \"AUTO20\"\n /P \"Korva KV-1000\"\n /D \"KORVA KV-1000 Series\"\n"
              L" /M \"KV-1000\"\n /O \"USB001\"\n/L \"3C0FFE00\"\n/N \"02040301\"\n"
              L"/IC \"03050401\"\n");
    // The smart form changes "/A" to "/ASMRT" and appends /TC and /CN; the options between stay
    // the same. In /TC the line break between two part numbers of one ink becomes "@", because a
    // raw break would start a new option line.
    cmd.bSmart = true;
    EXPECT_EQ(*BuildOrderCommandText(cmd),
              L" /ASMRT\n /T \"AUTO20\"\n /P \"Korva KV-1000\"\n /D \"KORVA KV-1000 Series\"\n"
              L" /M \"KV-1000\"\n /O \"USB001\"\n/L \"3C0FFE00\"\n/N \"02040301\"\n"
              L"/IC \"03050401\"\n/TC \"Cyan|KV-01CY,Yellow|KV-01YE,Magenta|KV-01MA,"
              L"Black|KV-01BK@KV-01BKXL\"\n/CN \"00010402\"\n");
    // With no ink information /CN carries "ff" in place of a list of digits.
    cmd.inks.clear();
    cmd.bNoInkInfo = true;
    EXPECT_NE(BuildOrderCommandText(cmd)->find(L"/CN \"ff\"\n"), std::wstring::npos);

    // Nothing that could leave its quotes or add an option line is passed on.
    for (const wchar_t* bad : {L"Evil\" /X \"1", L"Two\nLines", L"Cr\rHere"}) {
        // Each copy differs from a command that builds correctly only in its printer name, so the
        // refusal can come from nothing else. The whole text is refused; no character is stripped
        // or escaped.
        OrderCommand evil = cmd;
        evil.strPrinter = bad;
        EXPECT_FALSE(BuildOrderCommandText(evil).has_value()) << bad;
    }
    // The same rule holds for the texts of the inks, here a quote inside a part number.
    OrderCommand evilText = cmd;
    evilText.inks = {{0x10, 1, 1, 0, L"Black", L"KV\"01"}};
    EXPECT_FALSE(BuildOrderCommandText(evilText).has_value());
}

TEST(InkOrderRulesTest, InkMonitorTextsNamesAndMemory) {
    // The ink number is written with two digits, so 3 becomes "03", in the command text as well as
    // in the mutex name below.
    EXPECT_EQ(*BuildInkMonitorCommandText({L"P", L"D", L"O", L"M", L"L", 3}),
              L"/PPOP\n /p\"P\"\n /d\"D\"\n /o\"O\"\n /m\"M\"\n /PS \"L\"\n /X \"03\"\n");
    EXPECT_FALSE(BuildInkMonitorCommandText({L"P\"", L"D", L"O", L"M", L"L", 3}).has_value());
    // Windows reserves the backslash in mutex names for the namespace prefix, so the name of a
    // shared printer has its backslashes turned into slashes.
    EXPECT_EQ(InkMonitorMutexName(L"\\\\server\\Korva", 2), L"//server/Korva02");
    // Only the last part of the key and the file name of the program enter the name. Without a
    // usable path, either empty or longer than MAX_PATH (261 characters), there is no name at all.
    EXPECT_EQ(*OrderProgramMutexName(L"Software\\KVLTarget\\P0000000000000003",
                                     L"C:\\Program Files\\Korva\\K_VORD1.EXE"),
              L"/P P0000000000000003/M K_VORD1.EXE");
    EXPECT_FALSE(OrderProgramMutexName(L"Software\\P1", L"").has_value());
    EXPECT_FALSE(OrderProgramMutexName(L"Software\\P1", std::wstring(261, L'x')).has_value());

    // The remembered value rises from 0 over 1 (low shown) to 2 (empty shown). "L" passes only at
    // 0, "E" still passes at 1 but not at 2, and a set isPopup blocks even at 0. An empty kind is
    // not held back by the remembered value.
    const struct {
        uint32_t isPopup, popup;
        const wchar_t* kind;
        bool allowed;
    } rows[] = {{0, 0, L"L", true},  {0, 1, L"L", false}, {0, 2, L"L", false}, {0, 1, L"E", true},
                {0, 2, L"E", false}, {1, 0, L"L", false}, {0, 2, L"", true}};
    for (const auto& r : rows) {
        EXPECT_EQ(InkMonitorPopupAllowed(r.isPopup, r.popup, r.kind), r.allowed)
            << r.isPopup << r.popup << static_cast<const void*>(r.kind);
    }
}

}  // namespace
