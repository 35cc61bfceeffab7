/*
 * Polls one printer on a worker thread and posts model, channel and status results to the window.
 * Initialize must set the names before the thread starts. Each RunCycle first tests for a print
 * job: while one runs, the stored ComStatus decides and the reply comes from the registry;
 * otherwise the model is checked until it matches, and the reply is read from the printer and
 * published in its target key. In both cases the status channel is opened only when it is not open
 * yet.
 */
#include "comm/detail_qx_status.h"

#include "comm/device_id_field.h"
#include "config/ascii_text.h"
#include "config/library_context.h"
#include "config/reg_key.h"
#include "config/registry_names.h"
#include "config/status_publish.h"
#include "config/target_defaults.h"
#include "config/target_key.h"
#include "config/trace_scope.h"
#include "config/win_handles.h"
#include "comm/qx_messages.h"

namespace {
constexpr DWORD kStartDelayMs = 500;
constexpr wchar_t kMapFilePrefix[] = L"K_VMAP_";
// "ComStatus" when it is missing: the status window's reading default.
constexpr DWORD kComStatusDefault = 2;
constexpr DWORD kComStatusPrinting = 2;
}  // namespace

CDetailQxStatus::CDetailQxStatus(int nameType, const wchar_t* name)
    : CQxStatChannel(nameType, name) {}

CDetailQxStatus::~CDetailQxStatus() {
    // Stop here: the thread runs this class's body, which must not outlive its members.
    EndStatusThread(1);
}

int CDetailQxStatus::Initialize(const std::wstring& printerName, const std::wstring& portName,
                                const std::wstring& modelID, const std::wstring& mapNameSuffix) {
    TraceScope trace(L"CDetailQxStatus::Initialize");
    // The thread reads these strings without a lock, so they may change only while it is stopped.
    if (IsRunning()) return 0;
    m_strPrinterName = printerName;
    m_strPortName = portName;
    m_strModelID = modelID;
    m_strMapFileName = kMapFilePrefix + mapNameSuffix;
    for (wchar_t& c : m_strMapFileName) {
        // A backslash is not allowed inside a mapping name: the suffix \\srv\prn gives
        // K_VMAP_//srv/prn.
        if (c == L'\\') c = L'/';
    }
    trace.Write(L"MonitorMapFile = %ls\n", m_strMapFileName.c_str());
    return 1;
}

uint32_t CDetailQxStatus::EnumChannel(int index) {
    return EnumStatusChannel(index);
}

int CDetailQxStatus::CheckModelIDFromQXAPI() {
    TraceScope trace(L"CDetailQxStatus::CheckModelIDFromQXAPI");
    const bool byPort = m_strPrinterName.empty();
    const std::wstring id = QXGetDeviceID(byPort ? kQxNamePort : kQxNamePrinter,
                                          byPort ? &m_strPortName : &m_strPrinterName);
    const std::wstring_view model = DeviceIdField(id, L"MDL");
    if (model.empty()) return -1;
    return EqualsNoCase(model, m_strModelID) ? 1 : -2;
}

std::wstring CDetailQxStatus::TargetKeyPath(bool create) const {
    const bool network = m_strPrinterName.empty();
    const std::wstring& name = network ? m_strPortName : m_strPrinterName;
    std::wstring path;
    if (name.empty()) return {};
    // The two key calls report success as 0, whereas a seeding result of 1 counts as failure; an
    // empty path tells the caller there is no usable key.
    if (GetTargetPrnKey(name, network, &path) == 0) return path;
    if (!create) return {};
    // A new target key gets the printer's defaults, as the monitoring exports seed them.
    path.clear();
    if (CreateTargetPrnKey(name, network, &path) != 0) return {};
    const int seeded = SeedTargetDefaults(LibraryContext().DatFileName(), m_strModelID, path);
    return seeded == 1 ? std::wstring() : path;
}

int CDetailQxStatus::ComStatusResult() const {
    const std::wstring path = TargetKeyPath(false);
    CRegKey key;
    // A missing key or value gives 2, which ends in the default case as 0, so RunCycle reads and
    // posts no status.
    DWORD state = kComStatusDefault;
    if (!path.empty() && key.Open(HKEY_CURRENT_USER, path, false, KEY_READ))
        state = key.ReadDword(regnames::kComStatus, kComStatusDefault);
    switch (state) {
        case 0:
            return -1;
        case 1:
            return 1;
        case 3:
            return -2;
        case 4:
            return -3;
        case 5:
            return -4;
        default:
            return 0;
    }
}

