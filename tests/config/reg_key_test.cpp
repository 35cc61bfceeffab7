/*
 * Checks CRegKey, the registry key wrapper: opening and creating, access rights, reads that fall
 * back to defaults, enumeration, tree deletion and the 32-bit view. The fixture tests write below
 * HKEY_CURRENT_USER, which is redirected to a private key for their duration, so fixed paths such
 * as Software\K cannot collide. The machine test has no such redirection and uses a unique path
 * that it removes itself.
 */
#include <gtest/gtest.h>

#include "config/reg_key.h"
#include "sample_package.h"

namespace {

// The framework builds a new fixture object for each test, so m_Hive redirects before the body
// runs and is undone after it. Every test thus starts with an empty hive.
class RegKeyTest : public ::testing::Test {
  protected:
    ScopedUserHive m_Hive;
};

}  // namespace

TEST_F(RegKeyTest, OpenNeverCreatesAndCreateMakesParents) {
    CRegKey key;
    EXPECT_FALSE(key.Open(HKEY_CURRENT_USER, L"Software\\A\\B", false));
    // Nothing works on a key that is not open; reads give the caller's default.
    EXPECT_EQ(key.ReadDword(L"x", 7), 7u);
    EXPECT_EQ(key.ReadSz(L"x"), L"");
    EXPECT_FALSE(key.WriteDword(L"x", 1));
    EXPECT_FALSE(key.DeleteSubKeyTree(L"B"));

    // Neither A nor B exists yet, and one call makes both. Opening again on the same object must
    // reset the flag: WasCreated tells about the latest open, not about any earlier one.
    ASSERT_TRUE(key.Open(HKEY_CURRENT_USER, L"Software\\A\\B", true));
    EXPECT_TRUE(key.WasCreated());
    ASSERT_TRUE(key.Open(HKEY_CURRENT_USER, L"Software\\A\\B", true));
    EXPECT_FALSE(key.WasCreated());
}

TEST_F(RegKeyTest, AccessZeroIsReadWhenOpeningAndAllWhenCreating) {
    CRegKey created;
    ASSERT_TRUE(created.Open(HKEY_CURRENT_USER, L"Software\\K", true));
    EXPECT_TRUE(created.WriteDword(L"d", 5));

    CRegKey opened;
    ASSERT_TRUE(opened.Open(HKEY_CURRENT_USER, L"Software\\K", false));
    EXPECT_EQ(opened.ReadDword(L"d", 0), 5u);
    // The key was opened without creating, so its handle has read access and the write is refused;
    // the value stays 5.
    EXPECT_FALSE(opened.WriteDword(L"d", 6));
    EXPECT_EQ(opened.ReadDword(L"d", 0), 5u);
}

TEST_F(RegKeyTest, ReadsWithDefaults) {
    CRegKey key;
    ASSERT_TRUE(key.Open(HKEY_CURRENT_USER, L"Software\\K", true));
    ASSERT_TRUE(key.WriteDword(L"dword", 0x12345678));
    ASSERT_TRUE(key.WriteSz(L"text", L"Printer One"));
    // With its terminating zero this text takes 6002 bytes, far above the limit of 520 used below,
    // while "Printer One" takes 24 and fits.
    std::wstring longText(3000, L'q');
    ASSERT_TRUE(key.WriteSz(L"long", longText));

    EXPECT_EQ(key.ReadDword(L"dword", 0), 0x12345678u);
    EXPECT_EQ(key.ReadDword(L"missing"), 0xFFFFFFFFu);  // the -1 default
    EXPECT_EQ(key.ReadDword(L"text", 3), 3u);           // wrong type
    EXPECT_EQ(key.ReadSz(L"text"), L"Printer One");
    EXPECT_EQ(key.ReadSz(L"long"), longText);  // size asked first
    EXPECT_EQ(key.ReadSz(L"long", 520), L"");  // larger than the caller's buffer
    EXPECT_EQ(key.ReadSz(L"text", 520), L"Printer One");
    EXPECT_EQ(key.ReadSz(L"dword"), L"");
    EXPECT_EQ(key.ReadSz(L"missing"), L"");

    // A string stored without its terminating zero still reads whole.
    const wchar_t raw[] = {L'a', L'b', L'c'};
    // The raw call stores exactly 6 bytes, three characters with no zero after them.
    RegSetValueExW(key.Handle(), L"unterminated", 0, REG_SZ, reinterpret_cast<const BYTE*>(raw),
                   sizeof(raw));
    EXPECT_EQ(key.ReadSz(L"unterminated"), L"abc");
}

