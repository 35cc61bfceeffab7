/*
 * Checks three small lookups: which language section fits a language identifier, how string
 * resources and help file names are read, and which nation code applies. The first three tests
 * work on literals and on string resources linked into the test program itself. The last one
 * writes registry values, for which it redirects the current-user hive first.
 */
#include <gtest/gtest.h>

#include "config/language_section.h"
#include "config/res_string.h"
#include "config/win_handles.h"
#include "sample_package.h"
#include "test_string_ids.h"

TEST(LanguageSection, ChoosesExactThenPrimaryThenEnglishThenFirst) {
    const auto list = ParseLanguageList({L"FR=0x0C,0x01", L"DE = 07, 01", L"EN=09,01",
                                         L"ENGB=09,02", L"no equals sign", L"=09,01"});
    // Six lines give four entries: the line without an equals sign and the one with an empty name
    // are dropped. Blanks around the separators do not matter, as the DE entry shows.
    ASSERT_EQ(list.size(), 4u);
    EXPECT_EQ(list[1].strSection, L"DE");
    EXPECT_EQ(list[1].wPrimary, 7);
    EXPECT_EQ(list[1].wSub, 1);
    // The low ten bits of an identifier are the primary language and the bits above them the
    // sublanguage. 0x0807 is primary 7, sub 2: no entry has that pair, so DE with primary 7 is
    // taken. 0x0809 is primary 9, sub 2, exactly ENGB.
    struct Case {
        uint16_t langId;
        const wchar_t* section;
    } cases[] = {
        {0x0807, L"DE"},    // Swiss German: primary match
        {0x0809, L"ENGB"},  // exact
        {0x0411, L"EN"},    // no Japanese entry: first English one
        {0x0409, L"EN"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ChooseLanguageSection(list, c.langId), c.section) << c.langId;
    // With neither German nor English in the list its first entry is taken; an empty list gives an
    // empty name.
    EXPECT_EQ(ChooseLanguageSection(ParseLanguageList({L"JA=11,01"}), 0x0407), L"JA");
    EXPECT_EQ(ChooseLanguageSection({}, 0x0409), L"");
}

TEST(ResString, LongStringsLoadWhole) {
    HMODULE self = GetModuleHandleW(nullptr);
    // The letter changes halfway, so a cut text or a first half read twice would show.
    EXPECT_EQ(LoadResString(IDS_TEST_600, self), std::wstring(300, L'A') + std::wstring(300, L'B'));
    EXPECT_EQ(LoadResString(IDS_TEST_511, self), std::wstring(511, L'x'));
    EXPECT_EQ(LoadResString(IDS_TEST_510, self), std::wstring(510, L'y'));
    EXPECT_EQ(LoadResString(IDS_TEST_SHORT, self), L"short");
    EXPECT_EQ(LoadResString(IDS_TEST_MISSING, self), L"");
    EXPECT_EQ(ResFormatString(IDS_TEST_MISSING, self), L"");
}

TEST(ResString, HelpFileIsJudgedFromTheLastPoint) {
    EXPECT_EQ(IsHelpFile(L"KVHELP.CHM"), 1);
    // The folder name also ends in .chm, but the last point in the path belongs to .hlp.
    EXPECT_EQ(IsHelpFile(L"c:\\dir.chm\\help.hlp"), 0);
    EXPECT_EQ(IsHelpFile(L"manual.v2.Chm"), 1);
    EXPECT_EQ(IsHelpFile(L"chm"), 0);
    EXPECT_EQ(IsHelpFile(nullptr), 0);
}

TEST(NationCode, DebugOverrideWinsOverTheUserSetting) {
    // In this process's own user hive: the shared one is read by every other test meanwhile.
    ScopedUserHive hive;
    // Creates the key when needed, then writes the text, or deletes the value when the text is
    // null.
    auto setString = [](const wchar_t* path, const wchar_t* name, const wchar_t* value) {
        HKEY raw = nullptr;
        RegCreateKeyExW(HKEY_CURRENT_USER, path, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &raw,
                        nullptr);
        UniqueHKey key(raw);
        if (value == nullptr) {
            RegDeleteValueW(key.get(), name);
        } else {
            // The size is in bytes and includes the terminating zero: "244" gives (3 + 1) * 2 = 8.
            RegSetValueExW(key.get(), name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value),
                           static_cast<DWORD>((lstrlenW(value) + 1) * sizeof(wchar_t)));
        }
    };
    const wchar_t* debug = L"Software\\Korva\\VRO3\\Debug";
    const wchar_t* geo = L"Control Panel\\International\\Geo";
    setString(geo, L"Nation", L"244");
    setString(debug, L"Debug_Nation", L"81");
    EXPECT_EQ(GetNationCode(), 81);
    // An empty override counts as none, so the user's 244 applies again. With both values gone the
    // result is -1.
    setString(debug, L"Debug_Nation", L"");
    EXPECT_EQ(GetNationCode(), 244);
    setString(debug, L"Debug_Nation", nullptr);
    setString(geo, L"Nation", nullptr);
    EXPECT_EQ(GetNationCode(), -1);
    setString(geo, L"Nation", L"244");
}
