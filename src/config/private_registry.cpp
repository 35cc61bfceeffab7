/*
 * Answers string and integer look-ups through one shared helper, which opens the setup data
 * reader, finds the entry and copies it out. The two public functions differ in the value type
 * they accept and in what they return for a miss. An entry of the other type counts as a miss.
 */
#include "config/private_registry.h"

#include <optional>

#include "config/setup_data_file.h"
#include "config/trace_scope.h"

namespace {

// The declared value, or nothing when the file or the value is missing.
std::optional<RegEnterEntry> LookUp(const wchar_t* scope, const std::wstring& printerName,
                                    const std::wstring& driverName, const std::wstring& keyPath,
                                    const std::wstring& valueName) {
    TraceScope trace(scope);
    trace.Write(L"Printer : %ls, Driver : %ls, Key : %ls, Value : %ls\n", printerName.c_str(),
                driverName.c_str(), keyPath.c_str(), valueName.c_str());
    std::optional<CDatReader> reader = OpenSetupDataReader(printerName, driverName);
    if (!reader) {
        trace.Write(L"setup data file not readable\n");
        return std::nullopt;
    }
    const RegEnterEntry* entry = reader->Find(keyPath, valueName);
    if (entry == nullptr) return std::nullopt;
    // The pointer comes from the local reader, so the entry is copied out before the reader is
    // destroyed.
    return *entry;
}

}  // namespace

std::wstring GetPrivateRegString(const std::wstring& printerName, const std::wstring& driverName,
                                 const std::wstring& keyPath, const std::wstring& valueName) {
    std::optional<RegEnterEntry> entry =
        LookUp(L"cDatReader.GetPrivateRegString", printerName, driverName, keyPath, valueName);
    return entry && entry->bString ? entry->strValue : std::wstring();
}

DWORD GetPrivateRegInt(const std::wstring& printerName, const std::wstring& driverName,
                       const std::wstring& keyPath, const std::wstring& valueName) {
    std::optional<RegEnterEntry> entry =
        LookUp(L"cDatReader.GetPrivateRegInt", printerName, driverName, keyPath, valueName);
    // A declared DWORD of 0xFFFFFFFF gives the same result as a missing value.
    return entry && !entry->bString ? entry->dwValue : kPrivateRegMissing;
}
