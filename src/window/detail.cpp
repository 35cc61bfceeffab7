#include "window/detail.h"

#include "cartridge/csic_reply.h"
#include "comm/qx_api_defs.h"
#include "config/reg_key.h"
#include "config/registry_names.h"
#include "config/res_string.h"
#include "config/target_key.h"
#include "config/trace_scope.h"
#include "config/window_table.h"
#include "ordering/ink_order.h"
#include "resource_ids.h"
#include "window/base/scaled_icon.h"
#include "window/controls/control_classes.h"
#include "window/detail_condition.h"
#include "window/detail_request.h"
#include "window/detail_status_rules.h"
#include "window/detail_support_link.h"
#include "window/detail_wait_dialogs.h"
#include "window/detail_window_place.h"
#include "window/window_messages.h"

// The window that EmergencyProc posts to. It is static because the watchdog's callback carries no
// object, and atomic so that it can be read from another thread. OnInitDialog sets it and EndProc
// clears it.
std::atomic<HWND> CDetail::s_hActive{nullptr};

namespace {
constexpr int kWindowKind = 1;
// The window icon's sizes at 96 dots per inch: title bar, task switcher.
constexpr int kSmallIconSize = 16;
constexpr int kIconSize = 32;
// A window of another process that does not answer within this time is left alone.
constexpr UINT kForwardTimeoutMs = 5000;
constexpr COLORREF kHighlightColour = 0x0000CCFF;
constexpr DWORD kAutoClearLanguage = ~0xC105u;
constexpr DWORD kAutoClearDefault = ~0xC125u;
constexpr uint32_t kCmdChannels[] = {0x10000005, 0};
constexpr uint32_t kResetChannels[] = {4, 0x10000005, 0};
// Static controls that paint on white; 388 paints on the highlight.
constexpr int kWhiteStatics[] = {384,   307, 212, 311, 30602, 359, 360, 361, 362,
                                 30601, 300, 302, 301, 306,   318, 241, 319};
constexpr int kHighlightControl = 388;
constexpr WORD kPrnCancelButton = 310;
constexpr WORD kServiceCallButton = 91;
constexpr WPARAM kVersionMenuFirst = 912;
constexpr WPARAM kVersionMenuLast = 927;

// Holds the ink meter classes until the window that uses them is gone: the views release
// their share while the window still exists, when the classes cannot be unregistered yet.
class InkMeterClassHold {
  public:
    explicit InkMeterClassHold(HMODULE module)
        : m_hModule(module), m_bHeld(RegisterInkMeterClasses(module)) {}
    ~InkMeterClassHold() {
        // Only a successful registration is undone. Copying is deleted because a copy would
        // unregister the classes a second time.
        if (m_bHeld) UnregisterInkMeterClasses(m_hModule);
    }
    InkMeterClassHold(const InkMeterClassHold&) = delete;
    InkMeterClassHold& operator=(const InkMeterClassHold&) = delete;
    bool Held() const { return m_bHeld; }

  private:
    HMODULE m_hModule;
    bool m_bHeld;
};
}  // namespace

// m_pWaitDialogs has to read m_Context, not the parameter, which has been moved from by then. This
// relies on m_Context being declared before m_pWaitDialogs in the class. Without wait dialogs from
// the context, the window's own are used.
CDetail::CDetail(HMODULE resModule, DetailContext context)
    : CModelessDialog(kTemplate, resModule),
      m_Context(std::move(context)),
      m_OwnWaitDialogs(resModule),
      m_pWaitDialogs(m_Context.pWaitDialogs != nullptr ? m_Context.pWaitDialogs
                                                       : &m_OwnWaitDialogs),
      m_hResModule(resModule) {
    m_WatchDog.SetPeriodSecond(CWatchDog::kDefaultPeriod);
}

CDetail::~CDetail() {
    // Covers an object destroyed after InitQxapiObject but without a teardown. Without the status
    // object the workers were never started.
    if (!m_bEndProcDone && m_pQxStatus) EndProc();
}

