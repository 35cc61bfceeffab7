/*
 * Runs the package pop-up for one printer and, when it is answered with the order button, has the
 * same CInkOrder that supplied the low border start the ordering program. Closing the dialog or
 * failing to show it starts nothing.
 */
#include "ordering/package_popup.h"

#include "config/trace_scope.h"
#include "ordering/brusal_popup.h"
#include "ordering/package_popup_dlg.h"
#include "resource_ids.h"

INT_PTR PackagePopUp(const InkOrderPrinter& printer, HMODULE resModule, const std::wstring& title,
                     const std::wstring& text, int* started) {
    TraceScope trace(L"PackagePopUp");
    // Cleared first, so the caller also reads 0 after a closed or unshown dialog.
    if (started != nullptr) *started = 0;
    CInkOrder order(printer);
    PackagePopUpContent content;
    content.strPrinter = printer.strPrinterName;
    content.strTitle = title;
    content.strText = text;
    content.inks = PublishedInks(printer.strCurrentUserKey);
    content.dwLowBorder = order.Borders()[0];

    INT_PTR answer = -1;
    {
        // The dialog, its gauges and its font are gone before the ordering program starts.
        CPackagePopUpDlg dialog(resModule, std::move(content));
        answer = dialog.DoModal(nullptr);
    }
    trace.Write(L"CPackagePopUpDlg = %d\n", static_cast<int>(answer));
    if (answer != IDC_PKG_ORDER) return answer;
    // The levels are read again: the dialog may have stood open for a while.
    const int result = order.CallRequestedOrder(PublishedInks(printer.strCurrentUserKey),
                                                CInkOrder::RequestedKind::Smart);
    if (started != nullptr) *started = result;
    return answer;
}
