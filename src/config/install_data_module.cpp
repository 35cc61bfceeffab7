/*
 * Finds the install-data module beside a driver's files, loads it and forwards registry-style
 * calls to its exports by ordinal. Bind fills the ordinal table and the module handle under the
 * exclusive lock. The forwarding methods hold the shared lock for the whole call, so Unbind waits
 * for running calls before it frees the module. A key opened through the module has to be closed
 * before Unbind, because afterwards CloseKey finds a null entry and returns
 * ERROR_INVALID_FUNCTION.
 */
#include "config/install_data_module.h"

#include "config/driver_files.h"
#include "config/setup_data_file.h"
#include "config/trace_scope.h"

namespace {

using OpenKeyProc = LONG(WINAPI*)(HKEY, LPCWSTR, DWORD, REGSAM, PHKEY);
using QueryValueProc = LONG(WINAPI*)(HKEY, LPCWSTR, LPDWORD, LPDWORD, LPBYTE, LPDWORD);
using CloseKeyProc = LONG(WINAPI*)(HKEY);

// These ordinals also index m_Procs, so they must stay within 1 to kOrdinalCount.
constexpr int kOpenKeyOrdinal = 4;
constexpr int kQueryValueOrdinal = 11;
constexpr int kCloseKeyOrdinal = 7;

bool PlatformIsNT5OrLater() {
    const SetupEnvironment platform = CurrentSetupEnvironment({});
    return platform.bPlatformNT && platform.uMajorVersion >= 5;
}

// GetProcAddress returns FARPROC; the module's ordinals have registry signatures.
template <typename Proc>
Proc As(FARPROC proc) {
    return reinterpret_cast<Proc>(reinterpret_cast<void*>(proc));
}

// Holds an SRW lock, shared or exclusive, for one scope.
template <bool Exclusive>
class SrwGuard {
  public:
    // SRW locks are not recursive: a thread that already holds the lock must not create a second
    // guard on it, or it can block itself.
    explicit SrwGuard(SRWLOCK* lock) : m_pLock(lock) {
        if (Exclusive) {
            AcquireSRWLockExclusive(lock);
        } else {
            AcquireSRWLockShared(lock);
        }
    }
    ~SrwGuard() {
        if (Exclusive) {
            ReleaseSRWLockExclusive(m_pLock);
        } else {
            ReleaseSRWLockShared(m_pLock);
        }
    }
    SrwGuard(const SrwGuard&) = delete;
    SrwGuard& operator=(const SrwGuard&) = delete;

  private:
    SRWLOCK* m_pLock;
};
using SharedLock = SrwGuard<false>;
using ExclusiveLock = SrwGuard<true>;

}  // namespace

CInstallDataModule::CInstallDataModule() = default;
// Runs at unload under the loader lock, where freeing another module is unsafe; the record's
// owner unbinds earlier, and at process exit the module goes with the process.
CInstallDataModule::~CInstallDataModule() {
    m_hModule.release();
}

CInstallDataModule& CInstallDataModule::Instance() {
    static CInstallDataModule instance;
    return instance;
}

int CInstallDataModule::Bind(int kind, const std::wstring& name) {
    TraceScope trace(L"KVHRDATRegistry::Initialize");
    trace.Write(L"Kind = %d, Name = %ls\n", kind, name.c_str());
    ExclusiveLock lock(&m_Lock);
    // The first binding stays until Unbind. A later call returns 1 even for another kind or name
    // and does not switch modules.
    if (m_hModule) return 1;
    if (!PlatformIsNT5OrLater()) return 0;

    DriverFiles files;
    // A kind other than the two listed counts as not found and ends in -1.
    bool found = kind == kByPrinterName  ? FindDriverFilesByPrinter(name, &files)
                 : kind == kByDriverName ? FindDriverFilesByDriver(name, true, &files)
                                         : false;
    if (!found) {
        trace.Write(L"driver data file not found\n");
        return -1;
    }
    std::wstring file = ReadDriverInfoValue(files, kInstallDataModuleKey);
    if (file.empty()) file = kInstallDataModuleDefault;
    const std::wstring path = files.strDriverDir + L"\\" + file;
    trace.Write(L"Module = %ls\n", path.c_str());
    if (GetFileAttributesW(path.c_str()) == INVALID_FILE_ATTRIBUTES) return -1;

    // With this flag and a full path, the module's own imports are searched in its folder instead
    // of the program's.
    UniqueModule module(LoadLibraryExW(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH));
    if (!module) {
        trace.Write(L"LoadLibrary error %lu\n", GetLastError());
        return -1;
    }
    for (int ordinal = 1; ordinal <= kOrdinalCount; ++ordinal) {
        // An ordinal the module does not export leaves a null entry. Binding still succeeds, and
        // only the method that needs the ordinal reports an error.
        m_Procs[ordinal] = GetProcAddress(module.get(), MAKEINTRESOURCEA(ordinal));
    }
    m_hModule = std::move(module);
    return 1;
}

void CInstallDataModule::Unbind() {
    ExclusiveLock lock(&m_Lock);
    if (!m_hModule) return;
    // The entries must not outlive the module, since the forwarding methods test only them and not
    // the module handle.
    for (auto& proc : m_Procs) proc = nullptr;
    m_hModule.reset();
}

bool CInstallDataModule::IsRedirected() const {
    SharedLock lock(&m_Lock);
    return m_hModule.valid();
}

LONG CInstallDataModule::OpenKey(HKEY root, const wchar_t* subKey, REGSAM access, HKEY* key) const {
    SharedLock lock(&m_Lock);
    auto proc = As<OpenKeyProc>(m_Procs[kOpenKeyOrdinal]);
    if (proc == nullptr) return ERROR_INVALID_FUNCTION;
    return proc(root, subKey, 0, access, key);
}

LONG CInstallDataModule::QueryValue(HKEY key, const wchar_t* name, BYTE* data, DWORD* size) const {
    SharedLock lock(&m_Lock);
    auto proc = As<QueryValueProc>(m_Procs[kQueryValueOrdinal]);
    if (proc == nullptr) return ERROR_INVALID_FUNCTION;
    // The value's type is not requested, so the caller has to know it beforehand.
    return proc(key, name, nullptr, nullptr, data, size);
}

LONG CInstallDataModule::CloseKey(HKEY key) const {
    SharedLock lock(&m_Lock);
    auto proc = As<CloseKeyProc>(m_Procs[kCloseKeyOrdinal]);
    if (proc == nullptr) return ERROR_INVALID_FUNCTION;
    return proc(key);
}
