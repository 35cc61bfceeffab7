/*
 * Fetches one raw status reply from a printer through a privately loaded communication library.
 * ProcMain drives the steps in a fixed order: StartProc loads and initialises the library,
 * CheckModelID compares the device ID with the driver data, SelectChannel opens a channel,
 * GetPrnStatus reads the reply, and EndProc closes and unloads. The steps share the printer name,
 * its ANSI form and the bound entry points as members, so ProcMain must set the names and
 * StartProc must bind the library before the others run. Library calls go through GuardedCall, and
 * a negative result from a step ends the query.
 */
#include "comm/get_printer_status.h"

#include <algorithm>
#include <cstring>
#include <cwchar>
#include <string_view>
#include <type_traits>
#include <vector>

#include "comm/ansi_name.h"
#include "comm/device_id_field.h"
#include "config/driver_values.h"
#include "comm/guarded_call.h"
#include "comm/qx_api_channel.h"
#include "comm/status_buffers.h"
#include "config/driver_files.h"
#include "config/os_version.h"
#include "config/registry_names.h"
#include "config/trace_scope.h"

namespace {

constexpr wchar_t kDefaultLibrary[] = L"QXAPI.DLL";
constexpr wchar_t kGeneration4Library[] = L"QXAPI4.DLL";
// The OsGeneration result for NT major version 5 and up, and the last index of kNames in
// CheckOSVersion.
constexpr int kGenerationNT5 = 6;
// No device ID, channel list or status reply comes near this; a library that reports more is
// not believed.
constexpr int kMaxLibrarySize = 1 << 20;

// A second character ':' or a leading double backslash counts as full: "C:\a.dll" passes,
// "QXAPI.DLL" does not. The size test comes first and keeps path[1] in range.
bool IsFullPath(const std::wstring& path) {
    return path.size() > 2 && (path[1] == L':' || path.rfind(L"\\\\", 0) == 0);
}

template <typename T>
bool Resolve(HMODULE module, const char* name, T* out) {
    *out = ModuleProc<T>(module, name);
    return *out != nullptr;
}

// The library's two-call size protocol for a printer name: the second call's result with the
// data in *buffer (one zero byte more than reported), or the first call's result when it did
// not ask for a buffer.
template <typename Get>
int ReadByName(Get get, const char* name, std::vector<BYTE>* buffer) {
    // The first call passes no buffer and only asks for the size. On an early return the buffer
    // stays untouched, so a caller that passed an empty one can tell that no data came.
    int size = 0;
    int result = GuardedCall([&] { return get(kQxNamePrinter, name, nullptr, &size); },
                             CGetPrinterStatus::kFault);
    if (result != kQxSizeNeeded) return result;
    if (size <= 0) return kQxSizeNeeded;
    // Checked before the allocation: the limit is 1,048,576, so a reported 2,000,000 is refused
    // and nothing is allocated.
    if (size > kMaxLibrarySize) return CGetPrinterStatus::kNoMemory;
    // The extra byte lies outside the size told to the library, so text that fills the reported
    // size still ends in a zero.
    buffer->assign(static_cast<size_t>(size) + 1, 0);
    using Data =
        std::conditional_t<std::is_invocable_v<Get, int, const char*, char*, int*>, char*, void*>;
    return GuardedCall(
        [&] { return get(kQxNamePrinter, name, reinterpret_cast<Data>(buffer->data()), &size); },
        CGetPrinterStatus::kFault);
}

}  // namespace

CGetPrinterStatus::~CGetPrinterStatus() = default;

int CGetPrinterStatus::OsGeneration(const OSVERSIONINFOW& v) {
    if (v.dwPlatformId == VER_PLATFORM_WIN32_WINDOWS) {
        if (v.dwMinorVersion != 0) return 3;
        // Only the low word is the build number on this platform; the high word repeats the
        // version. Build 950 gives 1, build 1111 gives 2.
        return (v.dwBuildNumber & 0xFFFF) <= 1000 ? 1 : 2;
    }
    if (v.dwPlatformId == VER_PLATFORM_WIN32_NT) {
        // 3.51 gives 4, while 3.50 falls through to 0.
        if (v.dwMajorVersion == 3 && v.dwMinorVersion > 50) return 4;
        if (v.dwMajorVersion == 4) return 5;
        if (v.dwMajorVersion >= 5) return kGenerationNT5;
    }
    return 0;
}

