/*
 * Holds the single shared binding to the communication library and caches what it reads.
 * Initialize loads the file, resolves the exports and calls QXInitialize; the query methods work
 * only once that has set m_bEnable. CQxApi objects keep the reference count, and Destroy releases
 * and unloads when it has reached zero. The channel list and the device ID are each read with a
 * size call followed by a data call, under a lock of their own.
 */
#include "comm/qx_api_base.h"

#include "comm/ansi_name.h"
#include "config/driver_values.h"
#include "comm/guarded_call.h"
#include "config/driver_paths.h"
#include "config/library_context.h"
#include "config/module_loader.h"
#include "config/registry_names.h"
#include "config/trace_scope.h"
#include "config/win_handles.h"

namespace {

template <typename T>
bool Resolve(HMODULE module, const char* name, T* out) {
    *out = ModuleProc<T>(module, name);
    return *out != nullptr;
}

}  // namespace

CQxApiBase& CQxApiBase::Instance() {
    // Built with the library's other statics, before any export runs.
    static CQxApiBase s_Base;
    return s_Base;
}

CQxApiBase::CQxApiBase() = default;

CQxApiBase::~CQxApiBase() {
    // Forces the count to zero so that Destroy does not return early, even if handles were never
    // given back.
    m_nRefCount = 0;
    Destroy();
}

// The exchange loop never takes the count below zero, even with several threads releasing. A
// failed exchange reloads count and tries again; after a success count still holds the old value,
// so 2 returns 1, and a count already at 0 returns 0.
int CQxApiBase::Release() {
    int count = m_nRefCount.load();
    while (count > 0 && !m_nRefCount.compare_exchange_weak(count, count - 1)) {
    }
    return count > 0 ? count - 1 : 0;
}

// Tries the file named in the driver data first and falls back to the plain library name when none
// is named or the load fails. The result is null when both fail; otherwise the caller owns the
// module.
HMODULE CQxApiBase::LoadLibraryFile() {
    TraceScope trace(L"CQxApiBase::LoadLibraryFile");
    const ILibraryContext& info = LibraryContext();
    HMODULE module = nullptr;
    const std::wstring file =
        DriverDataString(info.PrinterName(), info.DriverName(), regnames::kQxApi32);
    trace.Write(L"Before:LoadLibrary(%ls)\n", file.c_str());
    if (!file.empty()) {
        // A full path in the driver data is used as it stands.
        const std::wstring path =
            IsFullPath(file) ? file : GetInstallPath(info.PrinterName(), info.DriverName()) + file;
        module = LoadOutsideModule(path);
        trace.Write(L"After:LoadLibrary(), m_hInst : %d\n",
                    static_cast<int>(reinterpret_cast<intptr_t>(module)));
    }
    if (module == nullptr) {
        trace.Write(L"Before:[2nd]LoadLibrary(QXAPI.DLL)\n");
        // The plain name is searched in the program's and the system's folders only, never in
        // the current directory.
        module = LoadLibraryExW(L"QXAPI.DLL", nullptr,
                                LOAD_LIBRARY_SEARCH_APPLICATION_DIR | LOAD_LIBRARY_SEARCH_SYSTEM32);
    }
    return module;
}

// All or nothing: the exports are gathered in a local table and published only when every one was
// found. A partial failure leaves m_Entry empty, so no caller sees a half-filled table.
bool CQxApiBase::ResolveEntryPoints() {
    EntryPoints e;
    const bool ok = Resolve(m_hInst.get(), "QXInitialize", &e.pQXInitialize) &&
                    Resolve(m_hInst.get(), "QXRelease", &e.pQXRelease) &&
                    Resolve(m_hInst.get(), "QXGetDeviceID", &e.pQXGetDeviceID) &&
                    Resolve(m_hInst.get(), "QXGetAvailableChannel", &e.pQXGetAvailableChannel) &&
                    Resolve(m_hInst.get(), "QXOpenChannel", &e.pQXOpenChannel) &&
                    Resolve(m_hInst.get(), "QXCloseChannel", &e.pQXCloseChannel) &&
                    Resolve(m_hInst.get(), "QXSetOption", &e.pQXSetOption) &&
                    Resolve(m_hInst.get(), "QXGetOption", &e.pQXGetOption) &&
                    Resolve(m_hInst.get(), "QXReceiveCancel", &e.pQXReceiveCancel) &&
                    Resolve(m_hInst.get(), "QXGetStatus", &e.pQXGetStatus) &&
                    Resolve(m_hInst.get(), "QXReceive", &e.pQXReceive) &&
                    Resolve(m_hInst.get(), "QXSend", &e.pQXSend);
    m_Entry = ok ? e : EntryPoints{};
    return ok;
}

