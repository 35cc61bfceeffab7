#include "window/tip_view.h"

#include <commctrl.h>

#include <cwchar>

#include "config/res_string.h"
#include "config/trace_scope.h"
#include "resource_ids.h"
#include "status/printer_status.h"
#include "window/base/scaled_icon.h"
#include "window/progress_info.h"

namespace {
// Setting and removing the subclass must use the same procedure and id.
constexpr UINT_PTR kSubclassId = 0x4B58;
constexpr CTipView::Tip kInkLowTip = {IDS_TIP_INKLOW, IDS_TIP_INKLOW_HELP};
constexpr CTipView::Tip kGenuineTip = {IDS_TIP_GENUINE, IDS_TIP_GENUINE_HELP};
}  // namespace

const std::vector<int>& CTipView::Controls() const {
    static const std::vector<int> ids = {IDC_TIP_TOGGLE, IDC_TIP_TEXT, IDC_TIP_HELP, IDC_TIP_ICON};
    return ids;
}

int CTipView::MarkerId() const {
    return IDC_MARK_BUTTONS;
}

// A tip counts only with both its text and its help string present.
bool CTipView::Usable(const Tip& tip) const {
    return !LoadResString(tip.textId, m_hModule).empty() &&
           !LoadResString(tip.helpId, m_hModule).empty();
}

bool CTipView::Initialize(HWND dialog, HMODULE module, const ViewFiles& files) {
    if (!CViewBase::Initialize(dialog, module, files)) return false;
    // At the window's resolution rather than the system's icon size the template gives it.
    m_TipIcon.reset(SetStaticIconForWindow(Item(IDC_TIP_ICON), module, IDI_TIP, 32));
    int count = _wtoi(LoadResString(IDS_TIP_COUNT, module).c_str());
    m_bInkLowUsable = Usable(kInkLowTip);
    m_bGenuineUsable = Usable(kGenuineTip);
    if (m_bInkLowUsable) --count;
    if (m_bGenuineUsable) --count;
    m_Tips.clear();
    for (int k = 0; k < count; ++k) {
        Tip tip = {static_cast<UINT>(IDS_TIP_FIRST + k), static_cast<UINT>(IDS_TIP_HELP_FIRST + k)};
        if (Usable(tip)) m_Tips.push_back(tip);
    }
    SetWindowSubclass(Item(IDC_TIP_TEXT), SubclassProc, kSubclassId,
                      reinterpret_cast<DWORD_PTR>(this));
    return true;
}

void CTipView::End() {
    if (m_bTimer) KillTimer(Item(IDC_TIP_TEXT), kTimerId);
    m_bTimer = false;
    RemoveWindowSubclass(Item(IDC_TIP_TEXT), SubclassProc, kSubclassId);
}

bool CTipView::IsControlShown(int id) const {
    return id == IDC_TIP_TOGGLE || m_bDisplayTips;
}

void CTipView::SetDisplayTips(bool display) {
    m_bDisplayTips = display;
    ApplyControls();
}

bool CTipView::ShowWindow(bool show) {
    bool previous = CViewBase::ShowWindow(show);
    // The flag keeps repeated calls from restarting the timer, and a tip already showing stays.
    if (show && !m_bTimer) {
        SetTimer(Item(IDC_TIP_TEXT), kTimerId, kPeriod, nullptr);
        m_bTimer = true;
        if (m_iNowIndex < 0) ChangeNextTip();
    } else if (!show) {
        if (m_bTimer) KillTimer(Item(IDC_TIP_TEXT), kTimerId);
        m_bTimer = false;
        // Hiding forgets the position, so the next showing begins with the first tip.
        m_iNowIndex = -1;
    }
    return previous;
}

void CTipView::ShowCurrent() {
    std::wstring text;
    // An index outside the list leaves the text empty, which clears the control.
    if (m_iNowIndex >= 0 && m_iNowIndex < static_cast<int>(m_Tips.size()))
        text = LoadResString(m_Tips[static_cast<size_t>(m_iNowIndex)].textId, m_hModule);
    SetWindowTextW(Item(IDC_TIP_TEXT), text.c_str());
}

