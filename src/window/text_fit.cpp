/*
 * Measures text with the control's own font in a memory device context and shortens it line by
 * line. FitLinesToControl finds the usable width and splits at line breaks; FitLine cuts a single
 * line. If the control or the context is not available, the text comes back unchanged.
 */
#include "window/text_fit.h"

#include "config/win_handles.h"

namespace {
std::wstring FitLine(HDC dc, const std::wstring& line, int width) {
    SIZE size = {};
    GetTextExtentPoint32W(dc, line.c_str(), static_cast<int>(line.size()), &size);
    if (size.cx <= width) return line;
    static const wchar_t kDots[] = L"...";
    SIZE dots = {};
    GetTextExtentPoint32W(dc, kDots, 3, &dots);
    int fit = 0;
    // If not even the dots fit, fit stays 0 and the line becomes "..." alone.
    if (width > dots.cx) {
        GetTextExtentExPointW(dc, line.c_str(), static_cast<int>(line.size()), width - dots.cx,
                              &fit, nullptr, &size);
    }
    return line.substr(0, static_cast<size_t>(fit)) + kDots;
}
}  // namespace

std::wstring FitLinesToControl(HWND control, const std::wstring& text) {
    RECT rc = {};
    if (control == nullptr || !GetClientRect(control, &rc)) return text;
    wchar_t cls[16] = {};
    GetClassNameW(control, cls, 16);
    // An edit box writes inside its formatting rectangle, a little narrower than its client.
    if (lstrcmpiW(cls, L"Edit") == 0)
        SendMessageW(control, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&rc));
    // From here on rc.right holds the width, as an edit's rectangle may not start at 0.
    rc.right -= rc.left;
    UniqueDc dc(CreateCompatibleDC(nullptr));
    if (!dc) return text;
    ScopedSelect font(dc.get(), reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0)));
    std::wstring out;
    size_t start = 0;
    for (;;) {
        const size_t end = text.find(L"\r\n", start);
        // On the last line end is npos; the huge count is clamped by substr to the rest of the
        // text.
        out += FitLine(dc.get(), text.substr(start, end - start), rc.right);
        if (end == std::wstring::npos) break;
        out += L"\r\n";
        start = end + 2;
    }
    return out;
}
