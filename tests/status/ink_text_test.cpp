// Cartridge names and types, the ink lists of status messages and the ink status link, with
// the sample printer's driver data file and resource module.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "config/reg_key.h"
#include "config/registry_names.h"
#include "interface/module_state.h"
#include "package_installer.h"
#include "resource_ids.h"
#include "status/printer_status.h"
#include "status/prn_ink_info_ex.h"
#include "status/reply_builder.h"
#include "status/status_info.h"
#include "status/status_tables.h"
#include "status_test_env.h"

namespace {

// A failed assertion in SetUp keeps the test body from running, so the tests can use the printer
// without checking it again. Each test gets a fresh environment.
class InkTextTest : public testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(env.Ready()); }

    StatusTestEnv env;
};

const wchar_t kBlackType[] = L"KV-01BK/KV-01BKXL";
const wchar_t kBlackLines[] = L"KV-01BK\r\nKV-01BKXL";

// A status object for the row of statusNo with this record.
CPrinterStatus StatusFor(int32_t statusNo, PrinterStatusData record) {
    // Both sets of bits are worked out from the finished record, so a test states levels and codes
    // and the bits cannot disagree with them. The record is taken by value, which leaves the
    // caller's own unchanged.
    record.InkConditionBits = InkConditionBitsOf(record);
    record.WarningBits = WarningBitsOf(record);
    StatusClassInfo info;
    info.pStatusBuff = &record;
    info.pStatusInfo = StatusInfoRow(FindStatusInfoRow(kFormatBdc, statusNo));
    return CPrinterStatus(&info);
}

// The count is 4 whatever is passed. Empty braces for the levels mean four zeros, which the tests
// use where the codes alone matter.
PrinterStatusData Inks(std::array<uint8_t, 4> levels, std::array<uint16_t, 4> codes) {
    PrinterStatusData d;
    d.InkLevelCount = 4;
    d.InkCodeCount = 4;
    std::copy(levels.begin(), levels.end(), d.Ink.begin());
    std::copy(codes.begin(), codes.end(), d.InkCode.begin());
    return d;
}

}  // namespace

// The text is joined from a string of the resource module and a type from the driver's data file.
// If either is missing the result is null, not half a text.
TEST_F(InkTextTest, CartridgeNameIsNameThenType) {
    CPrnInkInfo ink;
    const wchar_t* cyan = ink.GetCardridgeTypeNum(env.Printer(), IDS_INK_A_CYAN, 2);
    ASSERT_NE(cyan, nullptr);
    EXPECT_STREQ(cyan, L"Cyan: KV-01CY");
    // The name exists but the data file has no type for light cyan (5).
    EXPECT_EQ(ink.GetCardridgeTypeNum(env.Printer(), IDS_INK_A_CYAN, 5), nullptr);
    EXPECT_EQ(ink.GetCardridgeTypeNum(env.Printer(), 9999, 2), nullptr);
    // 16 is one past the last colour number that has a key.
    EXPECT_EQ(ink.GetCardridgeTypeNum(env.Printer(), IDS_INK_A_CYAN, 16), nullptr);
    EXPECT_EQ(CPrnInkInfo().GetCardridgeTypeNum(L"KV No Such Printer", IDS_INK_A_CYAN, 2), nullptr);

    std::wstring text;
    EXPECT_EQ(ink.GetVifInkInfo(env.Printer(), 0, &text), 1);
    EXPECT_EQ(text, kBlackType);
    EXPECT_EQ(ink.GetVifInkInfo(env.Printer(), 5, &text), 0);
    EXPECT_EQ(ink.GetVifInkInfoVertical(env.Printer(), 0, &text), 1);
    EXPECT_EQ(text, kBlackLines);
    EXPECT_EQ(ink.GetVifInkInfoVertical(env.Printer(), 5, &text), 0);
    EXPECT_EQ(ink.GetCardridgeTypeName(IDS_INK_C_BLACK, &text), 1);
    EXPECT_EQ(text, L"Black");
    // The arguments are the cartridge code and then the slot. Code 1 is the black cartridge, which
    // belongs in slot 3.
    EXPECT_EQ(ink.GetInkTypeBySlot(env.Printer(), 1, 3), kBlackType);
    EXPECT_EQ(ink.GetInkTypeBySlot(env.Printer(), 3, 3), L"");  // not slot 3's code
}

