/*
 * Fills and runs the package pop-up from the content handed over at construction. On opening, the
 * texts are set first, then each ink level is turned into a gauge view that drives both the gauge
 * and the text below it. Strings come from the resource module, with plain fallbacks for the
 * number, printer and ink name formats. The order button only ends the dialog with its own id; the
 * caller acts on that answer.
 */
#include "ordering/package_popup_dlg.h"

#include <cstdio>

#include "config/res_string.h"
#include "resource_ids.h"
#include "status/ink_catalogue.h"
#include "status/printer_status_data.h"
#include "window/controls/sector_graph.h"

namespace {

constexpr int kSlots = 4;

std::wstring Format(const std::wstring& format, int value) {
    // A missing format string still shows the bare number.
    if (format.empty()) return std::to_wstring(value);
    wchar_t buffer[128] = {};
    std::swprintf(buffer, 128, format.c_str(), value);
    return buffer;
}

// Replaces the first "%s" by search, not by printf, so percent signs in a printer name stay plain
// text and its length is not limited. A format without "%s" is returned as it is, without the
// value.
std::wstring Format(const std::wstring& format, const std::wstring& value) {
    if (format.empty()) return value;
    const size_t at = format.find(L"%s");
    if (at == std::wstring::npos) return format;
    return format.substr(0, at) + value + format.substr(at + 2);
}

}  // namespace

// Status codes share the byte with percentages, so the named codes are picked out before the range
// test, which turns the remaining values above 100 into "unknown". The gauge value stays 0 except
// for a real percentage. With a low border of 20, level 21 gives kPercent, level 20 gives
// kPercentLow, and level 0 gives kEmpty, not low.
PackageGaugeView GaugeViewForLevel(uint8_t level, uint32_t lowBorder) {
    PackageGaugeView view;
    switch (level) {
        case 0:
            view.nState = CSectorGraph::Out;
            view.label = PackageGaugeView::kEmpty;
            return view;
        case PrinterStatusData::kInkReplace:
            view.nState = CSectorGraph::Out;
            view.label = PackageGaugeView::kReplace;
            return view;
        case PrinterStatusData::kInkCartridgeIssue:
            view.nState = CSectorGraph::Failed;
            view.label = PackageGaugeView::kCheck;
            return view;
        default:
            break;
    }
    if (level > kMaxInkPercent) {
        view.nState = CSectorGraph::Unknown;
        view.label = PackageGaugeView::kUnknown;
        return view;
    }
    view.nValue = level;
    view.nState = CSectorGraph::Normal;
    view.label = level <= lowBorder ? PackageGaugeView::kPercentLow : PackageGaugeView::kPercent;
    return view;
}

// Cuts at the first line break, then at the length limit: "Offer\r\nMore" becomes "Offer". A title
// that starts with a line break becomes empty, and SetTexts then uses the resource heading.
std::wstring FitPackageTitle(const std::wstring& title) {
    std::wstring line = title.substr(0, title.find_first_of(L"\r\n"));
    if (line.size() > kPackageTitleChars) line.resize(kPackageTitleChars);
    return line;
}

std::wstring FitPackageText(const std::wstring& text) {
    return text.size() > kPackageTextChars ? text.substr(0, kPackageTextChars) : text;
}

CPackagePopUpDlg::CPackagePopUpDlg(HINSTANCE resModule, PackagePopUpContent content)
    : CModalDialog(IDD_PACKAGE_POPUP, resModule), m_Content(std::move(content)) {}

// Defined here because the header only declares CSectorGraph, and destroying the gauges needs the
// complete type.
CPackagePopUpDlg::~CPackagePopUpDlg() = default;