INT_PTR CDetail::DoModal(const std::wstring& printerName, const std::wstring& portName,
                         const std::wstring& modelId, const std::wstring& datFile, int /*reserved*/,
                         int viewType, const void* requestData, DWORD requestSize) {
    TraceScope trace(L"CDetail::DoModal");
    m_iDialogType = viewType;
    if (viewType == kViewTypeProgressRequest && requestData != nullptr && requestSize > 3) {
        m_pRequestData = static_cast<const uint8_t*>(requestData);
        m_nRequestSize = requestSize;
    }
    m_strPrinterName = printerName;
    m_strPortName = portName;
    m_strModelId = modelId;
    m_strDatFile = datFile;
    m_bUsePort = printerName.empty();
    m_strPrinterKey = m_Context.strPrinterKey;
    if (m_strPrinterKey.empty())
        GetTargetPrnKey(m_bUsePort ? portName : printerName, m_bUsePort, &m_strPrinterKey);
    if (m_Context.strDriverKey.empty()) {
        const std::wstring text = LoadResString(IDS_DETAIL_NO_DRIVER_KEY, m_hResModule);
        const std::wstring caption = LoadResString(IDS_STATUS_CAPTION, m_hResModule);
        KvMessageBox(nullptr, text.c_str(), caption.c_str(), MB_OK | MB_ICONWARNING);
        return 2;
    }
    SetupCartridgeWait();
    m_ProgressMeter.Initialize(printerName, portName, m_Context.progressConfig);
    InkMeterClassHold hold(m_hResModule);
    if (!hold.Held() || !CDialogView::RegisterControls(m_hResModule)) {
        trace.Write(L"control classes unavailable\n");
        m_ProgressMeter.Destroy();
        return -1;
    }
    const INT_PTR code = Run(nullptr);
    // A quit posted by someone else ends the loop too: the workers never outlive the window.
    if (!m_bEndProcDone) EndProc();
    m_ProgressMeter.Destroy();
    trace.Write(L"result = %d\n", static_cast<int>(code));
    return code;
}

void CDetail::EmergencyProc() {
    HWND window = s_hActive.load();
    if (window == nullptr) return;
    TraceScope trace(L"CDetail::Emergency");
    // Posting returns at once, so the caller does not wait for a window thread that may be stuck.
    // The message reaches DialogProc as UpdateStatus(1, 0).
    PostMessageW(window, WM_EMERGENCY, 1, 0);
}

BOOL CDetail::OnInitDialog() {
    TraceScope trace(L"CDetail::OnInitDialog");
    m_bInInit = true;
    // Clears m_bInInit on each return path. While it is set, Close posts a quit instead of ending
    // the dialog, and WM_MOVE does not save the position.
    struct InitEnd {
        bool* flag;
        ~InitEnd() { *flag = false; }
    } initEnd{&m_bInInit};

    HWND other = nullptr;
    HANDLE section = nullptr;
    const int check = MultiExecuteCheck(m_strPrinterName.c_str(), m_strPortName.c_str(),
                                        kWindowKind, m_hWnd, &other, &section);
    // Taken over before the check is looked at, so the early return below releases the section
    // too.
    m_hTableSection.reset(section);
    if (check != 0) {
        trace.Write(L"Dialog has already opened.\n");
        // Must come before EndProc: it sets m_bOtherNotified, which keeps EndProc from clearing
        // the table entry that belongs to the other window.
        ForwardToOtherWindow(check, other);
        EndProc();
        Close(IDCANCEL);
        return TRUE;
    }
    // Set only once this window is known to be the sole one, and before the watchdog starts, so
    // that its callback has a window to post to.
    s_hActive.store(m_hWnd);
    if (!InitQxapiObject()) {
        EndProc();
        Close(IDCANCEL);
        return TRUE;
    }
    m_bThreadEnd = false;
    m_bTroubleShooting = false;
    m_WatchDog.ResetCounter();
    m_WatchDog.SetPeriodSecond(kWatchDogPeriod);
    m_WatchDog.Wakeup(m_bUsePort ? m_strPortName : m_strPrinterName, &CDetail::EmergencyProc);

    m_pSoundPlayer = CDetailSoundPlayer::Create(m_strDatFile, m_strModelId,
                                                m_Context.strInstallPath, m_hResModule);
    SetupSystemMenu();
    SetupIcon();
    {
        // The length excludes the terminator, so the buffer gets one character more and is cut
        // back before appending. Title X for printer P becomes "X : P".
        const int length = GetWindowTextLengthW(m_hWnd);
        std::wstring caption(static_cast<size_t>(length) + 1, L'\0');
        GetWindowTextW(m_hWnd, caption.data(), length + 1);
        caption.resize(static_cast<size_t>(length));
        caption += L" : " + (m_bUsePort ? m_strPortName : m_strPrinterName);
        SetWindowTextW(m_hWnd, caption.c_str());
    }
    m_StatusInfo = CStatusInfo(m_strDatFile);
    m_ProgressMeter.SetOption(PM_OPTION_NOTICEWND, reinterpret_cast<ULONG_PTR>(m_hWnd));
    m_ProgressMeter.SetOption(PM_OPTION_AUTOCLEAR,
                              m_Context.nLanguage != 0 ? kAutoClearLanguage : kAutoClearDefault);
    if (!m_DialogView.Initialize(m_hWnd, m_hResModule, m_strDatFile, m_strModelId, this))
        trace.Write(L"view initialisation incomplete\n");

    const FirstDialog first = DecideFirstDialog(m_iDialogType);
    m_bSavePos = first.bSavePos;
    m_bAutoMode = first.bAutoMode;
    if (first.status == FirstStatus::Default) {
        SetDefStatus();
    } else {
        ForceStatus(kStatusSearching, false);
    }
    // Runs while m_iDialogType still holds the type that was asked for; the type decided by
    // DecideFirstDialog replaces it only afterwards.
    if (first.bHandleRequest && m_pRequestData != nullptr)
        HandleRequest(m_pRequestData, m_nRequestSize);
    m_iDialogType = first.iDialogType;
    trace.Write(L"%ls\n", first.pszTrace);

    SetupLinks();

    // The window stays hidden while the views are switched and it is positioned. It is then shown
    // without being activated, or not at all for the hidden progress type.
    ShowWindow(m_hWnd, SW_HIDE);
    m_DialogView.SetViewStatus(m_pPrinterStatus.get(), &m_ProgressInfo);
    SetSoundStatus();
    m_DialogView.SetInkTankViewCtrl(m_Context.nInkTankViewCtrl != 0);
    m_DialogView.SetInkTankViewState(m_Context.nInkTankViewCtrl == 0);
    m_DialogView.ChangeDialogType(m_iDialogType);
    PositionDetailWindow(m_hWnd, m_strPrinterKey, m_iDialogType, m_bSavePos);
    if (m_iDialogType != VRO_DLGTYPE_HIDEPROGRESS) ShowWindow(m_hWnd, SW_SHOWNA);
    m_DialogView.ShowByType(0);

    SetupPeriods();
    StartGracePeriod();

    InkOrderPrinter printer;
    printer.strPrinterName = m_strPrinterName;
    printer.strDriverName = m_Context.strDriverName;
    printer.strPortName = m_strPortName;
    printer.strModelID = m_strModelId;
    printer.strCurrentUserKey = m_strPrinterKey;
    printer.hResModule = m_hResModule;
    m_pInkOrder = std::make_unique<CInkOrder>(std::move(printer));
    if (m_pInkOrder->IsEnable() != 0) m_pInkOrder->InitInkOrderLevel();
    m_pInkOrder->SetDisableState();
    m_bDispWaitDlg = false;

    // Started after the views, links and periods are set up, because the workers are given the
    // window and their results need those parts. On failure EndProc also ends the workers that did
    // start.
    if (!StartWorkers()) {
        EndProc();
        Close(IDCANCEL);
        return TRUE;
    }
    m_hHighlightBrush.reset(CreateSolidBrush(kHighlightColour));
    trace.Write(L"Exit CDetail::OnInitDialog\n");
    return FALSE;  // the window takes no focus from what the user is doing
}

