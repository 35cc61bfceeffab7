/*
 * Runs the cartridge check inside a small modal window and turns its outcome into the window's
 * result. DoModal stores the job's inputs and starts the modal loop; OnInitDialog posts one
 * message, and handling it runs RunCheck and ends the window with what that returns. RunCheck
 * passes the model switch, the printer status, the schedule and the slot mask before it gets the
 * logo flags, from the status word or else from the chips. DispErrorAndSendEXCmd warns when a flag
 * is set and, on IDOK, stores today's date, which the schedule step reads at the next check.
 */
#include "cartridge/csic_wait_dialog.h"

#include "cartridge/csic_ii_status_check.h"
#include "cartridge/csic_status_check.h"
#include "cartridge/csic_warn_dialog.h"
#include "config/model_data_file.h"
#include "config/reg_key.h"
#include "config/registry_names.h"
#include "config/trace_scope.h"
#include "ids_cartridge.h"
#include "status/prn_ink_info.h"

namespace {
constexpr UINT WM_CSIC_RUN = WM_APP + 1;
constexpr int32_t kAllSlots = 0xF;
}  // namespace

CCsicWaitDialog::CCsicWaitDialog(const CsicWaitContext& context)
    : CModalDialog(IDD_CSIC_WAIT, context.hResModule), m_Context(context) {}

void CCsicWaitDialog::Initialize() {
    m_nError = 0;
    m_Flags = {};
    m_bRunning = false;
}

// The registry date counts only when its key opens and its text parses; otherwise the date is
// local time, not UTC.
CsicDate CCsicWaitDialog::Today() {
    CsicDate today;
    CRegKey debug;
    if (debug.Open(HKEY_LOCAL_MACHINE, regnames::kDebugKey, false) &&
        ParseCsicDate(debug.ReadSz(regnames::kDebugSysTimeStr), &today))
        return today;
    SYSTEMTIME now = {};
    GetLocalTime(&now);
    return CsicDate{now.wYear, now.wMonth, now.wDay};
}

// Initialize must run before each showing: with m_bRunning left true from an earlier run, the
// posted message would start no check and nothing would end the window.
INT_PTR CCsicWaitDialog::DoModal(const std::wstring& printerName, const std::wstring& datFile) {
    TraceScope trace(L"CCsicWaitDialog::DoModal");
    trace.Write(L"csPrinterName = %ls, csInfoFileName = %ls\n", printerName.c_str(),
                datFile.c_str());
    Initialize();
    m_strPrinterName = printerName;
    m_Context.strDatFile = datFile;
    return Run(m_Context.hParent);
}

BOOL CCsicWaitDialog::OnInitDialog() {
    // Shown before the check starts: the modal loop would show it only once idle.
    ShowWindow(m_hWnd, SW_SHOW);
    UpdateWindow(m_hWnd);
    PostMessageW(m_hWnd, WM_CSIC_RUN, 0, 0);
    return TRUE;
}

INT_PTR CCsicWaitDialog::DialogProc(UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_CSIC_RUN) {
        // The warning's own modal loop runs inside RunCheck and still dispatches messages to this
        // window, so the flag keeps a second check from starting within the first.
        if (!m_bRunning) {
            m_bRunning = true;
            const INT_PTR result = RunCheck();
            End(result);
        }
        return TRUE;
    }
    // Swallowed, like OK and Cancel, so the window stays until RunCheck has a result.
    if (msg == WM_CLOSE) return TRUE;
    return CModalDialog::DialogProc(msg, wParam, lParam);
}

