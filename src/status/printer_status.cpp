/*
 * Keeps its own copy of a status record and its table rows, then answers ink questions from that
 * copy. The constructor takes each part only when its pointer is set; otherwise the member's
 * default stands. The ink state needs both the level and the warning list, because a level by
 * itself does not say that ink is low.
 */
#include "status/printer_status.h"

#include <algorithm>
#include <cstring>

#include "config/trace_scope.h"

CPrinterStatus::CPrinterStatus(const StatusClassInfo* pStatusClassInfo) {
    TraceScope trace(L"CPrinterStatus::CPrinterStatus");
    if (pStatusClassInfo == nullptr) return;
    trace.Write(L"pStatusClassInfo->pStatusBuff = %#llx\n",
                static_cast<unsigned long long>(
                    reinterpret_cast<uintptr_t>(pStatusClassInfo->pStatusBuff)));
    if (pStatusClassInfo->pStatusBuff != nullptr) {
        m_StatusData = *pStatusClassInfo->pStatusBuff;
        // Until this is set IsInkLow answers 0, whatever the record holds.
        m_bDecoded = 1;
    }
    if (pStatusClassInfo->pStatusInfo != nullptr) {
        std::copy_n(pStatusClassInfo->pStatusInfo, kStatusInfoColumns, m_StatusInfo.begin());
    }
    if (pStatusClassInfo->pPicture != nullptr) {
        std::copy_n(pStatusClassInfo->pPicture, kPictureColumns, m_Picture.begin());
    }
    m_TsInfo = pStatusClassInfo->TsInfo;
    m_dwResetMark = pStatusClassInfo->dwResetMark;
}

int CPrinterStatus::GetInkInfo(int kind, uint8_t* out) const {
    if (out == nullptr) return 0;
    const PrinterStatusData& data = m_StatusData;
    switch (kind) {
        case kInkRaw:
            std::copy_n(data.Ink.begin(), kInkInfoSlots, out);
            return 1;
        case kInkLetters:
            for (int i = 0; i < kInkInfoSlots; ++i) {
                switch (data.Ink[i]) {
                    case PrinterStatusData::kInkReplace:
                        out[i] = 'r';
                        break;
                    case PrinterStatusData::kInkNotAvailable:
                        out[i] = 'n';
                        break;
                    case PrinterStatusData::kInkCartridgeIssue:
                        out[i] = 'i';
                        break;
                    // Ordinary levels stay numbers beside the letters: level 50 gives the byte 50,
                    // not text.
                    default:
                        out[i] = data.Ink[i];
                        break;
                }
            }
            return 1;
        case kInkExtra:
            std::copy_n(data.InkExtra.begin(), kInkInfoSlots, out);
            return 1;
        case kInkState:
            for (int i = 0; i < kInkInfoSlots; ++i) {
                switch (data.Ink[i]) {
                    case PrinterStatusData::kInkReplace:
                        out[i] = 4;
                        break;
                    case PrinterStatusData::kInkNotAvailable:
                        out[i] = 3;
                        break;
                    // Zero is decided before the warnings are looked at, so a low warning cannot
                    // turn state 2 into 1.
                    case 0:
                        out[i] = 2;
                        break;
                    case PrinterStatusData::kInkCartridgeIssue:
                        out[i] = 5;
                        break;
                    default:
                        // Slot 2 at level 15 gives 1 when the warnings hold 0x12 or 0x32, and 0
                        // otherwise.
                        out[i] = IsInkLow(i) ? 1 : 0;
                        break;
                }
            }
            return 1;
        case kInkCodes: {
            // Slots past the count must read 0: with InkCodeCount 2 the output is two codes and
            // two zeros. Each code keeps its low byte only, so 0x0123 gives 0x23.
            std::memset(out, 0, kInkInfoSlots);
            const int count = std::min<int>(data.InkCodeCount, kInkInfoSlots);
            for (int i = 0; i < count; ++i) out[i] = static_cast<uint8_t>(data.InkCode[i] & 0xFF);
            return 1;
        }
        default:
            return 0;
    }
}

int CPrinterStatus::IsInkLow(int slot) const {
    // The upper limit keeps the codes tested below within 0x10 to 0x14 and 0x30 to 0x34. Slot 4 is
    // allowed here although GetInkInfo stops at slot 3.
    if (!m_bDecoded || slot < 0 || slot > 4) return 0;
    for (uint8_t code : m_StatusData.Warning) {
        if (code == 0x10 + slot || code == 0x30 + slot) return 1;
    }
    return 0;
}

int32_t CPrinterStatus::GetTroubleDialogInfo(TroubleDialogInfo* out) const {
    // Callers that need only the kind can pass null.
    if (out != nullptr) *out = m_TsInfo;
    return m_TsInfo.dwType;
}
