// The status window's help and links: trouble-shooting by the status record's kind, the tip and
// ink tank toggles, context help, the support link, the service-call notice, the ink-order
// button and the ink monitor pop-up after progress updates.
#include <cstdio>
#include <memory>

#include "config/model_data_file.h"
#include "config/module_loader.h"
#include "config/library_context.h"
#include "config/reg_key.h"
#include "config/registry_names.h"
#include "config/res_string.h"
#include "config/trace_scope.h"
#include "ordering/ink_monitor.h"
#include "ordering/ink_order.h"
#include "ordering/purchase_question.h"
#include "ordering/web_address.h"
#include "ordering/web_links.h"
#include "resource_ids.h"
#include "status/utility_defs.h"
#include "window/detail.h"
#include "window/detail_command_rules.h"
#include "window/detail_help.h"
#include "window/trouble_page_dlg.h"
#include "window/window_messages.h"

namespace {
constexpr int kTroubleOpenText = 1;
constexpr wchar_t kServiceCallCaption[] = L"Service Call Error!";
constexpr DWORD kMaxPathBytes = 260 * sizeof(wchar_t);

// The purchase address may carry the levels of the status the window shows.
class CurrentStatusReader : public IInkStatusReader {
  public:
    explicit CurrentStatusReader(const CPrinterStatus* status) : m_pStatus(status) {}
    std::unique_ptr<CPrinterStatus> ReadStatus(const std::wstring&) override {
        if (m_pStatus == nullptr || !m_pStatus->IsDecoded()) return nullptr;
        return std::make_unique<CPrinterStatus>(*m_pStatus);
    }

  private:
    const CPrinterStatus* m_pStatus;
};

// A text of the status table: a web address or an existing file, nothing else goes to the shell.
bool OpenTroubleText(HWND owner, const std::wstring& text) {
    if (IsOpenableWebAddress(text)) return OpenWebAddress(owner, text);
    return OpenLocalFile(owner, text);
}
}  // namespace

void CDetail::OnTroubleShootBtn() {
    TraceScope trace(L"IDC_TROUBLE_SHOOT_BTN");
    if (m_bTroubleShooting || !m_pPrinterStatus) return;
    TroubleDialogInfo info;
    const int kind = m_pPrinterStatus->GetTroubleDialogInfo(&info);
    trace.Write(L"Trouble shooting type : %d\n", kind);
    if (kind == kTroubleNone) return;
    m_bTroubleShooting = true;
    const bool autoMode = m_bAutoMode;
    m_bAutoMode = false;
    if (kind == kTroubleOpenText) {
        if (!OpenTroubleText(m_hWnd, info.strText)) trace.Write(L"text not opened\n");
    } else if (kind == kTroubleHelpResource) {
        HWND button = GetDlgItem(m_hWnd, IDC_TROUBLE_SHOOT_BTN);
        EnableWindow(button, FALSE);
        RunTroublePages(m_hResModule, m_hWnd, static_cast<HRSRC>(info.hResource));
        EnableWindow(button, TRUE);
    } else {
        RunTroubleUtility(kind, info.wWindowParam);
    }
    m_bAutoMode = autoMode;
    m_bTroubleShooting = false;
    if (!m_bThreadEnd) PostMessageW(m_hWnd, WM_RESULT_QXSTATUS, 1, 0);
}