INT_PTR CCsicWaitDialog::RunCheck() {
    TraceScope trace(L"CCsicWaitDialog::OnInitDialog");
    const CsicDate today = Today();
    trace.Write(L"Year = %d, Month = %d, Day = %d\n", today.nYear, today.nMonth, today.nDay);
    const bool enabled =
        !m_Context.strDatFile.empty() &&
        CModelDataFile(m_Context.strDatFile, datkeys::kCsicSection).ReadInt(L"MKIWT", 0) == 1;
    trace.Write(enabled ? L"MKIWT On\n" : L"MKIWT Off\n");
    if (!enabled) return IDOK;

    CsicStatusCheck status;
    const int statusResult = status.CheckPrnStatus(m_strPrinterName, CsicStatusCheck::kStatusOnly);
    if (statusResult != 0 || status.PrinterStatus() == nullptr) {
        trace.Write(L"Error CsicStatusCheck : %d\n", statusResult);
        m_nError = kErrStatus;
        return m_nError;
    }
    const PrinterStatusData& data = status.PrinterStatus()->StatusData();
    const int32_t rc = data.RcCode;
    const int32_t logo = data.LogoResult;
    trace.Write(L"RCcode : %#x\n", rc);
    trace.Write(L"LOGO result : %#x\n", logo);
    trace.Write(L"GeoID = %#x\n", m_Context.nGeoId);
    const CsicRegion region = LookupCsicRegion(m_Context.nGeoId);

    CsicDate last;
    bool haveLast = false;
    if (!m_Context.strPrinterKey.empty()) {
        CRegKey key;
        if (key.Open(HKEY_CURRENT_USER, m_Context.strPrinterKey, false))
            haveLast = ParseCsicDate(key.ReadSz(regnames::kCsicLastCheck), &last);
    }
    // A last date that is absent or does not parse goes in as null, not as an empty date.
    if (!IsCsicCheckDue(region.nSchedule, today, haveLast ? &last : nullptr, rc)) {
        trace.Write(L"Check not due\n");
        return IDOK;
    }

    // An RC code of 0 or -1 selects all four slots, any other its low four bits: 0x25 gives mask
    // 0x5, while 0x30 gives 0 and ends with kErrNoSlot.
    const int32_t mask = rc == -1 || rc == 0 ? kAllSlots : rc & kAllSlots;
    if (mask == 0) {
        m_nError = kErrNoSlot;
        return m_nError;
    }
    // -1 means the status reported no logo word. The chip query then gets the RC code itself, not
    // the mask.
    if (logo != -1) {
        CsicWrDlg::CheckLOGOflagErr(logo, mask, &m_Flags);
    } else {
        CsicIIStatusCheck chips;
        const int result = chips.CheckComInkStatus(m_strPrinterName, 1, 1, rc, true);
        if (result != 0) {
            trace.Write(L"Error CsicIIStatusCheck : %d\n", result);
            m_nError = kErrChips;
            return m_nError;
        }
        m_Flags = chips.LogoFlags();
    }
    std::array<std::wstring, 4> names;
    CPrnInkInfo catalogue(m_Context.hResModule);
    for (int i = 0; i < kCsicSlots; ++i)
        names[i] = catalogue.GetInkTypeBySlot(m_strPrinterName, data.InkCode[i], i);
    return DispErrorAndSendEXCmd(m_Flags, names, region, today);
}

INT_PTR CCsicWaitDialog::DispErrorAndSendEXCmd(const CsicLogoFlags& flags,
                                               const std::array<std::wstring, 4>& names,
                                               const CsicRegion& region, const CsicDate& today) {
    TraceScope trace(L"CCsicWaitDialog::DispErrorAndSendEXCmd");
    if (!AnyLogoFlag(flags)) {
        trace.Write(L"Check result : all OK\n");
        return IDOK;
    }
    const INT_PTR answer =
        ShowCsicWarning(m_hWnd, m_Context.hResModule, region.nVariant, flags, m_strPrinterName,
                        names, region.nFlag, m_Context.strHelpFile);
    trace.Write(L"Warning result : iRet = %ls\n", answer == IDOK       ? L"IDOK"
                                                  : answer == IDCANCEL ? L"IDCANCEL"
                                                                       : L"OtherID");
    // Only IDOK stores the date; after any other answer the next check still sees the old one.
    if (answer == IDOK) {
        if (!m_Context.strPrinterKey.empty()) {
            CRegKey key;
            if (key.Open(HKEY_CURRENT_USER, m_Context.strPrinterKey, true))
                key.WriteSz(regnames::kCsicLastCheck, FormatCsicDate(today));
        }
        return IDOK;
    }
    // Any further answer, such as -1 from ShowCsicWarning, is folded into 16.
    return answer == IDCANCEL || answer == kAnswerOther ? answer : kAnswerOther;
}
