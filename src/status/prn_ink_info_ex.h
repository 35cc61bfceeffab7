// Cartridge names by slot for status messages, the cartridge dialogs and ordering.
#pragma once

#include <string>

#include "status/prn_ink_info.h"
#include "status/printer_status_data.h"

struct InkSlotRow;

class CPrnInkInfoEx : public CPrnInkInfo {
  public:
    explicit CPrnInkInfoEx(std::wstring printerName = {}, std::wstring secondName = {},
                           HMODULE resModule = nullptr)
        : CPrnInkInfo(resModule),
          m_strExPrinterName(std::move(printerName)),
          m_strSecondName(std::move(secondName)) {}
    ~CPrnInkInfoEx() override = default;

    // Set A: only when the record reports the slot's standard cartridge code; else empty.
    std::wstring GetInkNameForStatus(const PrinterStatusData& record, int slot);
    // Set B, by slot alone.
    std::wstring GetInkNameForDialog(int slot);
    // Set C: the type text with "/" as line breaks; empty when the pair is not in the set.
    std::wstring GetVerticalTypeBySlot(uint16_t cartridgeCode, int slot);
    // Ordering name and text of a slot, with the installed overrides applied. 1 when the slot
    // and code were found in the ordering table.
    int GetBrusCartridgeSx(uint16_t cartridgeCode, uint16_t size, int slot, std::wstring* name,
                           std::wstring* text);

  private:
    std::wstring NameOf(const InkSlotRow* row);

    std::wstring m_strExPrinterName;
    std::wstring m_strSecondName;
};
