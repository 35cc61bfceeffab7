// Where a communication worker's results go: a posted message to the owner's window, or,
// without a window, the owner's callback with the same message number.
#pragma once

#include <windows.h>

typedef void (*QxNoticeCallback)(void* pUserValue, UINT message, WPARAM wParam, LPARAM lParam);

struct QxNoticeTarget {
    HWND hWnd = nullptr;
    QxNoticeCallback pfnCallback = nullptr;
    void* pUserValue = nullptr;

    void Notify(UINT message, WPARAM wParam, LPARAM lParam) const {
        if (hWnd != nullptr) {
            PostMessageW(hWnd, message, wParam, lParam);
        } else if (pfnCallback != nullptr) {
            pfnCallback(pUserValue, message, wParam, lParam);
        }
    }
};
