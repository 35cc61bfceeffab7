/*
 * Checks the numbered registry keys that hold per-printer settings, in one list for local printers
 * and another for network ones. CreateTargetPrnKey adds a key, GetTargetPrnKey looks one up by its
 * stored name, and CleanStaleTargets removes those whose printer is gone. ResolveCurrentUserKey
 * combines the three: it reuses a matching key, or cleans up, creates one and has it seeded. The
 * expected numbers depend on each test starting without any list.
 */
#include <gtest/gtest.h>

#include "config/current_user_key.h"
#include "config/reg_key.h"
#include "package_installer.h"
#include "config/registry_names.h"
#include "config/target_key.h"
#include "sample_package.h"

namespace {

const std::wstring kLocal = regnames::kLocalTargetList;
const std::wstring kNetwork = regnames::kNetworkTargetList;

class TargetKeyTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::wstring error;
        ASSERT_TRUE(EnsureSamplePackage(&error)) << error.c_str();
    }
    ScopedUserHive m_Hive;
};

// Also gives false when the key exists but cannot be opened for reading.
bool KeyExists(const std::wstring& path) {
    CRegKey key;
    return key.Open(HKEY_CURRENT_USER, path, false);
}

}  // namespace

TEST_F(TargetKeyTest, CreatesNumberedTargetsAndFindsThemIgnoringCase) {
    std::wstring path;
    // Lookup tells two misses apart: 4 when the list key itself is absent, 1 when the list exists
    // but no target in it has the name.
    EXPECT_EQ(GetTargetPrnKey(L"Printer A", false, &path), 4);  // no list yet

    ASSERT_EQ(CreateTargetPrnKey(L"Printer A", false, &path), 0);
    EXPECT_EQ(path, kLocal + L"\\P0000000000000000");
    CRegKey first;
    ASSERT_TRUE(first.Open(HKEY_CURRENT_USER, path, false));
    EXPECT_EQ(first.ReadSz(regnames::kName), L"Printer A");
    EXPECT_EQ(first.ReadDword(regnames::kSetting), 0u);
    EXPECT_EQ(first.ReadDword(regnames::kTimer), 10u);

    ASSERT_EQ(CreateTargetPrnKey(L"Printer B", false, &path), 0);
    EXPECT_EQ(path, kLocal + L"\\P0000000000000001");

    std::wstring found;
    EXPECT_EQ(GetTargetPrnKey(L"pRINTER a", false, &found), 0);
    EXPECT_EQ(found, kLocal + L"\\P0000000000000000");
    EXPECT_EQ(GetTargetPrnKey(L"Printer B", false, &found), 0);
    EXPECT_EQ(found, kLocal + L"\\P0000000000000001");
    EXPECT_EQ(GetTargetPrnKey(L"Printer C", false, &found), 1);
    // The name exists in the local list, but the network list has not been created yet, hence 4
    // and not 1.
    EXPECT_EQ(GetTargetPrnKey(L"Printer A", true, &found), 4);  // the other list

    ASSERT_EQ(CreateTargetPrnKey(L"IP_10.0.0.7", true, &path), 0);
    // Each list counts for itself, so the first network target is number 0 although two local ones
    // exist.
    EXPECT_EQ(path, kNetwork + L"\\P0000000000000000");
}

// A local target stays only while the spooler still has its printer. A network target is not
// checked against the spooler; there an empty name is what gets it removed.
TEST_F(TargetKeyTest, CleanRemovesTargetsOfGonePrintersOnly) {
    ScopedPrinter kept;
    ScopedPrinter deleted;
    ASSERT_TRUE(kept.Added() && deleted.Added());
    std::wstring keptPath, deletedPath, emptyPath, netNamed, netEmpty;
    ASSERT_EQ(CreateTargetPrnKey(kept.Name(), false, &keptPath), 0);
    ASSERT_EQ(CreateTargetPrnKey(deleted.Name(), false, &deletedPath), 0);
    ASSERT_EQ(CreateTargetPrnKey(L"", false, &emptyPath), 0);
    ASSERT_EQ(CreateTargetPrnKey(L"IP_10.0.0.7", true, &netNamed), 0);
    ASSERT_EQ(CreateTargetPrnKey(L"", true, &netEmpty), 0);
    // A printer that the spooler does not know at all is gone too.
    std::wstring unknownPath;
    ASSERT_EQ(CreateTargetPrnKey(UniqueName(L"Never Added"), false, &unknownPath), 0);
    // Removed after its target was created, which leaves a key that has outlived its printer.
    deleted.Remove();

    EXPECT_EQ(CleanStaleTargets(), 0);
    EXPECT_TRUE(KeyExists(keptPath));
    EXPECT_FALSE(KeyExists(deletedPath));
    EXPECT_FALSE(KeyExists(emptyPath));
    EXPECT_FALSE(KeyExists(unknownPath));
    EXPECT_TRUE(KeyExists(netNamed));
    EXPECT_FALSE(KeyExists(netEmpty));
}

