#include "interface/status_poll.h"

#include <vector>

#include "comm/qx_api.h"
#include "comm/sized_read.h"
#include "config/reg_key.h"
#include "config/registry_names.h"
#include "config/status_publish.h"
#include "interface/module_state.h"
#include "status/popup_sound.h"
#include "status/status_info.h"
#include "status/status_tables.h"

namespace {

// How the read ended. The numbers serve the trace only: kNone makes the poll return 0, kBusy makes
// it return -1, and kError leads to a forced status.
enum class PollFailure { kNone = 0, kBusy = -2, kError = -1 };

constexpr int kSimpleStatusPrinting = 13;

// The printer's target key as the printer information resolved it (by printer name, or by
// port name when there is none); not open when it has none.
CRegKey OpenTargetKey(const CBaseInfo& info, REGSAM access) {
    CRegKey key;
    if (!info.CurrentUserKey().empty())
        key.Open(HKEY_CURRENT_USER, info.CurrentUserKey(), false, access);
    return key;
}

// One interpreter per data file serves every poll of the run.
CStatusInfo& PollStatusInfo(const std::wstring& datFile) {
    static std::unique_ptr<CStatusInfo> s_pStatusInfo;
    // A changed data file replaces the interpreter, and a reference obtained earlier dies with the
    // old one. The new one needs KeepTroubleChoices again, as the setting belongs to the object.
    if (!s_pStatusInfo || s_pStatusInfo->DatFileName() != datFile) {
        s_pStatusInfo = std::make_unique<CStatusInfo>(datFile);
        s_pStatusInfo->KeepTroubleChoices(true);
    }
    return *s_pStatusInfo;
}

void TraceSummary(TraceScope& trace, int enable, const StatusPollOutputs& out) {
    trace.Write(
        L"iEnableGetStatusErr : %d, pbPopup : %d, pbSoundPlay : %d, bPrinting : %d, "
        L"pnRealStatusNo : %d, pnSimpleStatusNo : %d\n",
        enable, *out.pbPopup, *out.pbSoundPlay, *out.pbPrinting, *out.pnRealStatusNo,
        *out.pnSimpleStatusNo);
}

// The forced status number and the "ComStatus" value to write (-1: none) of a failed read.
int ForcedStatus(const CBaseInfo& info, const CRegKey& target, bool channelSet, int enable,
                 int* comStatus) {
    *comStatus = -1;
    const bool offline = CStatusInfo::CheckPrinterOffline(info.PrinterName()) != 0;
    // With a channel, an offline printer gives kStatusOffline and writes 5. Otherwise an enable of
    // 1 gives kStatusCommError2 and writes 4, and an enable of 0 gives kStatusCommError and writes
    // 0.
    if (channelSet) {
        if (offline) {
            *comStatus = 5;
            return kStatusOffline;
        }
        if (enable > 0) {
            *comStatus = 4;
            return kStatusCommError2;
        }
        *comStatus = 0;
        return kStatusCommError;
    }
    // Without a channel a stored value of 3 wins even over the offline check. A missing value
    // reads as 2 and so falls through. Of the cases below only offline writes a new value.
    if (target.ReadDword(regnames::kComStatus, 2) == 3) return kStatusComStatusKept;
    if (offline) {
        *comStatus = 5;
        return kStatusOffline;
    }
    return enable > 0 ? kStatusCommError2 : kStatusCommError;
}

}  // namespace

std::unique_ptr<CPrinterStatus> CreatePolledStatus(uint32_t channel, const uint8_t* reply, int size,
                                                   int forcedStatusNo) {
    // The data file comes from the current printer record, so that must be filled first. A forced
    // number of 0 goes with a real reply; a failed read passes null, size 0 and the forced number.
    return PollStatusInfo(Globals().BaseInfo.DatFileName())
        .CreateStatusObject(channel, reply, size, forcedStatusNo, 0, 0);
}

