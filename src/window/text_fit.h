// Cuts text for a static control that shows several lines: each line longer than the control is
// wide ends with "..." instead of being clipped mid-glyph.
#pragma once

#include <windows.h>

#include <string>

std::wstring FitLinesToControl(HWND control, const std::wstring& text);
