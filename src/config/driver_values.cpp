/*
 * Reads single values under the driver's own key through the private registry, turning a missing
 * number into 0.
 */
#include "config/driver_values.h"

#include "config/private_registry.h"
#include "config/registry_names.h"

std::wstring DriverDataString(const std::wstring& printerName, const std::wstring& driverName,
                              const wchar_t* valueName) {
    return GetPrivateRegString(printerName, driverName, regnames::kDriverKeyPrefix + driverName,
                               valueName);
}

int DriverDataInt(const std::wstring& printerName, const std::wstring& driverName,
                  const wchar_t* valueName) {
    const DWORD value = GetPrivateRegInt(printerName, driverName,
                                         regnames::kDriverKeyPrefix + driverName, valueName);
    // A caller cannot tell a stored 0 from a missing value, and numbers above 0x7FFFFFFF come out
    // negative.
    return value == kPrivateRegMissing ? 0 : static_cast<int>(value);
}
