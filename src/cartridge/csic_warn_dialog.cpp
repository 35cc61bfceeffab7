/*
 * Builds and runs the logo warning: one dialog class holds the behaviour, and four layouts with
 * their templates make the variants. ShowCsicWarning picks the class for a variant and falls back
 * to variant 0 when the resource module lacks the variant's template. On creation the dialog first
 * applies its layout (background brush, bold font, icon) and then writes its five texts, the
 * second being the list of flagged cartridges. From then on DialogProc answers the colour messages
 * from the same layout, using handles the dialog object owns.
 */
#include "cartridge/csic_warn_dialog.h"

#include <shellapi.h>

#include <memory>

#include "cartridge/csic_schedule.h"
#include "config/res_string.h"
#include "config/trace_scope.h"
#include "ids_cartridge.h"

namespace {
constexpr COLORREF kDark = RGB(0x20, 0x20, 0x20);
constexpr COLORREF kRed = RGB(0xB0, 0x10, 0x10);
constexpr COLORREF kBlue = RGB(0x10, 0x30, 0x80);
constexpr int kBold = FW_BOLD;
constexpr int kNormal = FW_NORMAL;

// Variant 0: system colours, bold red heading, icon on the left.
const CsicWarnLayout kLayout0 = {CLR_INVALID,
                                 {kRed, kDark, kDark, kDark, kDark},
                                 {kBold, kNormal, kNormal, kBold, kNormal},
                                 {7, 7},
                                 {32, 32}};
// Variant 1: a pale yellow sheet with a dark heading.
const CsicWarnLayout kLayout1 = {RGB(0xFF, 0xF6, 0xD0),
                                 {kDark, kDark, kDark, kRed, kDark},
                                 {kBold, kBold, kNormal, kBold, kNormal},
                                 {7, 7},
                                 {32, 32}};
// Variant 2: white, red heading and question, icon on the right.
const CsicWarnLayout kLayout2 = {RGB(0xFF, 0xFF, 0xFF),
                                 {kRed, kDark, kDark, kRed, kBlue},
                                 {kBold, kNormal, kNormal, kBold, kNormal},
                                 {242, 7},
                                 {32, 32}};
// Variant 3: a pale blue sheet, a larger icon.
const CsicWarnLayout kLayout3 = {RGB(0xE8, 0xF0, 0xFA),
                                 {kBlue, kDark, kDark, kBlue, kDark},
                                 {kBold, kBold, kNormal, kBold, kNormal},
                                 {5, 5},
                                 {40, 40}};

// The index ties a control to its entry in crText and nWeight and to its string in MakeMsgString,
// so all four lists must keep the same order.
constexpr int kTextIds[5] = {IDC_CSIC_WARN_TEXT1, IDC_CSIC_WARN_TEXT2, IDC_CSIC_WARN_TEXT3,
                             IDC_CSIC_WARN_TEXT4, IDC_CSIC_WARN_TEXT5};
}  // namespace

CCsicFY06WrDlg::CCsicFY06WrDlg(HINSTANCE resModule, const CsicLogoFlags& flags,
                               std::wstring printerName, std::array<std::wstring, 4> slotNames,
                               int regionFlag, std::wstring helpFile)
    : CCsicFY06WrDlg(IDD_CSIC_WARN, kLayout0, resModule, flags, std::move(printerName),
                     std::move(slotNames), regionFlag, std::move(helpFile)) {}

// The other constructors all end here. Layout, flags and strings are held by value, so the dialog
// does not depend on the caller's objects while it is open.
CCsicFY06WrDlg::CCsicFY06WrDlg(UINT idTemplate, const CsicWarnLayout& layout, HINSTANCE resModule,
                               const CsicLogoFlags& flags, std::wstring printerName,
                               std::array<std::wstring, 4> slotNames, int regionFlag,
                               std::wstring helpFile)
    : CModalDialog(idTemplate, resModule),
      m_Layout(layout),
      m_Flags(flags),
      m_strPrinterName(std::move(printerName)),
      m_SlotNames(std::move(slotNames)),
      m_nRegionFlag(regionFlag),
      m_strHelpFile(std::move(helpFile)) {}

#define KV_CSIC_WARN_VARIANT_CTOR(Name, Template, Layout)                                    \
    Name::Name(HINSTANCE resModule, const CsicLogoFlags& flags, std::wstring printerName,    \
               std::array<std::wstring, 4> slotNames, int regionFlag, std::wstring helpFile) \
        : CCsicFY06WrDlg(Template, Layout, resModule, flags, std::move(printerName),         \
                         std::move(slotNames), regionFlag, std::move(helpFile)) {}
// Class numbers run one ahead of layouts and variants: CCsicFY06WrDlg2 takes kLayout1 and serves
// variant 1.
KV_CSIC_WARN_VARIANT_CTOR(CCsicFY06WrDlg2, IDD_CSIC_WARN2, kLayout1)
KV_CSIC_WARN_VARIANT_CTOR(CCsicFY06WrDlg3, IDD_CSIC_WARN3, kLayout2)
KV_CSIC_WARN_VARIANT_CTOR(CCsicFY06WrDlg4, IDD_CSIC_WARN4, kLayout3)
#undef KV_CSIC_WARN_VARIANT_CTOR