int CDetailQxStatus::GetPrinterStatus() {
    TraceScope trace(L"CDetailQxStatus::GetPrinterStatus");
    if (ReadFromRegistry()) {
        trace.Write(L"from Registry\n");
        const std::wstring path = TargetKeyPath(false);
        CRegKey key;
        if (path.empty() || !key.Open(HKEY_CURRENT_USER, path, false, KEY_READ)) return -1;
        return key.StatusSize() > 0 && !key.ReadStatus().empty() ? 1 : -1;
    }
    trace.Write(L"from QXGetStatus\n");
    std::vector<BYTE> reply;
    bool second = false;
    const int result = ReadStatusReply(&reply, &second);
    // The special codes are tested before the general negative case, which would otherwise turn
    // them into -1. With second set, kQxNotAvailableNow is not singled out.
    if (result == kStatusNoMemory) return -2;
    if (result == 0) return 0;
    if (!second && result == kQxNotAvailableNow) return -2;
    if (result < 0) return -1;

    // The target key is created only here, once a reply has arrived; the other callers just look
    // it up.
    const std::wstring path = TargetKeyPath(true);
    CRegKey key;
    if (path.empty() || !key.Open(HKEY_CURRENT_USER, path, false, KEY_ALL_ACCESS)) return 0;
    PublishStatusReply(key, CurrentChannel(), reply.data(), static_cast<DWORD>(reply.size()),
                       false);
    return 1;
}

bool CDetailQxStatus::IsPrinting() const {
    // Only the mapping's existence counts; its content is not read and the handle closes on
    // return.
    UniqueHandle mapping(OpenFileMappingW(FILE_MAP_READ, FALSE, m_strMapFileName.c_str()));
    return mapping.valid();
}

int CDetailQxStatus::RunCycle(bool* modelConfirmed) {
    TraceScope trace(L"CDetailQxStatus::RunCycle");
    trace.Write(L"Status loop head\n");
    const bool printing = IsPrinting();
    SetReadFromRegistry(printing);
    trace.Write(L"Printing = %ls\n", printing ? L"TRUE" : L"FALSE");

    // Once the model is confirmed and no job prints, this 1 stands and the cycle goes straight to
    // the status.
    int result = 1;
    if (printing) {
        result = ComStatusResult();
        // A stored 1 is used up: rewritten to 2, it reads back as 0, so it leads to one status
        // message and not one per cycle. It also confirms the model, so no device ID query follows
        // when printing ends.
        if (result == 1) {
            CRegKey key;
            const std::wstring path = TargetKeyPath(false);
            if (!path.empty() && key.Open(HKEY_CURRENT_USER, path, false, KEY_ALL_ACCESS))
                key.WriteDword(regnames::kComStatus, kComStatusPrinting);
            *modelConfirmed = true;
        }
    } else if (!*modelConfirmed) {
        result = CheckModelIDFromQXAPI();
        if (result == 1) *modelConfirmed = true;
    }
    // The queries take time, so the stop flag is read again after them to keep late results from
    // the window.
    if (!IsRunning()) return 0;

    if (result < 0) {
        trace.Write(L"Error deviceID process\n");
        Notify(WM_RESULT_QXDEVICEID, result);
    } else {
        int opened = 1;
        if (!IsChannelOpen()) opened = OpenStatusChannel();
        if (IsChannelOpen()) {
            if (!IsRunning()) return 0;
            trace.Write(L"Before PostMessage(WM_RESULT_QXSTATUS), iResult = %d\n", result);
            if (result == 1) {
                const int status = GetPrinterStatus();
                if (status != 0 && IsRunning()) Notify(WM_RESULT_QXSTATUS, status);
                result = status;
            }
            trace.Write(L"After PostMessage(WM_RESULT_QXSTATUS), iResult = %d\n", result);
        } else {
            result = opened;
            if (opened == -1) {
                trace.Write(L"Error:GetChannel(), Result : %d\n", opened);
                result = -1;
            }
            trace.Write(L"Error status channel process\n");
            Notify(WM_RESULT_QXSTCHANNEL, result);
        }
    }
    // Counted in 1000 ms sleeps: a print job is followed every second, otherwise the default
    // periods give 5 for a local and 30 for a network channel.
    if (printing) return 1;
    return (CurrentMode() & kQxModeNetwork) != 0 ? m_nNetworkPeriod : m_nLocalPeriod;
}

void CDetailQxStatus::QxStatusThreadMain() {
    TraceScope trace(L"CDetailQxStatus::QxStatusThreadMain");
    Sleep(kStartDelayMs);
    trace.Write(L"Status loop start\n");
    // Lives as long as the thread, so a restarted thread checks the model again.
    bool modelConfirmed = false;
    while (IsRunning()) {
        const int steps = RunCycle(&modelConfirmed);
        // At least one sleep is made, so a period of 0 cannot make the loop spin.
        if (!SleepWhileRunning(steps > 0 ? steps : 1)) break;
    }
    trace.Write(L"Exit CDetailQxStatus::QxStatusThreadMain\n");
}
