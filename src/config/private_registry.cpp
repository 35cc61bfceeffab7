#include "config/private_registry.h"

#include "config/setup_data_file.h"
#include "config/trace_scope.h"

std::wstring GetPrivateRegString(const std::wstring& printerName, const std::wstring& driverName,
                                 const std::wstring& keyPath, const std::wstring& valueName) {
    TraceScope trace(L"cDatReader.GetPrivateRegString");
    trace.Write(L"Printer : %ls, Driver : %ls, Key : %ls, Value : %ls\n", printerName.c_str(),
                driverName.c_str(), keyPath.c_str(), valueName.c_str());
    std::optional<CDatReader> reader = OpenSetupDataReader(printerName, driverName);
    if (!reader) {
        trace.Write(L"setup data file not readable\n");
        return {};
    }
    const RegEnterEntry* entry = reader->Find(keyPath, valueName);
    if (entry == nullptr || !entry->bString) return {};
    return entry->strValue;
}

DWORD GetPrivateRegInt(const std::wstring& printerName, const std::wstring& driverName,
                       const std::wstring& keyPath, const std::wstring& valueName) {
    TraceScope trace(L"cDatReader.GetPrivateRegInt");
    trace.Write(L"Printer : %ls, Driver : %ls, Key : %ls, Value : %ls\n", printerName.c_str(),
                driverName.c_str(), keyPath.c_str(), valueName.c_str());
    std::optional<CDatReader> reader = OpenSetupDataReader(printerName, driverName);
    if (!reader) {
        trace.Write(L"setup data file not readable\n");
        return kPrivateRegMissing;
    }
    const RegEnterEntry* entry = reader->Find(keyPath, valueName);
    if (entry == nullptr || entry->bString) return kPrivateRegMissing;
    return entry->dwValue;
}
