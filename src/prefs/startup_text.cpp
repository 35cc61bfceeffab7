/*
 * Builds the command lines, Run values and command-file texts for the tray and launcher programs,
 * and reads a command file's path back out of a Run value. The builders are layered on Quoted and
 * LengthPrefixedOption, and RunValueText extends FuCommandLine; CommandFileInRunValue undoes that
 * form. The functions work on strings alone and keep no state between calls.
 */
#include "prefs/startup_text.h"

#include <cwctype>

namespace {
std::wstring Quoted(const std::wstring& text) {
    return L"\"" + text + L"\"";
}

bool EqualsNoCase(std::wstring_view a, std::wstring_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (std::towlower(a[i]) != std::towlower(b[i])) return false;
    }
    return true;
}
}  // namespace

std::wstring FuCommandLine(const std::wstring& program, const std::wstring& file) {
    return Quoted(program) + L" /FU " + Quoted(file);
}

std::wstring RunValueText(const std::wstring& program, const std::wstring& file) {
    return FuCommandLine(program, file) + L" /EF " + Quoted(L"HKCU");
}

std::wstring LengthPrefixedOption(const wchar_t* option, const std::wstring& value) {
    // The length counts wide characters without the surrounding quotes: "/P" with My PC gives /P5
    // "My PC". Quotes inside the value are not escaped.
    return std::wstring(option) + std::to_wstring(value.size()) + L" " + Quoted(value);
}

std::wstring DirectTrayCommandLine(const std::wstring& program, const std::wstring& printer,
                                   const std::wstring& port, const std::wstring& model,
                                   bool trayEnabled) {
    std::wstring line = Quoted(program) + L" " + LengthPrefixedOption(L"/P", printer) + L" " +
                        LengthPrefixedOption(L"/O", port) + L" /M " + Quoted(model);
    if (!trayEnabled) line += L" /R";
    return line;
}

std::wstring ExecuteIconText(const std::wstring& printer, const std::wstring& model,
                             int trayEnabledValue) {
    // One option per line, each line ended. The model carries a length here, unlike in
    // DirectTrayCommandLine and InstallerStartupText.
    std::wstring text =
        LengthPrefixedOption(L"/P", printer) + L"\n" + LengthPrefixedOption(L"/M", model) + L"\n";
    if (trayEnabledValue == 0) text += L"/R\n";
    return text + L"/I\n";
}

std::wstring InstallerStartupText(const std::wstring& printer, const std::wstring& port,
                                  const std::wstring& model) {
    return LengthPrefixedOption(L"/P", printer) + L"\n" + LengthPrefixedOption(L"/O", port) +
           L"\n/M " + Quoted(model);
}

std::wstring EntryIconParamText(const std::wstring& printer) {
    return L"/TD\n" + LengthPrefixedOption(L"/P", printer);
}

std::wstring CommandFileInRunValue(const std::wstring& value) {
    // Each slash is tried in turn, so one that starts another option is passed over. In "C:\a.exe"
    // /FU "C:\t.tmp" /EF "HKCU" the first slash matches, pos stops behind the U, and C:\t.tmp is
    // returned.
    for (size_t at = value.find(L'/'); at != std::wstring::npos; at = value.find(L'/', at + 1)) {
        size_t pos = at + 1;
        if (pos >= value.size() || std::towupper(value[pos]) != L'F') continue;
        ++pos;
        if (pos < value.size() && std::towupper(value[pos]) == L'U') ++pos;
        size_t quote = pos;
        while (quote < value.size() && value[quote] == L' ') ++quote;
        // At least one blank must stand between option and quote: /FU"x" does not match, and the
        // search goes on at the next slash.
        if (quote == pos || quote >= value.size() || value[quote] != L'"') continue;
        const size_t end = value.find(L'"', quote + 1);
        if (end == std::wstring::npos || end == quote + 1) continue;
        return value.substr(quote + 1, end - quote - 1);
    }
    return {};
}

bool HasCommandFileName(const std::wstring& path) {
    const size_t slash = path.find_last_of(L"\\/");
    const std::wstring name = slash == std::wstring::npos ? path : path.substr(slash + 1);
    // 7 is 3 for the prefix plus 4 for the extension, so the two tests cannot overlap; K_V.tmp is
    // the shortest match.
    if (name.size() < 7) return false;
    return EqualsNoCase(std::wstring_view(name).substr(0, 3), L"K_V") &&
           EqualsNoCase(std::wstring_view(name).substr(name.size() - 4), L".tmp");
}

std::wstring SplitPrinterFriendlyName(const std::wstring& name) {
    std::wstring part = name.substr(0, name.find(L','));
    // "Lab ,Tray" gives "Lab", but with two blanks before the comma one stays. Without a comma,
    // find returns npos and the whole name is taken.
    if (!part.empty() && (part.back() == L' ' || std::iswcntrl(part.back()))) part.pop_back();
    return part;
}
