/*
 * Drives four ink meters, their labels and the ink texts from the printer's status. SetViewStatus
 * turns a status record into a level and a hidden flag per meter, applies visibility, sends the
 * levels and sends the marks last, because a later command overrides the look of an earlier one. A
 * missing record or an unexpected ink count goes to ClearMeters, which greys the tanks and drops
 * m_bHaveInk, so that the next good status sends colours and names again. Meter commands all go
 * through Send, most of them with a block of 70 words.
 */
#include "window/ink_tank_view.h"

#include <algorithm>
#include <cwchar>

#include "config/model_data_file.h"
#include "config/res_string.h"
#include "config/trace_scope.h"
#include "resource_ids.h"
#include "status/ink_catalogue.h"
#include "status/prn_ink_info_ex.h"
#include "status/printer_status.h"
#include "window/controls/control_classes.h"
#include "window/text_fit.h"

namespace {
// Used until a status brings its own codes; ColorIndexOfCode turns them into the colour indices 2,
// 4, 3 and 1.
constexpr std::array<uint16_t, CInkTankView::kMeters> kDefaultCodes = {3, 5, 4, 1};
constexpr int kMeterIds[CInkTankView::kMeters] = {IDC_INK_METER1, IDC_INK_METER2, IDC_INK_METER3,
                                                  IDC_INK_METER4};
constexpr int kNameIds[CInkTankView::kMeters] = {IDC_INK_NAME1, IDC_INK_NAME2, IDC_INK_NAME3,
                                                 IDC_INK_NAME4};
constexpr int kWordModuleLow = 64;
constexpr int kWordModuleHigh = 65;
constexpr int kWordPosition = 66;
constexpr int kWordFullScale = 67;
constexpr int kWordParam1 = 68;
constexpr int kWordParam2 = 69;
constexpr int32_t kGrey = 8;

// One condition and the command it triggers. The two parameters are sent only when block is true;
// otherwise the command goes out with a null pointer.
struct MarkRow {
    uint32_t bit;  // within the nibble of a position
    int command;
    bool block;
    int32_t param1;
    int32_t param2;
};
// Applied in this order, each for positions 1 to 4; the last command sent decides the look.
constexpr MarkRow kWarningRows[] = {{0x2, 23, true, 0, 0}, {0x1, 23, true, 0, 0}};
// The order ranks the marks: a nibble of 0x3 sends 25 and then 24, so 24 prevails, while 0x9 sends
// 24 and then 25 with parameters 1 and 0.
constexpr MarkRow kErrorRows[] = {
    {0x2, 25, true, 1, 1}, {0x4, 25, true, 1, 1}, {0x1, 24, false, 0, 0}, {0x8, 25, true, 1, 0}};

RECT MarkerRect(HWND dialog, int id) {
    RECT rc = {};
    GetWindowRect(GetDlgItem(dialog, id), &rc);
    // A RECT is converted as two points, from screen to dialog coordinates.
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&rc), 2);
    return rc;
}
}  // namespace

int32_t CInkTankView::ColorIndexOfCode(uint16_t code) {
    switch (code) {
        case 1:
            return 1;
        case 3:
            return 2;
        case 4:
            return 3;
        case 5:
            return 4;
        default:
            return kGrey;
    }
}

const std::vector<int>& CInkTankView::Controls() const {
    static const std::vector<int> ids = {
        IDC_INK_METER1,     IDC_INK_METER2,   IDC_INK_METER3,       IDC_INK_METER4,
        IDC_INK_NAME1,      IDC_INK_NAME2,    IDC_INK_NAME3,        IDC_INK_NAME4,
        IDC_INK_CAPTION,    IDC_CSICINFO_BTN, IDC_CSIC_REMAIN_TEXT, IDC_CSIC_DETAIL_TEXT,
        IDC_NONGENUINE_TEXT};
    return ids;
}

int CInkTankView::MarkerId() const {
    return IDC_MARK_INK_SMALL;
}

