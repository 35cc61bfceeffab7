#include "comm/driver_values.h"

#include <cwchar>

// Until the setup data file reader is wired in, no driver data is known.
std::wstring DriverDataString(const std::wstring&, const std::wstring&, const wchar_t*) {
    return {};
}

int DriverDataInt(const std::wstring& printerName, const std::wstring& driverName,
                  const wchar_t* valueName) {
    const std::wstring text = DriverDataString(printerName, driverName, valueName);
    return text.empty() ? 0 : static_cast<int>(std::wcstol(text.c_str(), nullptr, 0));
}
