/*
 * Checks the parser that turns a setup data file's text into registry-like entries. REGPATH lines
 * bind an alias to a key path, REGENTER lines give that alias a named value with optional platform
 * conditions, and Find joins the two by key path and value name. The tests feed short texts
 * through Parsed with a fixed environment, so that directory words and conditions have known
 * results. The last test splits and unquotes single fields without a reader.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>

#include "config/setup_data_parser.h"

namespace {

// Opens the section and binds the alias DRV, so a test needs to add just its REGENTER lines. Find
// takes the path without the root name, as kKey has it.
constexpr char kHead[] =
    "[Install]\n"
    "REGPATH = DRV, \"HKEY_LOCAL_MACHINE\\Software\\KORVA\\VRO3\\Driver\\KV\"\n";
constexpr wchar_t kKey[] = L"Software\\KORVA\\VRO3\\Driver\\KV";

// The folders are made up and need not exist, as they merely end up in expanded texts. Platform
// and version are fixed so that the conditions do not depend on the machine running the test.
SetupEnvironment TestEnvironment() {
    SetupEnvironment env;
    env.strDriverDir = L"C:\\drv";
    env.strSystemDir = L"C:\\sys";
    env.bPlatformNT = true;
    env.uMajorVersion = 10;
    return env;
}

CDatReader Parsed(const std::string& text) {
    CDatReader reader(TestEnvironment());
    reader.Parse(text);
    return reader;
}

// The one value "V" of the test key, parsed from a REGENTER value field and its conditions.
const RegEnterEntry* ValueOf(const CDatReader& reader) {
    // Null means that no such entry was kept. Callers hold the reader for as long as they use the
    // result, in a variable or as a temporary within one expression.
    return reader.Find(kKey, L"V");
}

}  // namespace

TEST(SetupDataParser, ValueTyping) {
    // Quotes decide the type: 16 is a number and "16" a text. Hexadecimal digits and the x may be
    // in either case, so 0X1f gives 31. 4294967295 is the largest number that fits into 32 bits.
    // Inside quotes a doubled quote stands for one.
    struct Case {
        const char* field;
        bool isString;
        const wchar_t* text;
        uint32_t number;
    } cases[] = {
        {"0x10", false, L"", 16},
        {"0X1f", false, L"", 31},
        {"16", false, L"", 16},
        {"\"16\"", true, L"16", 0},
        {"4294967295", false, L"", 0xFFFFFFFF},
        {"DRIVERDIR", true, L"C:\\drv", 0},
        {"driverdir", true, L"C:\\drv", 0},
        {"SYSTEMDIR", true, L"C:\\sys", 0},
        {"DRIVERDIR + \"\\QXAPI.DLL\"", true, L"C:\\drv\\QXAPI.DLL", 0},
        {"DRIVERDIR+\"\\text\"", true, L"C:\\drv\\text", 0},
        {"SYSTEMDIR + \"\\a.dll\"", true, L"C:\\sys\\a.dll", 0},
        {"\"say \"\"hi\"\"\"", true, L"say \"hi\"", 0},
        {"\"a,b\"", true, L"a,b", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        CDatReader reader = Parsed(std::string(kHead) + "REGENTER = DRV, \"V\", " + c.field + "\n");
        const RegEnterEntry* entry = ValueOf(reader);
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->bString, c.isString);
        // A string entry is compared by text and a number by value; the table's other column is
        // just a filler.
        if (c.isString) {
            EXPECT_EQ(entry->strValue, c.text);
        } else {
            EXPECT_EQ(entry->dwValue, c.number);
        }
    }
}

TEST(SetupDataParser, InvalidValuesAreNotKept) {
    // In turn: no number and no known word, a prefix without digits, a letter after the digits,
    // one more than 32 bits hold, an empty text, a sign, and two numbers in one field. Such a line
    // leaves no entry at all, not one with a zero value.
    for (const char* field : {"abc", "0x", "12x", "4294967296", "\"\"", "-1", "16 17"}) {
        SCOPED_TRACE(field);
        EXPECT_EQ(ValueOf(Parsed(std::string(kHead) + "REGENTER = DRV, V, " + field + "\n")),
                  nullptr);
    }
    // A directory word with nothing known for the directory expands to nothing.
    SetupEnvironment env = TestEnvironment();
    // The suffix does not rescue W: with the folder unknown the whole value is dropped instead of
    // becoming the bare "\x".
    env.strDriverDir.clear();
    CDatReader reader(env);
    reader.Parse(std::string(kHead) + "REGENTER = DRV, V, DRIVERDIR\n" +
                 "REGENTER = DRV, W, DRIVERDIR + \"\\x\"\n");
    EXPECT_EQ(reader.Find(kKey, L"V"), nullptr);
    EXPECT_EQ(reader.Find(kKey, L"W"), nullptr);
}

TEST(SetupDataParser, PlatformConditions) {
    // A line without conditions applies, and among several conditions one that holds is enough:
    // BUILD32 alone fails here, while BUILD32 with ALL passes. An unknown word does not hold,
    // letter case is ignored, and a trailing comma does no harm.
    struct Case {
        const char* conditions;
        bool applies;
    } cases[] = {
        {"", true},           {", BUILD32", false},     {", BUILD32, ALL", true},
        {", BUILD64", true},  {", WIN9X", false},       {", WINNT", true},
        {", WINNT40", false}, {", WIN2000", true},      {", WIN2KLATER", true},
        {", OTHER", false},   {", build32, all", true}, {", BUILD64,", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.conditions);
        CDatReader reader =
            Parsed(std::string(kHead) + "REGENTER = DRV, V, 1" + c.conditions + "\n");
        EXPECT_EQ(ValueOf(reader) != nullptr, c.applies);
    }

    SetupEnvironment env = TestEnvironment();
    // Version 5.0 is the border: WIN2000 holds for it and for version 10 above, while WIN2KLATER
    // holds for 10 but not for 5.0 itself.
    env.uMajorVersion = 5;
    env.uMinorVersion = 0;
    CDatReader win2000(env);
    win2000.Parse(std::string(kHead) + "REGENTER = DRV, A, 1, WIN2KLATER\n" +
                  "REGENTER = DRV, B, 1, WIN2000\n");
    EXPECT_EQ(win2000.Find(kKey, L"A"), nullptr);
    EXPECT_NE(win2000.Find(kKey, L"B"), nullptr);
}

TEST(SetupDataParser, SectionsCommentsAndDuplicates) {
    // The first [Install] section counts, whatever its letter case and the blanks around the name.
    // Lines before it, in other sections or in a second [Install] are passed over.
    CDatReader reader = Parsed(
        "; header comment\r\n"
        "[Version]\r\n"
        "REGENTER = DRV, Before, 1\r\n"
        "  [ install ]  \r\n"
        "regpath = DRV, \"HKEY_LOCAL_MACHINE\\Software\\KORVA\\VRO3\\Driver\\KV\"\r\n"
        "   \r\n"
        "RegEnter = DRV, \"Timer\", \"10\" ; seconds\r\n"
        "REGENTER = DRV, Quoted, \"a;b\"\r\n"
        "REGENTER = DRV, Dup, 1\r\n"
        "REGENTER = DRV, dup, 2\r\n"
        "REGENTER = DRV, Other, 3\r\n"
        "REGENTER = DRV, Other, 4\r\n"
        "REGENTER = DRV, Late, 1\r\n"
        "REGENTER = DRV, Other, 5\r\n"
        "[Uninstall]\r\n"
        "REGENTER = DRV, After, 1\r\n"
        "REGPATH = X, \"HKEY_LOCAL_MACHINE\\Software\\After\"\r\n"
        "[Install]\r\n"
        "REGENTER = DRV, SecondInstall, 1\r\n");
    ASSERT_TRUE(reader.IsUsable());
    // Both the key path and the value name are found without regard to letter case.
    EXPECT_EQ(reader.Find(L"software\\korva\\vro3\\driver\\kv", L"TIMER")->strValue, L"10");
    EXPECT_EQ(reader.Find(kKey, L"Before"), nullptr);
    EXPECT_EQ(reader.Find(kKey, L"After"), nullptr);
    EXPECT_EQ(reader.Find(kKey, L"SecondInstall"), nullptr);
    EXPECT_EQ(reader.RegPaths().size(), 1u);
    // A semicolon starts a comment even inside quotes: what is left, "a, is no valid value.
    EXPECT_EQ(reader.Find(kKey, L"Quoted"), nullptr);
    // The later of two consecutive lines wins; a line in between keeps the earlier one first.
    EXPECT_EQ(reader.Find(kKey, L"Dup")->dwValue, 2u);
    // Other gets 3, and 4 on the next line replaces it. Late stands between 4 and 5, so 5 becomes
    // an entry of its own, and Find stops at the earlier 4.
    EXPECT_EQ(reader.Find(kKey, L"Other")->dwValue, 4u);
}

TEST(SetupDataParser, KeysAndAliases) {
    CDatReader reader = Parsed(
        "[Install]\n"
        "REGPATH = , \"HKEY_LOCAL_MACHINE\\Software\\NoAlias\"\n"
        "REGPATH = NOPATH\n"
        "REGPATH = EMPTY, \"HKEY_LOCAL_MACHINE\\\"\n"
        "REGPATH = USER, \"HKEY_CURRENT_USER\\Software\\User\"\n"
        "REGPATH = A, \"HKEY_LOCAL_MACHINE\\Software\\First\"\n"
        "REGPATH = B, \"HKEY_LOCAL_MACHINE\\Software\\First\"\n"
        "REGENTER = B, V, 2\n"
        "REGENTER = A, V, 1\n"
        "REGENTER = , V, 3\n"
        "REGENTER = A, , 3\n"
        "REGENTER = A, W,\n"
        "REGENTER = UNKNOWN, V, 1\n");
    // Just A and B remain: the other lines lack an alias or a path, have nothing after the root
    // name, or name a root other than HKEY_LOCAL_MACHINE.
    ASSERT_EQ(reader.RegPaths().size(), 2u);
    EXPECT_EQ(reader.RegPaths()[0].strKeyPath, L"Software\\First");
    // The first key declared for a path gives the alias.
    EXPECT_EQ(reader.Find(L"Software\\First", L"V")->dwValue, 1u);
    EXPECT_EQ(reader.Find(L"Software\\User", L"V"), nullptr);
    // The alias is not checked while reading, so the UNKNOWN line is kept beside those of A and B.
    // The lines with an empty alias, name or value are dropped.
    EXPECT_EQ(reader.RegEnters().size(), 3u);
}

TEST(SetupDataParser, UsableOnlyWithBothKinds) {
    // A reader is usable when the [Install] section gave at least one REGPATH and one REGENTER.
    // The last case also has no final line break, and its line still counts.
    EXPECT_FALSE(Parsed("").IsUsable());
    EXPECT_FALSE(Parsed("[Other]\nREGPATH = A, \"HKEY_LOCAL_MACHINE\\S\"\n").IsUsable());
    EXPECT_FALSE(Parsed(kHead).IsUsable());
    EXPECT_FALSE(Parsed("[Install]\nREGENTER = A, V, 1\n").IsUsable());
    EXPECT_TRUE(Parsed(std::string(kHead) + "REGENTER = DRV, V, 1").IsUsable());
}

TEST(SetupDataParser, HostileInput) {
    // NUL bytes end a line's text; an unbalanced quote makes an invalid value, and the next
    // line is read as usual.
    std::string withNul = std::string(kHead) + "REGENTER = DRV, V, 7";
    // The zero is appended as a single character, because a string built from a literal would end
    // at it. The value must read as 7, not 799.
    withNul += '\0';
    withNul += "99\nREGENTER = DRV, W, \"open, 1\nREGENTER = DRV, X, 3\n";
    CDatReader reader = Parsed(withNul);
    EXPECT_EQ(ValueOf(reader)->dwValue, 7u);
    EXPECT_EQ(reader.Find(kKey, L"W"), nullptr);
    EXPECT_EQ(reader.Find(kKey, L"X")->dwValue, 3u);

    // A megabyte-long line and a huge section.
    std::string longLine =
        std::string(kHead) + "REGENTER = DRV, V, \"" + std::string(1 << 20, 'x') + "\"\n";
    // 1 << 20 is 1048576 characters; the full size shows that no length limit cuts the value.
    EXPECT_EQ(ValueOf(Parsed(longLine))->strValue.size(), size_t{1} << 20);
    std::string huge = kHead;
    // The names V0 to V49999 all differ, so no line replaces the one before it and the count must
    // match exactly.
    for (int i = 0; i < 50000; ++i) huge += "REGENTER = DRV, V" + std::to_string(i) + ", 1\n";
    EXPECT_EQ(Parsed(huge).RegEnters().size(), 50000u);

    // Random bytes around the keywords never crash the parser.
    std::mt19937 random(12345);
    constexpr char kAlphabet[] = "[]=,;\"\n\r \t\0REGPATHENTERInstall0x19DRIVERDIR+\\";
    // The explicit length keeps the zero in the middle of the alphabet; subtracting 1 leaves out
    // the terminating one.
    const std::string alphabet(kAlphabet, sizeof(kAlphabet) - 1);
    // The generator has a fixed seed, so every run tries the same 300 texts and a failure can be
    // repeated. They follow kHead and therefore begin inside the [Install] section, where lines
    // are parsed.
    for (int round = 0; round < 300; ++round) {
        std::string text;
        for (int i = 0; i < 400; ++i) text += alphabet[random() % alphabet.size()];
        CDatReader fuzzed = Parsed(std::string(kHead) + text);
        (void)fuzzed.Find(kKey, L"V");
    }
}

TEST(SetupDataParser, FieldSplitting) {
    // The comma inside quotes does not split, and the one at the end opens a fifth, empty field.
    // Blanks around a field are removed, but its quotes stay until UnquoteSetupField takes them
    // off, so a caller can still tell text from number.
    auto fields = SplitSetupFields(L" a , \"b,c\" ,d\"\"e, \"f\"\"g\" ,");
    ASSERT_EQ(fields.size(), 5u);
    EXPECT_EQ(fields[0], L"a");
    EXPECT_EQ(fields[1], L"\"b,c\"");
    EXPECT_EQ(fields[4], L"");
    EXPECT_EQ(UnquoteSetupField(fields[1]), L"b,c");
    EXPECT_EQ(UnquoteSetupField(fields[3]), L"f\"g");
    EXPECT_EQ(UnquoteSetupField(L"\"unclosed"), L"unclosed");
}
