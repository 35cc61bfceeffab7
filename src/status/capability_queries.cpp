// The printer capability, static ink, ink name and monitoring interval queries.
#include <cstring>
#include <cwchar>
#include <string>

#include "comm/qx_api_channel.h"
#include "config/model_data_file.h"
#include "config/private_registry.h"
#include "config/registry_names.h"
#include "config/res_string.h"
#include "config/trace_scope.h"
#include "status/ink_catalogue.h"
#include "status/ink_color_codes.h"
#include "status/ink_queries.h"
#include "status/prn_ink_info.h"
#include "status/query_printer.h"
#include "status/query_records.h"
#include "status/query_services.h"
#include "status/scoped_qx_api_use.h"

namespace {

// Names this long cannot be a printer's; they never reach the spooler.
constexpr size_t kMaxPrinterNameChars = 260;

constexpr wchar_t kIInum[] = L"IInum";
constexpr size_t kKvwVerChars = 15;

}  // namespace

// The null test has to come before the first character is read. The bounded length count stops
// after 260 characters, so a name of 259 passes and one of 260 is refused as having no driver.
int CheckQueryName(const wchar_t* printerName) {
    if (printerName == nullptr) return kQueryNullPointer;
    if (printerName[0] == L'\0') return kQueryEmptyName;
    if (wcsnlen(printerName, kMaxPrinterNameChars) >= kMaxPrinterNameChars) return kQueryNoDriver;
    return kQueryOk;
}

// The supported level is written only on a mismatch; on success the caller's variable keeps its
// value.
int CheckQueryLevel(DWORD level, DWORD* supportLevel) {
    if (level == kQueryLevel) return kQueryOk;
    if (supportLevel != nullptr) *supportLevel = kQueryLevel;
    return kQueryBadLevel;
}

// A bad name ends the check before the level is looked at, so supportLevel is untouched in that
// case.
int CheckLevelQuery(const wchar_t* printerName, DWORD level, DWORD* supportLevel) {
    const int result = CheckQueryName(printerName);
    return result != kQueryOk ? result : CheckQueryLevel(level, supportLevel);
}

// The size is checked before the printer is prepared, so a caller can learn the needed size
// without that work. A null data pointer is reported only after preparation, which means that a
// printer error wins over it.
int QueryVroSpec(TraceScope& trace, const wchar_t* printerName, DWORD level, DWORD* supportLevel,
                 BYTE* data, DWORD* size, IQueryServices& services) {
    int result = CheckLevelQuery(printerName, level, supportLevel);
    if (result != kQueryOk) return result;
    if (size == nullptr) return kQueryNullPointer;
    if (*size < sizeof(VroSpecRecord)) {
        *size = sizeof(VroSpecRecord);
        return kQueryBufferSmall;
    }
    CQueryPrinter printer(printerName);
    result = printer.Prepare(trace, true, false);
    if (result != kQueryOk) return result;
    // Declared after the printer, so it is destroyed before it. Keep this order, since it is built
    // from that object.
    ScopedQueryPrinter current(services, printer);
    if (data == nullptr) return kQueryNullPointer;

    const CModelDataFile model(printer.DatFile(), printer.ModelID());
    const std::wstring kvwver = model.ReadString(datkeys::kKvwVer, kKvwVerChars + 1);
    const std::wstring driver = model.ReadString(datkeys::kDrvName);
    // This value is read from the section named by kCsicSection, while the others come from the
    // section of the model.
    const int iinum = CModelDataFile(printer.DatFile(), datkeys::kCsicSection).ReadInt(kIInum, 0);
    const int tanks = model.ReadInt(datkeys::kMaintenanceTankNum);

    // The record is filled locally and copied out in one step at the end, so the caller's buffer
    // is unchanged on each error return.
    VroSpecRecord record{};
    record.dwTimeOut = kSpecTimeOut;
    CopyField(record.szKvwVer, kvwver);
    CopyField(record.szDriver, driver);
    // One number feeds two fields: an IInum of 2 gives the support flag 1 and the count 2, and 0
    // clears both.
    record.bySupportCsic = iinum != 0 ? 1 : 0;
    record.byIInum = static_cast<uint8_t>(iinum);
    record.byMaintenanceTankNum = static_cast<uint8_t>(tanks);
    trace.Write(L"dwTimeOut = %d\n", static_cast<int>(record.dwTimeOut));
    trace.Write(L"Kvwver = %ls\n", kvwver.c_str());
    trace.Write(L"Driver = %ls\n", driver.c_str());
    trace.Write(L"IInum = %d\n", iinum);
    trace.Write(L"MainteTankNum = %d\n", tanks);
    std::memcpy(data, &record, sizeof(record));
    return kQueryOk;
}

