#include "cartridge/ink_info_dlg.h"

#include <cwchar>
#include <new>

#include "cartridge/logo_words.h"
#include "comm/qx_cmd_chnl.h"
#include "config/model_data_file.h"
#include "config/res_string.h"
#include "config/trace_scope.h"
#include "ids_cartridge.h"
#include "window/base/scaled_icon.h"
#include "window/window_messages.h"

namespace {
constexpr uint32_t kLocalChannelBits = 0x10000005;
constexpr int kColumns = 4;  // date, cartridge, colour, logo
constexpr int kDate = 0;
constexpr int kName = 1;
constexpr int kColour = 2;
constexpr int kLogo = 3;
// The first index is the slot, the second one of the column numbers above. SetCell uses both
// unchecked.
constexpr int kCells[kCsicSlots][kColumns] = {
    {IDC_INKINFO_DATE1, IDC_INKINFO_NAME1, IDC_INKINFO_COLOR1, IDC_INKINFO_LOGO1},
    {IDC_INKINFO_DATE2, IDC_INKINFO_NAME2, IDC_INKINFO_COLOR2, IDC_INKINFO_LOGO2},
    {IDC_INKINFO_DATE3, IDC_INKINFO_NAME3, IDC_INKINFO_COLOR3, IDC_INKINFO_LOGO3},
    {IDC_INKINFO_DATE4, IDC_INKINFO_NAME4, IDC_INKINFO_COLOR4, IDC_INKINFO_LOGO4}};
constexpr int kIcons[kCsicSlots] = {IDC_INKINFO_ICON1, IDC_INKINFO_ICON2, IDC_INKINFO_ICON3,
                                    IDC_INKINFO_ICON4};
// More entries than any driver data holds: a limit, not a format.
constexpr int kMaxEntries = 100;

struct IconRow {
    uint16_t code;
    UINT icon;
};
constexpr IconRow kIconRows[] = {{1, IDI_INK_BLACK},
                                 {11, IDI_INK_BLACK},
                                 {0x1101, IDI_INK_BLACK},
                                 {0x1140, IDI_INK_BLACK},
                                 {0xB101, IDI_INK_BLACK},
                                 {10, IDI_INK_PHOTO_BLACK},
                                 {0xA140, IDI_INK_PHOTO_BLACK},
                                 {3, IDI_INK_CYAN},
                                 {0x3202, IDI_INK_CYAN},
                                 {4, IDI_INK_MAGENTA},
                                 {0x4304, IDI_INK_MAGENTA},
                                 {6, IDI_INK_LIGHT_CYAN},
                                 {0x6210, IDI_INK_LIGHT_CYAN},
                                 {7, IDI_INK_LIGHT_MAGENTA},
                                 {0x7320, IDI_INK_LIGHT_MAGENTA},
                                 {5, IDI_INK_YELLOW},
                                 {0x5408, IDI_INK_YELLOW},
                                 {9, IDI_INK_GREY},
                                 {12, IDI_INK_RED},
                                 {13, IDI_INK_BLUE},
                                 {14, IDI_INK_ORANGE},
                                 {15, IDI_INK_GREEN},
                                 {16, IDI_INK_LIGHT_GREY}};
}  // namespace

CInkInfoDlg::CInkInfoDlg(HINSTANCE resModule) : CModalDialog(IDD_INK_INFO, resModule) {}

CInkInfoDlg::~CInkInfoDlg() {
    ReleaseChannel();
}

// Several codes may share an icon: 3 and 0x3202 both give the cyan one. 0 means the code is not in
// the table, and SetInkIcon then leaves that slot's control alone.
UINT CInkInfoDlg::InkIconOfCode(uint16_t code) {
    for (const IconRow& row : kIconRows) {
        if (row.code == code) return row.icon;
    }
    return 0;
}

