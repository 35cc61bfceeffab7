// The German resource module carries every number of the English one, and the same media, so
// that the two can never drift apart; its texts and templates are marked German.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "config/win_handles.h"
#include "support/sim_scenario.h"

namespace {

// Loaded as data, the module runs no code and resolves no imports, yet its resources can still be
// enumerated and its strings loaded.
UniqueModule LoadAsData(const wchar_t* file) {
    return UniqueModule(LoadLibraryExW(PackageModulePath(file).c_str(), nullptr,
                                       LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE));
}

// Windows passes either a real string or a number packed into the pointer, which must not be
// dereferenced. Numbers become text such as "#101", so both kinds fit in one set. Returning TRUE
// keeps the enumeration going.
BOOL CALLBACK AddName(HMODULE, LPCWSTR, LPWSTR name, LONG_PTR param) {
    auto* names = reinterpret_cast<std::set<std::wstring>*>(param);
    names->insert(IS_INTRESOURCE(name) ? L"#" + std::to_wstring(reinterpret_cast<ULONG_PTR>(name))
                                       : std::wstring(name));
    return TRUE;
}

// The enumeration finishes before the call returns, so handing it the address of a local set is
// sound. A type the module lacks gives an empty set.
std::set<std::wstring> Names(HMODULE module, LPCWSTR type) {
    std::set<std::wstring> names;
    EnumResourceNamesW(module, type, AddName, reinterpret_cast<LONG_PTR>(&names));
    return names;
}

// Numbers of the strings that are present (not empty) in the module.
std::set<UINT> StringIds(HMODULE module) {
    std::set<UINT> ids;
    for (const auto& block : Names(module, MAKEINTRESOURCEW(6))) {
        // Strings are stored in blocks of 16, and block n starts at number (n - 1) * 16. Block
        // "#7" therefore holds the numbers 96 to 111.
        const UINT first = (static_cast<UINT>(std::stoul(block.substr(1))) - 1) * 16;
        for (UINT id = first; id < first + 16; ++id) {
            const wchar_t* text = nullptr;
            // With a buffer size of 0, LoadStringW stores a pointer to the text in the resource
            // and returns its length. Unused slots of a block return 0 and are left out.
            if (LoadStringW(module, id, reinterpret_cast<LPWSTR>(&text), 0) > 0) ids.insert(id);
        }
    }
    return ids;
}

BOOL CALLBACK AddLanguage(HMODULE, LPCWSTR, LPCWSTR, WORD language, LONG_PTR param) {
    reinterpret_cast<std::set<WORD>*>(param)->insert(language);
    return TRUE;
}

std::set<WORD> Languages(HMODULE module, LPCWSTR type) {
    std::set<WORD> languages;
    for (const auto& name : Names(module, type)) {
        // Undoes the text form made by AddName: "#101" becomes the number 101 again, and other
        // names are passed as strings.
        LPCWSTR id = name[0] == L'#' ? MAKEINTRESOURCEW(std::stoul(name.substr(1))) : name.c_str();
        EnumResourceLanguagesW(module, type, id, AddLanguage,
                               reinterpret_cast<LONG_PTR>(&languages));
    }
    return languages;
}

}  // namespace

TEST(ResourceModules, GermanHasEveryNumberOfTheEnglish) {
    UniqueModule english = LoadAsData(L"K_VRES1E.DLL");
    UniqueModule german = LoadAsData(L"K_VRES1D.DLL");
    ASSERT_TRUE(english);
    ASSERT_TRUE(german);

    const std::set<UINT> englishStrings = StringIds(english.get());
    // Two modules without strings would also compare equal, so a minimum count comes first.
    EXPECT_GT(englishStrings.size(), 150u);
    EXPECT_EQ(StringIds(german.get()), englishStrings);

    struct Kind {
        LPCWSTR type;
        const char* name;
    } kinds[] = {{RT_DIALOG, "dialog"},   {RT_RCDATA, "data"}, {RT_BITMAP, "bitmap"},
                 {RT_GROUP_ICON, "icon"}, {L"WAVE", "sound"},  {RT_VERSION, "version"}};
    for (const auto& kind : kinds) {
        const auto names = Names(english.get(), kind.type);
        EXPECT_FALSE(names.empty()) << kind.name;
        // Whole sets are compared, so an extra entry in the German module fails as well as a
        // missing one.
        EXPECT_EQ(Names(german.get(), kind.type), names) << kind.name;
    }
}

TEST(ResourceModules, GermanTextsAndTemplatesAreMarkedGerman) {
    UniqueModule german = LoadAsData(L"K_VRES1D.DLL");
    ASSERT_TRUE(german);
    // Equality with a one-element set fails for a single entry in another language, and also when
    // the type has no entries.
    const std::set<WORD> germanOnly = {MAKELANGID(LANG_GERMAN, SUBLANG_GERMAN)};
    EXPECT_EQ(Languages(german.get(), RT_STRING), germanOnly);
    EXPECT_EQ(Languages(german.get(), RT_DIALOG), germanOnly);
    EXPECT_EQ(Languages(german.get(), RT_RCDATA), germanOnly);
}