// Needs the driver alone, so it resolves just that instead of running Prepare, and it takes no
// services object. Each failure to resolve is reported as kQueryNoDriver.
int QueryStaticInkInfo(TraceScope& trace, const wchar_t* printerName, DWORD level,
                       DWORD* supportLevel, BYTE* data, DWORD* size) {
    int result = CheckLevelQuery(printerName, level, supportLevel);
    if (result != kQueryOk) return result;
    if (size == nullptr) return kQueryNullPointer;
    if (*size < kStaticInkSize) {
        *size = kStaticInkSize;
        return kQueryBufferSmall;
    }
    // The names come from the driver's data file: a printer without a driver has none.
    CQueryPrinter printer(printerName);
    if (printer.ResolveDriver() != kQueryOk) return kQueryNoDriver;
    if (data == nullptr) return kQueryNullPointer;

    CPrnInkInfo inkInfo;
    StaticInkEntry entries[kQueryInkSlots] = {};
    for (int slot = 0; slot < static_cast<int>(kQueryInkSlots); ++slot) {
        uint32_t colorCode = 0;
        std::wstring name;
        // The whole set is scanned for each slot, so several rows of one slot would merge their
        // colour bits and join their names with "/". Set A has one row per slot: slot 1 has colour
        // 3, which gives bit 1 << 3 = 8, and asks for the type of cartridge code 5.
        for (const InkSlotRow* row = InkSlotSet(InkNameSet::kA); row->nSlot != -1; ++row) {
            if (row->nSlot != slot) continue;
            colorCode |= ColorCodeBit(row->byColor);
            const std::wstring type =
                inkInfo.GetInkTypeBySlot(printerName, row->wCartridgeCode, slot);
            // The colour bit is already merged at this point, so a slot without a type text still
            // reports its colour.
            if (type.empty()) continue;
            if (!name.empty()) name += L'/';
            name += type;
        }
        entries[slot].dwColorCode = colorCode;
        CopyField(entries[slot].szName, name);
        trace.Write(L"LeftIdx = %d, ColorCode = %#X, szName = %ls\n", slot, colorCode,
                    name.substr(0, 19).c_str());
    }
    std::memcpy(data, entries, sizeof(entries));
    return kQueryOk;
}

// The buffer is checked after the names are built, because the needed length depends on them. A
// null name with a length of 0 therefore works as a size question, while a null name with a
// sufficient length is an error. On success the length is not changed.
int QueryInkName(TraceScope& trace, const wchar_t* printerName, DWORD colorCode, wchar_t* name,
                 DWORD* length, IQueryServices& services) {
    int result = CheckQueryName(printerName);
    if (result != kQueryOk) return result;
    if (length == nullptr) return kQueryNullPointer;
    CQueryPrinter printer(printerName);
    result = printer.Prepare(trace, false, true);
    if (result != kQueryOk) return result;
    ScopedQueryPrinter current(services, printer);

    const HMODULE resources = printer.ResModule();
    // A colour code of 3 has bits 0 and 1 set and gives the black and cyan strings, in that order,
    // with "/" between them. The result is empty when no bit matches a row or when the matching
    // strings are all missing.
    const std::wstring names = JoinColorNames(
        colorCode, [resources](uint32_t id) { return LoadResString(id, resources); });
    trace.Write(L"InkName = %ls\n", names.c_str());
    if (names.empty()) return kQueryNoColorName;
    const DWORD needed = static_cast<DWORD>(names.size() + 1);
    if (needed > *length) {
        *length = needed;
        return kQueryBufferSmall;
    }
    if (name == nullptr) return kQueryNullPointer;
    // The count includes the terminator, which c_str() supplies.
    std::wmemcpy(name, names.c_str(), needed);
    trace.Write(L"Exit PrGetInkName\n");
    return kQueryOk;
}

