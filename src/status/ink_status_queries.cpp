// The ink state queries: levels, conditions, cartridge kinds and genuine verdicts of the four
// ink slots, with the maintenance tanks, or the cartridge chips' logos and dates.
#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

#include "config/model_data_file.h"
#include "config/trace_scope.h"
#include "status/ink_catalogue.h"
#include "status/ink_color_codes.h"
#include "status/ink_queries.h"
#include "status/prn_ink_info.h"
#include "status/query_printer.h"
#include "status/query_records.h"
#include "status/query_services.h"
#include "status/scoped_qx_api_use.h"

namespace {

// Differs from both real verdicts, 0 and 1, so a caller can tell "not checked" from either.
constexpr uint8_t kNoChipInfo = 255;
constexpr uint8_t kTankUnknown = 0xFF;
// The tank count of a data file is a byte in every record that reports it.
constexpr int kMaxTanks = 255;

// Preparation with the resource module, the library-use guard and the model check: what both
// ink state queries do first. The guard and the printer stay for the query.
struct InkQueryFrame {
    // Members are destroyed in reverse order: the guard first, then current, then the printer that
    // current was built from. The two pointers stay null until OpenInkQuery has got far enough to
    // create them.
    explicit InkQueryFrame(const wchar_t* name) : printer(name) {}
    CQueryPrinter printer;
    std::unique_ptr<ScopedQueryPrinter> current;
    std::unique_ptr<ScopedQxApiUse> guard;
};

// The model check comes back apart from the result because the two callers treat a negative one
// differently. It is written only on success, so the result has to be looked at first.
int OpenInkQuery(TraceScope& trace, InkQueryFrame& frame, IQueryServices& services,
                 int* modelCheck) {
    int result = frame.printer.Prepare(trace, true, true);
    if (result != kQueryOk) return result;
    frame.current = std::make_unique<ScopedQueryPrinter>(services, frame.printer);
    frame.guard = std::make_unique<ScopedQxApiUse>();
    // On this return the frame still owns both scoped objects; they go when the caller's frame
    // does.
    if (!frame.guard->Held()) {
        trace.Write(L"Multi QXAPI error : thread = %#x\n",
                    static_cast<unsigned>(frame.guard->Thread()));
        return kQueryGuardBusy;
    }
    *modelCheck = services.CheckModel(frame.printer.PrinterName(), frame.printer.ModelID());
    return kQueryOk;
}

// The header's own size fields are written only when the header is really that large: a
// smaller one learns the header size alone.
int CheckHeaderSize(const BYTE* data, DWORD* size, DWORD headerSize) {
    // The size is tested before the data pointer, so a null buffer with a size of 0 learns the
    // needed size instead of getting a pointer error.
    if (size == nullptr) return kQueryNullPointer;
    if (*size < headerSize) {
        *size = headerSize;
        return kQueryBufferSmall;
    }
    return data == nullptr ? kQueryNullPointer : kQueryOk;
}

uint8_t GenuineOf(const InkCheckResult& check, int slot) {
    if (!check.bChipInfo) return kNoChipInfo;
    // The meaning is turned round on the way out: a check value of 1 is reported as 0, and any
    // other value as 1.
    return check.nGenuine[slot] == 1 ? 0 : 1;
}

// The first slot row of the reported cartridge code; null when no row has it.
const InkSlotRow* RowOfCode(uint8_t code) {
    // Only the code is compared, not the slot, so a cartridge reported in an unexpected position
    // still finds its colour.
    for (const InkSlotRow* row = InkSlotSet(InkNameSet::kA); row->nSlot != -1; ++row) {
        if (row->wCartridgeCode == code) return row;
    }
    return nullptr;
}

}  // namespace

