/*
 * Queries a printer for one status reply, decodes it and hands the result to the caller as a
 * status object.
 */
#include "ordering/ink_status_reader.h"

#include "comm/get_printer_status.h"
#include "comm/status_buffers.h"
#include "status/printer_status.h"
#include "status/status_info.h"

namespace {

// One status reply read with the one-shot query and decoded.
class COneShotInkStatusReader : public IInkStatusReader {
  public:
    std::unique_ptr<CPrinterStatus> ReadStatus(const std::wstring& printerName) override {
        BYTE* reply = nullptr;
        CGetPrinterStatus query;
        const int size = query.ProcMain(printerName.c_str(), &reply);
        std::unique_ptr<CPrinterStatus> status;
        // A size of zero or less, or no buffer, leaves status null, which is the interface's sign
        // for an unreadable status.
        if (size > 0 && reply != nullptr) {
            status = CStatusInfo().CreateStatusObject(0, reply, size, 0, 0, 0);
        }
        // Tested apart from the size, so a buffer that came with a failed size is released too,
        // and only after decoding has read it.
        if (reply != nullptr) ReleaseStatusBuffer(reply);
        return status;
    }
};

}  // namespace

std::unique_ptr<IInkStatusReader> CreateInkStatusReader() {
    return std::make_unique<COneShotInkStatusReader>();
}
