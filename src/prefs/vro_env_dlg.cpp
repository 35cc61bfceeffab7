#include "prefs/vro_env_dlg.h"

#include <commctrl.h>
#include <winspool.h>

#include <cwchar>

#include "comm/check_bid.h"
#include "config/driver_files.h"
#include "config/driver_paths.h"
#include "config/model_data_file.h"
#include "config/os_version.h"
#include "config/printer_handle.h"
#include "config/private_registry.h"
#include "config/registry_names.h"
#include "config/res_path.h"
#include "config/res_string.h"
#include "config/trace_scope.h"
#include "config/window_table.h"
#include "prefs/help_viewer.h"
#include "prefs/package_programs.h"
#include "prefs/pref_rules.h"
#include "prefs/shared_monitor_service.h"
#include "prefs/wait_dlg.h"
#include "resource_ids.h"
#include "window/base/scaled_bitmap.h"

namespace {
constexpr int kPreferencesKind = 0;
bool g_quietForTest = false;

int CALLBACK AlwaysAfter(LPARAM, LPARAM, LPARAM) {
    return 1;
}

void ShowControl(HWND dialog, int id, bool show) {
    // A template without the control is no error; the call then does nothing.
    if (HWND control = GetDlgItem(dialog, id)) ShowWindow(control, show ? SW_SHOW : SW_HIDE);
}

// The driver's own help file: the level-3 driver information, or a file that the driver's data
// file names under the key the model's language section gives.
std::wstring DriverHelpFile(const PreferenceArgs& args, const std::wstring& installPath) {
    const std::wstring helpKey = ReadLanguageString(args.strDatFile, L"VifHelpFile");
    DriverFiles files;
    if (!helpKey.empty() && FindDriverFilesByPrinter(args.strPrinter, &files)) {
        const std::wstring name = ReadDriverInfoValue(files, helpKey.c_str());
        // Both parts are needed for a path. If the name or the install path is missing, the search
        // goes on with the spooler's driver information.
        if (!name.empty() && !installPath.empty()) return installPath + name;
    }
    UniquePrinter printer = OpenPrinterForUse(args.strPrinter);
    if (!printer) return {};
    // The callback makes a single attempt with the buffer it is given and passes the required size
    // back through needed; the buffer itself is managed by FetchSpoolerData.
    const std::vector<BYTE> info = FetchSpoolerData([&](BYTE* data, DWORD size, DWORD* needed) {
        return GetPrinterDriverW(printer.get(), nullptr, 3, data, size, needed) != FALSE;
    });
    if (info.empty()) return {};
    const auto* info3 = reinterpret_cast<const DRIVER_INFO_3W*>(info.data());
    // pHelpFile points into info, so the text has to be copied into the returned string before
    // info is freed.
    return info3->pHelpFile != nullptr ? info3->pHelpFile : std::wstring();
}
}  // namespace

void CVroEnvDlg::SetQuietForTest(bool quiet) {
    g_quietForTest = quiet;
}

CVroEnvDlg::CVroEnvDlg(const PreferenceArgs& args, UINT templateId)
    : CModalDialog(templateId, nullptr),
      m_Args(args),
      m_Settings(args.strKeyPath, args.strDatFile, args.strModel) {}

CVroEnvDlg::~CVroEnvDlg() = default;

bool CVroEnvDlg::Prepare() {
    TraceScope trace(L"CVroEnvDlg::Prepare");
    OSVERSIONINFOW os = {};
    QueryOsVersion(&os);
    m_dwPlatform = os.dwPlatformId;
    // An empty path gives a null handle and so ends in the same failure branch as a module that
    // does not load.
    m_hRes.reset(m_Args.strResourcePath.empty() ? nullptr
                                                : LoadLibraryW(m_Args.strResourcePath.c_str()));
    if (!m_hRes) {
        trace.Write(L"resource module not loaded : %ls\n", m_Args.strResourcePath.c_str());
        if (!g_quietForTest) {
            KvMessageBox(nullptr, L"Cannot link Resource Dll", L"KORVA Vireo 3",
                         MB_OK | MB_ICONERROR);
        }
        return false;
    }
    m_hResModule = m_hRes.get();
    if (PathIsExistingFile(m_Args.strBitmapPath)) {
        m_hBmp.reset(LoadLibraryW(m_Args.strBitmapPath.c_str()));
    }
    // The picture module is optional: without it, or when it fails to load, pictures come from the
    // resource module. Both owners are members, so this plain handle stays valid while the dialog
    // uses it.
    m_hPictures = m_hBmp ? m_hBmp.get() : m_hRes.get();
    // May stay empty; CSharedMonitorService then looks for its default service and uses the system
    // folder.
    m_strServiceName = GetPrivateRegString(m_Args.strPrinter, m_Args.strDriver,
                                           regnames::kDriverKeyPrefix + m_Args.strDriver,
                                           regnames::kVroSrvInternalName);
    // Set last, so that DoModal refuses to run after a failed or forgotten Prepare.
    m_bReady = true;
    return true;
}

