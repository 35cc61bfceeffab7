/*
 * Builds a meter configuration from callbacks, so the driver's values are looked up when the meter
 * asks and not here.
 */
#include "window/progress_config.h"

#include "config/driver_values.h"
#include "config/driver_files.h"

ProgressMeterConfig MakeProgressMeterConfig(const std::wstring& printerName,
                                            const std::wstring& driverName) {
    ProgressMeterConfig config;
    // The names are captured by copy because the callbacks outlive the reference parameters.
    config.readDriverValue = [printerName, driverName](const wchar_t* valueName) {
        return DriverDataString(printerName, driverName, valueName);
    };
    config.readProgressMeterI = [printerName]() {
        DriverFiles files;
        if (!FindDriverFilesByPrinter(printerName, &files)) return std::wstring();
        return ReadDriverInfoValue(files, kProgressMeterKey);
    };
    return config;
}
