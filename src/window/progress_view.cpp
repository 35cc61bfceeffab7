/*
 * Shows the record of the printing job in the dialog's controls. Initialize attaches the bar, the
 * pictures and the button text once; after that each SetViewStatus call takes the valid record
 * from CProgressInfo and spreads it over text, media, bar and buttons. The view remembers the last
 * media codes, job id and pause state, so that labels and buttons are touched when something
 * changed and not on each update. Without a valid record the controls keep what they show.
 */
#include "window/progress_view.h"

#include <cwchar>

#include "config/res_string.h"
#include "resource_ids.h"
#include "window/progress_info.h"
#include "window/text_fit.h"

namespace {
std::wstring Format1(const std::wstring& format, long value) {
    wchar_t text[512] = {};
    // _snwprintf writes no terminator when it cuts the text, so the zeroed last element supplies
    // it.
    _snwprintf(text, 511, format.c_str(), value);
    return text;
}

std::wstring Bounded(const char16_t* text, size_t chars) {
    std::wstring result;
    // Stops at the first zero or after chars characters, so a name that fills its whole field
    // without a terminator is still read within bounds.
    for (size_t i = 0; i < chars && text[i] != 0; ++i) result += static_cast<wchar_t>(text[i]);
    return result;
}
}  // namespace

const std::vector<int>& CProgressView::Controls() const {
    static const std::vector<int> ids = {
        IDC_PRG_FIXED_PICTURE,  IDC_DOCUMENT_NAME,   IDC_JOB_COUNTERS, IDC_REMAIN_TIME,
        IDC_PRINTING_ANIMATION, IDC_PROGRESS_BAR,    IDC_MEDIA_INFO,   IDC_PRNSTOP_BTN,
        IDC_PRNPAUSE_BTN,       IDC_PRG_INKORDER_BTN};
    return ids;
}

int CProgressView::MarkerId() const {
    return IDC_MARK_PROGRESS;
}

bool CProgressView::Initialize(HWND dialog, HMODULE module, const ViewFiles& files) {
    if (!CViewBase::Initialize(dialog, module, files)) return false;
    m_Bar.Attach(Item(IDC_PROGRESS_BAR));
    m_Bar.SetColors(GetSysColor(COLOR_ACTIVECAPTION), RGB(255, 255, 255));
    m_Bar.SetRange(0, 100);
    m_Bar.SetPos(0);
    // m_hBitmapModule is read here, so SetBitmapModule has to come before Initialize.
    m_Animation.Attach(Item(IDC_PRINTING_ANIMATION), m_hBitmapModule, module);
    m_Animation.SetFrames({IDB_PRINTING_1, IDB_PRINTING_2, IDB_PRINTING_3});
    m_Fixed.Attach(Item(IDC_PRG_FIXED_PICTURE), m_hBitmapModule, module);
    m_Fixed.SetFrames({IDB_BRAND});
    m_InkOrder.SetText(LoadResString(IDS_INKORDER_BTN, module));
    return true;
}

void CProgressView::End() {
    m_Animation.Stop();
}

bool CProgressView::ShowWindow(bool show) {
    if (show) {
        m_Animation.Start();
    } else {
        m_Animation.Stop();
    }
    return CViewBase::ShowWindow(show);
}

bool CProgressView::IsControlShown(int id) const {
    return id != IDC_PRG_INKORDER_BTN || m_bInkOrderLink;
}

void CProgressView::SetInkOrderLink(bool available) {
    m_bInkOrderLink = available;
    ApplyControls();
}

void CProgressView::SetInkOrderText(const std::wstring& text) {
    // An empty text keeps the label loaded from the resources.
    if (!text.empty()) m_InkOrder.SetText(text);
}

bool CProgressView::DrawItem(UINT control, const DRAWITEMSTRUCT* draw) {
    if (control != IDC_PRG_INKORDER_BTN) return false;
    m_InkOrder.Draw(draw);
    return true;
}

void CProgressView::SetText(int id, const std::wstring& text) const {
    wchar_t current[512] = {};
    GetWindowTextW(Item(id), current, 512);
    // Writing only a changed text spares the control a repaint on each status update.
    if (text != current) SetWindowTextW(Item(id), text.c_str());
}