// A call while the window is open returns -1 and changes nothing. inkCodes may be null; otherwise
// it must hold kCsicSlots values, which are copied. A null resModule keeps the module set before.
INT_PTR CInkInfoDlg::DoModal(HWND owner, const std::wstring& datFile,
                             const std::wstring& printerName, const uint16_t* inkCodes,
                             HINSTANCE resModule) {
    TraceScope trace(L"CInkInfoDlg::DoModal");
    if (IsOpen()) return -1;
    if (resModule != nullptr) m_hResModule = resModule;
    m_strDatFile = datFile;
    m_strPrinterName = printerName;
    m_bHaveInkCodes = inkCodes != nullptr;
    if (inkCodes != nullptr) {
        for (int i = 0; i < kCsicSlots; ++i) m_InkCodes[static_cast<size_t>(i)] = inkCodes[i];
    }
    // The state of an earlier showing is cleared, so the same object can be shown again and starts
    // at slot 0.
    m_pChannel.reset();
    m_nRequestState = kIdle;
    m_nSlot = 0;
    m_bIconsSet = false;
    m_Records = {};
    const INT_PTR result = Run(owner);
    // Covers the ways out of Run that do not pass through OnCancel; after OnCancel it finds no
    // channel and returns at once.
    ReleaseChannel();
    for (UniqueIcon& icon : m_Icons) icon.reset();
    return result;
}

BOOL CInkInfoDlg::OnInitDialog() {
    TraceScope trace(L"CInkInfoDlg::OnInitDialog");
    for (int row = 0; row < kCsicSlots; ++row) {
        for (int column = 0; column < kColumns; ++column) SetCell(row, column, L"");
    }
    // Shown before the channel is opened, so the blank rows are visible during that work.
    ShowWindow(m_hWnd, SW_SHOW);
    SetInkIcon(m_bHaveInkCodes ? m_InkCodes.data() : nullptr);
    // A failure does not close the window: every cell shows the "none" text and the user closes
    // it.
    if (!OpenChannel()) CheckLOGOflagErr(kAllUnavailable);
    return TRUE;
}

// True means that the first request is already queued. After a failure the channel object may
// remain in m_pChannel, partly set up, until ReleaseChannel takes it down.
bool CInkInfoDlg::OpenChannel() {
    TraceScope trace(L"CInkInfoDlg::OpenChannel");
    if (m_strPrinterName.empty()) return false;
    m_pChannel.reset(new (std::nothrow) CQxCmdChnl(1, m_strPrinterName.c_str(), 0));
    if (!m_pChannel || !m_pChannel->IsEnable()) return false;
    if (m_pChannel->IsSelected()) {
        // A network printer: its channel is chosen already and must reach the print server.
        const int opened = m_pChannel->OpenChannel();
        if (opened <= 0 || m_pChannel->CheckPrintServer() != 1) {
            trace.Write(L"Error : Channel Open : iRet=%d\n", opened);
            return false;
        }
    } else {
        if (m_pChannel->SelectChannel(kLocalChannelBits, kModeMaskCommand) != 1) return false;
        const int opened = m_pChannel->OpenChannel();
        if (opened <= 0) {
            trace.Write(L"Error : Channel Open : iRet=%d\n", opened);
            return false;
        }
    }
    // The thread is given m_hWnd, so the window must exist by now. It is started before the first
    // request is queued.
    if (m_pChannel->StartBlockingThread(m_hWnd, nullptr, nullptr) == 0) return false;
    return SendRequest();
}

// The state turns to kWaiting only once the request is accepted, and OnQxSendRev reads a reply in
// no other state.
bool CInkInfoDlg::SendRequest() {
    if (!m_pChannel || !m_pChannel->AddCsicRequest(m_nSlot)) return false;
    m_nRequestState = kWaiting;
    return true;
}

INT_PTR CInkInfoDlg::DialogProc(UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case WM_QXSENDREV:
            OnQxSendRev(static_cast<int>(wParam), static_cast<int>(lParam));
            return TRUE;
        case WM_CLOSE:
            OnCancel();
            return TRUE;
        default:
            return CModalDialog::DialogProc(msg, wParam, lParam);
    }
}

// The thread is ended while its window still exists; only then does the dialog end.
void CInkInfoDlg::OnCancel() {
    ReleaseChannel();
    End(IDCANCEL);
}

void CInkInfoDlg::Close() {
    if (IsOpen()) OnCancel();
}

