// The printer capability, static ink, ink name and monitoring interval exports on the sample
// printer, served by the printer simulator.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "interface/exports.h"
#include "interface/module_state.h"
#include "query_test_env.h"
#include "status/query_records.h"

namespace {

// Calls the query exports on a simulated printer and checks their result codes together with what
// they do to the caller's memory. Buffers start filled with kFill and numbers often with -1, so an
// output left alone can be told from one that was written. The size argument works both ways: it
// brings the room available and, after -57, holds the room needed. Records are copied out of the
// byte buffer before use, and Field widens their zero-terminated text for comparison. Some tests
// also look at Globals(), whose current printer and resource module the calls touch.
std::wstring Field(const char16_t* text) {
    std::wstring out;
    for (; *text != 0; ++text) out += static_cast<wchar_t>(*text);
    return out;
}

// Differs from zero, so a field the library sets to 0 can be told from one it skipped.
constexpr BYTE kFill = 0xCC;

}  // namespace

TEST(VroSpec, FillsTheRecordFromTheModelDataFile) {
    QueryPrinter printer;
    ASSERT_TRUE(printer.Ready());
    // A larger record than needed: the bytes after it stay the caller's.
    std::vector<BYTE> data(600, kFill);
    DWORD size = static_cast<DWORD>(data.size()), supported = 0;
    ASSERT_EQ(PrGetVroSpec(printer.Name(), 1, &supported, data.data(), &size), 0);
    VroSpecRecord record;
    // Copied instead of cast, because a byte buffer may not be read through a pointer to another
    // type.
    std::memcpy(&record, data.data(), sizeof(record));
    EXPECT_EQ(record.dwTimeOut, 20u);
    EXPECT_EQ(Field(record.szKvwVer), L"6.00");
    EXPECT_EQ(Field(record.szDriver), L"KORVA KV-1000 Series");
    EXPECT_EQ(record.bySupportCsic, 1);
    EXPECT_EQ(record.byIInum, 4);
    EXPECT_EQ(record.byMaintenanceTankNum, 0);
    // The buffer held 0xCC here, so the 0 shows that the reserved byte is written too.
    EXPECT_EQ(record.byReserved, 0);
    for (size_t i = sizeof(record); i < data.size(); ++i) ASSERT_EQ(data[i], kFill) << i;
    // The queried printer is now the library's current printer.
    EXPECT_EQ(Globals().BaseInfo.PrinterName(), printer.Name());
    EXPECT_EQ(Globals().BaseInfo.ModelID(), L"KV-1000");
}

TEST(VroSpec, RefusesBadArgumentsBeforeWriting) {
    QueryPrinter printer;
    ASSERT_TRUE(printer.Ready());
    std::vector<BYTE> data(560, kFill);
    // 60 bytes short of the 560 needed. The failed call stores 560 in size, so the later calls
    // have enough room and their errors have other causes.
    DWORD size = 500, supported = 0;
    EXPECT_EQ(PrGetVroSpec(printer.Name(), 1, &supported, data.data(), &size), -57);
    EXPECT_EQ(size, 560u);
    EXPECT_EQ(data[0], kFill);
    EXPECT_EQ(PrGetVroSpec(printer.Name(), 2, &supported, data.data(), &size), -58);
    EXPECT_EQ(supported, 1u);
    // The pointer for the supported level may be null: the level is still refused with -58.
    EXPECT_EQ(PrGetVroSpec(printer.Name(), 2, nullptr, data.data(), &size), -58);
    EXPECT_EQ(PrGetVroSpec(nullptr, 1, &supported, data.data(), &size), -50);
    EXPECT_EQ(PrGetVroSpec(L"", 1, &supported, data.data(), &size), -51);
    EXPECT_EQ(PrGetVroSpec(printer.Name(), 1, &supported, data.data(), nullptr), -50);
    EXPECT_EQ(PrGetVroSpec(printer.Name(), 1, &supported, nullptr, &size), -50);
    // An unknown printer has no install-data module to find.
    EXPECT_EQ(PrGetVroSpec(L"No Such Printer", 1, &supported, data.data(), &size), -69);
    // Covers all the refused calls above, since the buffer is never filled again in between.
    EXPECT_EQ(data[0], kFill);
}

TEST(StaticInkInfo, NamesAndColourCodesOfTheFourSlots) {
    QueryPrinter printer;
    ASSERT_TRUE(printer.Ready());
    std::vector<BYTE> data(176, kFill);
    // One byte too few, to test the exact limit: the 176 bytes are four entries of 44.
    DWORD size = 175, supported = 0;
    EXPECT_EQ(PrGetStaticInkInfo(printer.Name(), 1, &supported, data.data(), &size), -57);
    EXPECT_EQ(size, 176u);
    EXPECT_EQ(data[0], kFill);
    ASSERT_EQ(PrGetStaticInkInfo(printer.Name(), 1, &supported, data.data(), &size), 0);
    StaticInkEntry entries[4];
    std::memcpy(entries, data.data(), sizeof(entries));
    // Listed in slot order, which does not follow the colour codes.
    const struct {
        uint32_t dwColorCode;
        const wchar_t* pszName;
    } expected[] = {
        {0x2, L"KV-01CY"}, {0x8, L"KV-01YE"}, {0x4, L"KV-01MA"}, {0x1, L"KV-01BK/KV-01BKXL"}};
    for (int slot = 0; slot < 4; ++slot) {
        EXPECT_EQ(entries[slot].dwColorCode, expected[slot].dwColorCode) << slot;
        EXPECT_EQ(Field(entries[slot].szName), expected[slot].pszName) << slot;
    }
    EXPECT_EQ(PrGetStaticInkInfo(printer.Name(), 3, &supported, data.data(), &size), -58);
    EXPECT_EQ(PrGetStaticInkInfo(printer.Name(), 1, &supported, nullptr, &size), -50);
    // An unknown printer gives -52 here, while the other queries in these tests answer -69.
    EXPECT_EQ(PrGetStaticInkInfo(L"No Such Printer", 1, &supported, data.data(), &size), -52);
}

