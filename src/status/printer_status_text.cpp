// The texts of a status object that come from the resource module and the printer's files.
#include <windows.h>

#include <algorithm>
#include <vector>

#include "config/library_context.h"
#include "config/model_data_file.h"
#include "config/os_version.h"
#include "config/res_string.h"
#include "config/trace_scope.h"
#include "resource_ids.h"
#include "status/message_format.h"
#include "status/printer_status.h"
#include "status/prn_ink_info_ex.h"
#include "status/status_tables.h"

namespace {

// Levels from here up are shown as "NA": the special codes 0xFD to 0xFF (253 to 255), and 252
// itself, which stands in for a slot the reply did not cover.
constexpr uint8_t kNoLevel = 252;

}  // namespace

// Loads the text for the message number of the chosen status row. Only ink messages pass through
// FillFormat; other texts are returned as loaded, percent signs included.
int CPrinterStatus::GetStatusSubMessage(std::wstring* message) const {
    TraceScope trace(L"CPrinterStatus::GetStatusSubMessage");
    if (message == nullptr) return 0;
    const int32_t messageID = m_StatusInfo[kColMessageID];
    *message = LoadResString(static_cast<UINT>(messageID));
    if (HasInkSubMessage(messageID)) {
        CPrnInkInfoEx inkInfo(LibraryContext().PrinterName());
        std::wstring subMessage;
        for (int slot = 0; slot < kStatusInkSlots; ++slot) {
            if (!IsInkSubMessageSlot(messageID, m_StatusData.InkConditionBits,
                                     m_StatusData.WarningBits, slot)) {
                continue;
            }
            const std::wstring name = inkInfo.GetInkNameForStatus(m_StatusData, slot);
            // Each name brings its own line end, so names A and B give two full lines. A slot
            // without a known name adds no blank line, and if no slot has one the conversion is
            // replaced by nothing.
            if (!name.empty()) subMessage += name + L"\r\n";
        }
        trace.Write(L"csSubMsg = %ls\n", subMessage.c_str());
        *message = FillFormat(*message, {subMessage});
    }
    return static_cast<int>(message->size());
}

// Fills the link format with the ink levels first, then puts the filled header in front when one
// is wanted. Without a link format the result is empty even if a header exists.
std::wstring CPrinterStatus::GetInkStatusURL(bool header) const {
    TraceScope trace(L"CPrinterStatus::GetInkStatusURL");
    const int count = std::min<int>(m_StatusData.InkLevelCount, kStatusInkSlots);
    // A fixed first argument, so the levels begin at the second conversion of the format.
    std::vector<std::wstring> args{L"4"};
    for (int i = 0; i < kStatusInkSlots; ++i) {
        trace.Write(L"iLoop = %d\n", i);
        // With InkLevelCount 2 and levels 80 and 0xFE, the arguments run 4, 80, NA, and then NA
        // for each slot past the count.
        const uint8_t level = i < count ? m_StatusData.Ink[i] : kNoLevel;
        trace.Write(L"pStatus->Ink[%d] = %d\n", i, level);
        args.push_back(level < kNoLevel ? std::to_wstring(level) : std::wstring(L"NA"));
    }
    const std::wstring format = LoadResString(IDS_INKSTATUSURL);
    if (format.empty()) {
        trace.Write(L"IDS_INKSTATUSURL not found\n");
        return {};
    }
    std::wstring link = FillFormat(format, args);
    trace.Write(L"InkStatusURL = %ls\n", link.c_str());
    const std::wstring headerFormat = LoadResString(IDS_INKSTATUSURL_HEADER);
    if (header && !headerFormat.empty()) {
        const ILibraryContext& base = LibraryContext();
        const std::wstring model =
            CModelDataFile(base.DatFileName(), base.ModelID()).ReadString(datkeys::kIoUrlMdl);
        // A negative nation code becomes 0, as does the country where DetectPlatformNT gives 0, so
        // the number has no minus sign.
        const int country = DetectPlatformNT() != 0 ? std::max(GetNationCode(), 0) : 0;
        // The header is filled separately. Running FillFormat over the joined text would take
        // percent signs in the finished link for conversions.
        link = FillFormat(headerFormat, {model, std::to_wstring(country)}) + link;
        trace.Write(L"InkStatusURL(header) = %ls\n", link.c_str());
    }
    return link;
}