TEST_F(TargetKeyTest, CleanWithoutLocalListReportsIt) {
    EXPECT_EQ(CleanStaleTargets(), -1);
}

TEST_F(TargetKeyTest, ResolvingReusesOrCreatesAfterCleaning) {
    ScopedPrinter first;
    ScopedPrinter second;
    ScopedPrinter third;
    ASSERT_TRUE(first.Added() && second.Added() && third.Added());

    CurrentUserKeyResult a =
        ResolveCurrentUserKey(first.Name(), L"LPT1:", L"KV-1000", kSampleDriverName);
    EXPECT_TRUE(a.bCreated);
    EXPECT_EQ(a.strKeyPath, kLocal + L"\\P0000000000000000");
    // The model's "PrnDll" module (the installed library itself) seeded the new key.
    EXPECT_EQ(a.nResult, 0);
    CRegKey notify;
    EXPECT_TRUE(notify.Open(HKEY_CURRENT_USER, a.strKeyPath + L"\\Notify", false));

    // The empty driver name does no harm here: the key already exists, so no seeding runs and the
    // result stays 0.
    CurrentUserKeyResult again = ResolveCurrentUserKey(first.Name(), L"LPT1:", L"KV-1000", L"");
    EXPECT_FALSE(again.bCreated);
    EXPECT_EQ(again.nResult, 0);
    EXPECT_EQ(again.strKeyPath, a.strKeyPath);

    CurrentUserKeyResult b = ResolveCurrentUserKey(second.Name(), L"LPT1:", L"KV-1000", L"");
    EXPECT_EQ(b.strKeyPath, kLocal + L"\\P0000000000000001");

    // The second printer is deleted: its target goes when the next new printer needs one.
    second.Remove();
    // Deleting a printer does not touch the registry; its key stays until a later call has to
    // create one.
    EXPECT_TRUE(KeyExists(b.strKeyPath));
    CurrentUserKeyResult c = ResolveCurrentUserKey(third.Name(), L"LPT1:", L"KV-1000", L"");
    EXPECT_TRUE(c.bCreated);
    // Cleaning runs before the number is chosen, so number 1 is free again and is taken instead of
    // 2.
    EXPECT_EQ(c.strKeyPath, kLocal + L"\\P0000000000000001");
    CRegKey reused;
    ASSERT_TRUE(reused.Open(HKEY_CURRENT_USER, c.strKeyPath, false));
    // The key has the same path as the deleted printer's, so the stored name is what shows that it
    // was made anew.
    EXPECT_EQ(reused.ReadSz(regnames::kName), third.Name());
    EXPECT_TRUE(KeyExists(a.strKeyPath));

    // Without a printer name the port name is the search name, in the network list.
    CurrentUserKeyResult net = ResolveCurrentUserKey(L"", L"IP_10.0.0.9", L"KV-1000", L"");
    EXPECT_EQ(net.strKeyPath, kNetwork + L"\\P0000000000000000");
    // With neither a printer nor a port name there is nothing to search for, so the call fails and
    // returns no path.
    CurrentUserKeyResult none = ResolveCurrentUserKey(L"", L"", L"KV-1000", L"");
    EXPECT_NE(none.nResult, 0);
    EXPECT_TRUE(none.strKeyPath.empty());
    // Without the driver name the module cannot seed, and says so.
    ScopedPrinter fourth;
    CurrentUserKeyResult d = ResolveCurrentUserKey(fourth.Name(), L"LPT1:", L"KV-1000", L"");
    // A failed seeding does not undo the creation: the key is reported as new, and nResult alone
    // carries the failure.
    EXPECT_TRUE(d.bCreated);
    EXPECT_EQ(d.nResult, 1);
}