// Can be called repeatedly. A negative m_hQxApi means not initialised, so a failed attempt is
// repeated on the next call without loading the file again. Only a result of 0 enables the
// binding: a result of 2 leaves m_bEnable at 0, yet is not negative, so QXInitialize is not called
// again until the library has been unloaded.
int CQxApiBase::Initialize() {
    TraceScope trace(L"CQxApiBase::Initialize");
    if (!m_hInst) m_hInst.reset(LoadLibraryFile());
    if (m_hQxApi < 0 && m_hInst) {
        // The module stays loaded and m_hQxApi stays negative, so a later call resolves the
        // exports again.
        if (!ResolveEntryPoints()) return m_bEnable;
        trace.Write(L"Before:QXInitialize()\n");
        auto init = m_Entry.pQXInitialize;
        m_hQxApi = GuardedCall([init] { return init(); }, kQxFault);
        if (m_hQxApi == kQxFault) trace.Write(L"Exception Error : QXInitialize\n");
        m_bEnable = m_hQxApi == 0 ? 1 : 0;
        trace.Write(L"After:QXInitialize(), m_hQxApi : %d, m_bEnable : %d\n", m_hQxApi, m_bEnable);
    }
    return m_bEnable;
}

void CQxApiBase::Destroy() {
    if (m_nRefCount > 0) return;
    TraceScope trace(L"CQxApiBase::Destroy");
    m_ChannelList.clear();
    m_nChannelCount = -1;
    // QXRelease is called only to match a QXInitialize that returned zero or more.
    if (m_hQxApi >= 0 && m_Entry.pQXRelease != nullptr) {
        auto release = m_Entry.pQXRelease;
        const int result = GuardedCall([release] { return release(); }, kQxFault);
        if (result == kQxFault) trace.Write(L"Exception Error : QXRelease\n");
        if (result >= 0) {
            m_hQxApi = -1;
            m_bEnable = 0;
        }
    }
    // Comes last, because QXRelease is code inside the module; it runs whatever QXRelease
    // returned.
    Unload();
}

void CQxApiBase::Unload() {
    m_hInst.reset();
    // The pointers lead into the freed module and must not outlive it.
    m_Entry = EntryPoints{};
    // A library that is gone is initialised afresh when it is loaded again.
    m_hQxApi = -1;
    m_bEnable = 0;
}

int CQxApiBase::QXGetAvailableChannel(int nameType, const std::wstring* name) {
    TraceScope trace(L"CQxApiBase::QXGetAvailableChannel");
    // Held from the cache check to the end of the fill, so a second caller waits and then finds
    // the list the first one read.
    ScopedLock guard(m_CsQXGetAvailableChannel);
    if (!m_bEnable) {
        trace.Write(L"leave : CQxApiBase::QXGetAvailableChannel : 1\n");
        return -1;
    }
    if (name == nullptr) {
        trace.Write(L"leave : CQxApiBase::QXGetAvailableChannel : 2\n");
        return -1;
    }
    // Answered from the cache without a library call; Destroy empties the list and so forces a new
    // read.
    if (m_nChannelCount > 0 && !m_ChannelList.empty()) {
        trace.Write(L"leave : CQxApiBase::QXGetAvailableChannel : 3\n");
        return m_nChannelCount;
    }
    std::string ansi;
    unsigned long error = 0;
    if (!ToAnsiName(*name, &ansi, &error)) {
        trace.Write(L"PrinterName Convert Error : %d\n", static_cast<int>(error));
        return -1;
    }
    auto get = m_Entry.pQXGetAvailableChannel;
    m_ChannelList.clear();
    int size = 0;
    int result = GuardedCall([&] { return get(nameType, ansi.c_str(), nullptr, &size); }, kQxFault);
    if (result == kQxFault) trace.Write(L"Exception Error : QXGetAvailableChannel(1st)\n");
    // An oversized request is refused before any memory is taken for it.
    if (result == kQxSizeNeeded && size > kQxMaxReadSize) {
        trace.Write(L"QXGetAvailableChannel : size %d refused\n", size);
        result = -1;
    } else if (result == kQxSizeNeeded && size > 0) {
        std::vector<BYTE> buffer(static_cast<size_t>(size) + 1, 0);
        result = GuardedCall([&] { return get(nameType, ansi.c_str(), buffer.data(), &size); },
                             kQxFault);
        if (result == kQxFault) trace.Write(L"Exception Error : QXGetAvailableChannel(2nd)\n");
        if (result > 0) {
            // Never trust a count beyond what the buffer holds.
            const size_t fit = buffer.size() / sizeof(QxChannelEntry);
            // The division rounds down, so only whole entries count: with room for 4 and a
            // reported 6, 4 are kept.
            if (static_cast<size_t>(result) > fit) result = static_cast<int>(fit);
            m_ChannelList.assign(reinterpret_cast<const QxChannelEntry*>(buffer.data()),
                                 reinterpret_cast<const QxChannelEntry*>(buffer.data()) + result);
        }
    }
    // A count is only as good as the list that came with it (a count without a list call, or
    // a list call that delivered nothing, is no list).
    if (result <= 0 || m_ChannelList.empty()) {
        // List and count are reset together, so that the next call reads again. A zero or negative
        // result is passed on, while a positive one without a list, such as 3 straight from the
        // size call, becomes -1.
        m_ChannelList.clear();
        m_nChannelCount = -1;
        return result <= 0 ? result : -1;
    }
    m_nChannelCount = static_cast<int>(m_ChannelList.size());
    return m_nChannelCount;
}