int CGetPrinterStatus::CheckOSVersion() {
    TraceScope trace(L"CheckOSVersion");
    OSVERSIONINFOW version;
    QueryOsVersion(&version);
    const int generation = OsGeneration(version);
    // Indexed by the generation, so the order must follow OsGeneration's 0 to 6; a new generation
    // without a name here would read past the end.
    static constexpr const wchar_t* kNames[] = {
        L"OS : Other\n",     L"OS : Win95\n",    L"OS : Win95 OSR2\n", L"OS : Win98\n",
        L"OS : WinNT3.51\n", L"OS : WinNT4.0\n", L"OS : Win2000/XP\n",
    };
    trace.Write(kNames[generation]);
    return generation;
}

// A result of 1 only says that the driver name was readable. The value may still be empty, so
// callers test the string itself.
int CGetPrinterStatus::GetVroDrvRegData(const wchar_t* valueName, std::wstring* value) {
    TraceScope trace(L"CGetPrinterStatus::GetVroDrvRegData");
    value->clear();
    const std::wstring driver = GetPrinterDriverName(m_strPrinterName);
    if (driver.empty()) return kNoDriver;
    *value = DriverDataString(m_strPrinterName, driver, valueName);
    trace.Write(L"cDatReader.GetPrivateRegString : strValue : %ls\n", value->c_str());
    return 1;
}

// Picks the file from the driver data and the system generation. On generation 6 with version 4,
// folder "C:\drv\" and name "QXAPI.DLL", the path becomes "C:\drv\QXAPI.DLL"; with version 2 the
// name is used as it stands. The caller owns the returned module.
HMODULE CGetPrinterStatus::LoadQxapi(TraceScope& trace) {
    std::wstring name;
    // The result can be ignored: an unreadable driver and a missing value both leave the name
    // empty, and the default then applies.
    GetVroDrvRegData(regnames::kQxApi32, &name);
    if (name.empty()) name = kDefaultLibrary;
    const std::wstring driver = GetPrinterDriverName(m_strPrinterName);
    const int version =
        driver.empty() ? 0 : DriverDataInt(m_strPrinterName, driver, regnames::kQxApiVersion);
    const int generation = CheckOSVersion();

    std::wstring path = name;
    if (generation == kGenerationNT5 &&
        (version > 3 || (version == 0 && lstrcmpiW(name.c_str(), kGeneration4Library) == 0))) {
        std::wstring folder;
        GetVroDrvRegData(regnames::kInstallPath, &folder);
        // Without a folder the load is given up instead of falling back to the bare name;
        // StartProc turns the null into kNoLibrary.
        if (folder.empty()) {
            trace.Write(L"Error : Get Driver Directory\n");
            return nullptr;
        }
        // The join below adds its own backslash, so one at the end of the folder is dropped first.
        if (folder.back() == L'\\') folder.pop_back();
        path = folder + L"\\" + name;
    }
    trace.Write(L"QXAPI full path : %ls\n", path.c_str());
    if (IsFullPath(path)) return LoadLibraryW(path.c_str());
    // A bare name is searched in the program's and the system's folders only, never in the
    // current directory or the PATH.
    return LoadLibraryExW(path.c_str(), nullptr,
                          LOAD_LIBRARY_SEARCH_APPLICATION_DIR | LOAD_LIBRARY_SEARCH_SYSTEM32);
}

