// Every export that receives a printer's names resolves them into the printer information first.
#pragma once

#include <windows.h>

int FillPrinterInformation(LPCWSTR printer, LPCWSTR driver, LPCWSTR port, LPCWSTR model,
                           LPCWSTR datFile = nullptr, LPCWSTR resource = nullptr);