INT_PTR CVroEnvDlg::DoModal(HWND owner) {
    if (!m_bReady) return -1;
    // The list-view class must be registered before the dialog is created, or a template
    // containing such a control can't be opened.
    INITCOMMONCONTROLSEX controls = {sizeof(controls), ICC_LISTVIEW_CLASSES};
    InitCommonControlsEx(&controls);
    return Run(owner);
}

void CVroEnvDlg::GetFromReg() {
    m_Settings.GetFromReg();
}

bool CVroEnvDlg::SetToReg() {
    return m_Settings.SetToReg(m_Items);
}

BOOL CVroEnvDlg::OnInitDialog() {
    TraceScope trace(L"CVroEnvDlg::OnInitDialog");
    HWND other = nullptr;
    HANDLE section = nullptr;
    const int check = MultiExecuteCheck(m_Args.strPrinter.c_str(), m_Args.strPort.c_str(),
                                        kPreferencesKind, m_hWnd, &other, &section);
    m_hSection.reset(section);
    if (check != 0) {
        trace.Write(L"multi execute check : %d\n", check);
        if (check == 1 && other != nullptr) SetForegroundWindow(other);
        PostMessageW(m_hWnd, WM_CLOSE, 0, 0);
        return TRUE;
    }
    m_bRegistered = true;

    const CModelDataFile dat(m_Args.strDatFile, m_Args.strModel);
    m_bSmart = _wcsicmp(dat.ReadString(datkeys::kKvwType, 32).c_str(), L"SMART") == 0;

    OSVERSIONINFOW os = {};
    QueryOsVersion(&os);
    if (dat.ReadInt(datkeys::kShowSharedChk) == 0 && os.dwPlatformId == VER_PLATFORM_WIN32_NT &&
        os.dwMajorVersion > 5) {
        m_bSharedShown = false;
        ShowControl(m_hWnd, IDC_SHARED_CHECK, false);
    }

    FindHelpFile();
    SetWindowLongPtrW(m_hWnd, GWL_EXSTYLE,
                      GetWindowLongPtrW(m_hWnd, GWL_EXSTYLE) | WS_EX_CONTEXTHELP);
    SetWindowContextHelpId(m_hWnd, HelpContextFor(static_cast<int>(m_nTemplate), SecondForm()));

    const std::wstring& name = m_Args.strModel.empty() ? m_Args.strPrinter : m_Args.strModel;
    SetWindowTextW(m_hWnd, (LoadResString(IDS_PREF_CAPTION, m_hResModule) + L" : " + name).c_str());

    GetFromReg();
    CreateNtfyList();
    FillTrayPictures();
    static constexpr UINT kPictures[] = {IDB_TRAY_STYLE1, IDB_TRAY_STYLE2, IDB_TRAY_STYLE3,
                                         IDB_TRAY_NONE};
    for (int i = 0; i < 4; ++i) {
        m_Bitmaps[i].reset(
            LoadBitmapToFit(m_hPictures, kPictures[i], GetDlgItem(m_hWnd, IDC_TRAY_PREVIEW)));
    }
    SetDlgItemTextW(m_hWnd, IDC_TRAY_STYLE_LABEL,
                    LoadResString(IDS_TRAY_STYLE, m_hResModule).c_str());
    if (!m_Settings.m_bSoundSupported) {
        ShowControl(m_hWnd, IDC_SOUND_LABEL, false);
        ShowControl(m_hWnd, IDC_SOUND_CHECK, false);
    } else {
        SetDlgItemTextW(m_hWnd, IDC_SOUND_LABEL,
                        LoadResString(IDS_SOUND_LABEL, m_hResModule).c_str());
    }
    if (m_bSharedShown) m_bShared = m_bSharedAtOpen = CCheckBid::IsShared();
    Exchange(0);
    return TRUE;
}