// Passes this start's purpose to the window already open. Check 2 means the table is unusable: the
// user is told and nothing is forwarded. Otherwise m_bOtherNotified is set as soon as another
// window is known, even if a send times out or the type has no message of its own.
bool CDetail::ForwardToOtherWindow(int check, HWND other) {
    if (check == 2) {
        const std::wstring text = LoadResString(IDS_DETAIL_TABLE_UNUSABLE, m_hResModule);
        const std::wstring caption = LoadResString(IDS_STATUS_CAPTION, m_hResModule);
        KvMessageBox(nullptr, text.c_str(), caption.c_str(), MB_OK | MB_ICONWARNING);
        return false;
    }
    if (other == nullptr) return false;
    DWORD_PTR answer = 0;
    // SMTO_ABORTIFHUNG gives up early on a hung window, and SMTO_BLOCK keeps this thread from
    // handling other calls while it waits.
    const UINT flags = SMTO_ABORTIFHUNG | SMTO_BLOCK;
    switch (m_iDialogType) {
        case kViewTypePopup:
            SendMessageTimeoutW(other, WM_USERPOPUP, 0, 0, flags, kForwardTimeoutMs, &answer);
            SetForegroundWindow(other);
            break;
        case VRO_DLGTYPE_DETAIL:
            SetForegroundWindow(other);
            PostMessageW(other, WM_USERDETAIL, 0, 0);
            break;
        case kViewTypeProgressRequest:
            if (m_pRequestData != nullptr) {
                // Only the size worked out for the request is forwarded, and 0 sends nothing.
                // WM_COPYDATA has to be sent, not posted, because the data is valid for the
                // receiver only during the call.
                const size_t size = DetailRequestForwardSize(m_pRequestData, m_nRequestSize);
                if (size != 0) {
                    COPYDATASTRUCT data{0, static_cast<DWORD>(size),
                                        const_cast<uint8_t*>(m_pRequestData)};
                    SendMessageTimeoutW(other, WM_COPYDATA, reinterpret_cast<WPARAM>(m_hWnd),
                                        reinterpret_cast<LPARAM>(&data), flags, kForwardTimeoutMs,
                                        &answer);
                }
            }
            break;
        default:
            break;
    }
    m_bOtherNotified = true;
    return true;
}