void CProgressView::SetMedia(const PMJobRecord& record) {
    // The three codes stand for the texts: while they stay the same, the strings are neither
    // rebuilt nor measured. The flag lets the first record through even when its codes are all 0.
    if (m_bHaveMedia && record.wPaperSource == m_wPaperSource &&
        record.wMediaType == m_wMediaType && record.wPaperSize == m_wPaperSize)
        return;
    // The paper source is known to the record but not shown.
    std::wstring text = LoadResString(IDS_MEDIA_TYPE, m_hModule) + L" : " +
                        Bounded(record.szMediaType, kPMNameChars) + L"\r\n" +
                        LoadResString(IDS_PAPER_SIZE, m_hModule) + L" : " +
                        Bounded(record.szPaperSize, kPMNameChars) + L"\r\n";
    HWND box = Item(IDC_MEDIA_INFO);
    // Fitting comes before the comparison because the box holds the fitted text; comparing the
    // full text would rewrite a shortened one each time.
    text = FitLinesToControl(box, text);
    int length = GetWindowTextLengthW(box);
    // One extra element takes the terminator that GetWindowTextW writes; the resize below drops it
    // again.
    std::wstring current(static_cast<size_t>(length) + 1, L'\0');
    GetWindowTextW(box, current.data(), length + 1);
    current.resize(static_cast<size_t>(length));
    if (current != text) {
        SetWindowTextW(box, text.c_str());
        HideCaret(box);
    }
    m_wPaperSource = record.wPaperSource;
    m_wMediaType = record.wMediaType;
    m_wPaperSize = record.wPaperSize;
    m_bHaveMedia = true;
}

void CProgressView::SetPause(bool paused) {
    // The overlay is set on each call, ahead of the early return; the button label changes only
    // with the state.
    m_Animation.SetOverlay(paused ? IDI_PAUSED : 0, 32, 0, 32, false);
    int state = paused ? 1 : 0;
    if (state == m_nPaused) return;
    m_nPaused = state;
    SetText(IDC_PRNPAUSE_BTN, LoadResString(paused ? IDS_BTN_RESUME : IDS_BTN_PAUSE, m_hModule));
    HWND pause = Item(IDC_PRNPAUSE_BTN);
    // On a change of state, a disabled pause button comes back and takes the focus, provided that
    // stop is enabled and the view itself is.
    if (!IsWindowEnabled(pause) && IsWindowEnabled(Item(IDC_PRNSTOP_BTN)) && m_bEnabled) {
        EnableWindow(pause, TRUE);
        SetFocus(pause);
    }
}

void CProgressView::SetViewStatus(const CPrinterStatus*, const CProgressInfo* info) {
    const PMJobRecord* record = info != nullptr ? info->GetValidProgressData() : nullptr;
    if (record == nullptr) return;
    SetText(IDC_DOCUMENT_NAME, Bounded(record->szDocument, kPMNameChars));
    wchar_t counters[512] = {};
    _snwprintf(counters, 511, LoadResString(IDS_JOB_COUNTERS, m_hModule).c_str(),
               static_cast<int>(record->dwSheets1), static_cast<int>(record->dwSheets2));
    SetText(IDC_JOB_COUNTERS, counters);
    SetMedia(*record);

    // Stays empty when the record has no valid time, which clears the old text from the control.
    std::wstring remain;
    if (record->dwRemainTimeValid != 0) {
        // Whole minutes are shown from 60 seconds up: 150 gives 2 minutes, 59 stays 59 seconds.
        if (record->dwRemainTime >= 60) {
            remain = Format1(LoadResString(IDS_REMAIN_MINUTES, m_hModule),
                             static_cast<long>(record->dwRemainTime / 60));
        } else {
            remain = Format1(LoadResString(IDS_REMAIN_SECONDS, m_hModule),
                             static_cast<long>(record->dwRemainTime));
        }
    }
    SetText(IDC_REMAIN_TIME, remain);

    // The casts make large unsigned values negative: 0xFFFFFFFF becomes -1. Such a progress value
    // leaves the bar where it is, while a maximum below 1 sets it back to 0 of 100.
    auto numerator = static_cast<int32_t>(record->dwProgress);
    auto denominator = static_cast<int32_t>(record->dwProgressMax);
    if (denominator < 1) {
        m_Bar.SetRange(0, 100);
        m_Bar.SetPos(0);
    } else if (numerator >= 0) {
        m_Bar.SetRange(0, denominator);
        m_Bar.SetPos(numerator);
    }

    // A new job gets both buttons back, even if they were disabled during the previous one.
    if (record->dwJobId != m_dwJobId) {
        m_dwJobId = record->dwJobId;
        if (m_bEnabled) {
            EnableWindow(Item(IDC_PRNSTOP_BTN), TRUE);
            EnableWindow(Item(IDC_PRNPAUSE_BTN), TRUE);
        }
    }
    // Runs after the buttons are enabled again, because SetPause reads their state; for a new job
    // it then has no reason to move the focus.
    SetPause((record->dwJobStatus & KVM_JOBSTATUS_PAUSED) != 0);
}