TEST(InkName, JoinsColourNamesFromThePrintersResourceModule) {
    QueryPrinter printer;
    ASSERT_TRUE(printer.Ready());
    const HINSTANCE own = Globals().hResInstance;
    // A colour code is a set of bits, and each bit contributes a name: 0x5 is 0x1 with 0x4, giving
    // Black and Magenta joined by a slash. A code without a name, such as 0x4000, fails with -68.
    struct Case {
        DWORD dwColorCode;
        int nResult;
        const wchar_t* pszName;
    } cases[] = {
        {0x5, 0, L"Black/Magenta"},
        {0x80002000, 0, L"Light Light Black/Clear"},
        {0x4000, -68, L""},
    };
    for (const Case& c : cases) {
        // Cleared on each pass, so the failing case compares against an empty string and not the
        // previous name.
        wchar_t name[64] = {};
        DWORD length = 64;
        EXPECT_EQ(PrGetInkName(printer.Name(), c.dwColorCode, name, &length), c.nResult);
        EXPECT_STREQ(name, c.pszName);
        // The module lent for the call is gone again; the library's own serves once more.
        EXPECT_EQ(Globals().hResInstance, own);
    }
    // Too small: the needed length with its terminator, nothing written.
    wchar_t small[4] = {L'x', 0, 0, 0};
    DWORD length = 4;
    EXPECT_EQ(PrGetInkName(printer.Name(), 0x5, small, &length), -57);
    // Counted in characters: Black/Magenta has 13, and the terminator makes 14.
    EXPECT_EQ(length, 14u);
    EXPECT_EQ(small[0], L'x');
    EXPECT_EQ(PrGetInkName(printer.Name(), 0x5, nullptr, &length), -50);
    EXPECT_EQ(PrGetInkName(printer.Name(), 0x5, small, nullptr), -50);
    EXPECT_EQ(PrGetInkName(L"No Such Printer", 0x5, small, &length), -69);
    // The failed calls must not leave a lent module behind either.
    EXPECT_EQ(Globals().hResInstance, own);
}

TEST(VroMonitorTimer, LocalPrinterGetsTheLocalInterval) {
    QueryPrinter printer;
    ASSERT_TRUE(printer.Ready());
    int network = -1, interval = -1;
    ASSERT_EQ(PrGetVroMonitorTimer(printer.Name(), &network, &interval), 0);
    EXPECT_EQ(network, 0);
    EXPECT_EQ(interval, 10);
    // The channel it looked at is closed again.
    EXPECT_EQ(printer.Sim().CountCalls("QXOpenChannel("),
              printer.Sim().CountCalls("QXCloseChannel("));
}

TEST(VroMonitorTimer, NetworkPrinterGetsTheNetworkInterval) {
    QueryPrinter printer("KV-1000", kNetworkChannels);
    ASSERT_TRUE(printer.Ready());
    int network = -1, interval = -1;
    ASSERT_EQ(PrGetVroMonitorTimer(printer.Name(), &network, &interval), 0);
    // The same call as in the local test; only the simulated channels differ, which changes the
    // flag to 1 and the interval from 10 to 30.
    EXPECT_EQ(network, 1);
    EXPECT_EQ(interval, 30);
}

TEST(VroMonitorTimer, RefusesWhileAnotherCallerHoldsTheGuard) {
    QueryPrinter printer;
    ASSERT_TRUE(printer.Ready());
    int network = -1, interval = -1;
    {
        ForeignGuard other;
        EXPECT_EQ(PrGetVroMonitorTimer(printer.Name(), &network, &interval), -72);
        EXPECT_EQ(interval, -1);
    }
    // The same arguments succeed once the other holder is gone, so the guard alone caused the -72.
    EXPECT_EQ(PrGetVroMonitorTimer(printer.Name(), &network, &interval), 0);
}

TEST(VroMonitorTimer, FailuresAndTheirResults) {
    int network = -1, interval = -1;
    EXPECT_EQ(PrGetVroMonitorTimer(nullptr, &network, &interval), -50);
    EXPECT_EQ(PrGetVroMonitorTimer(L"", &network, &interval), -51);
    // The pointers are checked before the printer is looked up: a name that is not found would
    // give -69.
    EXPECT_EQ(PrGetVroMonitorTimer(L"x", nullptr, &interval), -50);
    EXPECT_EQ(PrGetVroMonitorTimer(L"x", &network, nullptr), -50);
    EXPECT_EQ(PrGetVroMonitorTimer(L"No Such Printer", &network, &interval), -69);
    // A status-only channel carries no commands.
    QueryPrinter printer("KV-1000", "channel = 4 0x0004\n");
    ASSERT_TRUE(printer.Ready());
    EXPECT_EQ(PrGetVroMonitorTimer(printer.Name(), &network, &interval), -61);
    // The failed call leaves the caller's interval as it was.
    EXPECT_EQ(interval, -1);
}

TEST(VroMonitorTimer, AnotherModelIsRefusedByTheModelCheck) {
    QueryPrinter printer("KV-2000");
    ASSERT_TRUE(printer.Ready());
    int network = -1, interval = -1;
    // Only the model differs from the local test, so the -1 comes from the model and not from the
    // channel.
    EXPECT_EQ(PrGetVroMonitorTimer(printer.Name(), &network, &interval), -1);
}
