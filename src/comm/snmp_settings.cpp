/*
 * Starts from the built-in defaults and replaces each one only when the stored driver value passes
 * its check, so callers get usable settings in either case.
 */
#include "comm/snmp_settings.h"

#include "config/driver_values.h"
#include "comm/snmp_packet.h"
#include "config/library_context.h"
#include "config/registry_names.h"

namespace {
constexpr size_t kCommunityMax = 32;

bool UsableCommunity(const std::wstring& text) {
    if (text.empty() || text.size() > kCommunityMax) return false;
    for (wchar_t c : text) {
        // Excludes the space and everything beyond ASCII, so the later narrowing from wchar_t to
        // char loses nothing.
        if (c < 0x21 || c > 0x7E) return false;
    }
    return true;
}
}  // namespace

SnmpSettings ReadSnmpSettings() {
    SnmpSettings settings;
    const ILibraryContext& info = LibraryContext();
    const std::wstring community =
        DriverDataString(info.PrinterName(), info.DriverName(), regnames::kSnmpCommunity);
    if (UsableCommunity(community))
        settings.strCommunity.assign(community.begin(), community.end());
    const int enterprise =
        DriverDataInt(info.PrinterName(), info.DriverName(), regnames::kSnmpEnterprise);
    // Compared as signed numbers, so a negative value is rejected before the cast could turn it
    // into a large one.
    if (enterprise >= static_cast<int>(kSnmpEnterpriseMin) &&
        enterprise <= static_cast<int>(kSnmpEnterpriseMax))
        settings.nEnterprise = static_cast<unsigned>(enterprise);
    return settings;
}