void CVroEnvDlg::FindHelpFile() {
    TraceScope trace(L"CVroEnvDlg::FindHelpFile");
    const CModelDataFile dat(m_Args.strDatFile, m_Args.strModel);
    const std::wstring installPath = GetInstallPath(m_Args.strPrinter, m_Args.strDriver);
    const std::wstring fromDat = dat.ReadString(datkeys::kHelpFile);
    // A name in the data file wins, and the driver's own help file is then not looked up at all.
    if (!fromDat.empty()) {
        m_strHelpFile = ModulePathInInstallDir(installPath, fromDat);
        trace.Write(L"Help file(from dat) = %ls\n", m_strHelpFile.c_str());
        return;
    }
    m_strHelpFile = DriverHelpFile(m_Args, installPath);
    trace.Write(L"Help file(from kvdi) = %ls\n", m_strHelpFile.c_str());
}

void CVroEnvDlg::CreateNtfyList() {
    // Filled before the test for the list control, so the entries exist for SetToReg even if the
    // template has no list.
    m_Items = LoadNotifyEntries(m_hResModule);
    m_Settings.ReadNotify(&m_Items);
    HWND list = GetDlgItem(m_hWnd, IDC_NTFY_LIST);
    if (list == nullptr) return;
    // The check-box style has to be on before the rows are inserted, because
    // ListView_SetCheckState works on the state images it brings.
    ListView_SetExtendedListViewStyle(list, LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT);
    RECT client = {};
    GetClientRect(list, &client);
    // A quarter of the width goes to the state column. With 400 pixels and a 17-pixel scroll bar
    // that is 100 for the state and 400 - 100 - 17 = 283 for the event, so a vertical scroll bar
    // does not cover the columns.
    const int stateWidth = MulDiv(client.right - client.left, 1, 4);
    std::wstring event = LoadResString(IDS_NTFY_COL_EVENT, m_hResModule);
    std::wstring state = LoadResString(IDS_NTFY_COL_STATE, m_hResModule);
    LVCOLUMNW column = {};
    column.mask = LVCF_TEXT | LVCF_WIDTH;
    column.pszText = event.data();
    column.cx = client.right - client.left - stateWidth - GetSystemMetrics(SM_CXVSCROLL);
    ListView_InsertColumn(list, 0, &column);
    column.pszText = state.data();
    column.cx = stateWidth;
    ListView_InsertColumn(list, 1, &column);
    for (size_t i = 0; i < m_Items.size(); ++i) {
        LVITEMW item = {};
        item.mask = LVIF_TEXT | LVIF_PARAM;
        item.iItem = static_cast<int>(i);
        item.pszText = m_Items[i].strText.data();
        // The entry's number travels with the row. Exchange matches rows by it and not by
        // position, so the order on screen need not be that of m_Items.
        item.lParam = m_Items[i].nNumber;
        const int row = ListView_InsertItem(list, &item);
        ListView_SetCheckState(list, row, m_Items[i].bOn);
        SetRowText(row, m_Items[i].bOn);
    }
    ListView_SortItems(list, AlwaysAfter, 0);
}

void CVroEnvDlg::SetRowText(int row, int on) {
    HWND list = GetDlgItem(m_hWnd, IDC_NTFY_LIST);
    std::wstring text = LoadResString(on ? IDS_NTFY_ON : IDS_NTFY_OFF, m_hResModule);
    ListView_SetItemText(list, row, 1, text.data());
}

void CVroEnvDlg::FillTrayPictures() {
    HWND combo = GetDlgItem(m_hWnd, IDC_TRAY_PICTURES);
    // The entries are added in style order because the combo index itself is stored as
    // m_nTrayIconSelected.
    for (int i = 0; i < 3; ++i) {
        const std::wstring name = LoadResString(IDS_TRAY_STYLE_NAME1 + i, m_hResModule);
        SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
    }
}

void CVroEnvDlg::UpdatePreview() {
    const unsigned id =
        PreviewBitmapId(m_Settings.m_bTrayIconEnable, m_Settings.m_nTrayIconSelected);
    // Relies on the three style ids being consecutive: IDB_TRAY_STYLE2 gives index 1. The id for
    // no icon is handled apart and need not follow them.
    const int index = id == IDB_TRAY_NONE ? 3 : static_cast<int>(id - IDB_TRAY_STYLE1);
    SendDlgItemMessageW(m_hWnd, IDC_TRAY_PREVIEW, STM_SETIMAGE, IMAGE_BITMAP,
                        reinterpret_cast<LPARAM>(m_Bitmaps[index].get()));
    // The style can be chosen only while the tray icon is switched on.
    EnableWindow(GetDlgItem(m_hWnd, IDC_TRAY_PICTURES), m_Settings.m_bTrayIconEnable);
}