bool CDetail::InitQxapiObject() {
    TraceScope trace(L"CDetail::InitQxapiObject");
    const wchar_t* name = m_bUsePort ? m_strPortName.c_str() : m_strPrinterName.c_str();
    const int type = m_bUsePort ? kQxNamePort : kQxNamePrinter;
    m_pQxStatus = std::make_unique<CDetailQxStatus>(type, name);
    // Three separate channels let OnQxSendRev tell from the channel handle alone which kind of
    // command a reply belongs to.
    m_pCmdChnl = std::make_unique<CQxCmdChnl>(type, name, 0);
    m_pCsicRemainChnl = std::make_unique<CQxCmdChnl>(type, name, 0);
    m_pResetCmdChnl = std::make_unique<CQxCmdChnl>(type, name, 0);
    m_pQxStatus->Initialize(m_strPrinterName, m_strPortName, m_strModelId, name);
    return m_pQxStatus && m_pCmdChnl && m_pCsicRemainChnl && m_pResetCmdChnl;
}

bool CDetail::StartWorkers() {
    TraceScope trace(L"CDetail::StartWorkers");
    if (m_pQxStatus->StartStatusThread(m_hWnd, nullptr, nullptr) == 0) {
        trace.Write(L"status thread failed\n");
        return false;
    }
    // A start that returns 0 has failed, and the channels after it are not tried. The caller then
    // runs EndProc, which ends and closes all three.
    if (m_pCmdChnl->StartBlockingThread(m_hWnd, kCmdChannels, sizeof(kCmdChannels)) == 0 ||
        m_pCsicRemainChnl->StartBlockingThread(m_hWnd, kCmdChannels, sizeof(kCmdChannels)) == 0 ||
        m_pResetCmdChnl->StartBlockingThread(m_hWnd, kResetChannels, sizeof(kResetChannels)) == 0) {
        trace.Write(L"command channel failed\n");
        return false;
    }
    return true;
}

void CDetail::SetupSystemMenu() {
    // FALSE returns the window's own copy of the menu, so the changes do not touch other windows.
    HMENU menu = GetSystemMenu(m_hWnd, FALSE);
    if (menu == nullptr) return;
    const std::wstring item = LoadResString(IDS_VERSION_MENU, m_hResModule);
    if (!item.empty()) {
        AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
        AppendMenuW(menu, MF_STRING, IDM_DETAIL_VERSION, item.c_str());
    }
    DeleteMenu(menu, SC_SIZE, MF_BYCOMMAND);
    DeleteMenu(menu, SC_MAXIMIZE, MF_BYCOMMAND);
}

void CDetail::SetupIcon() {
    HMODULE module = m_hResModule;
    if (module == nullptr)
        GetModuleHandleExW(
            GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
            reinterpret_cast<LPCWSTR>(&CDetail::EmergencyProc), &module);
    // At the window's resolution: the title bar and the task switcher draw them at the
    // resolution of the monitor the window is on, which the system metrics need not be.
    m_hIconSmall.reset(LoadIconForWindow(module, IDI_STATUS_WINDOW, m_hWnd, kSmallIconSize));
    m_hIconBig.reset(LoadIconForWindow(module, IDI_STATUS_WINDOW, m_hWnd, kIconSize));
    if (m_hIconSmall)
        SendMessageW(m_hWnd, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(m_hIconSmall.get()));
    if (m_hIconBig)
        SendMessageW(m_hWnd, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(m_hIconBig.get()));
}

void CDetail::SetupLinks() {
    const DetailSupportLink support = FindDetailSupportLink(
        m_Context.strDriverName, m_strPrinterName, m_strModelId, m_strDatFile, m_hResModule);
    m_strSupportLink = support.strLink;
    m_nSupportKind = support.nKind;
    {
        CRegKey htm;
        // A registered .HTM class is taken as the sign that an HTML viewer exists.
        m_DialogView.SetHtmlViewer(htm.Open(HKEY_CLASSES_ROOT, L".HTM", false, KEY_READ));
    }
    m_DialogView.SetSupportLink(!m_strSupportLink.empty());
    if (!m_Context.strDriverName.empty()) {
        const std::wstring key = std::wstring(regnames::kModelKeyPrefix) + m_Context.strDriverName +
                                 regnames::kIoUrlSuffix;
        CRegKey io;
        bool available = io.Open(HKEY_LOCAL_MACHINE, key, false, KEY_READ);
        // The link counts as available when either open succeeds. Without a driver name the view
        // is not told anything about it.
        if (!available) available = io.OpenMachine32(key);
        m_DialogView.SetInkOrderLink(available);
    }
}