TEST_F(InkTextTest, NamesBySlotForStatusDialogAndOrdering) {
    CPrnInkInfoEx ink(env.Printer());
    // The status name reads the slot's code from the record: code 4 in slot 2 is magenta. With
    // code 3 in the same slot the name is empty, since that code belongs to slot 0.
    EXPECT_EQ(ink.GetInkNameForStatus(Inks({}, {3, 5, 4, 1}), 2), L"Magenta: KV-01MA");
    EXPECT_EQ(ink.GetInkNameForStatus(Inks({}, {3, 5, 3, 1}), 2), L"");
    EXPECT_EQ(ink.GetInkNameForStatus(Inks({}, {3, 5, 4, 1}), 4), L"");
    EXPECT_EQ(ink.GetInkNameForDialog(1), L"Yellow cartridge KV-01YE");
    EXPECT_EQ(ink.GetInkNameForDialog(4), L"");
    EXPECT_EQ(ink.GetVerticalTypeBySlot(1, 3), kBlackLines);
    EXPECT_EQ(ink.GetVerticalTypeBySlot(1, 0), L"");
}

TEST_F(InkTextTest, OrderingOverridesFromEitherRegistryView) {
    const std::wstring path =
        std::wstring(regnames::kModelKeyPrefix) + kSampleDriverName + regnames::kIoUrlSuffix;
    // The key lies in the machine hive, in either the 64-bit or the 32-bit view. It is removed
    // first in case an earlier run stopped halfway, and the results are ignored because the key is
    // often not there.
    auto removeKeys = [&] {
        RegDeleteKeyExW(HKEY_LOCAL_MACHINE, path.c_str(), KEY_WOW64_64KEY, 0);
        RegDeleteKeyExW(HKEY_LOCAL_MACHINE, path.c_str(), KEY_WOW64_32KEY, 0);
    };
    removeKeys();
    CPrnInkInfoEx ink(env.Printer());
    std::wstring name, text;
    // Without overrides the name and type come from the catalogue. The first argument is the
    // cartridge code and the last the slot; a pair that does not match gives 0.
    EXPECT_EQ(ink.GetBrusCartridgeSx(1, 0, 3, &name, &text), 1);
    EXPECT_EQ(name, L"Black");
    EXPECT_EQ(text, kBlackLines);
    EXPECT_EQ(ink.GetBrusCartridgeSx(3, 0, 3, &name, &text), 0);
    EXPECT_EQ(ink.GetBrusCartridgeSx(1, 0, -1, &name, &text), 0);

    CRegKey key;
    ASSERT_TRUE(key.Open(HKEY_LOCAL_MACHINE, path, true));
    // The value 114 overrides the name for slot 3, and InkOrderLast_4 the text that goes with it:
    // the numbers in the text values start at 1. InkOrderLast_1 belongs to slot 0, which has no
    // name value, so slot 0 keeps its catalogue name and type.
    key.WriteSz(L"114", L"Black Value Pack");
    key.WriteSz(L"InkOrderLast_4", L"2 x KV-01BK");
    key.WriteSz(L"InkOrderLast_1", L"ignored without a name");
    key.Close();
    EXPECT_EQ(ink.GetBrusCartridgeSx(1, 0, 3, &name, &text), 1);
    EXPECT_EQ(name, L"Black Value Pack");
    EXPECT_EQ(text, L"2 x KV-01BK");
    EXPECT_EQ(ink.GetBrusCartridgeSx(3, 0, 0, &name, &text), 1);
    EXPECT_EQ(name, L"Cyan");
    EXPECT_EQ(text, L"KV-01CY");

    // The first view is cleared so that the next answer can come from the 32-bit view alone.
    removeKeys();
    ASSERT_TRUE(key.Open(HKEY_LOCAL_MACHINE, path, true, KEY_ALL_ACCESS | KEY_WOW64_32KEY));
    // A name without a text value is enough: slot 1 takes the name from the registry and the type
    // from the catalogue.
    key.WriteSz(L"112", L"Yellow XL");
    key.Close();
    EXPECT_EQ(ink.GetBrusCartridgeSx(5, 0, 1, &name, &text), 1);
    EXPECT_EQ(name, L"Yellow XL");
    EXPECT_EQ(text, L"KV-01YE");
    removeKeys();
}