// Nonzero reads the controls into the members, zero shows the members in the controls. Neither
// direction touches the registry.
void CVroEnvDlg::Exchange(int toMembers) {
    HWND list = GetDlgItem(m_hWnd, IDC_NTFY_LIST);
    if (toMembers) {
        m_Settings.m_bSoundNotifyEnable =
            IsDlgButtonChecked(m_hWnd, IDC_SOUND_CHECK) == BST_CHECKED;
        m_Settings.m_bTrayIconEnable = IsDlgButtonChecked(m_hWnd, IDC_TRAY_CHECK) == BST_CHECKED;
        const LRESULT picture = SendDlgItemMessageW(m_hWnd, IDC_TRAY_PICTURES, CB_GETCURSEL, 0, 0);
        // Without a selection CB_GETCURSEL gives -1, and the stored style is then kept.
        if (picture >= 0 && picture < 3) m_Settings.m_nTrayIconSelected = static_cast<int>(picture);
        if (m_bSharedShown) m_bShared = IsDlgButtonChecked(m_hWnd, IDC_SHARED_CHECK) == BST_CHECKED;
        const int rows = ListView_GetItemCount(list);
        for (int row = 0; row < rows; ++row) {
            LVITEMW item = {};
            item.mask = LVIF_PARAM;
            item.iItem = row;
            ListView_GetItem(list, &item);
            for (NotifyEntry& entry : m_Items) {
                // An entry whose number appears in no row keeps its earlier state.
                if (entry.nNumber == static_cast<int>(item.lParam)) {
                    entry.bOn = ListView_GetCheckState(list, row) ? 1 : 0;
                }
            }
        }
        return;
    }
    CheckDlgButton(m_hWnd, IDC_SOUND_CHECK,
                   m_Settings.m_bSoundNotifyEnable ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(m_hWnd, IDC_TRAY_CHECK,
                   m_Settings.m_bTrayIconEnable ? BST_CHECKED : BST_UNCHECKED);
    // An index of -1 clears the selection. A stored style of 5 is thus shown as no choice, and
    // reading back skips the -1, so the 5 survives unless the user picks a style.
    SendDlgItemMessageW(m_hWnd, IDC_TRAY_PICTURES, CB_SETCURSEL,
                        m_Settings.m_nTrayIconSelected < 3 ? m_Settings.m_nTrayIconSelected : -1,
                        0);
    CheckDlgButton(m_hWnd, IDC_SHARED_CHECK, m_bShared ? BST_CHECKED : BST_UNCHECKED);
    const int rows = ListView_GetItemCount(list);
    for (int row = 0; row < rows; ++row) {
        LVITEMW item = {};
        item.mask = LVIF_PARAM;
        item.iItem = row;
        ListView_GetItem(list, &item);
        for (const NotifyEntry& entry : m_Items) {
            if (entry.nNumber == static_cast<int>(item.lParam)) {
                // A changed check mark makes the list send LVN_ITEMCHANGED, and DialogProc then
                // sets the text in the state column.
                ListView_SetCheckState(list, row, entry.bOn);
            }
        }
    }
    UpdatePreview();
}

INT_PTR CVroEnvDlg::DialogProc(UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case WM_COMMAND:
            switch (LOWORD(wParam)) {
                case IDC_PREF_HELP:
                    ShowHelpContext(m_hWnd, m_strHelpFile, 0x3000);
                    return TRUE;
                case IDC_SOUND_CHECK:
                case IDC_SHARED_CHECK:
                    Exchange(1);
                    return TRUE;
                case IDC_NTFY_DEFAULT:
                    // Collecting first saves a changed shared switch, which is not part of
                    // m_Settings or m_Items; otherwise Exchange(0) would put the box back to the
                    // older member value.
                    Exchange(1);
                    m_Settings.LoadDefaults(&m_Items);
                    Exchange(0);
                    return TRUE;
                case IDC_TRAY_CHECK:
                    Exchange(1);
                    UpdatePreview();
                    return TRUE;
                case IDC_TRAY_PICTURES:
                    // The combo box also reports focus changes and dropping down; those are
                    // swallowed without an exchange.
                    if (HIWORD(wParam) == CBN_SELCHANGE) {
                        Exchange(1);
                        UpdatePreview();
                    }
                    return TRUE;
            }
            break;
        case WM_NOTIFY: {
            const auto* header = reinterpret_cast<const NMHDR*>(lParam);
            if (header->idFrom == IDC_NTFY_LIST && header->code == LVN_ITEMCHANGED) {
                const auto* change = reinterpret_cast<const NMLISTVIEW*>(lParam);
                // The check box is held in the state-image bits, 0x1000 for off and 0x2000 for on.
                // A click gives an XOR of 0x3000, which passes the mask, while a mere selection or
                // focus change leaves 0 and the text alone.
                if ((change->uChanged & LVIF_STATE) &&
                    ((change->uNewState ^ change->uOldState) & LVIS_STATEIMAGEMASK)) {
                    SetRowText(change->iItem,
                               ListView_GetCheckState(header->hwndFrom, change->iItem) ? 1 : 0);
                }
            }
            break;
        }
        case WM_HELP:
            OnHelpInfo(reinterpret_cast<const HELPINFO*>(lParam));
            return TRUE;
        case WM_CONTEXTMENU:
            OnContextMenu(reinterpret_cast<HWND>(wParam));
            return TRUE;
        case WM_DESTROY:
            // Clears the entry under the same printer, port and kind that MultiExecuteCheck was
            // given, and needs the section handle still open. Resetting the flag makes a second
            // pass harmless.
            if (m_bRegistered) {
                CWindowTable::ClearEntry(
                    m_hSection.get(),
                    WindowTableKey(m_Args.strPrinter.c_str(), m_Args.strPort.c_str()),
                    kPreferencesKind);
                m_bRegistered = false;
            }
            break;
    }
    return CModalDialog::DialogProc(msg, wParam, lParam);
}