// The caller passes a header that holds the sizes and addresses of two arrays of its own. The
// query checks the header size, then the array sizes, and only then asks for the status, so a call
// with wrong sizes does not get as far as the status check. The ink array is filled first, then
// the header, then the tanks.
int QueryInkStatus(TraceScope& trace, const wchar_t* printerName, DWORD level, DWORD* supportLevel,
                   BYTE* data, DWORD* size, IQueryServices& services) {
    int result = CheckLevelQuery(printerName, level, supportLevel);
    if (result != kQueryOk) return result;
    InkQueryFrame frame(printerName);
    int check = 0;
    result = OpenInkQuery(trace, frame, services, &check);
    if (result != kQueryOk) return result;
    if (check < 0) return check;

    // A file value of -1 becomes 0 and 300 becomes 255. The clamped count sets both the size
    // demanded from the caller and the number of tank entries written below, so the two must keep
    // using the same variable.
    const int tanks = std::clamp(CModelDataFile(frame.printer.DatFile(), frame.printer.ModelID())
                                     .ReadInt(datkeys::kMaintenanceTankNum),
                                 0, kMaxTanks);
    const uint32_t tankSize = static_cast<uint32_t>(tanks) * kTankEntrySize;
    result = CheckHeaderSize(data, size, sizeof(InkStatusHeader));
    if (result != kQueryOk) return result;
    InkStatusHeader header;
    // Worked on as a local copy, because a byte pointer gives no promise of alignment. Changes
    // reach the caller only through the copies back.
    std::memcpy(&header, data, sizeof(header));
    // One array that is too small is enough to fail, and both needed sizes are then written, so
    // the caller can correct both in one go. The array pointers go back as they came.
    if (header.dwInkArraySize < kInkArraySize || header.dwTankArraySize < tankSize) {
        header.dwInkArraySize = kInkArraySize;
        header.dwTankArraySize = tankSize;
        std::memcpy(data, &header, sizeof(header));
        *size = sizeof(InkStatusHeader);
        return kQueryBufferSmall;
    }

    InkCheckResult checked;
    result = services.CheckPrnStatus(frame.printer.PrinterName(), &checked);
    if (result != 0) {
        trace.Write(L"error CsicStatusCheck::CheckPrnStatus\n");
        return result;
    }
    // Tested after the status check, so a failed check is reported in preference to a missing ink
    // array. A missing tank array is no error, see below.
    if (header.pInk == nullptr) return kQueryNullPointer;

    const PrinterStatusData& status = checked.Status.StatusData();
    uint8_t remain[4] = {}, capacity[4] = {}, condition[4] = {}, codes[4] = {};
    // The first argument selects which value is fetched for the four slots: 1 remain, 2 capacity,
    // 3 condition, 4 cartridge code.
    checked.Status.GetInkInfo(1, remain);
    checked.Status.GetInkInfo(2, capacity);
    checked.Status.GetInkInfo(3, condition);
    checked.Status.GetInkInfo(4, codes);
    CPrnInkInfo inkInfo(frame.printer.ResModule());
    IcStatus inks[kQueryInkSlots] = {};
    for (int slot = 0; slot < static_cast<int>(kQueryInkSlots); ++slot) {
        IcStatus& ink = inks[slot];
        ink.byRemain = remain[slot];
        ink.byCapacity = capacity[slot];
        ink.byCondition = condition[slot];
        ink.byGenuine = GenuineOf(checked, slot);
        std::wstring name;
        // A code without a row leaves the colour code 0 and the name empty, while the levels, the
        // condition and the verdict are still reported.
        if (const InkSlotRow* row = RowOfCode(codes[slot])) {
            ink.dwColorCode = ColorCodeBit(row->byColor);
            name = inkInfo.GetInkTypeBySlot(frame.printer.PrinterName(), codes[slot], slot);
        }
        CopyField(ink.szName, name);
        trace.Write(L"%d : IcStatus::byGenuine = 0x%x\n", slot, ink.byGenuine);
        trace.Write(L"%d : IcStatus::byCondition = 0x%x\n", slot, ink.byCondition);
        trace.Write(L"%d : IcStatus::byRemain = %d\n", slot, ink.byRemain);
        trace.Write(L"%d : IcStatus::byCapacity = 0x%x\n", slot, ink.byCapacity);
        trace.Write(L"%d : IcStatus::dwColorCode = 0x%x\n", slot, ink.dwColorCode);
        trace.Write(L"%d : IcStatus::szName = %ls\n", slot, name.c_str());
    }
    // The slots are built locally and handed over in one copy, once all of them are complete.
    std::memcpy(header.pInk, inks, sizeof(inks));

    header.byValid = checked.bChipInfo ? 1 : 0;
    header.dwInkArraySize = kInkArraySize;
    header.dwTankArraySize = tankSize;
    // The count is the size the printer announced and may be larger than the data kept. A count of
    // 4 copies 4 bytes; 0 and 25 both copy 10.
    const int tagCount = status.Tag1FCount <= 0 || status.Tag1FCount > 10 ? 10 : status.Tag1FCount;
    // Cleared first, so that a count below 10 leaves zeros and not the caller's old bytes.
    std::memset(header.byTag1F, 0, sizeof(header.byTag1F));
    std::memcpy(header.byTag1F, status.Tag1FData.data(), static_cast<size_t>(tagCount));
    std::memcpy(data, &header, sizeof(header));

    // A caller that passes no tank array still gets its inks and the success result.
    if (header.pTank != nullptr && tanks != 0) {
        trace.Write(L"number of MaintenanceTank : %d\n", tanks);
        for (int k = 0; k < tanks; ++k) {
            // The index must lie within both the reported count and the stored levels, since the
            // data file may promise more tanks than the printer reports.
            const bool reported = k < status.MaintenanceTankCount &&
                                  k < static_cast<int>(status.MaintenanceTankLevel.size());
            // Each tank takes two bytes, the level and a zero: tank 1 is at bytes 2 and 3. With
            // two tanks expected and one reported, the array reads level, 0, 0xFF, 0.
            header.pTank[2 * k] = reported ? status.MaintenanceTankLevel[k] : kTankUnknown;
            header.pTank[2 * k + 1] = 0;
        }
    }
    trace.Write(L"Exit  GetInkStatus1\n");
    return kQueryOk;
}

