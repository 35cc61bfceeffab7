#include "comm/check_bid.h"

#include <windows.h>

#include <cwchar>
#include <cwctype>

#include "config/driver_values.h"
#include "comm/wagent_control.h"
#include "config/registry_names.h"
#include "config/trace_scope.h"
#include "config/win_handles.h"

namespace {

bool OpenMachineKey(const wchar_t* path, UniqueHKey* key) {
    HKEY raw = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, path, 0, KEY_READ, &raw) != ERROR_SUCCESS) return false;
    key->reset(raw);
    return true;
}

bool AllowMonitoringValue(const wchar_t* path) {
    UniqueHKey key;
    if (!OpenMachineKey(path, &key)) return false;
    DWORD value = 0, size = sizeof(value), type = 0;
    if (RegQueryValueExW(key.get(), regnames::kAllowMonitoring, nullptr, &type,
                         reinterpret_cast<BYTE*>(&value), &size) != ERROR_SUCCESS ||
        type != REG_DWORD) {
        return false;
    }
    return value != 0;
}

// "QXPnn": five characters, contains "QXP", ends in two decimal digits.
bool IsRouterValueName(const wchar_t* name, DWORD length) {
    return length == 5 && std::wcsstr(name, L"QXP") != nullptr && std::iswdigit(name[3]) &&
           std::iswdigit(name[4]);
}

}  // namespace

CCheckBid::CCheckBid(const std::wstring& driverName, const std::wstring& printerName)
    : m_strDriverName(driverName), m_strPrinterName(printerName) {
    m_nGeneration = JudgementBiDirectionalModule();
}

int CCheckBid::JudgementBiDirectionalModule() const {
    TraceScope trace(L"CCheckBid::JudgementBiDirectionalModule : QXAPI Version");
    if (m_strDriverName.empty() || m_strPrinterName.empty()) return 1;
    int version = DriverDataInt(m_strPrinterName, m_strDriverName, regnames::kQxApiVersion);
    if (version == -1) version = 0;
    if (version != 0) {
        if (version >= 4) return 4;
        if (version == 3) return 3;
        if (version == 2) return 2;
        return 1;
    }
    const std::wstring file =
        DriverDataString(m_strPrinterName, m_strDriverName, regnames::kQxApi32);
    if (file.find(L"QXAPI4") != std::wstring::npos) return 4;
    if (file.find(L"QXAPI3") != std::wstring::npos) return 3;
    if (file.find(L"QXAPI2") != std::wstring::npos) return 2;
    return 1;
}

int CCheckBid::IsShared() {
    UniqueHKey key;
    if (!OpenMachineKey(regnames::kRequestRouterKey, &key)) return 0;
    for (DWORD index = 0;; ++index) {
        wchar_t name[64] = {};
        wchar_t data[64] = {};
        DWORD nameLength = 64, dataSize = sizeof(data) - sizeof(wchar_t), type = 0;
        const LONG rc = RegEnumValueW(key.get(), index, name, &nameLength, nullptr, &type,
                                      reinterpret_cast<BYTE*>(data), &dataSize);
        if (rc == ERROR_NO_MORE_ITEMS) return 0;
        if (rc != ERROR_SUCCESS || type != REG_SZ) continue;
        if (IsRouterValueName(name, nameLength) && lstrcmpiW(data, regnames::kShare) == 0) return 1;
    }
}

int CCheckBid::IsMonitoringAllowed() const {
    switch (m_nGeneration) {
        case 4: {
            CWAgentControl agent;
            if (agent.Bind(m_strDriverName, m_strPrinterName) == 1) {
                const int state = agent.Check();
                return state == 1 || state == 2 ? 1 : 0;
            }
            return AllowMonitoringValue(regnames::kWAgent4Key) ? 1 : 0;
        }
        case 3:
            return 0;
        case 2:
            return AllowMonitoringValue(regnames::kWAgent2Key) ? 1 : 0;
        default: {
            UniqueHKey key;
            return OpenMachineKey(regnames::kWAgentKey, &key) ? 1 : 0;
        }
    }
}
