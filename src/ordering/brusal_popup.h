// The ordering pop-ups the tray side asks for: the ordering program started for one printer,
// or for every printer of one driver, with the ink levels the tray passed or, without them,
// those of the printer's last published status reply. No border line is consulted: the tray
// asked. Only a running ordering program for the same printer keeps a second start away.
#pragma once

#include <windows.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "config/spooler_printers.h"
#include "ordering/ink_order.h"
#include "ordering/tray_ink_record.h"

class CPrinterStatus;

// The last status reply published under the printer's per-user key, decoded; null when there
// is none or it does not decode.
std::unique_ptr<CPrinterStatus> ReadPublishedStatus(const std::wstring& userKey);

// The inks of the printer's last published reply; none when there is no reply.
std::vector<OrderInk> PublishedInks(const std::wstring& userKey);

// Starts the ordering program for one printer. record: the tray's ink levels; null reads the
// last published reply. 1 when the program was started, 0 when ordering is not installed, the
// program already runs for the printer, or it could not start.
int BrusalPopUp(const InkOrderPrinter& printer, const TrayInkRecord* record,
                CInkOrder::RequestedKind kind);

// Driver names as the spooler compares them: letter case ignored.
bool SameDriverName(const std::wstring& a, const std::wstring& b);

// Fills what the ordering side needs of a printer from its names (the caller's printer
// information record); nothing when that fails.
using TrayPrinterResolver = std::function<std::optional<InkOrderPrinter>(
    const std::wstring& printer, const std::wstring& driver, const std::wstring& port,
    const std::wstring& model)>;

// BrusalPopUp, by the installed kind and with the published levels, for every printer whose
// driver name matches (letter case ignored), once per printer. Returns how many started.
int BrusSameDrvs(const std::wstring& driverName, const TrayPrinterResolver& resolve);