BOOL CPackagePopUpDlg::OnInitDialog() {
    SetTexts();
    ShowInks();
    // An offer the user cannot see is no offer: come to the front, or at least on top briefly.
    if (!SetForegroundWindow(m_hWnd)) {
        SetWindowPos(m_hWnd, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
        SetWindowPos(m_hWnd, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    }
    return TRUE;
}

INT_PTR CPackagePopUpDlg::DialogProc(UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_COMMAND && LOWORD(wParam) == IDC_PKG_ORDER) {
        End(IDC_PKG_ORDER);
        return TRUE;
    }
    // Enter answers with the default button, which the dialog manager sends as its own id.
    if (msg == WM_COMMAND && LOWORD(wParam) == IDOK) return TRUE;
    return CModalDialog::DialogProc(msg, wParam, lParam);
}

void CPackagePopUpDlg::SetTexts() {
    std::wstring title = FitPackageTitle(m_Content.strTitle);
    if (title.empty()) title = LoadResString(IDS_PKG_TITLE, m_hResModule);
    std::wstring text = FitPackageText(m_Content.strText);
    if (text.empty()) text = LoadResString(IDS_PKG_TEXT, m_hResModule);
    SetDlgItemTextW(m_hWnd, IDC_PKG_TITLE, title.c_str());
    SetDlgItemTextW(m_hWnd, IDC_PKG_TEXT, text.c_str());
    const std::wstring printer =
        Format(LoadResString(IDS_PKG_PRINTER, m_hResModule), m_Content.strPrinter);
    SetDlgItemTextW(m_hWnd, IDC_PKG_PRINTER, printer.c_str());

    // The heading in the dialog's face, bold and a little larger.
    const HWND item = GetDlgItem(m_hWnd, IDC_PKG_TITLE);
    auto font = reinterpret_cast<HFONT>(SendMessageW(item, WM_GETFONT, 0, 0));
    if (font == nullptr) font = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    // The current font fills the whole description; only height and weight are replaced, so face
    // and character set stay those of the dialog.
    LOGFONTW log = {};
    GetObjectW(font, sizeof(log), &log);
    HDC dc = GetDC(m_hWnd);
    // Nine points in pixels, for example 12 at 96 dpi. The minus sign asks for character height
    // rather than cell height.
    log.lfHeight = -MulDiv(9, GetDeviceCaps(dc, LOGPIXELSY), 72);
    ReleaseDC(m_hWnd, dc);
    log.lfWeight = FW_BOLD;
    // WM_SETFONT does not hand over ownership, so the member keeps the font alive while the
    // heading uses it. If creation fails, the heading keeps its former font.
    m_TitleFont.reset(CreateFontIndirectW(&log));
    if (m_TitleFont) {
        SendMessageW(item, WM_SETFONT, reinterpret_cast<WPARAM>(m_TitleFont.get()), FALSE);
    }
}

// Visits all four slots, not just the reported inks, so that the controls of unused ones are
// hidden. With two inks, slots 0 and 1 are filled and slots 2 and 3 hidden; with none, the "no
// levels" text appears instead.
void CPackagePopUpDlg::ShowInks() {
    const int shown = static_cast<int>(std::min<size_t>(m_Content.inks.size(), kSlots));
    for (int slot = 0; slot < kSlots; ++slot) {
        const int show = slot < shown ? SW_SHOW : SW_HIDE;
        ShowWindow(GetDlgItem(m_hWnd, IDC_PKG_INK1 + slot), show);
        ShowWindow(GetDlgItem(m_hWnd, IDC_PKG_LEVEL1 + slot), show);
        if (slot >= shown) {
            ShowWindow(GetDlgItem(m_hWnd, IDC_PKG_GAUGE1 + slot), SW_HIDE);
            continue;
        }
        const OrderInk& ink = m_Content.inks[static_cast<size_t>(slot)];
        const PackageGaugeView view = GaugeViewForLevel(ink.byLevel, m_Content.dwLowBorder);
        auto gauge = std::make_unique<CSectorGraph>(m_hResModule);
        if (gauge->Create(m_hWnd, IDC_PKG_GAUGE1 + slot)) {
            gauge->SetThreshold(static_cast<int>(m_Content.dwLowBorder));
            gauge->SetValue(view.nValue);
            gauge->SetState(view.nState);
            // The vector keeps the gauge objects for the life of the dialog. One whose Create
            // failed is dropped at the end of the pass, while its name and level text are still
            // written.
            m_Gauges.push_back(std::move(gauge));
        }
        SetDlgItemTextW(m_hWnd, IDC_PKG_INK1 + slot, InkName(ink, slot).c_str());
        SetDlgItemTextW(m_hWnd, IDC_PKG_LEVEL1 + slot, LevelText(ink, view).c_str());
    }
    ShowWindow(GetDlgItem(m_hWnd, IDC_PKG_NOLEVELS), shown == 0 ? SW_SHOW : SW_HIDE);
}

std::wstring CPackagePopUpDlg::InkName(const OrderInk& ink, int slot) const {
    // The ordering names of the catalogue, found by the cartridge code wherever it sits.
    for (const InkSlotRow* row = InkSlotSet(InkNameSet::kC); row->nSlot != -1; ++row) {
        if (row->wCartridgeCode != ink.wColorCode) continue;
        const std::wstring name = LoadResString(row->uiNameID, m_hResModule);
        if (!name.empty()) return name;
    }
    return Format(LoadResString(IDS_PKG_INK, m_hResModule), slot + 1);
}

std::wstring CPackagePopUpDlg::LevelText(const OrderInk& ink, const PackageGaugeView& view) const {
    switch (view.label) {
        case PackageGaugeView::kPercent:
            return Format(LoadResString(IDS_PKG_LEVEL, m_hResModule), ink.byLevel);
        case PackageGaugeView::kPercentLow:
            return Format(LoadResString(IDS_PKG_LEVEL_LOW, m_hResModule), ink.byLevel);
        case PackageGaugeView::kEmpty:
            return LoadResString(IDS_PKG_EMPTY, m_hResModule);
        case PackageGaugeView::kReplace:
            return LoadResString(IDS_PKG_REPLACE, m_hResModule);
        case PackageGaugeView::kCheck:
            return LoadResString(IDS_PKG_CHECK, m_hResModule);
        case PackageGaugeView::kUnknown:
        default:
            return LoadResString(IDS_PKG_UNKNOWN, m_hResModule);
    }
}
