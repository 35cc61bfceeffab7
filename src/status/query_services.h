// What the ink and capability queries need from the layers above them: publishing the
// queried printer as the library's current one, the model check and the cartridge checks.
#pragma once

#include <windows.h>

#include <array>
#include <cstdint>
#include <string>

#include "status/printer_status.h"

class CQueryPrinter;

// One cartridge chip as the chip query read it.
struct QueryChipInfo {
    std::wstring strLogo;
    std::wstring strName;
    uint8_t byYear = 0;
    uint8_t byMonth = 0;
};

// What a status check or chip query leaves for the ink status queries.
struct InkCheckResult {
    bool bChipInfo = false;             // chip information was obtained
    std::array<int, 4> nGenuine{};      // the check's genuine value per slot
    std::array<QueryChipInfo, 4> Chip;  // chip query only
    CPrinterStatus Status{nullptr};     // the status the check read
};

class IQueryServices {
  public:
    virtual ~IQueryServices() = default;
    // The printer becomes the library's current printer and its module (when not null) the
    // library's resource module, until Leave.
    virtual void Enter(const CQueryPrinter& printer) = 0;
    virtual void Leave() = 0;
    // 1 when the printer's device ID names the model; negative otherwise.
    virtual int CheckModel(const std::wstring& printerName, const std::wstring& modelID) = 0;
    // The printer status check of the cartridge checks: 0 or its error code.
    virtual int CheckPrnStatus(const std::wstring& printerName, InkCheckResult* result) = 0;
    // The cartridge chip query: 0 or its error code.
    virtual int CheckChips(const std::wstring& printerName, InkCheckResult* result) = 0;
};

// Enter on construction, Leave on every exit.
class ScopedQueryPrinter {
  public:
    ScopedQueryPrinter(IQueryServices& services, const CQueryPrinter& printer)
        : m_Services(services) {
        m_Services.Enter(printer);
    }
    ~ScopedQueryPrinter() { m_Services.Leave(); }
    ScopedQueryPrinter(const ScopedQueryPrinter&) = delete;
    ScopedQueryPrinter& operator=(const ScopedQueryPrinter&) = delete;

  private:
    IQueryServices& m_Services;
};