namespace {

// The mode of the first status channel that also carries commands; -60 or -61 when none.
int ReadWriteChannelMode(TraceScope& trace, const std::wstring& printerName, uint16_t* mode) {
    CQxApiChannel channel(kQxNamePrinter, printerName.c_str(), 0, kModeMaskCommand);
    if (!channel.IsEnable()) {
        trace.Write(L"error : channel is disable\n");
        return kQueryNoLibrary;
    }
    uint32_t selected = 0;
    // A channel number of 0 ends the list. A result of 0 tries the next channel and 1 accepts this
    // one; anything else ends the search with nothing selected, which the check below turns into
    // kQueryNoChannel.
    for (int index = 0; CQxApiChannel::EnumStatusChannel(index) != 0; ++index) {
        const int found =
            channel.SelectChannel(CQxApiChannel::EnumStatusChannel(index), kModeMaskCommand);
        if (found == 1) selected = CQxApiChannel::EnumStatusChannel(index);
        if (found != 0) break;
    }
    trace.Write(L"dwReadWriteChannelNo = 0x%x\n", selected);
    if (selected == 0) {
        trace.Write(L"error : 0 == dwReadWriteChannelNo\n");
        return kQueryNoChannel;
    }
    // The mode is taken from the selected entry while the channel is open. Both ways out after the
    // open attempt call CloseChannel, and the output is written only on success, with just the
    // high byte of the mode kept.
    if (channel.OpenChannel() <= 0) {
        trace.Write(L"error : 0 >= ReadWriteChannelHandle\n");
        channel.CloseChannel();
        return kQueryNoChannel;
    }
    *mode = channel.SelectedEntry().wMode & 0xFF00;
    channel.CloseChannel();
    return kQueryOk;
}

}  // namespace

// Both outputs are written together at the very end, so an error return leaves them as they were.
int QueryVroMonitorTimer(TraceScope& trace, const wchar_t* printerName, int* network, int* interval,
                         IQueryServices& services) {
    if (printerName == nullptr || network == nullptr || interval == nullptr) {
        return kQueryNullPointer;
    }
    int result = CheckQueryName(printerName);
    if (result != kQueryOk) return result;
    CQueryPrinter printer(printerName);
    // The preparation steps are called one by one here, so that each can leave its own trace line
    // and a failed binding gets its own result code. Driver and model must be resolved before the
    // services and the registry reads use them.
    if (printer.BindInstallData() != kQueryOk) {
        trace.Write(L"Error KVHRDATRegistry::Initialize\n");
        return kQueryNoInstallData;
    }
    result = printer.ResolveDriver();
    trace.Write(L"csDrv = %ls\n", printer.DriverName().c_str());
    if (result != kQueryOk) return result;
    result = printer.ResolveModelID();
    trace.Write(L"ModelID = %ls\n", printer.ModelID().c_str());
    if (result != kQueryOk) return result;
    ScopedQueryPrinter current(services, printer);
    // Held until the function returns, so it covers the model check as well as the channel work in
    // ReadWriteChannelMode.
    ScopedQxApiUse guard;
    if (!guard.Held()) {
        trace.Write(L"Multi QXAPI error : thread = %#x\n", static_cast<unsigned>(guard.Thread()));
        return kQueryGuardBusy;
    }
    const int check = services.CheckModel(printer.PrinterName(), printer.ModelID());
    trace.Write(L"iCheck = %d\n", check);
    // Negative results go to the caller unchanged; zero and positive ones let the query go on.
    if (check < 0) return check;

    uint16_t mode = 0;
    result = ReadWriteChannelMode(trace, printer.PrinterName(), &mode);
    if (result != kQueryOk) return result;

    std::wstring local = GetPrivateRegString(printer.PrinterName(), printer.DriverName(),
                                             printer.CommonKey(), regnames::kLocalMonitoringTimer);
    // The default stands in only for an empty value. It is text so that it takes the same
    // conversion as a stored one.
    if (local.empty()) local = L"10";
    trace.Write(L"cDatReader.GetPrivateRegString : csLocal : %ls\n", local.c_str());
    std::wstring remote =
        GetPrivateRegString(printer.PrinterName(), printer.DriverName(), printer.CommonKey(),
                            regnames::kNetworkMonitoringTimer);
    if (remote.empty()) remote = L"30";
    trace.Write(L"cDatReader.GetPrivateRegString : csNetWk : %ls\n", remote.c_str());
    const int localSeconds = _wtoi(local.c_str());
    const int networkSeconds = _wtoi(remote.c_str());
    trace.Write(L"Local = %d, NetWk = %d\n", localSeconds, networkSeconds);

    // The mode was cut to its high byte before, so only a flag in that byte can match. With both
    // registry values empty, a network channel gives 1 and 30, any other gives 0 and 10.
    const bool overNetwork = (mode & kQxModeNetwork) != 0;
    *network = overNetwork ? 1 : 0;
    *interval = overNetwork ? networkSeconds : localSeconds;
    trace.Write(L"Exit PrGetVroMonitorTimer\n");
    return kQueryOk;
}
