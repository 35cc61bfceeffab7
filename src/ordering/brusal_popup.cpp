#include "ordering/brusal_popup.h"

#include <set>

#include "config/driver_files.h"
#include "config/reg_key.h"
#include "config/registry_names.h"
#include "config/trace_scope.h"
#include "ordering/go_korva_url.h"
#include "status/printer_status.h"
#include "status/status_info.h"

namespace {

// The model ID the printer's driver data names, as the printer reports it.
std::wstring ModelOfPrinter(const std::wstring& printer) {
    DriverFiles files;
    if (!FindDriverFilesByPrinter(printer, &files)) return {};
    return ReadDriverModelName(files.strDataFile, files.strDriverName);
}

}  // namespace

bool SameDriverName(const std::wstring& a, const std::wstring& b) {
    return CompareStringOrdinal(a.c_str(), static_cast<int>(a.size()), b.c_str(),
                                static_cast<int>(b.size()), TRUE) == CSTR_EQUAL;
}

std::unique_ptr<CPrinterStatus> ReadPublishedStatus(const std::wstring& userKey) {
    CRegKey key;
    if (userKey.empty() || !key.Open(HKEY_CURRENT_USER, userKey, false, KEY_READ)) return nullptr;
    const std::vector<BYTE> reply = key.ReadStatus();
    if (reply.empty()) return nullptr;
    const uint32_t channel = key.ReadDword(regnames::kChannel, 0);
    return CStatusInfo().CreateStatusObject(channel, reply.data(), static_cast<int>(reply.size()),
                                            0, 0, 0);
}

std::vector<OrderInk> PublishedInks(const std::wstring& userKey) {
    const std::unique_ptr<CPrinterStatus> status = ReadPublishedStatus(userKey);
    if (!status || !status->IsDecoded()) return {};
    return OrderInksOfStatus(*status);
}

int BrusalPopUp(const InkOrderPrinter& printer, const TrayInkRecord* record,
                CInkOrder::RequestedKind kind) {
    TraceScope trace(L"BrusalPopUp");
    trace.Write(L"PrinterName : %ls, record : %d\n", printer.strPrinterName.c_str(),
                record != nullptr ? 1 : 0);
    const std::vector<OrderInk> inks =
        record != nullptr ? OrderInksOfRecord(*record) : PublishedInks(printer.strCurrentUserKey);
    CInkOrder order(printer);
    const int started = order.CallRequestedOrder(inks, kind);
    trace.Write(L"started = %d\n", started);
    return started;
}

int BrusSameDrvs(const std::wstring& driverName, const TrayPrinterResolver& resolve) {
    TraceScope trace(L"BrusSameDrvs");
    trace.Write(L"DriverName : %ls\n", driverName.c_str());
    int started = 0;
    // A printer listed twice (local and as a connection of the same name) is served once.
    std::set<std::wstring> served;
    for (const SpoolerPrinter& p : EnumSpoolerPrinters()) {
        if (p.strPrinterName.empty() || !SameDriverName(p.strDriverName, driverName)) continue;
        std::wstring key = p.strPrinterName;
        CharUpperBuffW(key.data(), static_cast<DWORD>(key.size()));
        if (!served.insert(key).second) continue;
        const std::wstring model = ModelOfPrinter(p.strPrinterName);
        trace.Write(L"printer : %ls, port : %ls, model : %ls\n", p.strPrinterName.c_str(),
                    p.strPortName.c_str(), model.c_str());
        if (p.strPortName.empty() || model.empty()) continue;
        const std::optional<InkOrderPrinter> printer =
            resolve(p.strPrinterName, p.strDriverName, p.strPortName, model);
        if (!printer) continue;
        started += BrusalPopUp(*printer, nullptr, CInkOrder::RequestedKind::Smart);
    }
    trace.Write(L"started = %d\n", started);
    return started;
}
