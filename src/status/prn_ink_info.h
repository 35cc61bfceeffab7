// What users read about a cartridge: its name (a string of the resource module) and its type
// (the "InkInfo" text of the printer driver's data file).
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

class CPrnInkInfo {
  public:
    // resModule null: the library's resource module.
    explicit CPrnInkInfo(HMODULE resModule = nullptr) : m_hResModule(resModule) {}
    virtual ~CPrnInkInfo() = default;
    CPrnInkInfo(const CPrnInkInfo&) = delete;
    CPrnInkInfo& operator=(const CPrnInkInfo&) = delete;

    // Name then type (at most 259 characters), or null when either is missing. The text is
    // the object's and stays valid until the next call.
    const wchar_t* GetCardridgeTypeNum(const std::wstring& printerName, uint32_t nameID,
                                       int colorNumber);
    // 1 when the string loaded (at most 126 characters kept).
    int GetCardridgeTypeName(uint32_t nameID, std::wstring* name) const;
    // 1 when the colour's "InkInfo" value is not empty (at most 127 characters).
    int GetVifInkInfo(const std::wstring& printerName, int colorNumber, std::wstring* type);
    // The value with every "/" as a line break; 0 when empty or longer than 127 characters.
    int GetVifInkInfoVertical(const std::wstring& printerName, int colorNumber, std::wstring* type);
    // The "InkInfo" text of the slot's colour in set A; empty when the pair is not in the set.
    std::wstring GetInkTypeBySlot(const std::wstring& printerName, uint16_t cartridgeCode,
                                  int slot);

    static constexpr size_t kMaxNameChars = 126;
    static constexpr size_t kMaxTypeChars = 127;
    static constexpr size_t kMaxResultChars = 259;

  protected:
    // The "InkInfo" value of the colour; empty when the file, key or value is missing.
    std::wstring ReadInkInfo(const std::wstring& printerName, int colorNumber);

    HMODULE m_hResModule = nullptr;
    std::wstring m_strResult;
    std::wstring m_strPrinterName;
    std::wstring m_strVifFile;  // the driver's data file, read once
};
