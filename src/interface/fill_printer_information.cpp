/*
 * Passes a printer's names to the shared BaseInfo and hands its result back; callers treat a
 * negative value as failure.
 */
#include "interface/fill_printer_information.h"

#include "interface/module_state.h"

int FillPrinterInformation(LPCWSTR printer, LPCWSTR driver, LPCWSTR port, LPCWSTR model,
                           LPCWSTR datFile, LPCWSTR resource) {
    return Globals().BaseInfo.SetPrinterInformation(printer, driver, port, model, datFile, resource,
                                                    nullptr);
}
