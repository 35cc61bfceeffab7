/*
 * Turns a printer reply, or the lack of one, into a CPrinterStatus that carries the decoded record
 * and the table rows chosen for it. CreateStatusObject drives the work: the channel decides the
 * reply format, the reply gives a status number, and the number selects a row whose buttons are
 * then adjusted to the queue and the connection. SetTroubleDialogInfo next picks the help to
 * offer, first from the utility module and then from a help page resource. The printer, driver,
 * port and module names come from the shared library context, so that must describe the right
 * printer before a status object is built.
 */
#include "status/status_info.h"

#include <windows.h>

#include <algorithm>
#include <array>
#include <cwchar>

#include "comm/guarded_call.h"
#include "comm/qx_api_channel.h"
#include "config/library_context.h"
#include "config/module_loader.h"
#include "config/printer_handle.h"
#include "config/reg_key.h"
#include "config/registry_names.h"
#include "config/res_path.h"
#include "config/trace_scope.h"
#include "config/win_handles.h"
#include "status/print_job_probe.h"
#include "status/status_decoder.h"
#include "status/status_tables.h"
#include "status/utility_defs.h"

namespace {

// Added to the row's help page number: page 7 is resource 11017.
constexpr int kTroublePageResourceBase = 11010;

bool HasHtmlHandler() {
    CRegKey key;
    return key.Open(HKEY_CLASSES_ROOT, regnames::kHtmClass, false) && !key.ReadSz(L"").empty();
}

// True when the spooler lists a job for the printer.
bool PrinterHasJob(const std::wstring& printerName, TraceScope& trace) {
    // A printer that cannot be opened counts as having no job, so the caller then drops the cancel
    // button.
    UniquePrinter printer = OpenPrinterForUse(printerName);
    if (!printer) return false;
    trace.Write(L"OpenPrinter Success\n");
    return EnumFirstPrintJob(printer.get()) != 0;
}

// Asks the utility; a fault inside it counts as "not offered".
int AskSupport(PFN_UtIsSupportTypeW support, int type) {
    const ILibraryContext& base = LibraryContext();
    const wchar_t* printer = base.PrinterName().c_str();
    const wchar_t* driver = base.DriverName().c_str();
    return GuardedCall([&] { return support(printer, driver, type); }, 0);
}

}  // namespace

// The HTML handler is looked up once, here. An empty data file name makes CreateStatusObject skip
// the trouble dialog entirely.
CStatusInfo::CStatusInfo(std::wstring datFile)
    : m_strDatFile(std::move(datFile)), m_bHtml(HasHtmlHandler() ? 1 : 0) {}

int CStatusInfo::ConvertAsciiStatus(PrinterStatusData* record, const uint8_t* buffer, int length) {
    return status_decoder::ConvertAsciiStatus(record, buffer, length);
}

int CStatusInfo::ConvertBinaryStatus(PrinterStatusData* record, const uint8_t* buffer, int length) {
    return status_decoder::ConvertBinaryStatus(record, buffer, length);
}

// On failure statusNo keeps the caller's value. The warning and ink condition bits are derived
// from the decoded fields, so they can only be set after the decode.
bool CStatusInfo::ConvertStatusInfo(PrinterStatusData* record, const uint8_t* reply, int length,
                                    int32_t* statusNo) {
    TraceScope trace(L"CStatusInfo::ConvertStatusInfo");
    if (status_decoder::ConvertReply(record, reply, length) == 0) return false;
    *statusNo = GetStatusNo(*record);
    record->WarningBits = WarningBitsOf(*record);
    record->InkConditionBits = InkConditionBitsOf(*record);
    return true;
}