int CDetail::RunTroubleUtility(int kind, uint16_t windowParam) {
    TraceScope trace(L"CDetail::RunTroubleUtility");
    const std::wstring& path = LibraryContext().UtilityDllName();
    if (path.empty()) return 0;
    UniqueModule utility(LoadOutsideModule(path));
    if (!utility) {
        trace.Write(L"utility module not loaded\n");
        return 0;
    }
    const wchar_t* printer = m_strPrinterName.c_str();
    const wchar_t* driver = m_Context.strDriverName.c_str();
    const wchar_t* port = m_strPortName.c_str();
    const wchar_t* model = m_strModelId.c_str();
    int result = 0;
    switch (kind) {
        case kTroubleSetupUtility:
            trace.Write(L"TROUBLESHOOT_TYPE_SETUP\n");
            if (auto fn = ModuleProc<PFN_UtSetupfromVroW>(utility.get(), "UtSetupfromVroW"))
                result = fn(printer, driver, port, model);
            break;
        case kTroubleInkUtility:
            trace.Write(L"TROUBLESHOOT_TYPE_UTILITY\n");
            if (auto fn = ModuleProc<PFN_UtInkReplacementW>(utility.get(), "UtInkReplacementW"))
                result = fn(printer, driver, port, model);
            break;
        case kTroubleInkWindow:
            trace.Write(L"TROUBLESHOOT_TYPE_WINDOW\n");
            if (auto fn = ModuleProc<PFN_WndInkReplacementW>(utility.get(), "WndInkReplacementW"))
                result = fn(printer, driver, port, model, windowParam);
            break;
        case kTroublePaperJamWindow:
            trace.Write(L"TROUBLESHOOT_TYPE_PAPERJAM\n");
            if (auto fn = ModuleProc<PFN_WndMethodPaperJamW>(utility.get(), "WndMethodPaperJamW"))
                result = fn(printer, driver, port, model);
            break;
        default:
            trace.Write(L"unknown trouble shooting type\n");
            break;
    }
    return result;
}

