// The driver's configuration reads a progress meter needs, for one printer.
#pragma once

#include <string>

#include "window/progress_meter.h"

ProgressMeterConfig MakeProgressMeterConfig(const std::wstring& printerName,
                                            const std::wstring& driverName);