int PollPrinterStatus(TraceScope& trace, int enable, const StatusPollOutputs& out) {
    LibraryGlobals& g = Globals();
    if (!g.pMonitorBuffer) {
        trace.Write(L"PrGetStatus : error : NULL == pMonitorBuffer\n");
        return 1;
    }
    const CBaseInfo& info = g.BaseInfo;
    if (info.IsEnablePrnInfo() < 0) {
        trace.Write(L"PrGetStatus : error : 0 > pBaseInfo->IsEnablePrnInfo()\n");
        return 1;
    }
    MonitorBuffer& run = *g.pMonitorBuffer;
    trace.Write(
        L"dwChan : 0x%x, hChan : %d, lpszPrnName : %ls, lpszPrnPath : %ls, lpszPrnID : "
        L"%ls\n",
        run.dwChannel, run.hChannel, info.PrinterName().c_str(), info.PortName().c_str(),
        info.ModelID().c_str());
    CQxApi api;
    if (!api.IsEnable()) return 1;
    // Opened once: the reply, the communication state and the notification settings.
    const CRegKey target = OpenTargetKey(info, KEY_READ | KEY_SET_VALUE);

    *out.pbPopup = 0;
    *out.pbSoundPlay = 0;
    *out.pbPrinting = 0;
    *out.pnRealStatusNo = 0;

    PollFailure failure = PollFailure::kError;
    const bool channelSet = run.dwChannel != 0 && run.hChannel != 0;
    std::unique_ptr<CPrinterStatus> status;
    std::vector<uint8_t> reply;
    int size = 0;
    do {
        if (!channelSet) break;
        int result = api.QXGetStatus(run.hChannel, nullptr, &size);
        trace.Write(L"PrGetStatus : QXGetStatus(1st) : %d\n", result);
        if (result == 0) failure = PollFailure::kNone;
        if (result == kQxNotAvailableNow) failure = PollFailure::kBusy;
        if (result != kQxSizeNeeded && result <= 0) break;
        if (result == kQxSizeNeeded && size <= 0) break;
        if (result > 0 && size <= 0) size = result;
        // A size the library cannot mean is handled as memory that cannot be had.
        const SizedRead read = ReadSized(
            size,
            [&](uint8_t* buffer, int* got) { return api.QXGetStatus(run.hChannel, buffer, got); },
            &reply);
        if (!read.allocated) {
            trace.Write(L"PrGetStatus : reply of %d bytes not allocated\n", size);
            failure = PollFailure::kBusy;
            break;
        }
        result = read.result;
        trace.Write(L"PrGetStatus : QXGetStatus(2nd) : %d\n", result);
        if (result == 0) failure = PollFailure::kNone;
        if (result == kQxNotAvailableNow) failure = PollFailure::kBusy;
        if (result <= 0) break;
        size = static_cast<int>(reply.size());
        status = CreatePolledStatus(run.dwChannel, reply.data(), size, 0);
        if (!status) {
            trace.Write(L"ERROR!! : NULL == pStatus\n");
            break;
        }
        const int real = status->RealStatusNo();
        if (real == kStatusCommError || real == kStatusCommError2) {
            trace.Write(L"PrGetStatus : ERROR!! : CStatusInfo::COMMUNICATION_ERROR\n");
            status.reset();
            break;
        }
        failure = PollFailure::kNone;
    } while (false);

    if (status) {
        PublishStatusReply(target, run.dwChannel, reply.data(), static_cast<DWORD>(size), true);
        trace.Write(L"PrGetStatus : Status info to set Registry\n");
        const int real = status->RealStatusNo();
        *out.pnRealStatusNo = real;
        *out.pnSimpleStatusNo = status->SimpleStatusNo();
        if (!status->IsDecoded()) {
            *out.pbPrinting = 0;
        } else {
            *out.pbPrinting = FirstCode(status->StatusData().Status) == 3 ? 2 : 1;
        }
        if (*out.pbPrinting == 1 && *out.pnSimpleStatusNo == kSimpleStatusPrinting &&
            real == g.State.nLastRealStatusNo) {
            *out.pbPopup = 0;
            *out.pbSoundPlay = 0;
            return 1;
        }
        g.State.nLastRealStatusNo = real;
        DecidePopupAndSound(target, status->NotifyNo(), out.pbPopup, out.pbSoundPlay);
        trace.Write(L"PrGetStatus() : Success\n");
        TraceSummary(trace, enable, out);
        return 1;
    }

    trace.Write(L"PrGetStatus : error : %d\n", static_cast<int>(failure));
    if (failure == PollFailure::kNone) return 0;
    if (failure == PollFailure::kBusy) return -1;
    int comStatus = -1;
    const int forced = ForcedStatus(info, target, channelSet, enable, &comStatus);
    if (comStatus >= 0) target.WriteDword(regnames::kComStatus, static_cast<DWORD>(comStatus));
    std::unique_ptr<CPrinterStatus> forcedStatus =
        CreatePolledStatus(run.dwChannel, nullptr, 0, forced);
    if (!forcedStatus) {
        trace.Write(L"PrGetStatus() : Error : status object == NULL\n");
        return -1;
    }
    *out.pnSimpleStatusNo = forcedStatus->SimpleStatusNo();
    DecidePopupAndSound(target, *out.pnSimpleStatusNo, out.pbPopup, out.pbSoundPlay);
    trace.Write(L"PrGetStatus() : Error\n");
    TraceSummary(trace, enable, out);
    return 1;
}