void CTipView::ChangeNextTip() {
    TraceScope trace(L"CTipView::ChangeNextTip");
    ++m_iNowIndex;
    // Wraps at the end: with three tips, index 2 goes to 3 and then to 0. An empty list goes back
    // to -1.
    if (m_iNowIndex < 0 || m_iNowIndex >= static_cast<int>(m_Tips.size())) m_iNowIndex = 0;
    if (m_Tips.empty()) m_iNowIndex = -1;
    trace.Write(L"m_iNowIndex = %d\n", m_iNowIndex);
    // Gives the new tip its full time, whatever caused the change.
    m_nTicks = 0;
    ShowCurrent();
}

UINT CTipView::CurrentHelpId() const {
    if (m_iNowIndex < 0 || m_iNowIndex >= static_cast<int>(m_Tips.size())) return 0;
    return m_Tips[static_cast<size_t>(m_iNowIndex)].helpId;
}

void CTipView::OnTick() {
    if (++m_nTicks < kTicksPerTip) return;
    m_nTicks = 0;
    // With 14 seconds or less of the job left, the tip stays. The count was already reset, so the
    // next attempt comes a full period later.
    if (m_bRemainValid && m_dwRemain <= 14) return;
    ChangeNextTip();
}

bool CTipView::HasTip(UINT textId) const {
    for (const Tip& tip : m_Tips) {
        if (tip.textId == textId) return true;
    }
    return false;
}

// Leaves m_iNowIndex alone, so the caller has to Restart afterwards.
void CTipView::RemoveTip(UINT textId) {
    for (auto it = m_Tips.begin(); it != m_Tips.end(); ++it) {
        if (it->textId == textId) {
            m_Tips.erase(it);
            return;
        }
    }
}

void CTipView::Restart() {
    m_iNowIndex = -1;
    ChangeNextTip();
}

void CTipView::SetViewStatus(const CPrinterStatus* status, const CProgressInfo* info) {
    const PMJobRecord* record = info != nullptr ? info->GetValidProgressData() : nullptr;
    // Updated ahead of the early return, so a missing record also ends the hold in OnTick.
    m_bRemainValid = record != nullptr && record->dwRemainTimeValid != 0;
    m_dwRemain = record != nullptr ? record->dwRemainTime : 0;
    if (record == nullptr || status == nullptr || !status->IsDecoded() ||
        status->StatusData().InkLevelCount == 0)
        return;
    const PrinterStatusData& data = status->StatusData();
    bool changed = false;
    if (m_bInkLowUsable) {
        // Adding and removing use different tests: the tip goes when both words are 0 and comes
        // when a bit of the mask is set. WarningBits of 0x2 does neither, so the list stays as it
        // was.
        if (data.WarningBits == 0 && data.InkConditionBits == 0 && HasTip(kInkLowTip.textId)) {
            RemoveTip(kInkLowTip.textId);
            changed = true;
        } else if ((data.WarningBits & 0x11111111u) != 0 && !HasTip(kInkLowTip.textId)) {
            m_Tips.push_back(kInkLowTip);
            changed = true;
        }
    }
    if (m_bGenuineUsable) {
        // -1 is excluded first, because its bits would all match the mask. Then 0x100 counts as an
        // error and 0x0F0 does not.
        bool logoError = data.LogoResult != -1 && (data.LogoResult & 0xF0F) != 0;
        if (logoError && !HasTip(kGenuineTip.textId)) {
            // Goes to the front, so the Restart below shows it at once.
            m_Tips.insert(m_Tips.begin(), kGenuineTip);
            changed = true;
        } else if (!logoError && HasTip(kGenuineTip.textId)) {
            RemoveTip(kGenuineTip.textId);
            changed = true;
        }
    }
    if (changed) Restart();
    if (record->dwJobId != m_dwJobId) {
        // A new job moves on to the next tip, except for id 0, on the first update, or when
        // Restart has just chosen a tip.
        if (record->dwJobId != 0 && !m_bFirstUpdate && !changed) ChangeNextTip();
        m_dwJobId = record->dwJobId;
    }
    m_bFirstUpdate = false;
}

LRESULT CALLBACK CTipView::SubclassProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                        DWORD_PTR data) {
    if (msg == WM_TIMER && wParam == kTimerId) {
        reinterpret_cast<CTipView*>(data)->OnTick();
        return 0;
    }
    // Takes the subclass off before the window is gone, in case End has not run; the message still
    // goes on to the default handling.
    if (msg == WM_NCDESTROY) RemoveWindowSubclass(hwnd, SubclassProc, kSubclassId);
    return DefSubclassProc(hwnd, msg, wParam, lParam);
}