void CDetail::OnTipBtn() {
    TraceScope trace(L"CDetail::OnTipBtn");
    CTipView& tips = m_DialogView.TipView();
    const bool display = !tips.DisplayTips();
    tips.SetDisplayTips(display);
    m_DialogView.Relayout();
    if (!m_strPrinterKey.empty()) {
        CRegKey key;
        if (key.Open(HKEY_CURRENT_USER, m_strPrinterKey, false, KEY_SET_VALUE))
            key.WriteDword(regnames::kDisplayTips, display ? 1 : 0);
    }
    RECT rc{};
    GetWindowRect(m_hWnd, &rc);
    const int limit = GetSystemMetrics(SM_CYFULLSCREEN) + GetSystemMetrics(SM_CYCAPTION);
    const int height = rc.bottom - rc.top;
    if (rc.bottom > limit) {
        const int top = height < limit ? limit - height : 0;
        SetWindowPos(m_hWnd, nullptr, rc.left, top, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

void CDetail::OnInkTankViewCtrlBtn() {
    TraceScope trace(L"CDetail::OnInkTankViewCtrlBtn");
    const bool state = !m_DialogView.GetInkTankViewState();
    trace.Write(L"m_bInkTankViewState : %d\n", state ? 1 : 0);
    m_DialogView.SetInkTankViewState(state);
    m_DialogView.ChangeDialogType(CurrentDialogType());
}

void CDetail::OnHelpBtn() {
    TraceScope trace(L"CDetail::OnHelpBtn");
    const UINT helpId = m_DialogView.TipView().CurrentHelpId();
    if (helpId == 0) return;
    const std::optional<uint32_t> context = ParseHelpContext(LoadResString(helpId, m_hResModule));
    if (!context) {
        trace.Write(L"no help context\n");
        return;
    }
    const std::wstring file = PrinterDriverHelpFile(m_strPrinterName);
    HWND help = ShowDetailHelp(m_hWnd, file, *context);
    if (help != nullptr) m_hHelpWnd = help;
}

void CDetail::OnSupportBtn() {
    TraceScope trace(L"CDetail::OnSupportBtn");
    if (m_strSupportLink.empty()) return;
    if (m_nSupportKind == 2 &&
        CModelDataFile(m_strDatFile, m_strModelId).ReadInt(datkeys::kSupportDialog) == 1) {
        const std::wstring text = LoadResString(IDS_SUPPORT_QUESTION, m_hResModule);
        const std::wstring caption = LoadResString(IDS_SUPPORT_QUESTION_CAPTION, m_hResModule);
        if (KvMessageBox(m_hWnd, text.c_str(), caption.c_str(), MB_YESNO | MB_ICONQUESTION) !=
            IDYES)
            return;
    }
    const bool opened = m_nSupportKind == 1 ? OpenLocalFile(m_hWnd, m_strSupportLink)
                                            : OpenWebAddress(m_hWnd, m_strSupportLink);
    if (opened) return;
    const std::wstring text = LoadResString(IDS_DETAIL_SUPPORT_FAILED, m_hResModule) +
                              (m_nSupportKind == 1 ? L" 3" : L" 4");
    const std::wstring caption = LoadResString(IDS_SUPPORT_ERROR_CAPTION, m_hResModule);
    KvMessageBox(m_hWnd, text.c_str(), caption.c_str(), MB_OK | MB_ICONWARNING);
}

void CDetail::OnServiceCallBtn() {
    TraceScope trace(L"CDetail::OnServiceCallBtn");
    CRegKey key;
    if (!key.Open(HKEY_CURRENT_USER, regnames::kVroDataKey, false, KEY_READ)) return;
    const std::wstring& name = m_bUsePort ? m_strPortName : m_strPrinterName;
    const std::wstring text = key.ReadSz(name.c_str(), kMaxPathBytes);
    if (text.empty()) return;
    KvMessageBox(m_hWnd, text.c_str(), kServiceCallCaption, MB_OK | MB_ICONINFORMATION);
}

void CDetail::OnInkOrderBtn() {
    TraceScope trace(L"CDetail::OnInkOrderBtn()");
    CurrentStatusReader reader(m_pPrinterStatus.get());
    WebLinkPrinter printer;
    printer.strPrinterName = m_strPrinterName;
    printer.strDriverName = m_Context.strDriverName;
    printer.strModelID = m_strModelId;
    printer.strDatFileName = m_strDatFile;
    printer.hResModule = m_hResModule;
    printer.pStatusReader = &reader;
    std::wstring url;
    int size = 0;
    if (GetGoKorvaUrl(printer, kLinkInkPurchase, {}, &size, nullptr) == 2 && size > 0) {
        std::vector<wchar_t> buffer(static_cast<size_t>(size) / sizeof(wchar_t) + 1, L'\0');
        if (GetGoKorvaUrl(printer, kLinkInkPurchase, {}, &size, buffer.data()) == 0)
            url = buffer.data();
    }
    if (!url.empty()) {
        trace.Write(L"URL(GoKorva) = %ls\n", url.c_str());
        if (BuyInkMsgDlg(m_hResModule, m_strPrinterName.c_str(), m_strDatFile) == 1)
            OpenWebAddress(m_hWnd, url);
        return;
    }
    trace.Write(L"Failed to get URL from GoKorva\n");
    if (!m_pInkOrder || m_pInkOrder->IsEnable() == 0) return;
    BuyNowPrinter buy;
    buy.strDriverName = m_Context.strDriverName;
    buy.strModelID = m_strModelId;
    buy.strDatFileName = m_strDatFile;
    buy.hResModule = m_hResModule;
    const std::wstring extra = m_pPrinterStatus ? m_pPrinterStatus->GetInkStatusURL(false) : L"";
    OpenBuyNowURL(buy, m_hWnd, extra);
}

void CDetail::PopupInkMonitor() {
    TraceScope trace(L"CDetail::PopupInkMonitor");
    if (m_Context.strDriverName.empty() || m_strPrinterKey.empty()) return;
    const std::wstring machinePath =
        std::wstring(regnames::kModelKeyPrefix) + m_Context.strDriverName + regnames::kIcJpSuffix;
    CRegKey machine;
    const bool writable =
        machine.Open(HKEY_LOCAL_MACHINE, machinePath, false, KEY_QUERY_VALUE | KEY_SET_VALUE);
    if (!writable && !machine.Open(HKEY_LOCAL_MACHINE, machinePath, false, KEY_READ)) return;
    const DWORD initialize = machine.ReadDword(regnames::kInitialize, 0);
    const DWORD disable = machine.ReadDword(regnames::kDisable, 0);
    const std::wstring userPath = m_strPrinterKey + L"\\" + regnames::kIcJp;
    CRegKey user;
    if (!user.Open(HKEY_CURRENT_USER, userPath, true, KEY_ALL_ACCESS)) return;
    user.WriteDword(regnames::kInitialize, initialize);
    user.WriteDword(regnames::kDisable, disable);
    // The machine's request to start afresh is served once: when its flag cannot be cleared
    // there, the window remembers it, or every update would wipe the memory again.
    if (initialize != 0 && !m_bIcJpInitialized) {
        std::vector<std::wstring> subKeys;
        std::wstring name;
        for (DWORD i = 0; user.EnumKey(i, &name); ++i) subKeys.push_back(name);
        for (const std::wstring& sub : subKeys) user.DeleteSubKeyTree(sub);
        user.WriteDword(regnames::kInitialize, 0);
        if (writable) machine.WriteDword(regnames::kInitialize, 0);
        m_bIcJpInitialized = true;
    }
    if (disable == 1) {
        trace.Write(L"InkMonitorPopup Disable    = %d\n", static_cast<int>(disable));
        return;
    }
    if (!m_pPrinterStatus || !m_pPrinterStatus->IsDecoded() ||
        m_pPrinterStatus->StatusData().InkLevelCount == 0) {
        trace.Write(L"Don't Get Status\n");
        return;
    }
    const PrinterStatusData& data = m_pPrinterStatus->StatusData();
    const int inkColorNum =
        CModelDataFile(m_strDatFile, m_strModelId).ReadInt(datkeys::kInkColorNum);
    const int inks = std::min<int>(inkColorNum, static_cast<int>(PrinterStatusData::kInkSlots));
    for (int i = 0; i < inks; ++i) {
        // The scan ends at the first ink of no known colour, before its key is made.
        if (InkColourName(data.InkCode[static_cast<size_t>(i)]) == nullptr) break;
        wchar_t sub[32];
        std::swprintf(sub, 32, regnames::kPopupInkFormat, i);
        CRegKey ink;
        if (!ink.Open(HKEY_CURRENT_USER, userPath + L"\\" + sub, true, KEY_ALL_ACCESS)) continue;
        InkPopupMemory memory;
        memory.strColor = ink.ReadSz(regnames::kColor);
        memory.dwPopup = ink.ReadDword(regnames::kPopup, 0);
        memory.dwInkRemain = ink.ReadDword(regnames::kInkRemain, 100);
        memory.dwIsPopup = ink.ReadDword(regnames::kIsPopup, 0);
        const uint8_t level = i < data.InkLevelCount ? data.Ink[static_cast<size_t>(i)]
                                                     : PrinterStatusData::kInkNotAvailable;
        if (!UpdateInkPopupMemory(data.InkCode[static_cast<size_t>(i)], level, &memory)) break;
        ink.WriteSz(regnames::kColor, memory.strColor);
        ink.WriteDword(regnames::kPopup, memory.dwPopup);
        ink.WriteDword(regnames::kInkRemain, memory.dwInkRemain);
        ink.WriteDword(regnames::kIsPopup, memory.dwIsPopup);
    }
    trace.Write(L"InkStatus Write Registry Complete\n");
    CInkMonitor monitor(m_strPrinterKey);
    for (const InkMonitorCall& call : PlanInkMonitorCalls(data, inkColorNum)) {
        monitor.InkMonitorExec(m_strPrinterName, m_Context.strDriverName, m_strPortName,
                               m_strModelId, call.pszKind, call.nInk);
    }
}