TEST_F(RegKeyTest, StatusBytesAreReadExactly) {
    CRegKey key;
    ASSERT_TRUE(key.Open(HKEY_CURRENT_USER, L"Software\\K", true));
    EXPECT_EQ(key.StatusSize(), 0u);
    EXPECT_TRUE(key.ReadStatus().empty());
    // The tenth of the 11 bytes is zero and 0xFF follows it, so a read that treated the data as
    // text would lose the end.
    const BYTE reply[] = {'@', 'B', 'D', 'C', ' ', 'S', 'T', 0x0D, 0x0A, 0x00, 0xFF};
    RegSetValueExW(key.Handle(), L"Status", 0, REG_BINARY, reply, sizeof(reply));
    EXPECT_EQ(key.StatusSize(), sizeof(reply));
    EXPECT_EQ(key.ReadStatus(), std::vector<BYTE>(reply, reply + sizeof(reply)));
}

TEST_F(RegKeyTest, EnumerateAndDeleteTree) {
    CRegKey root;
    ASSERT_TRUE(root.Open(HKEY_CURRENT_USER, L"Software\\T", true));
    CRegKey deep;
    ASSERT_TRUE(deep.Open(HKEY_CURRENT_USER, L"Software\\T\\One\\Two\\Three", true));
    deep.WriteDword(L"v", 1);
    // Closed first, so that the test holds no handle inside the tree it deletes below.
    deep.Close();
    CRegKey other;
    ASSERT_TRUE(other.Open(HKEY_CURRENT_USER, L"Software\\T\\Other", true));
    root.WriteDword(L"first", 1);
    root.WriteSz(L"second", L"2");

    std::wstring name;
    std::vector<std::wstring> keys;
    // The index runs from 0 until EnumKey returns false. Nothing may be added or removed
    // meanwhile, or the indexes would shift.
    for (DWORD i = 0; root.EnumKey(i, &name); ++i) keys.push_back(name);
    EXPECT_EQ(keys, (std::vector<std::wstring>{L"One", L"Other"}));
    std::vector<std::wstring> values;
    for (DWORD i = 0; root.EnumValue(i, &name); ++i) values.push_back(name);
    EXPECT_EQ(values.size(), 2u);

    // Deleting One takes Two, Three and the value in it along; the sibling Other must remain.
    EXPECT_TRUE(root.DeleteSubKeyTree(L"One"));
    CRegKey gone;
    EXPECT_FALSE(gone.Open(HKEY_CURRENT_USER, L"Software\\T\\One", false));
    EXPECT_TRUE(gone.Open(HKEY_CURRENT_USER, L"Software\\T\\Other", false));
    EXPECT_FALSE(root.DeleteSubKeyTree(L""));  // never the key's own contents
}

TEST(RegKeyMachine, ThirtyTwoBitViewIsSeparate) {
    const std::wstring path = L"Software\\KVTest32\\" + UniqueName(L"view");
    HKEY raw = nullptr;
    // On 64-bit Windows, Software below HKEY_LOCAL_MACHINE has a separate 32-bit view, and
    // KEY_WOW64_32KEY creates the key there. The plain Open below must therefore miss it and
    // OpenMachine32 must find it.
    ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, path.c_str(), 0, nullptr, 0,
                              KEY_ALL_ACCESS | KEY_WOW64_32KEY, nullptr, &raw, nullptr),
              ERROR_SUCCESS);
    UniqueHKey created(raw);
    DWORD one = 1;
    RegSetValueExW(created.get(), L"v", 0, REG_DWORD, reinterpret_cast<BYTE*>(&one), sizeof(one));

    CRegKey key;
    EXPECT_FALSE(key.Open(HKEY_LOCAL_MACHINE, path, false));
    ASSERT_TRUE(key.OpenMachine32(path));
    EXPECT_EQ(key.ReadDword(L"v", 0), 1u);
    key.Close();
    created.reset();
    // The deletion needs the same view flag as the creation; without it the key would be looked
    // for in the default view.
    RegDeleteKeyExW(HKEY_LOCAL_MACHINE, path.c_str(), KEY_WOW64_32KEY, 0);
}
