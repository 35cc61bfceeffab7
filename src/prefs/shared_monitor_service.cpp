/*
 * Finds out whether the service that watches a shared printer exists and runs, and installs or
 * removes it by starting the driver's service program with a switch. Update chains the two:
 * Set(0), polling with State, then Set(1). The service name given at construction steers both the
 * lookup and the folder from which the program is run. The manager opener and the poll interval
 * are file-wide, so changing them affects every object.
 */
#include "prefs/shared_monitor_service.h"

#include <shlobj.h>

#include "config/driver_paths.h"
#include "config/private_registry.h"
#include "config/registry_names.h"
#include "config/trace_scope.h"
#include "config/win_handles.h"
#include "prefs/package_programs.h"

namespace {
constexpr wchar_t kDefaultServiceName[] = L"KORVA_PM_RPCV2_01";
constexpr wchar_t kServiceFolder[] = L"\\KORVA\\KVW!3 SSRP";
constexpr int kUpdateChecks = 20;
CSharedMonitorService::OpenManagerFn g_openForTest = nullptr;
DWORD g_updatePollMs = 500;

SC_HANDLE OpenManager(DWORD access) {
    if (g_openForTest != nullptr) return g_openForTest(access);
    return OpenSCManagerW(nullptr, nullptr, access);
}
}  // namespace

void CSharedMonitorService::SetOpenManagerForTest(OpenManagerFn fn) {
    g_openForTest = fn;
}

void CSharedMonitorService::SetUpdatePollForTest(DWORD ms) {
    g_updatePollMs = ms == 0 ? 500 : ms;
}

CSharedMonitorService::CSharedMonitorService(std::wstring printerName, std::wstring driverName,
                                             std::wstring serviceName)
    : m_strPrinterName(std::move(printerName)),
      m_strDriverName(std::move(driverName)),
      m_strServiceName(std::move(serviceName)) {}

int CSharedMonitorService::State() const {
    TraceScope trace(L"CVroEnvDlg::ChkSRP");
    // The default name replaces an empty one for the lookup alone; the member stays empty because
    // Set chooses the folder by it.
    const std::wstring name = m_strServiceName.empty() ? kDefaultServiceName : m_strServiceName;
    trace.Write(L"ServiceName : %ls\n", name.c_str());
    UniqueServiceHandle manager(OpenManager(SC_MANAGER_CONNECT));
    if (!manager) {
        trace.Write(L"OpenSCManager error %lu\n", GetLastError());
        return -2;
    }
    UniqueServiceHandle service(OpenServiceW(manager.get(), name.c_str(), SERVICE_QUERY_STATUS));
    if (!service) return -1;
    SERVICE_STATUS status = {};
    // A service that opens but can't be queried gives 0, so it still counts as present for callers
    // that test for >= 0.
    if (!QueryServiceStatus(service.get(), &status)) return 0;
    return status.dwCurrentState == SERVICE_RUNNING ? 2 : 1;
}

int CSharedMonitorService::Set(int install) const {
    TraceScope trace(L"CVroEnvDlg::SetSRP");
    const std::wstring installPath = GetInstallPath(m_strPrinterName, m_strDriverName);
    const std::wstring fileName =
        GetPrivateRegString(m_strPrinterName, m_strDriverName,
                            regnames::kDriverKeyPrefix + m_strDriverName, regnames::kVroSrvName);
    if (installPath.empty() || fileName.empty()) return 255;
    const std::wstring source = installPath + fileName;
    // Checked for removal too, so neither action is started without the source program.
    if (!PathIsExistingFile(source)) return 254;
    wchar_t folder[MAX_PATH] = {};
    std::wstring destination;
    if (!m_strServiceName.empty()) {
        if (FAILED(SHGetFolderPathW(nullptr, CSIDL_COMMON_APPDATA, nullptr, 0, folder))) return 255;
        destination = std::wstring(folder) + kServiceFolder;
        SHCreateDirectoryExW(nullptr, destination.c_str(), nullptr);
    } else {
        if (GetSystemDirectoryW(folder, MAX_PATH) == 0) return 255;
        destination = folder;
    }
    destination += L"\\" + fileName;
    if (install == 1 && !CopyFileW(source.c_str(), destination.c_str(), FALSE)) {
        trace.Write(L"copy failed %lu\n", GetLastError());
    }
    // The quotes are needed because kServiceFolder contains a blank. Every install value other
    // than 1 gives "/R".
    const std::wstring cmdLine = L"\"" + destination + L"\"" + (install == 1 ? L" /IS" : L" /R");
    trace.Write(L"%ls\n", cmdLine.c_str());
    StartProgram(cmdLine);
    return 1;
}

int CSharedMonitorService::Update() const {
    TraceScope trace(L"CVroEnvDlg::UpdateSRP");
    const int removed = Set(0);
    if (removed != 1) return removed;
    // A result of 0 or more means the service still exists; -1 ends the wait, and so does -2. With
    // the default interval the sleeps add up to at most 20 x 500 ms = 10 s, after which Set(1)
    // runs regardless. The wait comes before the copy because Windows does not let CopyFileW
    // replace a program that is still running.
    for (int i = 0; i < kUpdateChecks && State() >= 0; ++i) Sleep(g_updatePollMs);
    return Set(1);
}
