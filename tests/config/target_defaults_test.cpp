/*
 * Checks how a printer's notification settings are seeded into the registry from a model data
 * file. The fixture creates a target key, the tests pass its path to SeedTargetDefaults with a
 * data file and a model, then read back the switches on the key and the values under its Notify
 * subkey. Result 0 means seeded, 1 a target key that cannot be used, and 4 a model section that
 * yields no items. One test feeds the line parser directly, and the last covers the separate IC_JP
 * subkey.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "config/model_data_file.h"
#include "config/notify_items.h"
#include "config/reg_key.h"
#include "config/registry_names.h"
#include "config/target_defaults.h"
#include "config/target_key.h"
#include "package_installer.h"
#include "sample_package.h"

namespace {

class TargetDefaultsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::wstring error;
        ASSERT_TRUE(EnsureSamplePackage(&error)) << error.c_str();
        // A fatal failure here keeps the test body from running, so the tests can rely on
        // m_strTarget naming an existing key.
        ASSERT_EQ(CreateTargetPrnKey(L"Seeded Printer", false, &m_strTarget), 0);
    }
    void TearDown() override {
        if (!m_strTempFile.empty()) DeleteFileW(m_strTempFile.c_str());
    }
    // Gives an empty list both when Notify cannot be opened and when it holds no values, so
    // callers cannot tell the two apart.
    std::vector<std::pair<std::wstring, DWORD>> NotifyValues() const {
        CRegKey notify;
        std::vector<std::pair<std::wstring, DWORD>> values;
        if (!notify.Open(HKEY_CURRENT_USER, m_strTarget + L"\\Notify", false)) return values;
        std::wstring name;
        for (DWORD i = 0; notify.EnumValue(i, &name); ++i) {
            values.emplace_back(name, notify.ReadDword(name.c_str()));
        }
        return values;
    }
    // A model data file of our own with the given text.
    std::wstring WriteDataFile(const std::string& text) {
        wchar_t dir[MAX_PATH] = {};
        GetTempPathW(MAX_PATH, dir);
        // TearDown deletes just the latest path, so a test that writes a second file has to delete
        // the first itself.
        m_strTempFile = std::wstring(dir) + UniqueName(L"kvdat") + L".DAT";
        // Binary mode keeps the CR LF pairs as given. The temporary stream closes at the end of
        // the statement, so the file is complete before its path is returned.
        std::ofstream(m_strTempFile.c_str(), std::ios::binary) << text;
        return m_strTempFile;
    }

    // As a member it is constructed before SetUp and destroyed after TearDown, so it spans the
    // fixture's registry work.
    ScopedUserHive m_Hive;
    std::wstring m_strTarget;
    std::wstring m_strTempFile;
};

}  // namespace

TEST(NotifyItems, LinesThatCount) {
    // The length is passed because the text holds zeros, at which a plain literal would end. It
    // also cuts the last entry off before its equals sign, so ITEM009 does not count.
    std::wstring section(
        L"ITEMNUM=9\0ITEM004=1\0ITEM12=1\0ITEM0123=1\0 XITEM005=0\0ITEM006= 7\0"
        L"ITEM007=\0ITEM008=99999999999\0ITEM009=1\0",
        96);
    auto items = ParseNotifyItems(section, 9);
    // Items 004 to 008 remain: ITEM12 and ITEM0123 do not have three digits, while the text in
    // front of ITEM005 does not matter. An empty value reads as 0, and one too large for a DWORD
    // is held at the maximum.
    ASSERT_EQ(items.size(), 5u);
    EXPECT_EQ(items[0].strName, L"004");
    EXPECT_EQ(items[1].strName, L"005");
    EXPECT_EQ(items[1].dwValue, 0u);
    EXPECT_EQ(items[2].dwValue, 7u);
    EXPECT_EQ(items[3].dwValue, 0u);
    EXPECT_EQ(items[4].dwValue, 0xFFFFFFFFu);
    // The limit counts accepted items, not lines: 2 still reaches 005, beyond the two rejected
    // lines after 004.
    EXPECT_EQ(ParseNotifyItems(section, 2).size(), 2u);
    EXPECT_TRUE(ParseNotifyItems(section, 0).empty());
}

TEST_F(TargetDefaultsTest, SeedsSwitchesAndNotifyItemsOfTheSamplePackage) {
    ASSERT_EQ(SeedTargetDefaults(SampleModelDataFile(), kSampleModelID, m_strTarget), 0);
    CRegKey target;
    ASSERT_TRUE(target.Open(HKEY_CURRENT_USER, m_strTarget, false));
    EXPECT_EQ(target.ReadDword(regnames::kSoundNotifyEnable), 1u);
    EXPECT_EQ(target.ReadDword(regnames::kTrayIconEnable), 1u);
    EXPECT_EQ(target.ReadDword(regnames::kTrayIconSelected), 0u);
    auto values = NotifyValues();
    ASSERT_EQ(values.size(), 10u);
    CRegKey notify;
    ASSERT_TRUE(notify.Open(HKEY_CURRENT_USER, m_strTarget + L"\\Notify", false));
    EXPECT_EQ(notify.ReadDword(L"012"), 1u);
    EXPECT_EQ(notify.ReadDword(L"059"), 0u);
    EXPECT_EQ(notify.ReadDword(L"501"), 1u);
}

TEST_F(TargetDefaultsTest, ReseedingKeepsTheUsersChoice) {
    ASSERT_EQ(SeedTargetDefaults(SampleModelDataFile(), kSampleModelID, m_strTarget), 0);
    {
        CRegKey notify;
        ASSERT_TRUE(
            notify.Open(HKEY_CURRENT_USER, m_strTarget + L"\\Notify", false, KEY_ALL_ACCESS));
        // The sample package seeds 012 with 1, so a 0 that survives shows that seeding did not
        // overwrite it.
        notify.WriteDword(L"012", 0);
        notify.DeleteValue(L"020");
    }
    ASSERT_EQ(SeedTargetDefaults(SampleModelDataFile(), kSampleModelID, m_strTarget), 0);
    CRegKey notify;
    ASSERT_TRUE(notify.Open(HKEY_CURRENT_USER, m_strTarget + L"\\Notify", false));
    EXPECT_EQ(notify.ReadDword(L"012"), 0u);  // the user's value survives
    EXPECT_EQ(notify.ReadDword(L"020"), 1u);  // a missing one comes back
}

TEST_F(TargetDefaultsTest, FailuresAndLimits) {
    // Seeding does not create the target: a numbered key that was never made gives 1, as does an
    // empty path.
    EXPECT_EQ(SeedTargetDefaults(SampleModelDataFile(), kSampleModelID,
                                 std::wstring(regnames::kLocalTargetList) + L"\\P9999999999999999"),
              1);
    EXPECT_EQ(SeedTargetDefaults(SampleModelDataFile(), kSampleModelID, L""), 1);
    // No ITEMNUM (unknown model): switches get their defaults, items are not written.
    EXPECT_EQ(SeedTargetDefaults(SampleModelDataFile(), L"KV-9999", m_strTarget), 4);
    EXPECT_TRUE(NotifyValues().empty());
    CRegKey target;
    ASSERT_TRUE(target.Open(HKEY_CURRENT_USER, m_strTarget, false));
    EXPECT_EQ(target.ReadDword(regnames::kSoundNotifyEnable), 0u);
}

TEST_F(TargetDefaultsTest, SectionThatFillsThePlatformBufferCountsAsFailure) {
    // Each filler line is 16 characters plus its zero; the section text must reach 32,765.
    auto model = [](int fillerLines) {
        // The item lines come first, so they would survive a cut at the end of the section; result
        // 4 must come from its length. With 2000 fillers that is 30 + 2000 * 17 = 34,030
        // characters.
        std::string text = "[M]\r\nITEMNUM=2\r\nITEM001=1\r\nITEM002=0\r\n";
        char line[32];
        for (int i = 0; i < fillerLines; ++i) {
            snprintf(line, sizeof(line), "FILL%05d=123456\r\n", i);
            text += line;
        }
        return text;
    };
    std::wstring full = WriteDataFile(model(2000));
    EXPECT_EQ(SeedTargetDefaults(full, L"M", m_strTarget), 4);
    EXPECT_TRUE(NotifyValues().empty());
    DeleteFileW(full.c_str());

    std::wstring fits = WriteDataFile(model(1800));  // about 30,600 characters
    EXPECT_EQ(SeedTargetDefaults(fits, L"M", m_strTarget), 0);
    EXPECT_EQ(NotifyValues().size(), 2u);
}

TEST_F(TargetDefaultsTest, HostileModelDataFile) {
    std::string text = "[Other]\r\nLONG=" + std::string(200000, 'x') + "\r\n[M]\r\nITEMNUM=5\r\n";
    text += "ITEM001=1\r\nBAD=a";
    // Appended as a single character, because a zero inside a literal would end the text added by
    // +=.
    text += '\0';
    text += "b\r\nITEM002=1\r\nUTILITY=" + std::string(5000, 'u') + "\r\nITEM003=\"1\r\n";
    const std::wstring path = WriteDataFile(text);
    const int result = SeedTargetDefaults(path, L"M", m_strTarget);
    EXPECT_TRUE(result == 0 || result == 4) << result;
    // ITEMNUM promises five items but the section has three item lines, so more than three values
    // would mean invented ones.
    EXPECT_LE(NotifyValues().size(), 3u);
    EXPECT_EQ(CModelDataFile(path, L"M").ReadString(datkeys::kUtility).size(), 259u);
    // The size passed includes the terminating zero, so 100 leaves 99 characters of text.
    EXPECT_EQ(CModelDataFile(path, L"Other").ReadString(L"LONG", 100).size(), 99u);
}

TEST_F(TargetDefaultsTest, InkMonitorKeyIsSeededOnce) {
    DWORD envCheck = 0;
    ASSERT_EQ(CheckIniFlagIC_JP(m_strTarget, kSampleModelID, &envCheck), 0);
    EXPECT_EQ(envCheck, 1u);
    CRegKey icjp;
    ASSERT_TRUE(icjp.Open(HKEY_CURRENT_USER, m_strTarget + L"\\IC_JP", false, KEY_ALL_ACCESS));
    // The machine key asks for initialisation: done, and the flag is reset.
    EXPECT_EQ(icjp.ReadDword(regnames::kInitialize), 0u);
    EXPECT_EQ(icjp.ReadDword(regnames::kDisable), 0u);
    EXPECT_EQ(icjp.ReadDword(regnames::kEnvCheck), 1u);

    // Differs from the seeded 1, so the second call shows whether it keeps the stored value or
    // seeds again.
    icjp.WriteDword(regnames::kEnvCheck, 0);
    // Neither the seeded nor the stored value, so the 0 below proves that the call wrote the
    // output.
    envCheck = 7;
    EXPECT_EQ(CheckIniFlagIC_JP(m_strTarget, kSampleModelID, &envCheck), 1);
    EXPECT_EQ(envCheck, 0u);

    // A fresh target is needed, since the first one already has its IC_JP key; an unknown model
    // must give -1 and leave none behind.
    std::wstring other;
    ASSERT_EQ(CreateTargetPrnKey(L"Other Printer", false, &other), 0);
    EXPECT_EQ(CheckIniFlagIC_JP(other, L"KV-9999", &envCheck), -1);
    EXPECT_FALSE(CRegKey().Open(HKEY_CURRENT_USER, other + L"\\IC_JP", false));
}