void CDetail::SetupPeriods() {
    auto readPeriod = [this](const wchar_t* name, const std::wstring& fallback) {
        std::wstring text;
        CRegKey driver;
        // A missing key, a missing value and an empty text all lead to the fallback. Text that is
        // not a number becomes 0 in _wtoi.
        if (driver.Open(HKEY_LOCAL_MACHINE, m_Context.strDriverKey, false, KEY_READ))
            text = driver.ReadSz(name);
        if (text.empty()) text = fallback;
        return _wtoi(text.c_str());
    };
    const int local = readPeriod(regnames::kLocalMonitoringTimer,
                                 LoadResString(IDS_MONITOR_PERIOD, m_hResModule));
    const int network = readPeriod(regnames::kNetworkMonitoringTimer, L"30");
    if (!m_strPrinterKey.empty()) {
        CRegKey key;
        if (key.Open(HKEY_CURRENT_USER, m_strPrinterKey, false, KEY_SET_VALUE))
            key.WriteDword(regnames::kTimer, static_cast<DWORD>(local));
    }
    // Zero or a negative number keeps the period the status object already has, so an unreadable
    // setting cannot make it poll without a pause.
    m_pQxStatus->SetPeriods(local > 0 ? local : m_pQxStatus->LocalPeriod(),
                            network > 0 ? network : m_pQxStatus->NetworkPeriod());
}

// Opens a period, in milliseconds, that the kGraceTimer branch of OnTimer ends. It applies to the
// detail type with a positive time only.
void CDetail::StartGracePeriod() {
    if (m_iDialogType == VRO_DLGTYPE_DETAIL && m_Context.nCommErrDisableTime > 0) {
        m_bGraceOver = false;
        m_bGraceTimer = SetTimer(m_hWnd, kGraceTimer,
                                 static_cast<UINT>(m_Context.nCommErrDisableTime), nullptr) != 0;
        // Without a timer nothing would ever end the period, so it counts as over at once.
        if (!m_bGraceTimer) m_bGraceOver = true;
    } else {
        m_bGraceOver = true;
    }
}

void CDetail::EndProc() {
    if (m_bEndProcDone) return;
    m_bEndProcDone = true;
    TraceScope trace(L"CDetail::EndProc");
    m_bThreadEnd = true;
    m_WatchDog.Shutdown();
    m_DialogView.End();
    CloseCartridgeInfo();
    if (m_hWnd != nullptr) ShowWindow(m_hWnd, SW_HIDE);
    if (!m_bOtherNotified && m_hTableSection) {
        CWindowTable::ClearEntry(m_hTableSection.get(),
                                 WindowTableKey(m_strPrinterName.c_str(), m_strPortName.c_str()),
                                 kWindowKind);
    }
    m_hTableSection.reset();
    if (m_pSoundPlayer) m_pSoundPlayer->Purge();
    m_pSoundPlayer.reset();
    // Every worker is told first, so that they wind down together rather than one by one.
    if (m_pQxStatus) m_pQxStatus->EndStatusThread(0);
    for (auto* channel : {&m_pCmdChnl, &m_pCsicRemainChnl, &m_pResetCmdChnl}) {
        if (*channel) (*channel)->EndBlockingThread(0);
    }
    if (m_pQxStatus) {
        m_pQxStatus->EndStatusThread(1);
        m_pQxStatus->CloseChannel();
        m_pQxStatus.reset();
    }
    if (m_hWnd != nullptr) {
        KillTimer(m_hWnd, kProgressTimer);
        KillTimer(m_hWnd, kWaitTimer);
        KillTimer(m_hWnd, kGraceTimer);
        KillTimer(m_hWnd, kCommandTimer);
    }
    m_bCommandPending = false;
    m_bUseProgressTimer = false;
    m_bWaitTimer = false;
    m_bGraceTimer = false;
    m_pPrinterStatus.reset();
    for (auto* channel : {&m_pCmdChnl, &m_pCsicRemainChnl, &m_pResetCmdChnl}) {
        if (!*channel) continue;
        (*channel)->EndBlockingThread(1);
        (*channel)->CloseChannel();
        channel->reset();
    }
    HWND self = m_hWnd;
    s_hActive.compare_exchange_strong(self, nullptr);
    trace.Write(L"Exit CDetail::EndProc\n");
}

void CDetail::Close(INT_PTR code) {
    if (m_bInInit || m_hWnd == nullptr) {
        // The loop has not started: it ends on the quit and destroys the window itself.
        if (m_hWnd != nullptr) ShowWindow(m_hWnd, SW_HIDE);
        PostQuitMessage(static_cast<int>(code));
        return;
    }
    End(code);
}