TEST_F(InkTextTest, StatusMessagesListTheCartridgesConcerned) {
    // Slot 2 is out too, but its cartridge code is not the slot's own: no name for it.
    std::wstring message;
    // Slots 0, 2 and 3 are at level 0, but slot 2 has code 9, so the list holds cyan and black.
    const CPrinterStatus out = StatusFor(2, Inks({0, 50, 0, 0}, {3, 5, 9, 1}));
    const int length = out.GetStatusSubMessage(&message);
    EXPECT_EQ(length, static_cast<int>(message.size()));
    EXPECT_NE(message.find(L"\r\nCyan: KV-01CY\r\nBlack: KV-01BK/KV-01BKXL\r\n"),
              std::wstring::npos);
    EXPECT_EQ(message.find(L"Magenta"), std::wstring::npos);
    // A percent sign left in the message would mean that a placeholder of the format was not
    // filled.
    EXPECT_EQ(message.find(L'%'), std::wstring::npos);

    // Through a reply: slots 0 and 3 low, slot 3's cartridge not recognised.
    Bytes reply = BinaryReply()
                      .Tag(0x01, {0x04})
                      .Tag(0x04, {0x10, 0x13})
                      .Tag(0x0F, {3, 0x03, 1, 9, 0x05, 3, 40, 0x04, 2, 50, 0x01, 0, 'i'})
                      .Build();
    auto low =
        CStatusInfo().CreateStatusObject(4, reply.data(), static_cast<int>(reply.size()), 0, 0, 1);
    ASSERT_NE(low, nullptr);
    ASSERT_EQ(low->RealStatusNo(), kStatusInkLow);
    low->GetStatusSubMessage(&message);
    EXPECT_NE(message.find(L"\r\nCyan: KV-01CY\r\n"), std::wstring::npos) << message.c_str();
    // The same string held "Black" after the first message, so this also shows that the call
    // replaces the text and does not append to it.
    EXPECT_EQ(message.find(L"Black"), std::wstring::npos);

    // Every level is 0 here, yet no cartridge is listed: the status decides whether there is a
    // list, not the levels.
    const CPrinterStatus ready = StatusFor(kStatusReady, Inks({0, 0, 0, 0}, {3, 5, 4, 1}));
    EXPECT_GT(ready.GetStatusSubMessage(&message), 0);
    EXPECT_EQ(message.find(L"Cyan"), std::wstring::npos);
}

TEST_F(InkTextTest, InkStatusLinkWithAndWithoutHeader) {
    CRegKey debug;
    ASSERT_TRUE(debug.Open(HKEY_CURRENT_USER, regnames::kDebugKey, true));
    debug.WriteSz(regnames::kDebugNation, L"81");
    // Two slots end as NA for different reasons: 0xFE in slot 1 is not a level, and the 9 in slot
    // 3 lies past the count of 3.
    PrinterStatusData levels = Inks({100, 0xFE, 7, 9}, {3, 5, 4, 1});
    levels.InkLevelCount = 3;  // the fourth level is not reported
    const CPrinterStatus status = StatusFor(kStatusReady, levels);

    const std::wstring plain = status.GetInkStatusURL(false);
    EXPECT_NE(plain.find(L"=4&cy=100&ye=NA&ma=7&bk=NA"), std::wstring::npos) << plain.c_str();
    const std::wstring full = status.GetInkStatusURL(true);
    ASSERT_GT(full.size(), plain.size());
    // The full link is the header followed by exactly the plain link, so cutting off the plain
    // part leaves the header with the model and the nation value written above.
    EXPECT_EQ(full.substr(full.size() - plain.size()), plain);
    const std::wstring header = full.substr(0, full.size() - plain.size());
    EXPECT_NE(header.find(L"/KV-1000/"), std::wstring::npos) << header.c_str();
    EXPECT_NE(header.find(L"/81/"), std::wstring::npos) << header.c_str();

    // A resource module without the header format: the plain link even when asked.
    Globals().hResInstance = GetModuleHandleW(nullptr);
    EXPECT_EQ(status.GetInkStatusURL(true), L"ink?n=4&a=100&b=NA&c=7&d=NA");
    Globals().hResInstance = nullptr;
    // Loaded as data, so none of its code runs. It has no link format at all, and the result is
    // then empty even with the header asked for.
    HMODULE none = LoadLibraryExW(L"kernel32.dll", nullptr, LOAD_LIBRARY_AS_DATAFILE);
    Globals().hResInstance = none;
    EXPECT_EQ(status.GetInkStatusURL(true), L"");
    FreeLibrary(none);
}