void CVroEnvDlg::OnContextMenu(HWND control) {
    // A click on the dialog's own background has no control id to look up.
    if (control == nullptr || control == m_hWnd) return;
    PopUpHelpMenu(GetDlgCtrlID(control));
}

void CVroEnvDlg::OnHelpInfo(const HELPINFO* info) {
    // Help requests for menu items are ignored, since iCtrlId would not be a control id there.
    if (info == nullptr || info->iContextType != HELPINFO_WINDOW) return;
    PopUpHelpMenu(info->iCtrlId);
}

void CVroEnvDlg::PopUpHelpMenu(int controlId) {
    // No menu appears despite the name: the control id is turned into a help topic, which is
    // opened directly.
    ShowHelpContext(m_hWnd, m_strHelpFile, HelpContextFor(controlId, SecondForm()));
}

void CVroEnvDlg::OnOK() {
    Exchange(1);
    SetToReg();
    // Compared with the state at opening, so a switch turned on and off again starts nothing. The
    // steps run before End because the wait dialog needs this window as its owner.
    if (m_bSharedShown && m_bShared != m_bSharedAtOpen) RunSharedSteps();
    End(IDOK);
}

void CVroEnvDlg::RunSharedSteps() {
    TraceScope trace(L"CVroEnvDlg::RunSharedSteps");
    const bool enabling = m_bShared != 0;
    CWaitDlg wait(m_hPictures, m_Args.strDriver, m_Args.strPrinter, enabling ? 1 : 0);
    // The agent step runs on every platform and comes first, as its result is one of the inputs
    // for the service decision below.
    const bool agentOk = wait.Execute(m_hWnd);
    trace.Write(L"agent step : %d\n", agentOk ? 1 : 0);
    if (m_dwPlatform != VER_PLATFORM_WIN32_NT) return;
    const int state = ChkSRP();
    if (state == -2) return;  // no right to ask the service manager: leave the service alone
    // A state of 0 or more means the service exists, running or not; -1 means it does not.
    // IsShared is asked again here so that the decision sees the state after the agent step, not
    // the one from opening.
    switch (SharedServiceAction(state >= 0, agentOk, enabling, CCheckBid::IsShared() == 1)) {
        case ServiceAction::kInstall:
            trace.Write(L"SetSRP(1) : %d\n", SetSRP(1));
            break;
        case ServiceAction::kRemove:
            trace.Write(L"SetSRP(0) : %d\n", SetSRP(0));
            break;
        case ServiceAction::kNone:
            break;
    }
}

bool CVroEnvDlg::IsEnableSharedCheck() const {
    return m_bSharedShown;
}

int CVroEnvDlg::ChkSRP() const {
    // A new object for each call; it takes the names held by the dialog, so Prepare must have read
    // m_strServiceName before.
    return CSharedMonitorService(m_Args.strPrinter, m_Args.strDriver, m_strServiceName).State();
}

int CVroEnvDlg::SetSRP(int install) const {
    return CSharedMonitorService(m_Args.strPrinter, m_Args.strDriver, m_strServiceName)
        .Set(install);
}
