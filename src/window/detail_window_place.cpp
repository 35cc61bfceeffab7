/*
 * Places the status window and keeps its position in the registry. PositionDetailWindow reads the
 * stored coordinates, lets PlaceDetailWindow settle the final ones and writes them back only when
 * they were replaced. SaveDetailWindowPosition uses the same writer, and an empty printer key
 * turns off both reading and writing.
 */
#include "window/detail_window_place.h"

#include "config/reg_key.h"
#include "config/registry_names.h"
#include "window/detail_position.h"

namespace {

void CentreOnScreen(HWND hwnd, const RECT& rc) {
    // A 600 x 400 window on a 1920 x 1080 screen goes to (660, 340).
    const int w = rc.right - rc.left, h = rc.bottom - rc.top;
    SetWindowPos(hwnd, nullptr, (GetSystemMetrics(SM_CXSCREEN) - w) / 2,
                 (GetSystemMetrics(SM_CYSCREEN) - h) / 2, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void WritePosition(const std::wstring& printerKey, int x, int y) {
    if (printerKey.empty()) return;
    CRegKey key;
    if (!key.Open(HKEY_CURRENT_USER, printerKey, false, KEY_SET_VALUE)) return;
    // Coordinates can be negative left of or above the primary monitor; -100 is stored as
    // 0xFFFFFF9C, and the int32_t cast in PositionDetailWindow turns it back.
    key.WriteDword(regnames::kPopupPosX, static_cast<DWORD>(x));
    key.WriteDword(regnames::kPopupPosY, static_cast<DWORD>(y));
}

}  // namespace

void PositionDetailWindow(HWND hwnd, const std::wstring& printerKey, int iDialogType,
                          bool bSavePos) {
    RECT rc{};
    if (!GetWindowRect(hwnd, &rc)) return;
    if (!bSavePos) {
        CentreOnScreen(hwnd, rc);
        return;
    }
    // A key that cannot be opened and a missing value both leave kNoPopupPosition, so
    // PlaceDetailWindow sees one marker for either case.
    DWORD x = regnames::kNoPopupPosition, y = regnames::kNoPopupPosition;
    CRegKey key;
    if (!printerKey.empty() && key.Open(HKEY_CURRENT_USER, printerKey, false, KEY_READ)) {
        x = key.ReadDword(regnames::kPopupPosX, regnames::kNoPopupPosition);
        y = key.ReadDword(regnames::kPopupPosY, regnames::kNoPopupPosition);
    }
    // SM_CYFULLSCREEN leaves out the caption of a maximised window, so the caption height is added
    // back to get the full usable height.
    const DetailPosition place = PlaceDetailWindow(
        static_cast<int32_t>(x), static_cast<int32_t>(y), rc.right - rc.left, rc.bottom - rc.top,
        GetSystemMetrics(SM_CXFULLSCREEN),
        GetSystemMetrics(SM_CYFULLSCREEN) + GetSystemMetrics(SM_CYCAPTION), iDialogType);
    SetWindowPos(hwnd, nullptr, place.x, place.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    if (place.bReplaced) WritePosition(printerKey, place.x, place.y);
}

void SaveDetailWindowPosition(HWND hwnd, const std::wstring& printerKey) {
    RECT rc{};
    if (GetWindowRect(hwnd, &rc)) WritePosition(printerKey, rc.left, rc.top);
}