void CCsicFY06WrDlg::MakeMsgString() {
    TraceScope trace(L"CCsicFY06WrDlg::MakeMsgString");
    m_strCartridges.clear();
    // Flags {1, 0, 1, 0} with a name for the first slot only give two lines: that name, then the
    // fallback text made with the number 3.
    for (int i = 0; i < kCsicSlots; ++i) {
        if (m_Flags[i] != 1) continue;
        std::wstring name = m_SlotNames[i];
        if (name.empty()) {
            // A flagged slot without a name is shown by its number, counted from 1. If the format
            // string cannot be loaded either, the bare number stands in for it.
            wchar_t text[64] = {};
            const std::wstring format = LoadResString(IDS_CSIC_WARN_SLOT, m_hResModule);
            swprintf(text, 64, format.empty() ? L"%d" : format.c_str(), i + 1);
            name = text;
        }
        // The break goes before each entry but the first, so the list has no empty last line.
        if (!m_strCartridges.empty()) m_strCartridges += L"\r\n";
        m_strCartridges += name;
    }
    // The 0 is no string id: it marks the place of the cartridge list built above.
    const UINT strings[5] = {IDS_CSIC_WARN_HEAD, 0, IDS_CSIC_WARN_RISK, IDS_CSIC_WARN_QUESTION,
                             IDS_CSIC_WARN_ORDER};
    for (int i = 0; i < 5; ++i) {
        const std::wstring text =
            strings[i] == 0 ? m_strCartridges : LoadResString(strings[i], m_hResModule);
        SetDlgItemTextW(m_hWnd, kTextIds[i], text.c_str());
    }
}

void CCsicFY06WrDlg::SetControlAttributes() {
    TraceScope trace(L"CCsicFY06WrDlg::SetControlAttributes");
    trace.Write(L"dlg bg color = %08x\n", m_Layout.crBackground);
    for (int i = 0; i < 5; ++i) {
        trace.Write(L"text%d color = %08x\n", i + 1, m_Layout.crText[i]);
        trace.Write(L"text%d weight = %d\n", i + 1, m_Layout.nWeight[i]);
    }
    // For CLR_INVALID m_hBrush stays empty, which DialogProc takes as the sign to use the system's
    // colours.
    if (m_Layout.crBackground != CLR_INVALID)
        m_hBrush.reset(CreateSolidBrush(m_Layout.crBackground));

    auto font = reinterpret_cast<HFONT>(SendMessageW(m_hWnd, WM_GETFONT, 0, 0));
    LOGFONTW log = {};
    // The bold font is a copy of the dialog's own font with only the weight changed, so face and
    // size still fit the template. If the font cannot be read, m_hBoldFont stays empty and the
    // texts keep the template's weight.
    if (font != nullptr && GetObjectW(font, sizeof(log), &log) != 0) {
        log.lfWeight = FW_BOLD;
        m_hBoldFont.reset(CreateFontIndirectW(&log));
    }
    // The weight acts as a switch: FW_BOLD or more gets the bold font, and anything lighter keeps
    // the font of the template.
    for (int i = 0; i < 5; ++i) {
        if (m_Layout.nWeight[i] >= FW_BOLD && m_hBoldFont)
            SendDlgItemMessageW(m_hWnd, kTextIds[i], WM_SETFONT,
                                reinterpret_cast<WPARAM>(m_hBoldFont.get()), FALSE);
    }

    // MapDialogRect turns the position from dialog units into pixels by the dialog's font, so it
    // needs the created window. {7, 7} thus moves with the font size, while the icon's size is
    // already in pixels and is not mapped.
    RECT at = {m_Layout.ptIcon.x, m_Layout.ptIcon.y, 0, 0};
    MapDialogRect(m_hWnd, &at);
    trace.Write(L"icon position = X=%d, y=%d\n", at.left, at.top);
    trace.Write(L"icon size = X=%d, y=%d\n", m_Layout.szIcon.cx, m_Layout.szIcon.cy);
    // A copy in the layout's size, owned by the dialog (the system's icon is shared).
    m_hIcon.reset(static_cast<HICON>(CopyImage(LoadIconW(nullptr, IDI_WARNING), IMAGE_ICON,
                                               m_Layout.szIcon.cx, m_Layout.szIcon.cy, 0)));
    HWND icon = GetDlgItem(m_hWnd, IDC_CSIC_WARN_ICON);
    if (icon != nullptr) {
        SetWindowPos(icon, nullptr, at.left, at.top, m_Layout.szIcon.cx, m_Layout.szIcon.cy,
                     SWP_NOZORDER | SWP_NOACTIVATE);
        // The control does not take ownership of the icon, so m_hIcon has to outlive its use
        // there.
        if (m_hIcon) SendMessageW(icon, STM_SETICON, reinterpret_cast<WPARAM>(m_hIcon.get()), 0);
    }
}

