/*
 * Runs one cartridge check and leaves its result in the summary, the slot records and an error
 * code. DoModal resets these, then either opens the window, whose OnInitDialog posts WM_CSIC_RUN
 * so that DialogProc calls RunCheck, or calls RunCheck directly. RunCheck derives per-slot flags
 * from the status word or from the chips and hands them to DispError. DispError fills the results
 * and, when a window is in use, shows the warning before the wait window ends.
 */
#include "cartridge/tavor_wait_dlg.h"

#include "cartridge/csic_ii_status_check.h"
#include "cartridge/csic_schedule.h"
#include "cartridge/csic_status_check.h"
#include "cartridge/csic_warn_dialog.h"
#include "config/model_data_file.h"
#include "config/trace_scope.h"
#include "ids_cartridge.h"
#include "status/prn_ink_info.h"

namespace {
constexpr UINT WM_CSIC_RUN = WM_APP + 1;
constexpr int kErrPrinterName = -50;
constexpr int kErrStatus = -63;
constexpr int kErrNoSlot = -64;
constexpr int kErrChips = -65;
}  // namespace

CTavorWaitDlg::CTavorWaitDlg(const CsicWaitContext& context)
    : CModalDialog(IDD_CSIC_WAIT, context.hResModule), m_Context(context) {}

void CTavorWaitDlg::Initialize() {
    m_nError = 0;
    m_Summary = CsicGenuineSummary{};
    m_Records = {};
}

int CTavorWaitDlg::DoModal(const std::wstring& printerName, int dialogFlag) {
    TraceScope trace(L"CTavorWaitDlg::DoModal");
    Initialize();
    m_strPrinterName = printerName;
    if (printerName.empty()) return kErrPrinterName;
    m_bShowWindow = dialogFlag != 0;
    if (m_bShowWindow) {
        if (Run(m_Context.hParent) != -1) return m_nError;
        trace.Write(L"Failed to create dialog window\n");
        // RunCheck and DispError read this flag too: cleared, it keeps the fallback run from
        // showing a warning.
        m_bShowWindow = false;
    } else {
        trace.Write(L"Not create window\n");
    }
    RunCheck();
    return m_nError;
}

BOOL CTavorWaitDlg::OnInitDialog() {
    // The check runs once the window is on the screen: the modal loop would show it only when
    // its queue runs empty, which the running check never lets happen.
    ShowWindow(m_hWnd, SW_SHOW);
    UpdateWindow(m_hWnd);
    PostMessageW(m_hWnd, WM_CSIC_RUN, 0, 0);
    return TRUE;
}

INT_PTR CTavorWaitDlg::DialogProc(UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_CSIC_RUN) {
        // Messages dispatched during the check can reach this procedure again, so the flag keeps a
        // second run from starting inside the first. End comes last because the warning is given
        // this window's handle.
        if (!m_bRunning) {
            m_bRunning = true;
            RunCheck();
            m_bRunning = false;
            End(IDOK);
        }
        return TRUE;
    }
    // Swallowed before the base class sees it: closing is left to End after the check.
    if (msg == WM_CLOSE) return TRUE;
    return CModalDialog::DialogProc(msg, wParam, lParam);
}

void CTavorWaitDlg::RunCheck() {
    TraceScope trace(L"CTavorWaitDlg::OnInitDialog");
    CsicStatusCheck status;
    const int statusResult = status.CheckPrnStatus(m_strPrinterName, CsicStatusCheck::kStatusOnly);
    if (statusResult != 0 || status.PrinterStatus() == nullptr) {
        trace.Write(L"Error CsicStatusCheck : %d\n", statusResult);
        m_nError = kErrStatus;
        return;
    }
    const PrinterStatusData& data = status.PrinterStatus()->StatusData();
    std::array<std::wstring, 4> names;
    CPrnInkInfo catalogue(m_Context.hResModule);
    for (int i = 0; i < kCsicSlots; ++i) {
        // Only the low byte of each code is kept: 0x0123 is stored as 0x23.
        m_Records[i].m1 = static_cast<uint8_t>(data.InkCode[i] & 0xFF);
        m_Records[i].m2 = static_cast<uint8_t>(data.InkCode[10 + i] & 0xFF);
        trace.Write(L"Ink field m1 = %#x, m2 = %#x\n", m_Records[i].m1, m_Records[i].m2);
        names[i] = catalogue.GetInkTypeBySlot(m_strPrinterName, data.InkCode[i], i);
    }
    int32_t rc = data.RcCode;
    // Both values become 0xF, all four low bits set. For other codes only those bits count: 0x13
    // gives 0x3, while 0x10 gives 0 and ends with kErrNoSlot.
    if (rc == -1 || rc == 0) rc = 0xF;
    trace.Write(L"RCcode = %#x\n", rc);
    if ((rc & 0xF) == 0) {
        m_nError = kErrNoSlot;
        return;
    }
    const int32_t logo = data.LogoResult;
    trace.Write(L"LOGO result : %#x\n", logo);
    CsicLogoFlags flags{};
    // Only -1 leads to the chips; 0 is a result and is judged from the status.
    if (logo != -1) {
        CsicWrDlg::CheckLOGOflagErr(logo, rc & 0xF, &flags);
        for (int i = 0; i < kCsicSlots; ++i)
            trace.Write(L"*** Bit %d   ink : %ls\n", i, flags[i] ? L"Error ***" : L"Ok    ***");
    } else {
        CsicIIStatusCheck chips;
        const int result = chips.CheckComInkStatus(m_strPrinterName, 1, 1, rc, m_bShowWindow);
        if (result != 0) {
            trace.Write(L"Error CsicIIStatusCheck : %d\n", result);
            m_nError = kErrChips;
            return;
        }
        flags = chips.LogoFlags();
    }
    DispError(flags, names);
}

void CTavorWaitDlg::DispError(const CsicLogoFlags& flags,
                              const std::array<std::wstring, 4>& names) {
    TraceScope trace(L"CTavorWaitDlg::DispError");
    for (int i = 0; i < kCsicSlots; ++i) m_Records[i].nLogoError = flags[i] == 1 ? 1 : 0;
    const bool error = AnyLogoFlag(flags);
    m_Summary.nLogoError = error ? 1 : 0;
    trace.Write(error ? L"Check result : logo error occured\n" : L"Check result : all OK\n");
    if (!error || !m_bShowWindow) return;

    const CsicRegion region = LookupCsicRegion(m_Context.nGeoId);
    const int mkiwt =
        m_Context.strDatFile.empty()
            ? 0
            : CModelDataFile(m_Context.strDatFile, datkeys::kCsicSection).ReadInt(L"MKIWT", 0);
    // A region's variant needs both MKIWT = 1 in the model data and the region's flag = 1; without
    // a data file MKIWT counts as 0, so the variant is 0.
    const int variant = mkiwt == 1 && region.nFlag == 1 ? region.nVariant : 0;
    const INT_PTR answer =
        ShowCsicWarning(m_hWnd, m_Context.hResModule, variant, flags, m_strPrinterName, names,
                        region.nFlag, m_Context.strHelpFile);
    // Any answer but IDCANCEL counts as 1, which is also the value left when no warning is shown.
    m_Summary.nAnswer = answer == IDCANCEL ? 2 : 1;
}
