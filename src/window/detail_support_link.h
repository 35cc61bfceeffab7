// Where the status window's support button leads: a support tool's "KeyFile" of the driver
// (kind 1), else the web-link service's support address (kind 2), else nothing (kind 0).
#pragma once

#include <windows.h>

#include <string>

struct DetailSupportLink {
    std::wstring strLink;
    int nKind = 0;
};

DetailSupportLink FindDetailSupportLink(const std::wstring& driverName,
                                        const std::wstring& printerName,
                                        const std::wstring& modelId, const std::wstring& datFile,
                                        HMODULE resources);
