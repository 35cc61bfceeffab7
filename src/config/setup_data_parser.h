// Reader of the driver's setup data file: the registry values its "Install" section declares.
// Pure text processing on bytes, free of platform headers, so that it can be fuzzed natively.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Where the file's DRIVERDIR / SYSTEMDIR words point, and which platform conditions hold.
struct SetupEnvironment {
    std::wstring strDriverDir;
    std::wstring strSystemDir;
    bool bPlatformNT = true;
    unsigned uMajorVersion = 10;
    unsigned uMinorVersion = 0;
};

struct RegPathEntry {
    std::wstring strAlias;
    std::wstring strKeyPath;  // below HKEY_LOCAL_MACHINE
};

struct RegEnterEntry {
    std::wstring strAlias;
    std::wstring strValueName;
    bool bString = false;
    std::wstring strValue;  // when bString
    uint32_t dwValue = 0;   // otherwise
};

class CDatReader {
  public:
    explicit CDatReader(SetupEnvironment env) : m_Env(std::move(env)) {}

    // Parses the whole file; true when the reader is usable (both passes kept entries).
    bool Parse(std::string_view fileBytes);
    bool IsUsable() const { return !m_RegPaths.empty() && !m_RegEnters.empty(); }

    // The value declared for the key (path below HKEY_LOCAL_MACHINE) and value name, or null.
    const RegEnterEntry* Find(std::wstring_view keyPath, std::wstring_view valueName) const;

    const std::vector<RegPathEntry>& RegPaths() const { return m_RegPaths; }
    const std::vector<RegEnterEntry>& RegEnters() const { return m_RegEnters; }

  private:
    bool ConditionHolds(std::wstring_view condition) const;
    bool ExpandString(std::wstring_view raw, std::wstring* out) const;
    void AddRegPath(const std::vector<std::wstring>& fields);
    void AddRegEnter(const std::vector<std::wstring>& fields);

    SetupEnvironment m_Env;
    std::vector<RegPathEntry> m_RegPaths;
    std::vector<RegEnterEntry> m_RegEnters;
};

// Exposed for tests: splits an entry's value at commas outside double quotes, trimming each
// field and keeping its quotes.
std::vector<std::wstring> SplitSetupFields(std::wstring_view value);
// Removes the surrounding double quotes of a field; two quotes in a row inside stand for one.
std::wstring UnquoteSetupField(std::wstring_view field);