void CInkInfoDlg::OnQxSendRev(int handle, int length) {
    TraceScope trace(L"CInkInfoDlg::OnQxSendRev");
    // A notification may still be in the message queue after the channel was released.
    if (!m_pChannel) return;
    // A channel without a positive handle counts as 0, and the message must carry the same number;
    // others are dropped.
    const int own = m_pChannel->ChannelHandle() > 0 ? m_pChannel->ChannelHandle() : 0;
    if (handle != own) return;
    if (m_nSlot >= kCsicSlots) {
        m_nRequestState = kDone;
        return;
    }
    if (m_nRequestState != kWaiting) return;

    QxQueueEntry entry;
    const bool got = m_pChannel->GetReply(&entry);
    // Deleted whether or not a reply was got, so that nothing of this slot is left for the next
    // notification to pick up.
    m_pChannel->DeleteReply();
    std::wstring text;
    for (uint8_t byte : entry.Reply) text += static_cast<wchar_t>(byte);
    trace.Write(L"CSIC reply : %ls\n", got ? text.c_str() : L"NULL");
    trace.Write(L"CSIC reply length : %d\n", length);
    // A failed reply costs only this slot its data; the next slot is still asked below.
    if (length <= 0 || !got) {
        CheckLOGOflagErr(kRowUnavailable);
    } else {
        // This must be set before CheckLOGOflagErr, which fills a row from its record only in the
        // state kDone. SendRequest sets kWaiting again for the next slot.
        m_nRequestState = kDone;
        // A reply to a request for another slot is not this slot's data.
        const auto& request = entry.Request;
        int result = -1;
        // The sixth request byte is the slot number counted from 1, so for m_nSlot 2 it must be 3.
        // On a mismatch the result stays -1 and the row is shown as unavailable.
        if (request.size() == 6 && request[5] == m_nSlot + 1) {
            result = AnalyzeInfomationData(entry.Reply.data(), static_cast<int>(entry.Reply.size()),
                                           m_Records.data(), m_nSlot);
        }
        trace.Write(L"Analyze CSIC reply result : %d\n", result);
        CheckLOGOflagErr(result > 0 ? kRowFromRecord : kRowUnavailable);
    }
    // Advanced only after the row is written, because CheckLOGOflagErr takes its row from m_nSlot.
    // The loop below counts with m_nSlot for the same reason: if the request for slot 2 cannot be
    // sent, rows 2 and 3 get the "none" text and m_nSlot ends at 4.
    ++m_nSlot;
    if (m_nSlot >= kCsicSlots) {
        m_nRequestState = kDone;
    } else if (!SendRequest()) {
        // The rest cannot be asked: their rows show that.
        for (; m_nSlot < kCsicSlots; ++m_nSlot) CheckLOGOflagErr(kRowUnavailable);
        m_nRequestState = kDone;
    }
}

// Does nothing without a channel, so OnCancel, DoModal and the destructor can each call it. The
// order matters: first the thread that uses the channel, then the channel, then the object.
void CInkInfoDlg::ReleaseChannel() {
    if (!m_pChannel) return;
    m_pChannel->EndBlockingThread(1);
    if (m_pChannel->ChannelHandle() > 0) m_pChannel->CloseChannel();
    m_pChannel.reset();
    m_nRequestState = kIdle;
}

int CInkInfoDlg::SetInkIcon(const uint16_t* inkCodes) {
    if (m_bIconsSet) return 1;
    if (inkCodes == nullptr) {
        m_bIconsSet = false;
        return 0;
    }
    m_bIconsSet = true;
    if (m_hResModule == nullptr || m_hWnd == nullptr) return 0;
    for (int i = 0; i < kCsicSlots; ++i) {
        const UINT id = InkIconOfCode(inkCodes[i]);
        if (id == 0) continue;
        UniqueIcon icon(LoadIconForWindow(m_hResModule, id, m_hWnd, kInkIconSize));
        if (!icon) continue;
        PostMessageW(GetDlgItem(m_hWnd, kIcons[i]), STM_SETICON,
                     reinterpret_cast<WPARAM>(icon.get()), 0);
        // The control draws it until the dialog ends; the object keeps it alive till then.
        m_Icons[static_cast<size_t>(i)] = std::move(icon);
    }
    return 1;
}

void CInkInfoDlg::SetCell(int row, int column, const std::wstring& text) {
    if (m_hWnd == nullptr) return;
    SetDlgItemTextW(m_hWnd, kCells[row][column], text.c_str());
}