bool CDetail::IsCloseItemEnabled() const {
    HMENU menu = GetSystemMenu(m_hWnd, FALSE);
    if (menu == nullptr) return true;
    const UINT state = GetMenuState(menu, SC_CLOSE, MF_BYCOMMAND);
    // GetMenuState returns -1 for a missing item. It has all bits set and would read as greyed
    // below, so it is tested first; a missing menu or item counts as enabled.
    if (state == static_cast<UINT>(-1)) return true;
    return (state & (MF_GRAYED | MF_DISABLED)) == 0;
}

void CDetail::OnSize(WPARAM kind) {
    HMENU menu = GetSystemMenu(m_hWnd, FALSE);
    if (kind == SIZE_RESTORED) {
        if (menu != nullptr) {
            EnableMenuItem(menu, SC_RESTORE, MF_BYCOMMAND | MF_GRAYED);
            // Minimising is offered only in the progress type. Once minimised, the two items swap:
            // Restore is enabled and Minimise greyed.
            const bool progress = CurrentDialogType() == VRO_DLGTYPE_PROGRESS;
            EnableMenuItem(menu, SC_MINIMIZE, MF_BYCOMMAND | (progress ? MF_ENABLED : MF_GRAYED));
        }
        m_DialogView.SetCaption();
    } else if (kind == SIZE_MINIMIZED && menu != nullptr) {
        EnableMenuItem(menu, SC_RESTORE, MF_BYCOMMAND | MF_ENABLED);
        EnableMenuItem(menu, SC_MINIMIZE, MF_BYCOMMAND | MF_GRAYED);
    }
}

// Dispatch by control; the handlers live with the window's commands.
void CDetail::OnCommand(WORD id) {
    if (m_bThreadEnd) return;
    switch (id) {
        case IDOK:
            OnMainButton();
            break;
        case IDCANCEL:
            if (IsCloseItemEnabled()) {
                EndProc();
                End(IDCANCEL);
            }
            break;
        case kServiceCallButton:
            OnServiceCallBtn();
            break;
        case IDC_TROUBLE_SHOOT_BTN:
            OnTroubleShootBtn();
            break;
        case IDC_CSICINFO_BTN:
            OnCartridgeInfo();
            break;
        case IDC_PRNSTOP_BTN:
        case kPrnCancelButton:
            OnPrnStopBtn();
            break;
        case IDC_PRNPAUSE_BTN:
            OnPrnPauseBtn();
            break;
        case IDC_TIP_TOGGLE:
            OnTipBtn();
            break;
        case IDC_TIP_HELP:
            OnHelpBtn();
            break;
        case IDC_SUB_BTN:
            OnSubButton();
            break;
        case IDC_SUPPORT_BTN:
            OnSupportBtn();
            break;
        case IDC_INKTANKVIEW_BTN:
            OnInkTankViewCtrlBtn();
            break;
        case IDC_BTN_INKORDER_BTN:
        case IDC_PRG_INKORDER_BTN:
            OnInkOrderBtn();
            break;
        default:
            break;
    }
}

// For these messages the dialog procedure returns the brush itself, and FALSE leaves the default
// colours. The background colour is set to match the brush, or the text would stand on a
// differently coloured box.
INT_PTR CDetail::OnCtlColor(UINT msg, HDC dc, HWND control) {
    if (msg == WM_CTLCOLORDLG) return reinterpret_cast<INT_PTR>(GetStockObject(WHITE_BRUSH));
    const int id = GetDlgCtrlID(control);
    // Until OnInitDialog has created the brush this control falls through; it is not in the white
    // list and gets the default colours.
    if (id == kHighlightControl && m_hHighlightBrush) {
        SetBkColor(dc, kHighlightColour);
        return reinterpret_cast<INT_PTR>(m_hHighlightBrush.get());
    }
    if (msg == WM_CTLCOLORSTATIC) {
        for (int white : kWhiteStatics) {
            if (white != id) continue;
            SetBkColor(dc, RGB(255, 255, 255));
            return reinterpret_cast<INT_PTR>(GetStockObject(WHITE_BRUSH));
        }
    }
    return FALSE;
}

