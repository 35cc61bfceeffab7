/*
 * Joins a cartridge name from the resource module with a type text from the driver's data file.
 * The type lookups all go through ReadInkInfo, which searches for the data file on first use and
 * keeps its path. Later calls use that path whatever printer name they pass, so an object belongs
 * to one printer.
 */
#include "status/prn_ink_info.h"

#include "config/driver_files.h"
#include "config/model_data_file.h"
#include "config/res_string.h"
#include "config/trace_scope.h"
#include "status/ink_catalogue.h"

std::wstring CPrnInkInfo::ReadInkInfo(const std::wstring& printerName, int colorNumber) {
    TraceScope trace(L"CPrnInkInfo::ReadInkInfo");
    // A failed search leaves the path empty, so the next call searches again.
    if (m_strVifFile.empty()) {
        DriverFiles files;
        if (FindDriverFilesByPrinter(printerName, &files)) m_strVifFile = files.strDataFile;
        trace.Write(L"Vif Name = %ls\n", m_strVifFile.c_str());
    }
    const wchar_t* key = InkInfoKey(colorNumber);
    if (m_strVifFile.empty() || key == nullptr) return {};
    return CModelDataFile(m_strVifFile, datkeys::kInkInfoSection)
        .ReadString(key, static_cast<unsigned>(kMaxTypeChars + 1));
}

const wchar_t* CPrnInkInfo::GetCardridgeTypeNum(const std::wstring& printerName, uint32_t nameID,
                                                int colorNumber) {
    TraceScope trace(L"CPrnInkInfo::GetCardridgeTypeNum");
    trace.Write(L"lpPrnName = %ls, uiCartNameID = %#x, enCardridgeNum = %d\n", printerName.c_str(),
                nameID, colorNumber);
    m_strPrinterName = printerName;
    // Cleared before anything can fail, so text returned by an earlier call is gone even when this
    // one gives null.
    m_strResult.clear();
    std::wstring name;
    if (!GetCardridgeTypeName(nameID, &name)) return nullptr;
    trace.Write(L"acCardridgeName = %ls\n", name.c_str());
    const std::wstring type = ReadInkInfo(printerName, colorNumber);
    trace.Write(L"acCardridgeType = %ls\n", type.c_str());
    if (type.empty()) return nullptr;
    // A name of 126 and a type of 127 characters make 253, which fits below the cut at 259.
    m_strResult = (name + type).substr(0, kMaxResultChars);
    return m_strResult.c_str();
}

// An empty string counts as missing. The output is overwritten in that case too, so it does not
// keep its old text when 0 is returned.
int CPrnInkInfo::GetCardridgeTypeName(uint32_t nameID, std::wstring* name) const {
    if (name == nullptr) return 0;
    *name = LoadResString(nameID, m_hResModule).substr(0, kMaxNameChars);
    return name->empty() ? 0 : 1;
}

int CPrnInkInfo::GetVifInkInfo(const std::wstring& printerName, int colorNumber,
                               std::wstring* type) {
    if (type == nullptr) return 0;
    *type = ReadInkInfo(printerName, colorNumber);
    return type->empty() ? 0 : 1;
}

int CPrnInkInfo::GetVifInkInfoVertical(const std::wstring& printerName, int colorNumber,
                                       std::wstring* type) {
    TraceScope trace(L"CPrnInkInfo::GetVifInkInfoVertical");
    trace.Write(L"lpPrnName = %ls, enCardridgeNum = %d\n", printerName.c_str(), colorNumber);
    if (type == nullptr) return 0;
    // A refused value leaves the output empty.
    type->clear();
    const std::wstring lines = SplitTypeLines(ReadInkInfo(printerName, colorNumber));
    trace.Write(L"lpCardridgeType = %ls\n", lines.c_str());
    // The length is measured after the split, on the text the caller would receive, and a text
    // that is too long is refused, not shortened.
    if (lines.empty() || lines.size() > kMaxTypeChars) return 0;
    *type = lines;
    return 1;
}

std::wstring CPrnInkInfo::GetInkTypeBySlot(const std::wstring& printerName, uint16_t cartridgeCode,
                                           int slot) {
    // The row supplies the colour number that ReadInkInfo needs; a pair without a row returns
    // before the data file is looked for.
    const InkSlotRow* row = FindInkSlot(InkNameSet::kA, slot, cartridgeCode);
    return row != nullptr ? ReadInkInfo(printerName, row->nColorNumber) : std::wstring();
}
