/*
 * Turns the bytes of a setup file into two lists, key paths by alias and values by alias, and
 * answers lookups from them. Parse cuts the bytes into lines, gathers the name=value entries of
 * the install section and passes their fields to AddRegPath and AddRegEnter. Directory words are
 * expanded and platform conditions judged at that moment, from the environment given to the
 * constructor. A malformed entry is dropped by itself and does not fail the file. Find joins the
 * two lists through the alias.
 */
#include "config/setup_data_parser.h"

#include "config/ascii_text.h"

namespace {

constexpr std::wstring_view kInstallSection = L"Install";
constexpr std::wstring_view kRegPath = L"REGPATH";
constexpr std::wstring_view kRegEnter = L"REGENTER";
constexpr std::wstring_view kMachineRoot = L"HKEY_LOCAL_MACHINE\\";
constexpr std::wstring_view kDriverDir = L"DRIVERDIR";
constexpr std::wstring_view kSystemDir = L"SYSTEMDIR";

// Carriage return counts as blank because Parse cuts lines at '\n' only; trimming removes the rest
// of a CRLF.
bool IsBlank(wchar_t c) {
    return c == L' ' || c == L'\t' || c == L'\r' || c == L'\v' || c == L'\f';
}

// The result points into the caller's text, which must outlive it.
std::wstring_view Trim(std::wstring_view text) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    return text;
}

// One line as wide text: every byte is one character. A NUL byte ends the line's text, as it
// would for any reader working on C strings; a semicolon starts a comment even inside quotes.
std::wstring LineText(std::string_view line) {
    std::wstring text;
    text.reserve(line.size());
    for (char c : line) {
        if (c == '\0' || c == ';') break;
        text.push_back(static_cast<wchar_t>(static_cast<unsigned char>(c)));
    }
    return std::wstring(Trim(text));
}

bool IsSectionHeader(std::wstring_view line) {
    return line.size() >= 2 && line.front() == L'[' && line.back() == L']';
}

bool IsQuoted(std::wstring_view text) {
    return text.size() >= 2 && text.front() == L'"' && text.back() == L'"';
}

// Digits only, decimal or "0x" hexadecimal, fitting in 32 bits.
bool ParseDword(std::wstring_view text, uint32_t* value) {
    unsigned base = 10;
    // A bare "0x" is too short for the prefix, stays decimal and is refused at the 'x'.
    if (text.size() > 2 && text[0] == L'0' && (text[1] == L'x' || text[1] == L'X')) {
        base = 16;
        text.remove_prefix(2);
    }
    if (text.empty()) return false;
    uint64_t result = 0;
    for (wchar_t c : text) {
        unsigned digit;
        if (c >= L'0' && c <= L'9') {
            digit = c - L'0';
        } else if (base == 16 && FoldAscii(c) >= L'A' && FoldAscii(c) <= L'F') {
            digit = FoldAscii(c) - L'A' + 10;
        } else {
            return false;
        }
        result = result * base + digit;
        // Checking after each digit keeps the 64-bit sum from overflowing, however long the text:
        // it starts each round at no more than UINT32_MAX.
        if (result > UINT32_MAX) return false;
    }
    *value = static_cast<uint32_t>(result);
    return true;
}

}  // namespace

// The quote state flips at each quote, so a doubled quote flips it twice and leaves it as it was.
// The text after the last comma is added too: "a,b", 5, gives three fields, the quoted a,b, then
// 5, then an empty one. Empty input gives one empty field.
std::vector<std::wstring> SplitSetupFields(std::wstring_view value) {
    std::vector<std::wstring> fields;
    std::wstring current;
    bool inQuotes = false;
    for (wchar_t c : value) {
        if (c == L'"') inQuotes = !inQuotes;
        if (c == L',' && !inQuotes) {
            fields.emplace_back(Trim(current));
            current.clear();
            continue;
        }
        current.push_back(c);
    }
    fields.emplace_back(Trim(current));
    return fields;
}

