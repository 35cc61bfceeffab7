// The status window's cartridge pieces: the cartridge information dialog of its button, the
// dialog's ink icons after each status, and what the cartridge check before printing needs.
#include <array>

#include "config/driver_paths.h"
#include "config/model_data_file.h"
#include "config/res_string.h"
#include "config/trace_scope.h"
#include "window/detail.h"

namespace {
// Without an ink record: the printer cannot be reached or is in a service state.
bool HasNoInkRecord(int statusNo) {
    return statusNo == 16 || statusNo == 21 || statusNo == 22;
}
}  // namespace

void CDetail::SetupCartridgeWait() {
    CsicWaitContext context;
    context.strDatFile = m_strDatFile;
    context.strPrinterKey = m_strPrinterKey;
    context.nGeoId = GetNationCode();
    if (!m_Context.strInstallPath.empty()) {
        context.strHelpFile = ModulePathInInstallDir(
            m_Context.strInstallPath,
            CModelDataFile(m_strDatFile, m_strModelId).ReadString(datkeys::kHelpFile));
    }
    m_OwnWaitDialogs.SetCartridgeWait(context);
}

void CDetail::OnCartridgeInfo() {
    TraceScope trace(L"DoModal");
    CInkInfoDlg& dialog = m_DialogView.InkInfoDlg();
    if (dialog.IsOpen() || m_bThreadEnd) return;
    const INT_PTR result =
        dialog.DoModal(m_hWnd, m_strDatFile, m_strPrinterName, nullptr, m_hResModule);
    trace.Write(L"result = %d\n", static_cast<int>(result));
}

void CDetail::UpdateCartridgeInfoIcons() {
    CInkInfoDlg& dialog = m_DialogView.InkInfoDlg();
    if (!dialog.IsOpen() || !m_pPrinterStatus) return;
    if (HasNoInkRecord(m_pPrinterStatus->RealStatusNo())) {
        dialog.SetInkIcon(nullptr);
        return;
    }
    const PrinterStatusData& data = m_pPrinterStatus->StatusData();
    std::array<uint16_t, kCsicSlots> codes{};
    for (size_t i = 0; i < codes.size(); ++i) codes[i] = data.InkCode[i];
    dialog.SetInkIcon(codes.data());
}

void CDetail::CloseCartridgeInfo() {
    m_DialogView.InkInfoDlg().Close();
}
