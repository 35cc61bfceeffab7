#include "ordering/ink_status_reader.h"

#include "status/printer_status.h"

namespace {

// Until the one-shot status query is part of the library, the purchase address goes without
// ink levels.
class CNoInkStatusReader : public IInkStatusReader {
  public:
    std::unique_ptr<CPrinterStatus> ReadStatus(const std::wstring&) override { return nullptr; }
};

}  // namespace

std::unique_ptr<IInkStatusReader> CreateInkStatusReader() {
    return std::make_unique<CNoInkStatusReader>();
}