bool CInkTankView::Initialize(HWND dialog, HMODULE module, const ViewFiles& files) {
    // MarkerId names only the small marker, so the large one, whose height is needed below, is
    // checked here.
    if (GetDlgItem(dialog, IDC_MARK_INK_LARGE) == nullptr) return false;
    if (!CViewBase::Initialize(dialog, module, files)) return false;
    ShowWindowAsync(Item(IDC_MARK_INK_LARGE), SW_HIDE);
    RECT small = MarkerRect(dialog, IDC_MARK_INK_SMALL);
    RECT large = MarkerRect(dialog, IDC_MARK_INK_LARGE);
    m_nSmallHeight = small.bottom - small.top;
    m_nLargeHeight = large.bottom - large.top;
    // Without a data file the count keeps its initial 4. SetViewStatus accepts only records with
    // exactly this number of inks.
    if (!files.datFile.empty())
        m_nInkColorNum =
            CModelDataFile(files.datFile, files.modelId).ReadInt(datkeys::kInkColorNum);

    for (int i = 0; i < kMeters; ++i) {
        int32_t block[kBlockWords] = {};
        block[0] = 0x00FFFFFF;
        Send(i, kCmdBackground, block);
    }
    SetInkColors(kDefaultCodes);
    SetInkNames(kDefaultCodes);
    return true;
}

// m_bEnded makes a second call do nothing, so the meter classes are unregistered once at most.
void CInkTankView::End() {
    if (m_hDialog != nullptr && !m_bEnded) UnregisterInkMeterClasses(m_hModule);
    m_bEnded = true;
}

// SendMessageW returns only after the meter has handled the command, which is why callers can pass
// a block from their own stack.
void CInkTankView::Send(int index, int command, const int32_t* block) const {
    SendMessageW(Item(kMeterIds[index]), WM_USER, static_cast<WPARAM>(command),
                 reinterpret_cast<LPARAM>(block));
}

void CInkTankView::SetInkColors(const std::array<uint16_t, kMeters>& codes) {
    auto module = reinterpret_cast<uintptr_t>(m_hModule);
    for (int i = 0; i < kMeters; ++i) {
        int32_t block[kBlockWords] = {};
        block[0] = ColorIndexOfCode(codes[static_cast<size_t>(i)]);
        // The block holds 32-bit words, so the module handle is split: 0x7FF612340000 gives low
        // 0x12340000 and high 0x7FF6. The cast to 64 bits keeps the shift by 32 defined in a
        // 32-bit build, where the high word is 0.
        block[kWordModuleLow] = static_cast<int32_t>(module & 0xFFFFFFFFu);
        block[kWordModuleHigh] = static_cast<int32_t>(static_cast<uint64_t>(module) >> 32);
        block[kWordPosition] = i + 1;
        block[kWordFullScale] = 100;
        block[kWordParam1] = 0;
        block[kWordParam2] = -1;  // the status window's meters send no command
        Send(i, kCmdTankInit, block);
    }
    // Kept so that SetViewStatus can tell when the codes change and resends colours and names only
    // then.
    m_Codes = codes;
}

void CInkTankView::SetInkNames(const std::array<uint16_t, kMeters>& codes) {
    CPrnInkInfoEx info(m_strPrinter, {}, m_hModule);
    for (int i = 0; i < kMeters; ++i) {
        std::wstring name;
        // The name follows from the position alone; the cartridge code only affects the type on
        // the second line, which is left out without a printer name.
        if (const InkSlotRow* row = FindInkSlot(InkNameSet::kC, i))
            name = LoadResString(row->uiNameID, m_hModule);
        if (!m_strPrinter.empty()) {
            std::wstring type = info.GetVerticalTypeBySlot(codes[static_cast<size_t>(i)], i);
            if (!type.empty()) name += L"\r\n" + type;
        }
        SetWindowTextW(Item(kNameIds[i]), FitLinesToControl(Item(kNameIds[i]), name).c_str());
    }
}

void CInkTankView::GetSize(int* width, int* height) const {
    CViewBase::GetSize(width, nullptr);
    // Both heights were measured from the markers in Initialize; the state selects one.
    if (height != nullptr) *height = IsLarge() ? m_nLargeHeight : m_nSmallHeight;
}

