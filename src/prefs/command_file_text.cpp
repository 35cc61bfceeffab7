/*
 * Turns a filled field set into the text of a command file, one option per line.
 * FormatCommandFileText hands the fields in a fixed order to a LineWriter, which leaves out empty
 * strings and cleared flags and remembers a failure, so success is tested just once, after the
 * last field.
 */
#include "prefs/command_file_text.h"

namespace {
class LineWriter {
  public:
    void Value(const wchar_t* option, const std::wstring& value) {
        if (!value.empty()) Line(std::wstring(option) + L" \"" + value + L"\"\n");
    }
    void Flag(const wchar_t* option, bool set) {
        if (set) Line(std::wstring(option) + L"\n");
    }
    bool ok() const { return m_bOk; }
    std::wstring& text() { return m_text; }

  private:
    void Line(const std::wstring& line) {
        // The extra one is the terminating zero. With /P the option, space, quotes and line feed
        // take 6 characters, so a value of 269 gives 275 + 1 = 276 and still fits, while 270
        // fails. Once false, m_bOk stays false and nothing more is appended.
        if (line.size() + 1 > kCommandLineBufferChars) m_bOk = false;
        if (m_bOk) m_text += line;
    }
    std::wstring m_text;
    bool m_bOk = true;
};
}  // namespace

std::optional<std::wstring> FormatCommandFileText(const CommandFileFields& f) {
    LineWriter w;
    w.Value(L"/P", f.strPrinter);
    w.Value(L"/D", f.strD);
    w.Value(L"/O", f.strPort);
    w.Value(L"/M", f.strModel);
    w.Value(L"/J", f.strJ);
    w.Flag(L"/S", f.bS);
    w.Flag(L"/R", f.bR);
    w.Flag(L"/E", f.bE);
    w.Flag(L"/U", f.bU);
    w.Flag(L"/C", f.bC);
    w.Value(L"/KVM", f.strKvm);
    w.Flag(L"/I", f.bI);
    w.Value(L"/HWND", f.strHwnd);
    w.Flag(L"/SPL", f.bSpl);
    w.Flag(L"/DP", f.bDp);
    w.Flag(L"/A", f.bA);
    w.Value(L"/T", f.strT);
    w.Value(L"/L", f.strL);
    w.Value(L"/N", f.strN);
    w.Value(L"/IC", f.strIc);
    w.Value(L"/CN", f.strCn);
    w.Flag(L"/ASMRT", f.bAsmrt);
    w.Value(L"/TC", f.strTc);
    w.Flag(L"/PPOP", f.bPpop);
    w.Value(L"/X", f.strX);
    w.Value(L"/PS", f.strPs);
    w.Flag(L"/BSR", f.bBsr);
    w.Value(L"/RP", f.strRp);
    w.Flag(L"/TD", f.bTd);
    if (!w.ok()) return std::nullopt;
    return std::move(w.text());
}