// Reads the module from m_hQxApi, so the handle must be stored before this runs. The chain stops
// at the first missing export and leaves the later pointers as they were, so they may be used only
// after a result of 0.
int CGetPrinterStatus::SetQxapiFunc() {
    const HMODULE m = m_hQxApi.get();
    const bool ok = Resolve(m, "QXInitialize", &m_pQXInitialize) &&
                    Resolve(m, "QXRelease", &m_pQXRelease) &&
                    Resolve(m, "QXGetAvailableChannel", &m_pQXGetAvailableChannel) &&
                    Resolve(m, "QXOpenChannel", &m_pQXOpenChannel) &&
                    Resolve(m, "QXCloseChannel", &m_pQXCloseChannel) &&
                    Resolve(m, "QXGetStatus", &m_pQXGetStatus) &&
                    Resolve(m, "QXGetDeviceID", &m_pQXGetDeviceID);
    return ok ? 0 : kNoEntryPoint;
}

int CGetPrinterStatus::StartProc(TraceScope& trace) {
    m_hQxApi.reset(LoadQxapi(trace));
    trace.Write(L"QXAPI.DLL Instance Handle : 0x%08X\n",
                static_cast<unsigned>(reinterpret_cast<uintptr_t>(m_hQxApi.get())));
    if (!m_hQxApi) return kNoLibrary;
    if (SetQxapiFunc() != 0) return kNoEntryPoint;
    auto init = m_pQXInitialize;
    // The library's own result is passed on; ProcMain goes on with zero or more.
    return GuardedCall([init] { return init(); }, kFault);
}

// The comparison is exact, case included: for target "X100", an ID with "MDL:X100;" gives 1 and
// one with "MDL:X100N;" gives kOtherModel. An empty target never matches.
int CGetPrinterStatus::CheckModelID(TraceScope& trace) {
    std::wstring target;
    const int found = GetVroDrvRegData(regnames::kModelID, &target);
    trace.Write(L"Target ModelID : %ls\n", target.c_str());
    if (found < 0) return found;

    std::vector<BYTE> buffer;
    const int result = ReadByName(m_pQXGetDeviceID, m_strAnsiName.c_str(), &buffer);
    if (result < 0 || buffer.empty()) return result;
    // FromAnsi gets no length, so the text must end inside the buffer whatever the library wrote.
    buffer.back() = 0;
    const std::wstring deviceID = FromAnsi(reinterpret_cast<const char*>(buffer.data()));
    trace.Write(L"DeviceID : %ls\n", deviceID.c_str());
    const std::wstring_view model = DeviceIdField(deviceID, L"MDL");
    return !target.empty() && model == target ? 1 : kOtherModel;
}

int CGetPrinterStatus::SelectChannel(TraceScope& trace) {
    const char* name = m_strAnsiName.c_str();
    std::vector<BYTE> buffer;
    const int result = ReadByName(m_pQXGetAvailableChannel, name, &buffer);
    if (result <= 0) return result;
    // Never trust a count beyond what the buffer holds.
    const size_t count =
        std::min<size_t>(static_cast<size_t>(result), buffer.size() / sizeof(QxChannelEntry));
    std::vector<QxChannelEntry> entries(count);
    std::memcpy(entries.data(), buffer.data(), count * sizeof(QxChannelEntry));

    // The outer loop runs over the wanted channels, up to the 0 that ends them, so their order
    // decides and not the printer's: with A before B wanted and B, A reported, A is opened.
    for (int index = 0; CQxApiChannel::EnumStatusChannel(index) != 0; ++index) {
        const uint32_t target = CQxApiChannel::EnumStatusChannel(index);
        trace.Write(L"Target Channel : 0x%08x\n", target);
        for (const QxChannelEntry& entry : entries) {
            trace.Write(L"ChanBuff.Channel : 0x%08x, ChanBuff.Mode : 0x%04x\n", entry.dwChannel,
                        entry.wMode);
            if (entry.dwChannel != target || (entry.wMode & kQxModeStatus) == 0) continue;
            trace.Write(L"Open Channel : 0x%08x\n", target);
            auto open = m_pQXOpenChannel;
            m_dwChannel = entry.dwChannel;
            m_wMode = entry.wMode;
            // The first match settles the choice: if opening it fails, that result is returned and
            // no further channel is tried.
            return GuardedCall([&] { return open(kQxNamePrinter, name, target); }, kFault);
        }
    }
    return kNoChannel;
}