std::unique_ptr<CPrinterStatus> CStatusInfo::CreateStatusObject(
    uint32_t channel, const uint8_t* reply, int replyLength, int32_t forcedStatusNo,
    uint32_t networkFlag, uint32_t resetMark) {
    TraceScope trace(L"CStatusInfo::CreateStatusObject");
    trace.Write(L"Channel : %08x\n", channel);
    const int32_t format = ReplyFormatOfChannel(channel);

    PrinterStatusData record;
    bool decoded = false;
    // Stays in force when there is no reply or the channel has another format; the object is then
    // built undecoded.
    int32_t statusNo = kStatusDefault;
    const bool hasReply = reply != nullptr && replyLength > 0;
    if (hasReply && format == kFormatBdc) {
        // A refused reply ends the call even when the caller forces a status number.
        if (!ConvertStatusInfo(&record, reply, replyLength, &statusNo)) return nullptr;
        decoded = true;
    } else if (hasReply && format == kFormatHbm) {
        // This format yields a status number only; decoded stays false and the record is not
        // passed on.
        if (WalkHbmReply(reply, replyLength, &statusNo) == HbmResult::kRefused) return nullptr;
    }

    // 0 means nothing is forced, so 0 itself cannot be forced.
    const int32_t number = forcedStatusNo != 0 ? forcedStatusNo : statusNo;
    trace.Write(L"StatusNo : %d\n", number);
    int index = SearchStatusInfo(format, number);
    if (index == -1) index = SearchStatusInfo(format, kStatusDefault);
    if (index == -1) return nullptr;

    // Works on a copy because the button columns are changed below and the table row must stay as
    // it is for later replies.
    std::array<int32_t, kStatusInfoColumns> row{};
    std::copy_n(StatusInfoRow(index), kStatusInfoColumns, row.begin());
    if (row[kColSubButton] == kButtonOfflineCancel) {
        trace.Write(L"Status is Offline\n");
        // The cancel offer only makes sense while something waits in the queue.
        if (!PrinterHasJob(LibraryContext().PrinterName(), trace)) {
            trace.Write(L"Job Not found\n");
            row[kColSubButton] = 0;
        }
    } else if ((networkFlag != 0 || (channel != 0 && channel != kCommandChannel)) &&
               (row[kColMainButton] != kButtonDefault || row[kColSubButton] != 0)) {
        // Printer commands only reach a printer on the direct command channel.
        trace.Write(L"Button info changing\n");
        // A nonzero reset mark keeps the main button unless it is the discharge-paper one. With a
        // mark of 0 even a default main button becomes stop, if the row had a sub button.
        if (resetMark == 0 || row[kColMainButton] == kButtonDischargePaper) {
            row[kColMainButton] = kButtonStop;
        }
        row[kColSubButton] = 0;
    }

    StatusClassInfo info;
    // The info points at the locals record and row, which end with this call; the status object
    // keeps its own data by value.
    info.pStatusBuff = decoded ? &record : nullptr;
    info.pStatusInfo = row.data();
    info.pPicture = FindPictureRow(row[kColPictureType]);
    info.dwResetMark = resetMark;
    if (!m_strDatFile.empty()) {
        // Keyed by table row, so numbers that fell back to the default row share one entry. A
        // result of "no help" is kept as well and is not looked up again while keeping is on.
        const auto cached = m_TroubleCache.find(index);
        if (m_bKeepTrouble && cached != m_TroubleCache.end()) {
            info.TsInfo = cached->second;
        } else {
            SetTroubleDialogInfo(&info);
            if (m_bKeepTrouble) m_TroubleCache.emplace(index, info.TsInfo);
        }
    }

    trace.Write(
        L"CStatusInfo::CreateStatusObject pCNowStatus = (CPrinterStatus *)new "
        L"CPrinterStatus(&StatusClassInfo)\n");
    auto status = std::make_unique<CPrinterStatus>(&info);
    trace.Write(L"CreateStatusObject success\n");
    return status;
}

int32_t CStatusInfo::GetStatusNo(const PrinterStatusData& record) {
    TraceScope trace(L"CStatusInfo::GetStatusNo");
    trace.Write(L"pStatus->Status = %#x(no cast)\n", FirstCode(record.Status));
    const StatusCodeMatch match = MatchStatusCode(record);
    if (match.nRow >= 0) trace.Write(L"StatusCode Table index : %d\n", match.nRow);
    return match.nStatusNo;
}

int CStatusInfo::SearchStatusInfo(int32_t format, int32_t statusNo) {
    TraceScope trace(L"CStatusInfo::SearchStatusInfo");
    const int index = FindStatusInfoRow(format, statusNo);
    trace.Write(L"StatusInfo Table index : %d\n", index);
    return index;
}

// 1 only when the queue is set to work offline. 0 also covers a printer that cannot be opened or
// read, so it does not prove that the printer is online.
int CStatusInfo::CheckPrinterOffline(const std::wstring& printerName) {
    TraceScope trace(L"CStatusInfo::CheckPrinterOffline");
    UniquePrinter printer = OpenPrinterForUse(printerName);
    if (!printer) return 0;
    const std::vector<BYTE> buffer = GetPrinterInfo2(printer.get());
    if (buffer.empty()) return 0;
    const auto* info = reinterpret_cast<const PRINTER_INFO_2W*>(buffer.data());
    trace.Write(L"Printer Attributes : %08X\n", info->Attributes);
    trace.Write(L"Printer Status : %08X\n", info->Status);
    if ((info->Attributes & PRINTER_ATTRIBUTE_WORK_OFFLINE) == 0) return 0;
    trace.Write(L"Printer is Offline !!\n");
    return 1;
}

// Holds one module at a time and keeps ownership of the handle. Asking for another name replaces
// it, so procedure addresses from the earlier module must not be used afterwards.
HMODULE CStatusInfo::UtilityModule(const std::wstring& name) const {
    if (name.empty()) return nullptr;
    if (!m_hUtility || m_strUtilityDll != name) {
        m_hUtility.reset(LoadOutsideModule(name));
        // A failed load clears the name, and the next call tries again.
        m_strUtilityDll = m_hUtility ? name : std::wstring();
    }
    return m_hUtility.get();
}