bool CInkTankView::IsControlShown(int id) const {
    switch (id) {
        case IDC_INK_CAPTION:
            return !IsLarge();
        case IDC_CSICINFO_BTN:
        case IDC_CSIC_DETAIL_TEXT:
        case IDC_CSIC_REMAIN_TEXT:
            return IsLarge();
        case IDC_NONGENUINE_TEXT:
            return IsLarge() && m_bDetailCsicGrp;
        default:
            break;
    }
    // Only the meters follow the hidden flags. A name label matches no case and stays shown even
    // when its tank is hidden.
    for (int i = 0; i < kMeters; ++i) {
        if (id == kMeterIds[i]) return !m_bHidden[static_cast<size_t>(i)];
    }
    return true;
}

bool CInkTankView::IsControlEnabled(int id) const {
    // Without ink data the meters and the caption are disabled but can still be shown.
    if (!m_bHaveInk) {
        for (int meter : kMeterIds) {
            if (id == meter) return false;
        }
        if (id == IDC_INK_CAPTION) return false;
    }
    if (id == IDC_CSICINFO_BTN && m_nStatusNo == 16) return false;
    return IsControlShown(id);
}

void CInkTankView::SetState(int state) {
    // The base class goes first because IsControlShown depends on the new state, which
    // ApplyControls puts into effect.
    CViewBase::SetState(state);
    ApplyControls();
}

void CInkTankView::ClearMeters(const wchar_t* reason) {
    TraceScope trace(L"CInkTankView::ClearMeters");
    int32_t empty[kBlockWords] = {};
    for (int i = 0; i < kMeters; ++i) {
        // The hidden flags are cleared so that all four tanks appear, empty and grey. The flags
        // must be reset before ApplyControls; m_Codes is left as it was.
        m_bHidden[static_cast<size_t>(i)] = false;
        m_Levels[static_cast<size_t>(i)] = 0;
        Send(i, kCmdTankGreyed, empty);
    }
    m_bHaveInk = false;
    m_bDetailCsicGrp = false;
    SetWindowTextW(Item(IDC_NONGENUINE_TEXT), L"");
    ApplyControls();
    trace.Write(L"%ls", reason);
}

void CInkTankView::SendMarks(uint32_t bits, bool error) const {
    TraceScope trace(L"CInkTankView::SendMarks");
    trace.Write(error ? L"Condition.Error : %lx\n" : L"Condition.Warning : %lx\n",
                static_cast<unsigned long>(bits));
    const MarkRow* rows = error ? kErrorRows : kWarningRows;
    size_t count = error ? std::size(kErrorRows) : std::size(kWarningRows);
    for (size_t r = 0; r < count; ++r) {
        for (int i = 0; i < kMeters; ++i) {
            // Each meter has four bits, the first meter the lowest. With bits 0x20, meter index 1
            // sees 0x2 after the shift by 4, so a warning sends 23 to the second meter only.
            if (((bits >> (4 * i)) & rows[r].bit) == 0) continue;
            trace.Write(L"Send to ctrl message : %d\n", rows[r].command);
            if (!rows[r].block) {
                Send(i, rows[r].command, nullptr);
                continue;
            }
            int32_t block[kBlockWords] = {};
            // The level goes into the same word as in the level command, so m_Levels must be up to
            // date before marks are sent.
            block[i + 1] = m_Levels[static_cast<size_t>(i)];
            block[kWordParam1] = rows[r].param1;
            block[kWordParam2] = rows[r].param2;
            Send(i, rows[r].command, block);
        }
    }
}

void CInkTankView::SetInkNonGenuineStr(const CPrinterStatus& status) {
    TraceScope trace(L"CInkTankView::SetInkNonGenuineStr");
    int32_t logo = status.StatusData().LogoResult;
    // -1 has to be excluded first, since all its bits are set and it would pass the mask. A value
    // of 0x010 lies outside the mask and counts as no error.
    if (logo != -1 && (logo & 0xF0F) != 0) {
        trace.Write(L"Logo error\n");
        m_bDetailCsicGrp = true;
        // The notice is loaded only into an empty control, so repeated statuses do not rewrite it.
        if (GetWindowTextLengthW(Item(IDC_NONGENUINE_TEXT)) == 0) {
            SetWindowTextW(Item(IDC_NONGENUINE_TEXT),
                           LoadResString(IDS_NONGENUINE, m_hModule).c_str());
        }
    } else {
        trace.Write(L"Logo not error\n");
        SetWindowTextW(Item(IDC_NONGENUINE_TEXT), L"");
        m_bDetailCsicGrp = false;
    }
}

