#include "window/support_view.h"

#include "config/res_string.h"
#include "config/trace_scope.h"
#include "resource_ids.h"

const std::vector<int>& CSupportView::Controls() const {
    static const std::vector<int> ids = {IDC_SUPPORT_BTN, IDC_INKTANKVIEW_BTN};
    return ids;
}

int CSupportView::MarkerId() const {
    return IDC_MARK_SUPPORT;
}

bool CSupportView::IsControlShown(int id) const {
    if (id == IDC_SUPPORT_BTN) return m_bSupportLink;
    // Reached for the ink tank button, which needs both state 3 and the owner's permission.
    return m_nState == 3 && m_bInkTankViewCtrl;
}

bool CSupportView::IsControlEnabled(int id) const {
    // Without an HTML viewer the support button stays visible but disabled.
    if (id == IDC_SUPPORT_BTN) return m_bSupportLink && m_bHtmlViewer;
    return IsControlShown(id);
}

void CSupportView::GetSize(int* width, int* height) const {
    CViewBase::GetSize(width, height);
    if (height != nullptr && !IsControlShown(IDC_SUPPORT_BTN) &&
        !IsControlShown(IDC_INKTANKVIEW_BTN))
        *height = 0;
}

void CSupportView::SetState(int state) {
    CViewBase::SetState(state);
    // Visibility depends on m_nState, so it is worked out again after the base has taken the new
    // state.
    ApplyControls();
}

void CSupportView::SetViewStatus(const CPrinterStatus*, const CProgressInfo*) {
    TraceScope trace(L"CSupportView::SetViewStatus");
    trace.Write(L"nInkTankViewCtrlBtn : %d\n", m_bInkTankViewCtrl ? 1 : 0);
    SetInkTankViewCtrlButtonText();
    ApplyControls();
}

void CSupportView::SetInkTankViewCtrlButtonText() {
    TraceScope trace(L"CSupportView::SetInkTankViewCtrlButtonText");
    std::wstring text =
        LoadResString(m_bInkTankViewState ? IDS_INKTANK_HIDE : IDS_INKTANK_SHOW, m_hModule);
    trace.Write(L"Button text : %ls\n", text.c_str());
    SetWindowTextW(Item(IDC_INKTANKVIEW_BTN), text.c_str());
}
