// A second status window's process: runs the ink order decision once for the printer and
// exits with its result.
#include <windows.h>

#include <cstdlib>

#include "ordering/ink_order.h"
#include "ordering_test_env.h"

int wmain(int argc, wchar_t** argv) {
    if (argc < 3) return 100;
    InkOrderPrinter printer;
    printer.strPrinterName = argv[1];
    printer.strDriverName = kSampleDriver;
    printer.strPortName = kSamplePort;
    printer.strModelID = kSampleModel;
    printer.strCurrentUserKey = argv[2];
    return CInkOrder(printer).PopupInkOrder(StatusWithLevels({60, 40, 15, 80}));
}
