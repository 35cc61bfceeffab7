/*
 * Fills the version dialog once, when it is initialized, from the driver's data, the registry and
 * the version resources of files on disk. OnInitDialog works line by line: it finds a version,
 * then shows, blanks or hides the controls. The library file name read for the communication line
 * also decides whether the receiver line and the old-library notice appear, so that part has to
 * run first. The dialog makes itself visible at the very end.
 */
#include "window/version_dialog.h"

#include "config/driver_values.h"
#include "config/driver_paths.h"
#include "config/model_data_file.h"
#include "config/reg_key.h"
#include "config/registry_names.h"
#include "config/trace_scope.h"
#include "config/win_handles.h"
#include "resource_ids.h"
#include "window/file_version.h"
#include "window/version_rules.h"

CVersionDialog::CVersionDialog(HMODULE resModule, VersionSources sources)
    : CModelessDialog(IDD_VERSION_DIALOG, resModule), m_Sources(std::move(sources)) {}

// IsWindowVisible also needs the parent to be visible, so the result is empty for every line until
// the dialog itself is shown. Texts are cut at 299 characters.
std::wstring CVersionDialog::Text(int control) const {
    HWND item = GetDlgItem(m_hWnd, control);
    if (item == nullptr || !IsWindowVisible(item)) return {};
    wchar_t text[300] = {};
    GetWindowTextW(item, text, 300);
    return text;
}

// A label of 0 means the line has no separate label control to show along with it.
void CVersionDialog::SetVersion(int control, const std::wstring& version, int label) {
    SetDlgItemTextW(m_hWnd, control, (L"Ver. " + version).c_str());
    ShowWindow(GetDlgItem(m_hWnd, control), SW_SHOWNA);
    if (label != 0) ShowWindow(GetDlgItem(m_hWnd, label), SW_SHOWNA);
}

void CVersionDialog::Hide(int control, int label) {
    ShowWindow(GetDlgItem(m_hWnd, control), SW_HIDE);
    if (label != 0) ShowWindow(GetDlgItem(m_hWnd, label), SW_HIDE);
}

// The path stored in the driver data wins if that file exists; otherwise the default file in the
// install folder is tried. A null defaultFile turns the fallback off. Folder and file name are
// joined as they are, with no separator added. An empty result means no file was found.
std::wstring CVersionDialog::ProgramPath(const wchar_t* valueName,
                                         const wchar_t* defaultFile) const {
    std::wstring path = DriverDataString(m_Sources.printerName, m_Sources.driverName, valueName);
    if (!path.empty() && PathIsExistingFile(path)) return path;
    std::wstring install = GetInstallPath(m_Sources.printerName, m_Sources.driverName);
    if (install.empty() || defaultFile == nullptr) return {};
    path = install + defaultFile;
    return PathIsExistingFile(path) ? path : std::wstring();
}

BOOL CVersionDialog::OnInitDialog() {
    TraceScope trace(L"CVersionDialog::OnInitDialog");
    // Driver.
    std::wstring driver = L"N/A";
    if (!m_Sources.datFile.empty()) {
        driver = CModelDataFile(m_Sources.datFile, m_Sources.modelId).ReadString(datkeys::kKvwVer);
        if (driver.empty()) driver = L"N/A";
    }
    if (driver != L"N/A") {
        SetVersion(IDC_VER_DRIVER, driver);
    } else {
        // An unknown driver version leaves the control in place with an empty text; the "N/A"
        // marker itself is not displayed.
        SetDlgItemTextW(m_hWnd, IDC_VER_DRIVER, L"");
    }

    // Monitor program and this library.
    std::wstring monitor = ProgramPath(regnames::kVEnv, regnames::kVEnvDefaultFile);
    std::wstring monitorVersion = monitor.empty() ? L"" : GetFileProductVersion(monitor);
    if (!monitorVersion.empty()) SetVersion(IDC_VER_MONITOR, monitorVersion);
    wchar_t self[MAX_PATH] = {};
    GetModuleFileNameW(m_Sources.libraryModule, self, MAX_PATH);
    std::wstring selfVersion = GetFileProductVersion(self);
    if (!selfVersion.empty()) SetVersion(IDC_VER_LIBRARY, selfVersion);

    // Communication library.
    const std::wstring driverKey = std::wstring(regnames::kDriverKeyPrefix) + m_Sources.driverName;
    CRegKey key;
    QxApiVersionInputs in;
    // Without a driver name the path would be just the key prefix, so the key is not opened and
    // the inputs keep their defaults.
    if (!m_Sources.driverName.empty() && key.Open(HKEY_LOCAL_MACHINE, driverKey, false)) {
        in.file = key.ReadSz(regnames::kQxApi32, 260 * sizeof(wchar_t));
        in.wagentType = static_cast<int>(key.ReadDword(regnames::kWAgentType, 0));
        in.addNetworkName = key.ReadSz(regnames::kAddNetworkName);
    }
    // The default also applies when the driver key could not be opened; such a driver is then
    // treated as using the base library, including the notice check below.
    if (in.file.empty()) in.file = L"QXAPI.DLL";
    in.level = DriverDataInt(m_Sources.printerName, m_Sources.driverName, regnames::kQxApiVersion);
    CRegKey info;
    if (info.Open(HKEY_LOCAL_MACHINE, regnames::kQxApiInfoKey, false)) {
        in.base = info.ReadSz(regnames::kQxApiVersionValue);
        if (in.base.empty()) in.base = info.ReadSz(regnames::kVersion);
        in.gen4 = info.ReadSz(regnames::kQxApi4Version);
        in.gen2 = info.ReadSz(regnames::kQxApi2Version);
    }
    trace.Write(L"QXAPI : %ls, level %d\n", in.file.c_str(), in.level);
    QxApiVersionShown qx = QxApiVersionText(in);
    if (qx.show) {
        SetVersion(IDC_VER_QXAPI, qx.text, IDC_VER_QXAPI_LABEL);
    } else {
        Hide(IDC_VER_QXAPI, IDC_VER_QXAPI_LABEL);
    }

    // Receiving component.
    if (IsReceiverLibrary(in.file)) {
        // The receiver has no default file, so only the path stored in the driver data counts.
        std::wstring receiver = ProgramPath(regnames::kVRcv, nullptr);
        SetVersion(IDC_VER_RECEIVER, receiver.empty() ? L"" : GetFileProductVersion(receiver),
                   IDC_VER_RECEIVER_LABEL);
    } else {
        Hide(IDC_VER_RECEIVER, IDC_VER_RECEIVER_LABEL);
    }

    // An old base library without its environment query gets a notice.
    bool notice = false;
    if (IsBaseLibrary(in.file)) {
        UniqueModule library(LoadLibraryW(in.file.c_str()));
        // The library is loaded just to look for the export. If it does not load, there is no
        // notice.
        notice = library && ModuleProc<FARPROC>(library.get(), "QXGetEnvInfo") == nullptr;
    }
    // The notice controls are only ever hidden here, so they must be visible in the dialog
    // template to appear at all.
    if (!notice) {
        Hide(IDC_VER_NOTICE1);
        Hide(IDC_VER_NOTICE2);
    }
    // Shown last, so the user does not see lines appear and vanish while they are being decided.
    ShowWindow(m_hWnd, SW_SHOW);
    return TRUE;
}

INT_PTR CVersionDialog::DialogProc(UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_CLOSE) {
        End(IDCANCEL);
        return TRUE;
    }
    return CModelessDialog::DialogProc(msg, wParam, lParam);
}
