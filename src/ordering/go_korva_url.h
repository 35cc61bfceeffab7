// The maker's web-link module: composes an address from a category, the model name and an
// additional parameter text. Its file and the model name come from the driver's data file.
#pragma once

#include <string>

// GK_GetURLW(category, model, additional or null, receives the answer) -> length in
// characters; GK_freeW(answer) frees it (without it the answer is a global memory block).
extern "C" {
typedef int (*PFN_GK_GetURLW)(int category, const wchar_t* model, const wchar_t* additional,
                              wchar_t** answer);
typedef void (*PFN_GK_freeW)(wchar_t* answer);
}

class CGoKorvaUrl {
  public:
    explicit CGoKorvaUrl(std::wstring printerName) : m_strPrinterName(std::move(printerName)) {}

    // The module's address for the category into *url; 0 when one came back, else 1.
    int GetGoKorvaUrl(int category, const std::wstring& additional, std::wstring* url);

    // The same call on a given module file; 1 when it is missing, lacks GK_GetURLW or gives no
    // address.
    static int AskModule(const std::wstring& modulePath, int category, const std::wstring& model,
                         const std::wstring& additional, std::wstring* url);

    const std::wstring& ModelName() const { return m_strModelName; }
    const std::wstring& DataFile() const { return m_strDataFile; }

  private:
    std::wstring m_strPrinterName;
    std::wstring m_strModelName;
    std::wstring m_strDataFile;  // the driver's data file
};

// The model name of the driver's data file: "ModelNameI", else the driver-named section's
// "DeviceName"; empty when neither is set.
std::wstring ReadDriverModelName(const std::wstring& dataFile, const std::wstring& driverName);