// Returns 1 with *result filled, or 0 with *result untouched when an argument is missing or the
// key has no value. FillRow takes the 0 as the end of a list.
int CInkInfoDlg::GetInfoFileCSICData(const std::wstring& datFile, const wchar_t* keyName,
                                     const std::wstring& atText, CsicDatEntry* result) {
    TraceScope trace(L"CInkInfoDlg::GetInfoFileCSICData");
    trace.Write(L"KeyName : %ls\n", keyName != nullptr ? keyName : L"");
    if (datFile.empty() || keyName == nullptr || result == nullptr) return 0;
    const std::wstring value = CModelDataFile(datFile, datkeys::kCsicSection).ReadString(keyName);
    if (value.empty()) return 0;
    *result = SplitCsicEntry(DecodeHexText(value.c_str(), static_cast<int>(value.size()), atText));
    trace.Write(L"IC1 : %ls\n", result->strCode1.c_str());
    trace.Write(L"IC2 : %ls\n", result->strCode2.c_str());
    trace.Write(L"cartridge : %ls\n", result->strName.c_str());
    return 1;
}

// Writes either all rows or just the row of m_nSlot. kRowFromRecord in a state other than kDone
// falls through to the "none" text.
void CInkInfoDlg::CheckLOGOflagErr(int mode) {
    TraceScope trace(L"CInkInfoDlg::CheckLOGOflagErr");
    const std::wstring none = LoadResString(IDS_INKINFO_NONE, m_hResModule);
    if (mode == kAllUnavailable) {
        for (int row = 0; row < kCsicSlots; ++row) {
            for (int column = 0; column < kColumns; ++column) SetCell(row, column, none);
        }
        return;
    }
    if (m_nSlot < 0 || m_nSlot >= kCsicSlots) return;
    if (mode == kRowFromRecord && m_nRequestState == kDone) {
        FillRow(m_nSlot);
        return;
    }
    for (int column = 0; column < kColumns; ++column) SetCell(m_nSlot, column, none);
}

void CInkInfoDlg::FillRow(int row) {
    const CsicCartridgeInfo& record = m_Records[static_cast<size_t>(row)];
    const std::wstring atText = LoadResString(IDS_INKINFO_AT, m_hResModule);
    std::wstring name;
    std::wstring colour;
    // Black entries first, then colour entries; a colour match replaces a black one.
    const struct {
        const wchar_t* prefix;
        UINT colourBase;
    } lists[] = {{L"BLACK", IDS_INKINFO_BLACK_BASE}, {L"COLOR", IDS_INKINFO_COLOR_BASE}};
    for (const auto& list : lists) {
        // Keys run BLACK00, BLACK01 and so on. The first one without a value ends the list, so
        // entries after a gap in the numbering are not found.
        for (int n = 0; n < kMaxEntries; ++n) {
            wchar_t key[16];
            swprintf(key, 16, L"%ls%02d", list.prefix, n);
            CsicDatEntry entry;
            if (GetInfoFileCSICData(m_strDatFile, key, atText, &entry) == 0) break;
            if (!MatchesCartridge(entry, record)) continue;
            name = entry.strName;
            // The colour text is found by position: a match at COLOR03 loads the string
            // IDS_INKINFO_COLOR_BASE + 3. The order of the entries in the data file and that of
            // the strings must therefore agree.
            colour = LoadResString(list.colourBase + static_cast<UINT>(n), m_hResModule);
            break;
        }
    }
    std::wstring date;
    // A year byte of 0xFF means no date. Otherwise year and month are cut to two digits, so a year
    // byte of 112 is shown as 12.
    if (record.byYear != 0xFF) {
        wchar_t text[64] = {};
        swprintf(text, 64, LoadResString(IDS_INKINFO_DATE, m_hResModule).c_str(),
                 record.byYear % 100, record.byMonth % 100);
        date = text;
    }
    std::wstring logo = record.strLogo;
    // A genuine logo word is replaced by the resource text, if there is one; any other word is
    // shown as it was read.
    if (IsGenuineLogo(logo)) {
        const std::wstring genuine = LoadResString(IDS_INKINFO_GENUINE, m_hResModule);
        if (!genuine.empty()) logo = genuine;
    }
    // Each cell falls back by itself: a record that matches no entry still shows its date and logo
    // beside "none" for name and colour.
    const std::wstring none = LoadResString(IDS_INKINFO_NONE, m_hResModule);
    SetCell(row, kDate, date.empty() ? none : date);
    SetCell(row, kName, name.empty() ? none : name);
    SetCell(row, kColour, colour.empty() ? none : colour);
    SetCell(row, kLogo, logo.empty() ? none : logo);
}
