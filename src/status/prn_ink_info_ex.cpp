/*
 * Turns an ink slot, and where given a cartridge code, into the texts shown to the user. Each
 * lookup finds a row in one of the name sets and passes its ids to the base class, with this
 * object's printer name. GetBrusCartridgeSx starts from the tables and then lets registry values
 * of the driver replace what they gave.
 */
#include "status/prn_ink_info_ex.h"

#include <cwchar>

#include "config/driver_files.h"
#include "config/reg_key.h"
#include "config/registry_names.h"
#include "config/res_string.h"
#include "config/trace_scope.h"
#include "status/ink_catalogue.h"

namespace {

constexpr int kOverrideSlots = 8;

// HKLM "software\KORVA\<driver> IO_URL", in the other registry view when this one lacks it.
bool OpenOverrideKey(const std::wstring& driverName, CRegKey* key) {
    const std::wstring path = regnames::kModelKeyPrefix + driverName + regnames::kIoUrlSuffix;
    return key->Open(HKEY_LOCAL_MACHINE, path, false) || key->OpenMachine32(path);
}

}  // namespace

std::wstring CPrnInkInfoEx::NameOf(const InkSlotRow* row) {
    if (row == nullptr) return {};
    const wchar_t* name = GetCardridgeTypeNum(m_strExPrinterName, row->uiNameID, row->nColorNumber);
    // Copied at once, because the pointer refers to the base class's result buffer, which the next
    // lookup overwrites.
    return name != nullptr ? std::wstring(name) : std::wstring();
}

std::wstring CPrnInkInfoEx::GetInkNameForStatus(const PrinterStatusData& record, int slot) {
    // The slot indexes InkCode directly below, so it must be checked first. The limit of 10 also
    // keeps to the cartridge codes: from entry 10 on, binary replies store colour bytes.
    if (slot < 0 || slot >= static_cast<int>(PrinterStatusData::kInkSlots)) return {};
    return NameOf(FindInkSlot(InkNameSet::kA, slot, record.InkCode[slot]));
}

std::wstring CPrnInkInfoEx::GetInkNameForDialog(int slot) {
    return NameOf(FindInkSlot(InkNameSet::kB, slot));
}

std::wstring CPrnInkInfoEx::GetVerticalTypeBySlot(uint16_t cartridgeCode, int slot) {
    const InkSlotRow* row = FindInkSlot(InkNameSet::kC, slot, cartridgeCode);
    std::wstring type;
    if (row == nullptr || !GetVifInkInfoVertical(m_strExPrinterName, row->nColorNumber, &type)) {
        return {};
    }
    return type;
}

// The result says only whether the order table has a row. Registry values can fill both texts
// while it stays 0, so 0 does not mean that they are empty. The size is traced and has no other
// effect.
int CPrnInkInfoEx::GetBrusCartridgeSx(uint16_t cartridgeCode, uint16_t size, int slot,
                                      std::wstring* name, std::wstring* text) {
    TraceScope trace(L"CPrnInkInfoEx::GetBrusCartridgeSx");
    trace.Write(L"nIdx = %d, wInkCode = %d, wSize = %d\n", slot, cartridgeCode, size);
    if (name == nullptr || text == nullptr) return 0;
    name->clear();
    text->clear();
    int found = 0;
    if (slot >= 0) {
        if (const InkOrderRow* row = FindInkOrderRow(slot, cartridgeCode)) {
            *name = LoadResString(row->uiNameID, m_hResModule);
            *text = GetVerticalTypeBySlot(cartridgeCode, slot);
            trace.Write(L"csLoad1 = %ls, csLoad2 = %ls\n", name->c_str(), text->c_str());
            found = 1;
        }
    }
    // Slots from 8 up keep the table's answer without a look at the registry.
    if (slot < 0 || slot >= kOverrideSlots) return found;
    CRegKey key;
    if (!OpenOverrideKey(GetPrinterDriverName(m_strExPrinterName), &key)) return found;
    wchar_t valueName[32];
    // Numbers in the value names count from 1, so slot 0 uses 1 and slot 7 uses 8.
    std::swprintf(valueName, 32, regnames::kIoUrlOrderNameFormat, slot + 1);
    const std::wstring orderName = key.ReadSz(valueName);
    // The text is replaced only together with the name. If the registry has a name but no text,
    // the new name stands beside the table's text; if it has no name, its text is not even read.
    if (!orderName.empty()) {
        *name = orderName;
        std::swprintf(valueName, 32, regnames::kInkOrderLastFormat, slot + 1);
        const std::wstring orderText = key.ReadSz(valueName);
        if (!orderText.empty()) *text = orderText;
    }
    return found;
}