BOOL CCsicFY06WrDlg::OnInitDialog() {
    TraceScope trace(L"CCsicFY06WrDlg::OnInitDialog");
    trace.Write(L"PrinterName = %ls, RegionFlag = %d\n", m_strPrinterName.c_str(), m_nRegionFlag);
    trace.Write(L"HelpFileName = %ls\n", m_strHelpFile.c_str());
    SetControlAttributes();
    MakeMsgString();
    // The button depends only on a file name being given; whether the file exists is tested in
    // OnHelp, at the time of the click.
    EnableWindow(GetDlgItem(m_hWnd, IDHELP), !m_strHelpFile.empty());
    MessageBeep(MB_ICONWARNING);
    return TRUE;
}

void CCsicFY06WrDlg::OnHelp() {
    // A help file that is not there makes the button do nothing; the warning stays open and needs
    // an answer as before.
    if (m_strHelpFile.empty() ||
        GetFileAttributesW(m_strHelpFile.c_str()) == INVALID_FILE_ATTRIBUTES)
        return;
    ShellExecuteW(m_hWnd, L"open", m_strHelpFile.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

// For the colour messages a dialog procedure returns the brush handle itself rather than TRUE. The
// brush still belongs to m_hBrush and must not be replaced while the window can paint.
INT_PTR CCsicFY06WrDlg::DialogProc(UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case WM_CTLCOLORDLG:
            if (m_hBrush) return reinterpret_cast<INT_PTR>(m_hBrush.get());
            break;
        // This also arrives for static controls outside kTextIds. They keep their default text
        // colour but get the same background as the texts.
        case WM_CTLCOLORSTATIC: {
            const int id = GetDlgCtrlID(reinterpret_cast<HWND>(lParam));
            for (int i = 0; i < 5; ++i) {
                if (id != kTextIds[i]) continue;
                SetTextColor(reinterpret_cast<HDC>(wParam), m_Layout.crText[i]);
                break;
            }
            if (m_hBrush) {
                // Without the transparent mode each glyph would be drawn on a box in the device
                // context's background colour instead of on the sheet.
                SetBkMode(reinterpret_cast<HDC>(wParam), TRANSPARENT);
                return reinterpret_cast<INT_PTR>(m_hBrush.get());
            }
            // A brush is returned here even without a coloured sheet: if the message went
            // unanswered, the system would apply its default colours and the text colour set above
            // would be lost.
            SetBkColor(reinterpret_cast<HDC>(wParam), GetSysColor(COLOR_BTNFACE));
            return reinterpret_cast<INT_PTR>(GetSysColorBrush(COLOR_BTNFACE));
        }
        case WM_COMMAND:
            if (LOWORD(wParam) == IDHELP) {
                OnHelp();
                return TRUE;
            }
            break;
        case WM_CLOSE:
            // The close box is not the second button.
            End(kAnswerClosed);
            return TRUE;
    }
    return CModalDialog::DialogProc(msg, wParam, lParam);
}

// Only the wanted variant's template is looked up. If it is missing, variant 3 for example becomes
// 0, and class, layout and template all change together, so a layout is never put on another
// variant's template.
INT_PTR ShowCsicWarning(HWND owner, HINSTANCE resModule, int variant, const CsicLogoFlags& flags,
                        const std::wstring& printerName,
                        const std::array<std::wstring, 4>& slotNames, int regionFlag,
                        const std::wstring& helpFile) {
    TraceScope trace(L"ShowCsicWarning");
    const unsigned id = CsicWarningTemplate(variant);
    // This test must come first: given a null module, FindResourceW would search the running
    // program's own file.
    if (resModule == nullptr) return -1;
    const bool present = FindResourceW(resModule, MAKEINTRESOURCEW(id), RT_DIALOG) != nullptr;
    std::unique_ptr<CCsicFY06WrDlg> dialog;
    const int chosen = present ? variant : 0;
    trace.Write(L"Variant = %d, Template = %u\n", chosen, CsicWarningTemplate(chosen));
    switch (chosen) {
        case 1:
            dialog = std::make_unique<CCsicFY06WrDlg2>(resModule, flags, printerName, slotNames,
                                                       regionFlag, helpFile);
            break;
        case 2:
            dialog = std::make_unique<CCsicFY06WrDlg3>(resModule, flags, printerName, slotNames,
                                                       regionFlag, helpFile);
            break;
        case 3:
            dialog = std::make_unique<CCsicFY06WrDlg4>(resModule, flags, printerName, slotNames,
                                                       regionFlag, helpFile);
            break;
        // Takes variant 0 and also any number outside 1 to 3.
        default:
            dialog = std::make_unique<CCsicFY06WrDlg>(resModule, flags, printerName, slotNames,
                                                      regionFlag, helpFile);
            break;
    }
    // The dialog object is destroyed on return, after the modal loop has ended, and its brush,
    // font and icon go with it.
    return dialog->DoModal(owner);
}