void CInkTankView::SetViewStatus(const CPrinterStatus* status, const CProgressInfo*) {
    TraceScope trace(L"CInkTankView::SetViewStatus");
    const PrinterStatusData* data =
        status != nullptr && status->IsDecoded() ? &status->StatusData() : nullptr;
    m_nStatusNo = status != nullptr ? status->RealStatusNo() : 0;
    if (data == nullptr || data->InkLevelCount == 0) {
        ClearMeters(L"CInkTankView::SetViewStatus exit (com error)\n");
        return;
    }
    // The old labels may not suit this record, so they return to the defaults. As m_bHaveInk is
    // now false, the next matching record sends its codes even if they equal m_Codes.
    if (data->InkLevelCount != m_nInkColorNum) {
        ClearMeters(L"ink count differs from INKCOLORNUM\n");
        SetInkNames(kDefaultCodes);
        return;
    }
    // A record without codes keeps the ones already in use.
    std::array<uint16_t, kMeters> codes = m_Codes;
    if (data->InkCodeCount > 0) {
        for (int i = 0; i < kMeters; ++i)
            codes[static_cast<size_t>(i)] = data->InkCode[static_cast<size_t>(i)];
    }
    if (codes != m_Codes || !m_bHaveInk) {
        SetInkColors(codes);
        SetInkNames(codes);
    }
    for (int i = 0; i < kMeters; ++i) {
        uint8_t level = data->Ink[static_cast<size_t>(i)];
        auto slot = static_cast<size_t>(i);
        // The special values are tested before the limit to 100. Hidden tanks get no level command
        // below, but the 100 or 0 stored here still goes into their marks.
        if (level == PrinterStatusData::kInkNotAvailable ||
            level == PrinterStatusData::kInkReplace) {
            m_bHidden[slot] = true;
            m_Levels[slot] = 100;
        } else if (level == PrinterStatusData::kInkCartridgeIssue) {
            m_bHidden[slot] = true;
            m_Levels[slot] = 0;
        } else {
            m_bHidden[slot] = false;
            m_Levels[slot] = std::min<int32_t>(level, 100);
        }
    }
    m_bHaveInk = true;
    // This has to precede ApplyControls, because the notice is shown according to
    // m_bDetailCsicGrp. In the small layout the flag keeps its last value.
    if (IsLarge()) SetInkNonGenuineStr(*status);
    trace.Write(L"m_bDetailCsicGrp = %d\n", m_bDetailCsicGrp ? 1 : 0);
    ApplyControls();
    if (m_bEnabled) {
        for (int i = 0; i < kMeters; ++i) {
            auto slot = static_cast<size_t>(i);
            if (m_bHidden[slot]) continue;
            int32_t block[kBlockWords] = {};
            block[i + 1] = m_Levels[slot];
            Send(i, kCmdTankLevel, block);
        }
    }
    // Errors follow warnings so that an error's look replaces a warning's on the same tank.
    SendMarks(data->WarningBits, false);
    SendMarks(data->InkConditionBits, true);
}

// A negative number leaves that group out, while 0 is shown. With black 3 and color -1 only the
// black sentence appears; with both negative the text is cleared.
void CInkTankView::ChangeTankCsicRemain(int black, int color) {
    TraceScope trace(L"CInkTankView::ChangeTankCsicRemain");
    std::wstring text;
    wchar_t line[512] = {};
    if (black >= 0 || color >= 0) trace.Write(L"iDispMsg == 1\n");
    if (black >= 0) {
        // The resource string is the format and must take exactly one integer. The limit of 511
        // leaves the zeroed last element as terminator when the text is cut.
        _snwprintf(line, 511, LoadResString(IDS_CSIC_REMAIN_BLACK, m_hModule).c_str(), black);
        trace.Write(L"Black's string\n");
        text = line;
    }
    if (color >= 0) {
        _snwprintf(line, 511, LoadResString(IDS_CSIC_REMAIN_COLOR, m_hModule).c_str(), color);
        trace.Write(L"Color's string\n");
        if (!text.empty()) text += L" ";
        text += line;
    }
    SetWindowTextW(Item(IDC_CSIC_REMAIN_TEXT), text.c_str());
}