std::wstring CQxApiBase::QXGetDeviceID(int nameType, const std::wstring* name) {
    TraceScope trace(L"CQxApiBase::QXGetDeviceID");
    ScopedLock guard(m_CsQXGetDeviceID);
    if (!m_bEnable || name == nullptr) return {};
    // The cache answers only for the same name type and the same name. An empty ID is not taken as
    // cached, so it is read again.
    if (!m_strDeviceID.empty() && m_nDeviceIDType == nameType && m_strDeviceIDName == *name) {
        return m_strDeviceID;
    }
    std::string ansi;
    unsigned long error = 0;
    if (!ToAnsiName(*name, &ansi, &error)) {
        trace.Write(L"PrinterName Convert Error : %d\n", static_cast<int>(error));
        return {};
    }
    auto get = m_Entry.pQXGetDeviceID;
    int size = 0;
    int result = GuardedCall([&] { return get(nameType, ansi.c_str(), nullptr, &size); }, kQxFault);
    if (result == kQxFault) trace.Write(L"Exception Error : QXGetDeviceID(1st)\n");
    // Kept for DeviceIDResult(), which lets a caller see the library's result behind an empty
    // string. A cached answer or a failed name conversion leaves the earlier value in place.
    m_nDeviceIDResult = result;
    if (result != kQxSizeNeeded || size <= 0) return {};
    if (size > kQxMaxReadSize) {
        trace.Write(L"QXGetDeviceID : size %d refused\n", size);
        m_nDeviceIDResult = -1;
        return {};
    }
    std::vector<char> buffer(static_cast<size_t>(size) + 1, '\0');
    result =
        GuardedCall([&] { return get(nameType, ansi.c_str(), buffer.data(), &size); }, kQxFault);
    if (result == kQxFault) trace.Write(L"Exception Error : QXGetDeviceID(2nd)\n");
    m_nDeviceIDResult = result;
    // Unlike the channel query, a positive result of the data call is no success here.
    if (result == kQxFault || result > 0) return {};
    // FromAnsi gets no length, so the last byte is set to zero again after the library has
    // written.
    buffer.back() = '\0';
    m_strDeviceID = FromAnsi(buffer.data());
    // Type and name are stored with the ID, as they are the key that the cache check above
    // compares.
    m_nDeviceIDType = nameType;
    m_strDeviceIDName = *name;
    trace.Write(L"DeviceID : %ls\n", m_strDeviceID.c_str());
    return m_strDeviceID;
}

// Nothing is cached or locked here: each call asks the library for a channel, and its result is
// returned unchanged. The caller has to close the handle, for example through
// CQxApi::QXCloseChannel, while the library is still loaded.
int CQxApiBase::QXOpenChannel(int nameType, const std::wstring& name, uint32_t channel) {
    TraceScope trace(L"CQxApiBase::QXOpenChannel");
    if (!m_bEnable) return kQxNotBound;
    std::string ansi;
    unsigned long error = 0;
    if (!ToAnsiName(name, &ansi, &error)) {
        trace.Write(L"PrinterName Convert Error : %d\n", static_cast<int>(error));
        return -1;
    }
    trace.Write(L"Before:QXOpenChannel\n");
    auto open = m_Entry.pQXOpenChannel;
    const int result = GuardedCall([&] { return open(nameType, ansi.c_str(), channel); }, kQxFault);
    if (result == kQxFault) trace.Write(L"Exception Error : QXOpenChannel\n");
    trace.Write(L"After:QXOpenChannel, result(ChannelHandle) : %d\n", result);
    return result;
}
