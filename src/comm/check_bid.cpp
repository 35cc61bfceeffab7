/*
 * Fixes the library generation, 1 to 4, once at construction from the driver's data;
 * IsMonitoringAllowed later uses that number to choose which agent setting decides. IsShared needs
 * no object and looks only at the request router's registry values. The keys opened here are
 * machine-wide and opened for reading only.
 */
#include "comm/check_bid.h"

#include <windows.h>

#include <cwchar>
#include <cwctype>

#include "config/driver_values.h"
#include "comm/wagent_control.h"
#include "config/reg_key.h"
#include "config/registry_names.h"
#include "config/trace_scope.h"
#include "config/win_handles.h"

namespace {

bool OpenMachineKey(const wchar_t* path, CRegKey* key) {
    return key->Open(HKEY_LOCAL_MACHINE, path, false, KEY_READ);
}

bool AllowMonitoringValue(const wchar_t* path) {
    CRegKey key;
    return OpenMachineKey(path, &key) && key.ReadDword(regnames::kAllowMonitoring, 0) != 0;
}

// "QXPnn": five characters, contains "QXP", ends in two decimal digits.
bool IsRouterValueName(const wchar_t* name, DWORD length) {
    // The length test comes first so that name[3] and name[4] exist. With digits in both places
    // QXP can only stand at the start: QXP01 passes, AQXP1 fails.
    return length == 5 && std::wcsstr(name, L"QXP") != nullptr && std::iswdigit(name[3]) &&
           std::iswdigit(name[4]);
}

}  // namespace

CCheckBid::CCheckBid(const std::wstring& driverName, const std::wstring& printerName)
    : m_strDriverName(driverName), m_strPrinterName(printerName) {
    // Computed in the body because m_nGeneration is declared before the two names: in the
    // initializer list it would read strings not yet constructed.
    m_nGeneration = JudgementBiDirectionalModule();
}

int CCheckBid::JudgementBiDirectionalModule() const {
    TraceScope trace(L"CCheckBid::JudgementBiDirectionalModule : QXAPI Version");
    if (m_strDriverName.empty() || m_strPrinterName.empty()) return 1;
    int version = DriverDataInt(m_strPrinterName, m_strDriverName, regnames::kQxApiVersion);
    // Both -1 and 0 fall through to the library's file name. Any other number decides alone: 7
    // gives 4, 1 gives 1.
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
    CRegKey key;
    if (!OpenMachineKey(regnames::kRequestRouterKey, &key)) return 0;
    std::wstring name;
    for (DWORD index = 0; key.EnumValue(index, &name); ++index) {
        if (!IsRouterValueName(name.c_str(), static_cast<DWORD>(name.size()))) continue;
        if (lstrcmpiW(key.ReadSz(name.c_str()).c_str(), regnames::kShare) == 0) return 1;
    }
    return 0;
}

int CCheckBid::IsMonitoringAllowed() const {
    switch (m_nGeneration) {
        case 4: {
            CWAgentControl agent;
            // The registry value counts only when the agent cannot be bound; once bound, its state
            // alone decides.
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
            CRegKey key;
            // The key's presence is enough here; no value is read.
            return OpenMachineKey(regnames::kWAgentKey, &key) ? 1 : 0;
        }
    }
}