// True when a utility or window was chosen; false lets the caller go on to the help page.
bool CStatusInfo::SetUtilityTrouble(const int32_t* row, TroubleDialogInfo* ts,
                                    TraceScope& trace) const {
    const ILibraryContext& base = LibraryContext();
    const bool byPort = base.PrinterName().empty();
    CQxApiChannel channel(byPort ? kQxNamePort : kQxNamePrinter,
                          byPort ? base.PortName().c_str() : base.PrinterName().c_str(),
                          kCommandChannel, kModeMaskCommand);
    // A channel that could not be selected is treated like a network one.
    const bool direct =
        channel.IsSelected() && (channel.SelectedEntry().wMode & kQxModeNetwork) == 0;
    const HMODULE module = UtilityModule(base.UtilityDllName());
    if (module == nullptr) return false;

    const int32_t statusNo = row[kColRealStatusNo];
    const auto support = ModuleProc<PFN_UtIsSupportTypeW>(module, "UtIsSupportTypeW");
    // Needs the utility's explicit consent: without the support query no paper jam window is
    // offered.
    auto paperJam = [&] {
        if (support != nullptr && AskSupport(support, kUtSupportPaperJam) != 0 &&
            GetProcAddress(module, "WndMethodPaperJamW") != nullptr) {
            trace.Write(L"Paper Jam Window\n");
            ts->dwType = kTroublePaperJamWindow;
        }
    };
    auto inkWindow = [&] {
        if (GetProcAddress(module, "WndInkReplacementW") != nullptr) {
            trace.Write(L"Ink Replacement Window\n");
            ts->dwType = kTroubleInkWindow;
            // The caller has ruled out negative values; only the low 16 bits are kept.
            ts->wWindowParam = static_cast<uint16_t>(row[kColUtilityParam]);
        }
    };

    if (!direct) {
        if (statusNo == kStatusPaperJam) {
            paperJam();
        } else {
            // Ink setup also ends here, since the setup utility is offered on a direct connection
            // only.
            inkWindow();
        }
    } else if (statusNo == kStatusInkSetup && base.SetupUtility() != 0) {
        if (GetProcAddress(module, "UtSetupfromVroW") != nullptr) {
            trace.Write(L"Setup Utility\n");
            ts->dwType = kTroubleSetupUtility;
        }
    } else if (statusNo == kStatusPaperJam) {
        // Unlike the paper jam case, a missing support query counts as consent to ink replacement
        // below. If the utility consents but lacks the export, the ink window is not tried.
        paperJam();
    } else if (support == nullptr || AskSupport(support, kUtSupportInkReplacement) != 0) {
        if (GetProcAddress(module, "UtInkReplacementW") != nullptr) {
            trace.Write(L"Ink Replacement Utility\n");
            ts->dwType = kTroubleInkUtility;
        }
    } else {
        inkWindow();
    }
    return ts->dwType != kTroubleNone;
}

void CStatusInfo::SetTroubleDialogInfo(StatusClassInfo* info) const {
    TraceScope trace(L"CStatusInfo::SetTroubleDialogInfo");
    if (info == nullptr || info->pStatusInfo == nullptr) return;
    const int32_t* row = info->pStatusInfo;
    TroubleDialogInfo& ts = info->TsInfo;
    // Reset first, so that each early return below leaves kTroubleNone unless something was
    // chosen.
    ts = TroubleDialogInfo();

    wchar_t key[16];
    // Page 7 reads the switch "TSS007". The longest 32-bit number takes 11 characters, which with
    // the prefix and terminator still fits in 16.
    std::swprintf(key, 16, L"TSS%03d", row[kColTssPage]);
    // A missing section or switch leaves the offer on; only a written 0 turns it off.
    const std::wstring value = ReadLanguageString(m_strDatFile, key);
    // wcstol also gives 0 for text that does not begin with a number, so such text turns the offer
    // off too.
    if (!value.empty() && std::wcstol(value.c_str(), nullptr, 10) == 0) {
        trace.Write(L"CStatusInfo::SetTroubleDialogInfo GetCurLangInt() == 0\n");
        return;
    }

    // A negative parameter marks a row without utility help and goes straight to the help page.
    if (row[kColUtilityParam] >= 0 && SetUtilityTrouble(row, &ts, trace)) return;

    HRSRC page =
        FindResourceW(LibraryContext().ResModule(),
                      MAKEINTRESOURCEW(kTroublePageResourceBase + row[kColTssPage]), RT_RCDATA);
    if (page != nullptr) {
        ts.dwType = kTroubleHelpResource;
        // The handle refers to the resource module and is of use only while that module stays
        // loaded.
        ts.hResource = page;
        return;
    }
    trace.Write(L"CStatusInfo::SetTroubleDialogInfo pTsInfo->dwType = 0 return\n");
}