// Follows the same steps as QueryInkStatus, but with a single array and with CheckChips as the
// source, so logo, date and name come from the chip data and there are no levels or tanks.
int QueryInkStatusEx(TraceScope& trace, const wchar_t* printerName, DWORD level,
                     DWORD* supportLevel, BYTE* data, DWORD* size, IQueryServices& services) {
    int result = CheckLevelQuery(printerName, level, supportLevel);
    if (result != kQueryOk) return result;
    InkQueryFrame frame(printerName);
    int check = 0;
    result = OpenInkQuery(trace, frame, services, &check);
    if (result != kQueryOk) return result;
    // Only -1 is translated to a code of this query; the other negative results are passed on.
    // This test must stay ahead of the general one, which would catch -1 as well.
    if (check == -1) return kQueryModelRefusedEx;
    if (check < 0) return check;

    result = CheckHeaderSize(data, size, sizeof(InkStatusExHeader));
    if (result != kQueryOk) return result;
    InkStatusExHeader header;
    std::memcpy(&header, data, sizeof(header));
    // An array size that is too small is answered by writing the needed one into the header,
    // before any chip is checked.
    if (header.dwArraySize < kInkArrayExSize) {
        header.dwArraySize = kInkArrayExSize;
        std::memcpy(data, &header, sizeof(header));
        *size = sizeof(InkStatusExHeader);
        return kQueryBufferSmall;
    }

    InkCheckResult checked;
    // A failure is passed on unchanged, and by then nothing has been written to the caller's
    // header or array.
    result = services.CheckChips(frame.printer.PrinterName(), &checked);
    if (result != 0) return result;
    if (header.pInk == nullptr) return kQueryNullPointer;

    uint8_t codes[4] = {};
    checked.Status.GetInkInfo(4, codes);
    IcStatusEx inks[kQueryInkSlots] = {};
    for (int slot = 0; slot < static_cast<int>(kQueryInkSlots); ++slot) {
        IcStatusEx& ink = inks[slot];
        const QueryChipInfo& chip = checked.Chip[slot];
        ink.byGenuine = GenuineOf(checked, slot);
        CopyField(ink.Logo, chip.strLogo);
        ink.byYear = chip.byYear;
        ink.byMonth = chip.byMonth;
        std::wstring name;
        // The chip's name is used only when the reported code has a row. Otherwise name and colour
        // code stay empty and 0, though logo, date and verdict are still filled in.
        if (const InkSlotRow* row = RowOfCode(codes[slot])) {
            ink.dwColorCode = ColorCodeBit(row->byColor);
            name = chip.strName;
        }
        CopyField(ink.szName, name);
        trace.Write(L"%d : IcStatusEx::byGenuine = 0x%x\n", slot, ink.byGenuine);
        trace.Write(L"%d : IcStatusEx::Logo = %ls\n", slot, chip.strLogo.c_str());
        trace.Write(L"%d : IcStatusEx::byYear = 0x%x\n", slot, ink.byYear);
        trace.Write(L"%d : IcStatusEx::byMonth = 0x%x\n", slot, ink.byMonth);
        trace.Write(L"%d : IcStatusEx::dwColorCode = 0x%x\n", slot, ink.dwColorCode);
        trace.Write(L"%d : IcStatusEx::szName = %ls\n", slot, name.c_str());
    }
    // The array goes out before the header, so the valid flag is set only after the entries it
    // describes are in place.
    std::memcpy(header.pInk, inks, sizeof(inks));
    header.nValid = checked.bChipInfo ? 1 : 0;
    header.dwArraySize = kInkArrayExSize;
    std::memcpy(data, &header, sizeof(header));
    trace.Write(L"Exit GetInkStatusEx1\n");
    return kQueryOk;
}