// A field that does not start with a quote comes back unchanged. Otherwise reading stops at the
// first single quote and what follows it is dropped: "a""b"x becomes a"b. A missing closing quote
// is tolerated, and the text runs to the end.
std::wstring UnquoteSetupField(std::wstring_view field) {
    if (field.empty() || field.front() != L'"') return std::wstring(field);
    std::wstring out;
    for (size_t i = 1; i < field.size(); ++i) {
        if (field[i] != L'"') {
            out.push_back(field[i]);
        } else if (i + 1 < field.size() && field[i + 1] == L'"') {
            out.push_back(L'"');
            ++i;
        } else {
            break;  // closing quote
        }
    }
    return out;
}

// Refills both lists from scratch, so pointers obtained from Find before this call must not be
// used after it.
bool CDatReader::Parse(std::string_view fileBytes) {
    m_RegPaths.clear();
    m_RegEnters.clear();

    // Collect the entries of the first "Install" section; nothing after it is read.
    std::vector<std::pair<std::wstring, std::wstring>> entries;
    bool inInstall = false;
    bool seenInstall = false;
    size_t start = 0;
    // With start equal to the size, one last empty line is read and skipped; start then passes the
    // size and the loop ends. This also covers an empty file.
    while (start <= fileBytes.size()) {
        size_t end = fileBytes.find('\n', start);
        if (end == std::string_view::npos) end = fileBytes.size();
        std::wstring line = LineText(fileBytes.substr(start, end - start));
        start = end + 1;
        if (line.empty()) continue;
        if (IsSectionHeader(line)) {
            if (inInstall) break;
            std::wstring_view name = Trim(std::wstring_view(line).substr(1, line.size() - 2));
            inInstall = !seenInstall && EqualsNoCase(name, kInstallSection);
            seenInstall = seenInstall || inInstall;
            continue;
        }
        if (!inInstall) continue;
        size_t eq = line.find(L'=');
        if (eq == std::wstring::npos) continue;
        entries.emplace_back(Trim(std::wstring_view(line).substr(0, eq)),
                             Trim(std::wstring_view(line).substr(eq + 1)));
    }

    for (const auto& [name, value] : entries) {
        if (EqualsNoCase(name, kRegPath)) AddRegPath(SplitSetupFields(value));
    }
    for (const auto& [name, value] : entries) {
        if (EqualsNoCase(name, kRegEnter)) AddRegEnter(SplitSetupFields(value));
    }
    return IsUsable();
}

void CDatReader::AddRegPath(const std::vector<std::wstring>& fields) {
    if (fields.size() < 2) return;
    std::wstring alias = UnquoteSetupField(fields[0]);
    std::wstring path = UnquoteSetupField(fields[1]);
    // The root may stand anywhere in the text, and what precedes it is dropped:
    // HKEY_LOCAL_MACHINE\Software\X is kept as Software\X. The offset is found in the upper-case
    // copy but applied to the original, so folding must not change the length.
    size_t root = ToUpperAscii(path).find(kMachineRoot);
    if (alias.empty() || root == std::wstring::npos) return;
    std::wstring keyPath = path.substr(root + kMachineRoot.size());
    if (keyPath.empty()) return;
    m_RegPaths.push_back({std::move(alias), std::move(keyPath)});
}

