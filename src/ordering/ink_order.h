// When to offer ink, and the start of the ordering program that shows the offer. Made fresh for
// each decision from the printer the status window watches; the memory of the decision lives in
// the printer's per-user key.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "ordering/ink_order_rules.h"

class CPrinterStatus;
class TraceScope;

// The printer as the status window knows it (its printer information record).
struct InkOrderPrinter {
    std::wstring strPrinterName;
    std::wstring strDriverName;
    std::wstring strPortName;
    std::wstring strModelID;
    std::wstring strCurrentUserKey;  // per-user target key, below HKEY_CURRENT_USER
    HMODULE hResModule = nullptr;    // cartridge names; null: the library's resource module
};

// The first four inks of a decoded status as the command texts take them (state codes
// included; cartridge texts are added for the smart kind when the command is built).
std::vector<OrderInk> OrderInksOfStatus(const CPrinterStatus& status);

class CInkOrder {
  public:
    explicit CInkOrder(InkOrderPrinter printer);
    ~CInkOrder() = default;
    CInkOrder(const CInkOrder&) = delete;
    CInkOrder& operator=(const CInkOrder&) = delete;

    // 1 when the driver installs an ink tank type: every write and launch needs it.
    int IsEnable() const { return m_bEnable; }
    const std::wstring& OrderProgramPath() const { return m_strDepExe; }
    const BorderLines& Borders() const { return m_Borders; }

    // At status window start: re-reads the border lines and writes the first one into every
    // missing "InkOrderLevel_n". 0 when the per-user key does not open.
    int InitInkOrderLevel();
    // "InkOrderDisable" = 0 (start, new job, close on the dialog condition).
    void SetDisableState();
    void SetAlreadyPurchased(DWORD value);
    // 1 when the ordering program already runs for this printer.
    int CheckPopupState() const;
    // 1 when the ordering program was started (smart kind when its module is installed).
    int CallInkOrder(const CPrinterStatus& status, uint32_t notifyLevel);
    int CallSmrtInkOrder(const CPrinterStatus& status, uint32_t notifyLevel);
    // An offer someone asked for (the tray side): no border line, so no notify code, and no
    // purchase or disable memory either; only the running program keeps a second one away.
    // 1 when the ordering program was started.
    // Plain: always the plain kind. Smart: the smart kind when its module is installed, else
    // the plain kind (the ordering program could not serve it).
    enum class RequestedKind { Plain = 0, Smart = 1 };
    int CallRequestedOrder(const std::vector<OrderInk>& inks, RequestedKind kind);
    // The decision on a status the window obtained from the printer; 1 when it started the
    // ordering program.
    int PopupInkOrder(const CPrinterStatus& status);
    // "IoEnablePopup" of the printer, else "EnablePopup" of the driver; offers need exactly 1.
    bool IsOfferEnabled() const;

  private:
    void ReadBorderLines();
    std::wstring SmartModulePath() const;
    // "SMRT_BRUSAL" names a module that is present on disk.
    bool IsSmartInstalled(TraceScope& trace) const;
    int StartOrder(const CPrinterStatus& status, uint32_t notifyLevel, bool smart,
                   TraceScope& trace);
    int StartOrderInks(std::vector<OrderInk> inks, bool noInkInfo, const std::wstring& notifyCode,
                       bool smart, TraceScope& trace);

    InkOrderPrinter m_Printer;
    std::wstring m_strInkTankType;
    std::wstring m_strDepExe;
    int m_bEnable = 0;
    BorderLines m_Borders = kDefaultBorderLines;
};