void CDetail::OnUserDetail() {
    TraceScope trace(L"WM_USERDETAIL");
    m_bAutoMode = false;
    const int type = CurrentDialogType();
    // A window already in popup or detail form only brings its wait dialog forward; a hidden one
    // is turned into the detail form. In the progress type nothing but m_bAutoMode changes.
    if (type == VRO_DLGTYPE_POPUP || type == VRO_DLGTYPE_DETAIL) {
        if (m_hWaitDlg != nullptr && IsWindow(m_hWaitDlg)) SetForegroundWindow(m_hWaitDlg);
    } else if (type == VRO_DLGTYPE_HIDEPROGRESS) {
        // Cleared first, so that the WM_MOVE caused by the positioning below does not overwrite
        // the saved position.
        m_bSavePos = false;
        ForceStatus(kStatusSearching, true);
        m_DialogView.SetViewStatus(m_pPrinterStatus.get(), &m_ProgressInfo);
        m_DialogView.ChangeDialogType(VRO_DLGTYPE_DETAIL);
        PositionDetailWindow(m_hWnd, m_strPrinterKey, VRO_DLGTYPE_DETAIL, false);
    }
}

void CDetail::OnQxSendRev(WPARAM channel, LPARAM result) {
    TraceScope trace(L"CDetail::OnQxSendRev");
    if (m_bThreadEnd) return;
    auto handle = [](const std::unique_ptr<CQxCmdChnl>& c) {
        return c && c->ChannelHandle() > 0 ? c->ChannelHandle() : 0;
    };
    trace.Write(
        L"CommandChannelHandle = %d, CsicRemainChannelHandle = %d, "
        L"ResetCommandChannelHandle = %d\n",
        handle(m_pCmdChnl), handle(m_pCsicRemainChnl), handle(m_pResetCmdChnl));
    const int id = static_cast<int>(channel);
    for (auto* c : {&m_pCmdChnl, &m_pCsicRemainChnl, &m_pResetCmdChnl}) {
        if (!*c || (*c)->ChannelHandle() != id) continue;
        QxQueueEntry reply;
        if (!(*c)->GetReply(&reply)) return;
        (*c)->DeleteReply();
        trace.Write(L"Result = %d\n", static_cast<int>(result));
        if (c == &m_pCsicRemainChnl && reply.nResult > 0 && !reply.Reply.empty()) {
            int black = -1, colour = -1;
            if (AnalyzeRemainData(reply.Reply.data(), static_cast<int>(reply.Reply.size()), &black,
                                  &colour) != 1) {
                black = colour = -1;
            }
            m_DialogView.InkTankView().ChangeTankCsicRemain(black, colour);
        } else if (c == &m_pResetCmdChnl) {
            m_bResetPending = false;
        } else if (c == &m_pCmdChnl) {
            trace.Write(L"Command reply : %d\n", reply.nResult);
            EndCommandPending(false);
        }
        return;
    }
}

void CDetail::OnTimer(UINT_PTR id) {
    TraceScope trace(L"CDetail::OnTimer");
    trace.Write(L"Enter CDetail::OnTimer nIDEvent = %d\n", static_cast<int>(id));
    if (id == kCommandTimer) {
        EndCommandPending(true);
    } else if (id == kGraceTimer) {
        KillTimer(m_hWnd, kGraceTimer);
        m_bGraceTimer = false;
        m_bGraceOver = true;
    } else if (id == kWaitTimer) {
        trace.Write(L"Exit CDetail::OnTimer nIDEvent == m_hWaitTimer\n");
        PostMessageW(m_hWnd, WM_PROGRESSIF_WAIT, 0, static_cast<LPARAM>(m_dwPendingWaitJob));
        KillTimer(m_hWnd, kWaitTimer);
        m_bWaitTimer = false;
        m_dwPendingWaitJob = 0;
    } else if (id == kProgressTimer) {
        trace.Write(L"Progress Timer\n");
        if (m_TimerFlag) {
            trace.Write(L"Exit CDetail::OnTimer m_TimerFlag != 0\n");
            return;
        }
        m_TimerFlag = true;
        KillTimer(m_hWnd, kProgressTimer);
        m_bUseProgressTimer = false;
        SendMessageW(m_hWnd, WM_PROGRESSIF_STATUS, 1, 0);
        m_TimerFlag = false;
    }
}

