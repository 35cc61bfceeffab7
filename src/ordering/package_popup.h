// The package pop-up the tray side opens for one printer: its remaining ink from the last
// published status reply and an offer; "Order Ink" starts the ordering program (the smart kind
// when its module is installed) as the tray's ordering pop-ups do.
#pragma once

#include <windows.h>

#include <string>

#include "ordering/ink_order.h"

// Runs the dialog modally, with its template and strings from resModule. Returns the answer:
// IDC_PKG_ORDER (with *started 1 when the ordering program started), IDCANCEL, or -1 when the
// dialog could not be shown.
INT_PTR PackagePopUp(const InkOrderPrinter& printer, HMODULE resModule, const std::wstring& title,
                     const std::wstring& text, int* started = nullptr);
