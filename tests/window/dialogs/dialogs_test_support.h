// A hidden stand-in for the status window that records what the dialogs send and post it, and
// the sample model's resource module.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "config/win_handles.h"

struct RecordedMessage {
    UINT msg;
    WPARAM wParam;
    LPARAM lParam;
};

class FakeStatusWindow {
  public:
    FakeStatusWindow();
    ~FakeStatusWindow();
    HWND Handle() const { return m_hWnd; }
    // Messages from WM_USER on, in arrival order.
    static std::vector<RecordedMessage>& Messages();

  private:
    HWND m_hWnd = nullptr;
};

// K_VRES1E.DLL of the sample package, loaded as data.
UniqueModule LoadSampleResources();

// Text and state of a dialog's control.
std::wstring ControlText(HWND dialog, int id);
bool IsShown(HWND dialog, int id);
bool IsEnabled(HWND dialog, int id);