INT_PTR CDetail::DialogProc(UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case WM_CLOSE:
            if (IsCloseItemEnabled()) {
                EndProc();
                End(IDCANCEL);
            }
            return TRUE;
        case WM_ENDSESSION:
            if (wParam != 0) {
                m_ProgressMeter.Destroy();
                EndProc();
            }
            return TRUE;
        case WM_POWERBROADCAST:
            if (wParam == PBT_APMSUSPEND) {
                m_ProgressMeter.Destroy();
                EndProc();
                End(IDCANCEL);
            }
            return TRUE;
        case WM_SIZE:
            OnSize(wParam);
            return FALSE;
        case WM_ACTIVATE:
            if (m_hWaitDlg != nullptr && IsWindow(m_hWaitDlg) && !IsWindowVisible(m_hWnd))
                SetForegroundWindow(m_hWaitDlg);
            return FALSE;
        case WM_WINDOWPOSCHANGING:
            if (CurrentDialogType() == VRO_DLGTYPE_HIDEPROGRESS) {
                auto* pos = reinterpret_cast<WINDOWPOS*>(lParam);
                pos->flags = (pos->flags & ~SWP_SHOWWINDOW) | SWP_HIDEWINDOW;
            }
            return FALSE;
        case WM_MOVING: {
            auto* rc = reinterpret_cast<RECT*>(lParam);
            RECT now{};
            GetWindowRect(m_hWnd, &now);
            rc->right = rc->left + (now.right - now.left);
            rc->bottom = rc->top + (now.bottom - now.top);
            return TRUE;
        }
        case WM_MOVE:
            if (m_bSavePos && !m_bInInit && IsWindowVisible(m_hWnd) && !IsIconic(m_hWnd))
                SaveDetailWindowPosition(m_hWnd, m_strPrinterKey);
            return FALSE;
        case WM_ENTERSIZEMOVE:
            m_bMoving = true;
            return FALSE;
        case WM_EXITSIZEMOVE:
            m_bMoving = false;
            return FALSE;
        case WM_QUERYNEWPALETTE:
            InvalidateRect(m_hWnd, nullptr, TRUE);
            return TRUE;
        case WM_DRAWITEM:
            return m_DialogView.DrawItem(static_cast<UINT>(wParam),
                                         reinterpret_cast<const DRAWITEMSTRUCT*>(lParam))
                       ? TRUE
                       : FALSE;
        case WM_CTLCOLORDLG:
        case WM_CTLCOLORSTATIC:
        case WM_CTLCOLORBTN:
            return OnCtlColor(msg, reinterpret_cast<HDC>(wParam), reinterpret_cast<HWND>(lParam));
        case WM_COMMAND:
            OnCommand(LOWORD(wParam));
            return TRUE;
        case WM_SYSCOMMAND:
            if (wParam >= kVersionMenuFirst && wParam <= kVersionMenuLast) {
                OnVersionMenu();
                return TRUE;
            }
            return FALSE;
        case WM_TIMER:
            OnTimer(wParam);
            return TRUE;
        case WM_COPYDATA: {
            TraceScope trace(L"WM_COPYDATA");
            const auto* data = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
            const bool ok = data != nullptr && data->lpData != nullptr &&
                            HandleRequest(data->lpData, data->cbData);
            SetWindowLongPtrW(m_hWnd, DWLP_MSGRESULT, ok ? TRUE : FALSE);
            return TRUE;
        }
        case WM_USERDETAIL:
            OnUserDetail();
            return TRUE;
        case WM_USERPOPUP:
            return TRUE;
        case WM_USERADDJOB: {
            TraceScope trace(L"WM_USERADDJOB");
            trace.Write(L"JobID : 0x%08x, Option : 0x%08x\n", static_cast<unsigned>(lParam),
                        static_cast<unsigned>(wParam));
            m_ProgressMeter.AddPMJob(static_cast<DWORD>(lParam), static_cast<DWORD>(wParam));
            return TRUE;
        }
        case WM_SETWAITDLG:
            m_hWaitDlg = reinterpret_cast<HWND>(lParam);
            return TRUE;
        case WM_QXSENDREV:
            OnQxSendRev(wParam, lParam);
            return TRUE;
        case WM_PROGRESSIF_STATUS:
            OnProgressIFStatus(wParam, lParam);
            return TRUE;
        case WM_PROGRESSIF_WAIT:
            OnProgressIFWait(static_cast<DWORD>(lParam));
            return TRUE;
        case WM_RESULT_QXDEVICEID:
        case WM_RESULT_QXSTCHANNEL: {
            TraceScope trace(msg == WM_RESULT_QXDEVICEID ? L"WM_RESULT_QXDEVICEID"
                                                         : L"WM_RESULT_QXSTCHANNEL");
            if (m_bThreadEnd) {
                trace.Write(L"process thread end:return 0\n");
                return TRUE;
            }
            const int result = static_cast<int>(wParam);
            if (result == kResultCommFailed) ShowCommNotices();
            UpdateStatus(msg == WM_RESULT_QXDEVICEID ? 2 : 3, result);
            return TRUE;
        }
        case WM_RESULT_QXSTATUS:
            if (!m_bThreadEnd && !m_bTroubleShooting) UpdateStatus(4, static_cast<int>(wParam));
            return TRUE;
        case WM_EMERGENCY:
            if (!m_bThreadEnd) UpdateStatus(static_cast<int>(wParam), static_cast<int>(lParam));
            return TRUE;
        default:
            break;
    }
    return CModelessDialog::DialogProc(msg, wParam, lParam);
}