// Fields are alias, value name, data and then optional platform conditions. The alias is not
// checked against the known paths here; an entry whose alias has no path is kept but Find cannot
// reach it.
void CDatReader::AddRegEnter(const std::vector<std::wstring>& fields) {
    if (fields.size() < 3) return;
    RegEnterEntry entry;
    entry.strAlias = UnquoteSetupField(fields[0]);
    entry.strValueName = UnquoteSetupField(fields[1]);
    // Keeps its quotes, since they decide the type: "5" in quotes is a string, a bare 5 is a
    // number and 0x10 is the number 16.
    const std::wstring& raw = fields[2];
    if (entry.strAlias.empty() || entry.strValueName.empty() || raw.empty()) return;

    // Conditions: any one that holds applies the entry; empty fields (a trailing comma) are
    // not conditions.
    bool anyCondition = false;
    bool applies = false;
    for (size_t i = 3; i < fields.size(); ++i) {
        std::wstring condition = UnquoteSetupField(fields[i]);
        if (condition.empty()) continue;
        anyCondition = true;
        applies = applies || ConditionHolds(condition);
    }
    if (anyCondition && !applies) return;

    std::wstring upper = ToUpperAscii(raw);
    entry.bString = upper.find(kDriverDir) != std::wstring::npos ||
                    upper.find(kSystemDir) != std::wstring::npos || IsQuoted(raw);
    if (entry.bString) {
        if (!ExpandString(raw, &entry.strValue) || entry.strValue.empty()) return;
    } else if (!ParseDword(raw, &entry.dwValue)) {
        return;
    }

    // A repeat replaces the entry only when it directly follows the one it repeats. For X, X the
    // second wins; for X, Y, X both stay and Find returns the first.
    if (!m_RegEnters.empty() && EqualsNoCase(m_RegEnters.back().strAlias, entry.strAlias) &&
        EqualsNoCase(m_RegEnters.back().strValueName, entry.strValueName)) {
        m_RegEnters.back() = std::move(entry);
    } else {
        m_RegEnters.push_back(std::move(entry));
    }
}

// Version 5.0 on NT meets WIN2000 but not WIN2KLATER, which starts at 5.1; version 10.0 meets both
// but not WINNT40.
bool CDatReader::ConditionHolds(std::wstring_view condition) const {
    const std::wstring word = ToUpperAscii(condition);
    const bool nt = m_Env.bPlatformNT;
    const unsigned major = m_Env.uMajorVersion;
    const unsigned minor = m_Env.uMinorVersion;
    if (word == L"ALL" || word == L"BUILD64") return true;
    if (word == L"WIN9X") return !nt;
    if (word == L"WINNT") return nt;
    if (word == L"WINNT40") return nt && major == 4;
    if (word == L"WIN2000") return nt && major >= 5;
    if (word == L"WIN2KLATER") return nt && ((major == 5 && minor > 0) || major >= 6);
    return false;  // "BUILD32" and unknown words
}

// Accepts a directory word alone, a word joined by + to a quoted text, or a plain text. No
// separator is inserted: with the driver directory C:\drv, DRIVERDIR + "\a.dll" gives
// C:\drv\a.dll. A word followed by anything else leaves the loop and is taken as literal text. The
// caller drops empty results, which covers a bare word whose directory is unknown.
bool CDatReader::ExpandString(std::wstring_view raw, std::wstring* out) const {
    const std::wstring upper = ToUpperAscii(raw);
    for (auto [word, dir] :
         {std::pair{kDriverDir, &m_Env.strDriverDir}, std::pair{kSystemDir, &m_Env.strSystemDir}}) {
        if (upper == word) {
            *out = *dir;
            return true;
        }
        if (upper.starts_with(word)) {
            std::wstring_view rest = Trim(raw.substr(word.size()));
            if (rest.empty() || rest.front() != L'+') break;
            rest = Trim(rest.substr(1));
            if (rest.empty() || rest.front() != L'"') break;
            *out = *dir + UnquoteSetupField(rest);
            return !dir->empty();
        }
    }
    *out = UnquoteSetupField(raw);
    return true;
}

// Only the first path entry that matches the key is used, so a second alias for the same key is
// not tried. The pointer refers to this reader's own list and lives no longer than it.
const RegEnterEntry* CDatReader::Find(std::wstring_view keyPath,
                                      std::wstring_view valueName) const {
    const RegPathEntry* path = nullptr;
    for (const auto& entry : m_RegPaths) {
        if (EqualsNoCase(entry.strKeyPath, keyPath)) {
            path = &entry;
            break;
        }
    }
    if (path == nullptr) return nullptr;
    for (const auto& entry : m_RegEnters) {
        if (EqualsNoCase(entry.strAlias, path->strAlias) &&
            EqualsNoCase(entry.strValueName, valueName)) {
            return &entry;
        }
    }
    return nullptr;
}
