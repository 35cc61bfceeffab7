// The plain pieces of the queries: colour codes and names, fixed fields, argument checks and
// the system generation judgement.
#include <gtest/gtest.h>

#include <string>

#include "comm/get_printer_status.h"
#include "status/ink_color_codes.h"
#include "status/ink_queries.h"
#include "status/query_records.h"

namespace {
// Makes a name out of the string id itself, so the joined text shows which ids were asked for and
// in what order, without any resource module.
std::wstring NameOf(uint32_t id) {
    return L"#" + std::to_wstring(id);
}
}  // namespace

// Names are joined in the order of the colour bytes, not of the bits. In 0x80002000 the top bit
// belongs to colour byte 13 and 0x2000 to byte 14, so #34113 comes before #34114.
TEST(InkColorCodes, NamesEveryBitOnceInTableOrder) {
    struct Case {
        uint32_t dwColorCode;
        const wchar_t* pszNames;
    };
    const Case cases[] = {
        {0x5, L"#34100/#34102"},         // colour bytes 0 and 2
        {0x80002000, L"#34113/#34114"},  // the two late colours, table order
        {0x80000001, L"#34100/#34113"},
        {0x1FFF,
         L"#34100/#34101/#34102/#34103/#34104/#34105/#34106/#34107/#34108/#34109/"
         L"#34110/#34111/#34112"},
        {0x4000, L""},  // no colour has this bit
        {0, L""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(JoinColorNames(c.dwColorCode, NameOf), c.pszNames) << std::hex << c.dwColorCode;
    }
    // A colour whose string is missing is left out, not joined as an empty name.
    auto onlyBlack = [](uint32_t id) { return id == 34100 ? std::wstring(L"Black") : L""; };
    // 0x7 asks for three colours and two have no string, so the result also has no slash left
    // over.
    EXPECT_EQ(JoinColorNames(0x7, onlyBlack), L"Black");
}

// Up to byte 12 the bit is 1 shifted by the byte. Bytes 13 and 14 break that pattern: 13 has the
// top bit, and 14 has the bit that 13 would have had. From 15 on there is no colour and the result
// is 0.
TEST(InkColorCodes, BitsOfColourBytes) {
    EXPECT_EQ(ColorCodeBit(0), 0x1u);
    EXPECT_EQ(ColorCodeBit(12), 0x1000u);
    EXPECT_EQ(ColorCodeBit(13), 0x80000000u);
    EXPECT_EQ(ColorCodeBit(14), 0x2000u);
    EXPECT_EQ(ColorCodeBit(99), 0u);
    EXPECT_EQ(ColorCodeBit(15), 0u);
}

TEST(QueryRecords, FixedFieldsAreCutAndEndInZero) {
    char16_t field[5];
    CopyField(field, std::wstring(L"ABCDEFG"));
    // The length is given on both sides so that the zeros are compared too. Five units hold four
    // characters and the closing zero.
    EXPECT_EQ(std::u16string(field, 5), std::u16string(u"ABCD\0", 5));
    // The same field is filled again on purpose: the C and D of the first copy must be overwritten
    // with zeros, not just cut off by one zero after AB.
    CopyField(field, std::wstring(L"AB"));
    EXPECT_EQ(std::u16string(field, 5), std::u16string(u"AB\0\0\0", 5));
}

// Null, empty and overlong names have separate codes. Level 1 is the one accepted here, and the
// pointer for the supported level may be null.
TEST(QueryArguments, NamesAndLevels) {
    EXPECT_EQ(CheckQueryName(nullptr), -50);
    EXPECT_EQ(CheckQueryName(L""), -51);
    EXPECT_EQ(CheckQueryName(std::wstring(300, L'x').c_str()), -52);
    EXPECT_EQ(CheckQueryName(L"Printer"), 0);
    DWORD supported = 0;
    EXPECT_EQ(CheckQueryLevel(2, &supported), -58);
    EXPECT_EQ(supported, 1u);
    EXPECT_EQ(CheckQueryLevel(0, nullptr), -58);
    EXPECT_EQ(CheckQueryLevel(1, &supported), 0);
}

// The generations run from 1 to 6, with 0 for systems that have none, such as NT 3.50. For
// platform 4.0 the build decides: 0x04001111 has the low half 0x1111, or 4369, which is above 950
// and gives 2.
TEST(OsGeneration, ByPlatformAndVersion) {
    struct Case {
        DWORD dwPlatform, dwMajor, dwMinor, dwBuild;
        int nGeneration;
    };
    const Case cases[] = {
        {VER_PLATFORM_WIN32_WINDOWS, 4, 0, 950, 1},
        {VER_PLATFORM_WIN32_WINDOWS, 4, 0, 0x04001111, 2},  // only the low 16 bits count
        {VER_PLATFORM_WIN32_WINDOWS, 4, 10, 1998, 3},
        {VER_PLATFORM_WIN32_NT, 3, 51, 1057, 4},
        {VER_PLATFORM_WIN32_NT, 3, 50, 807, 0},
        {VER_PLATFORM_WIN32_NT, 4, 0, 1381, 5},
        {VER_PLATFORM_WIN32_NT, 5, 1, 2600, 6},
        {VER_PLATFORM_WIN32_NT, 10, 0, 19045, 6},
        {VER_PLATFORM_WIN32s, 3, 10, 0, 0},
    };
    for (const Case& c : cases) {
        OSVERSIONINFOW v{};
        v.dwPlatformId = c.dwPlatform;
        v.dwMajorVersion = c.dwMajor;
        v.dwMinorVersion = c.dwMinor;
        v.dwBuildNumber = c.dwBuild;
        EXPECT_EQ(CGetPrinterStatus::OsGeneration(v), c.nGeneration)
            << c.dwPlatform << " " << c.dwMajor << "." << c.dwMinor << " " << c.dwBuild;
    }
    EXPECT_EQ(CGetPrinterStatus::CheckOSVersion(), 6);  // this system is NT 5 or later
}
