/*
 * Adds the ordering switches to the base preferences dialog and holds the entry point that picks a
 * form and runs it. The overrides of GetFromReg, OnInitDialog and Exchange call the base first and
 * then handle the extra controls. They share m_Settings, whose "used" flags decide which controls
 * are shown and exchanged. StatusMonitorSetting calls Prepare before DoModal and reads the tray
 * choice from the dialog object after it has closed.
 */
#include "prefs/vro_env_dlg2.h"

#include <memory>

#include "config/driver_paths.h"
#include "config/model_data_file.h"
#include "config/private_registry.h"
#include "config/registry_names.h"
#include "config/res_string.h"
#include "config/trace_scope.h"
#include "prefs/pref_rules.h"
#include "prefs/tray_start.h"
#include "resource_ids.h"

void CVroEnvDlg2::GetFromReg() {
    CVroEnvDlg::GetFromReg();
    // The package switch counts as present only once the window exists and its template has the
    // control; a call before that leaves the switch unused.
    m_Settings.GetSecondFormFromReg(m_Args.strDriver,
                                    m_hWnd != nullptr && GetDlgItem(m_hWnd, IDC_PACKAGE_CHECK));
}

BOOL CVroEnvDlg2::OnInitDialog() {
    const BOOL result = CVroEnvDlg::OnInitDialog();
    SetDlgItemTextW(m_hWnd, IDC_BANNER_CHECK,
                    LoadResString(IDS_BANNER_CHECK, m_hResModule).c_str());
    // GetFromReg must have set these flags by now. Without the ordering key both controls are
    // hidden; with the key but no usable banner value, the banner box stays visible but greyed.
    if (m_Settings.m_bIoUsed) {
        EnableWindow(GetDlgItem(m_hWnd, IDC_BANNER_CHECK), m_Settings.m_bBannerEnabled);
    } else {
        ShowWindow(GetDlgItem(m_hWnd, IDC_IO_POPUP_CHECK), SW_HIDE);
        ShowWindow(GetDlgItem(m_hWnd, IDC_BANNER_CHECK), SW_HIDE);
    }
    if (HWND package = GetDlgItem(m_hWnd, IDC_PACKAGE_CHECK)) {
        SetWindowTextW(package, LoadResString(IDS_PACKAGE_CHECK, m_hResModule).c_str());
        EnableWindow(package, TRUE);
    }
    return result;
}

void CVroEnvDlg2::Exchange(int toMembers) {
    CVroEnvDlg::Exchange(toMembers);
    struct Switch {
        int id;
        int* value;
        bool used;
    };
    // Each row ties a control to its member, so one loop serves both directions. An unused row is
    // skipped, which leaves its member and its control as they were.
    const Switch switches[] = {
        {IDC_IO_POPUP_CHECK, &m_Settings.m_bIoEnablePopup, m_Settings.m_bIoUsed},
        {IDC_BANNER_CHECK, &m_Settings.m_bBanner, m_Settings.m_bBannerEnabled},
        {IDC_PACKAGE_CHECK, &m_Settings.m_bEnvCheck, m_Settings.m_bEnvCheckUsed},
    };
    for (const Switch& s : switches) {
        if (!s.used) continue;
        if (toMembers) {
            *s.value = IsDlgButtonChecked(m_hWnd, s.id) == BST_CHECKED ? 1 : 0;
        } else {
            CheckDlgButton(m_hWnd, s.id, *s.value ? BST_CHECKED : BST_UNCHECKED);
        }
    }
}

int StatusMonitorSetting(const PreferenceArgs& args) {
    TraceScope trace(L"StatusMonitorSetting()");
    const std::wstring driverKey = regnames::kDriverKeyPrefix + args.strDriver;
    std::wstring smart =
        GetPrivateRegString(args.strPrinter, args.strDriver, driverKey, regnames::kSmrtBrusal);
    trace.Write(L"Smart BRUSAL dll = %ls\n", smart.c_str());
    // The registry value may be a full path or a name relative to the install folder, so it is
    // tried as it stands first. The two parts are joined without a separator, so the install path
    // has to end in one.
    bool smartExists = PathIsExistingFile(smart);
    if (!smart.empty() && !smartExists) {
        const std::wstring installPath = GetInstallPath(args.strPrinter, args.strDriver);
        smartExists = !installPath.empty() && PathIsExistingFile(installPath + smart);
    }
    const CModelDataFile dat(args.strDatFile, args.strModel);
    const bool siteNumber = !dat.ReadString(datkeys::kBrusalJpSiteNum).empty();

    std::unique_ptr<CVroEnvDlg> dialog;
    if (UseSecondForm(!smart.empty(), smartExists, siteNumber)) {
        dialog = std::make_unique<CVroEnvDlg2>(args);
    } else {
        dialog = std::make_unique<CVroEnvDlg>(args);
    }
    if (!dialog->Prepare()) return 255;
    const INT_PTR result = dialog->DoModal(nullptr);
    trace.Write(L"DoModal : %d\n", static_cast<int>(result));
    if (result == IDOK) {
        // Both calls are made with tray 0 as well, so switching the icon off also reaches them.
        const int tray = dialog->TrayIconEnabled();
        RegStartupEntry(tray, args.strPrinter, args.strDriver, args.strPort, args.strModel);
        StartTrayIconExe(tray, args.strPrinter, args.strDriver, args.strPort, args.strModel);
    }
    return SettingResultFor(result);
}