int CGetPrinterStatus::GetPrnStatus(TraceScope& trace, int handle, BYTE** ppStatus) {
    auto get = m_pQXGetStatus;
    int size = 0;
    int result = GuardedCall([&] { return get(handle, nullptr, &size); }, kFault);
    trace.Write(L"hChannel = %#x, iRet = %d\n", handle, result);
    if (result != kQxSizeNeeded) return result;
    if (size <= 0 || size > kMaxLibrarySize) return kNoMemory;
    BYTE* buffer = AllocStatusBuffer(static_cast<size_t>(size) + 1);
    // The caller gets the buffer before the second read, so it can release it even when that read
    // fails.
    if (buffer == nullptr) return kNoMemory;
    *ppStatus = buffer;
    // Kept apart because the second call may overwrite size. With 100 bytes asked for and a result
    // of 120, 100 is returned.
    const int capacity = size;
    result = GuardedCall([&] { return get(handle, buffer, &size); }, kFault);
    trace.Write(L"iSize = %d\n", result);
    // The buffer holds no more than was asked for, whatever the library says.
    return result > capacity ? capacity : result;
}

// The order matters: the channel is closed, then the library released, then unloaded, since both
// calls run code inside it. A fault is traced and does not stop the later steps. A handle of 0
// means that no channel was opened.
void CGetPrinterStatus::EndProc(TraceScope& trace, int handle) {
    if (handle != 0) {
        auto close = m_pQXCloseChannel;
        if (GuardedCall([&] { return close(handle); }, kFault) == kFault) {
            trace.Write(L"Exception Error : QXCloseChannel;\n");
        }
    }
    auto release = m_pQXRelease;
    if (GuardedCall([&] { return release(); }, kFault) == kFault) {
        trace.Write(L"Exception Error : QXRelease\n");
    }
    m_hQxApi.reset();
}

int CGetPrinterStatus::ProcMain(const wchar_t* printerName, BYTE** ppStatus) {
    TraceScope trace(L"CGetPrinterStatus::ProcMain");
    trace.Write(L"PrinterName = %ls\n", printerName != nullptr ? printerName : L"");
    if (printerName == nullptr || printerName[0] == L'\0') return kNoName;
    if (ppStatus == nullptr) return kNoOutput;
    *ppStatus = nullptr;
    m_strPrinterName = printerName;
    unsigned long error = 0;
    if (!ToAnsiName(m_strPrinterName, &m_strAnsiName, &error)) return kNoMemory;

    int result = StartProc(trace);
    if (result < 0) {
        trace.Write(L"Error : StartProc() : %d\n", result);
        // EndProc is not used here, because the entry points may be unbound or the initialisation
        // may have failed, and QXRelease must not be called then.
        m_hQxApi.reset();
        return result;
    }
    result = CheckModelID(trace);
    if (result < 0) {
        trace.Write(L"Error : CheckModelID() : %d\n", result);
        EndProc(trace, 0);
        return result;
    }
    const int handle = SelectChannel(trace);
    // Zero is no usable handle either; it is returned as it is and reads as "no reply" to the
    // caller.
    if (handle <= 0) {
        trace.Write(L"Error : SelectChannel() : %d\n", handle);
        EndProc(trace, 0);
        return handle;
    }
    result = GetPrnStatus(trace, handle, ppStatus);
    // Runs whether or not the read succeeded; the reply sits in its own buffer and outlives the
    // library.
    EndProc(trace, handle);
    if (result > 0) {
        trace.Write(L"Status : %hs\n", reinterpret_cast<const char*>(*ppStatus));
        if (TraceScope::Enabled()) trace.Dump(*ppStatus, result, L"Binary_Data:");
        trace.Write(L"StatusSize : %d\n", result);
    } else {
        trace.Write(L"Error : GetPrnStatus() : %d\n", result);
    }
    return result;
}
