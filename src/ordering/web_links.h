// The web address of one printer and link category: support page, ink purchase, smart ordering
// and its introduction, from the driver's installation keys or the web-link module.
#pragma once

#include <windows.h>

#include <memory>
#include <string>

class CPrinterStatus;

// Link categories (low byte of the category argument).
enum WebLinkCategory : int {
    kLinkInkPurchase = 2,
    kLinkSupport = 6,
    kLinkSmartOrdering = 7,
    kLinkSmartIntro = 11,
};

// The registry value that hands a request on to the web-link module.
inline constexpr wchar_t kGoKorvaSentinel[] = L"GOKORVA";

// The printer's current status, read once; the purchase address may carry its ink levels.
class IInkStatusReader {
  public:
    virtual ~IInkStatusReader() = default;
    // Null when the status cannot be read or decoded.
    virtual std::unique_ptr<CPrinterStatus> ReadStatus(const std::wstring& printerName) = 0;
};

// What the link look-up needs of the printer information.
struct WebLinkPrinter {
    std::wstring strPrinterName;
    std::wstring strDriverName;
    std::wstring strModelID;       // section of the model data file
    std::wstring strDatFileName;   // model data file, may be empty
    HMODULE hResModule = nullptr;  // the printer's resource module (purchase address), loaded
    IInkStatusReader* pStatusReader = nullptr;  // null: no ink levels
};

// 0 address copied, 2 buffer too small (size = bytes needed), 1 no address.
int GetGoKorvaUrl(const WebLinkPrinter& printer, int category, const std::wstring& additional,
                  int* lpnSize, wchar_t* lpszUrl);

// The copy step: n = (characters + 1) * 2 bytes into *lpnSize; 0 when the buffer holds n bytes
// and the address was copied, 2 otherwise.
int CopyUrlToCaller(const std::wstring& url, int* lpnSize, wchar_t* lpszUrl);

// An "IO_URL" address of the driver ("INK_OrderURL", ...), at most 260 characters.
std::wstring ReadIoUrlAddress(const std::wstring& driverName, const wchar_t* valueName);
