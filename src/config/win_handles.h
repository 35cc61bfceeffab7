// RAII owners for the platform handles the library takes, so that every path releases them.
#pragma once

#include <windows.h>
#include <rpc.h>

#include <utility>

// Owns one handle of type T; Traits names the value that means "nothing held" and the call that
// closes. A moved-from owner goes back to that value, so one handle is closed once.
template <typename T, typename Traits>
class UniqueWinHandle {
  public:
    UniqueWinHandle() = default;
    explicit UniqueWinHandle(T h) : m_h(h) {}
    ~UniqueWinHandle() { reset(); }
    UniqueWinHandle(const UniqueWinHandle&) = delete;
    UniqueWinHandle& operator=(const UniqueWinHandle&) = delete;
    UniqueWinHandle(UniqueWinHandle&& o) noexcept : m_h(std::exchange(o.m_h, Traits::Invalid())) {}
    UniqueWinHandle& operator=(UniqueWinHandle&& o) noexcept {
        // The source is emptied before the handle held here is closed; a self-move must change
        // nothing.
        if (this != &o) reset(std::exchange(o.m_h, Traits::Invalid()));
        return *this;
    }

    T get() const { return m_h; }
    bool valid() const { return m_h != Traits::Invalid(); }
    explicit operator bool() const { return valid(); }
    T release() { return std::exchange(m_h, Traits::Invalid()); }
    // Closes the held handle before storing h, so h must not be the handle already held: it would
    // be stored closed.
    void reset(T h = Traits::Invalid()) {
        if (valid()) Traits::Close(m_h);
        m_h = h;
    }
    // For out-parameters of creating calls; closes what was held.
    T* put() {
        // The old handle is gone even if the creating call then fails.
        reset();
        return &m_h;
    }

  private:
    T m_h = Traits::Invalid();
};

struct KernelHandleTraits {
    static HANDLE Invalid() { return nullptr; }
    static void Close(HANDLE h) { ::CloseHandle(h); }
};
struct FileHandleTraits {
    static HANDLE Invalid() { return INVALID_HANDLE_VALUE; }
    static void Close(HANDLE h) { ::CloseHandle(h); }
};
struct RegKeyTraits {
    static HKEY Invalid() { return nullptr; }
    static void Close(HKEY h) { ::RegCloseKey(h); }
};
struct ModuleTraits {
    static HMODULE Invalid() { return nullptr; }
    static void Close(HMODULE h) { ::FreeLibrary(h); }
};
struct GdiObjectTraits {
    static HGDIOBJ Invalid() { return nullptr; }
    static void Close(HGDIOBJ h) { ::DeleteObject(h); }
};
struct DcTraits {
    static HDC Invalid() { return nullptr; }
    static void Close(HDC h) { ::DeleteDC(h); }
};
struct IconTraits {
    static HICON Invalid() { return nullptr; }
    static void Close(HICON h) { ::DestroyIcon(h); }
};
struct WindowTraits {
    static HWND Invalid() { return nullptr; }
    static void Close(HWND h) { ::DestroyWindow(h); }
};
struct FileMappingViewTraits {
    static void* Invalid() { return nullptr; }
    static void Close(void* p) { ::UnmapViewOfFile(p); }
};
struct RpcBindingTraits {
    static RPC_BINDING_HANDLE Invalid() { return nullptr; }
    static void Close(RPC_BINDING_HANDLE h) { ::RpcBindingFree(&h); }
};
struct ServiceHandleTraits {
    static SC_HANDLE Invalid() { return nullptr; }
    static void Close(SC_HANDLE h) { ::CloseServiceHandle(h); }
};

using UniqueHandle = UniqueWinHandle<HANDLE, KernelHandleTraits>;
using UniqueFile = UniqueWinHandle<HANDLE, FileHandleTraits>;
using UniqueHKey = UniqueWinHandle<HKEY, RegKeyTraits>;
using UniqueModule = UniqueWinHandle<HMODULE, ModuleTraits>;
using UniqueGdiObject = UniqueWinHandle<HGDIOBJ, GdiObjectTraits>;
using UniqueView = UniqueWinHandle<void*, FileMappingViewTraits>;
using UniqueDc = UniqueWinHandle<HDC, DcTraits>;
using UniqueIcon = UniqueWinHandle<HICON, IconTraits>;
using UniqueWindow = UniqueWinHandle<HWND, WindowTraits>;
using UniqueRpcBinding = UniqueWinHandle<RPC_BINDING_HANDLE, RpcBindingTraits>;
using UniqueServiceHandle = UniqueWinHandle<SC_HANDLE, ServiceHandleTraits>;

// A GDI object selected into a device context for one scope; the previous one comes back.
class ScopedSelect {
  public:
    ScopedSelect(HDC dc, HGDIOBJ obj) : m_dc(dc), m_old(::SelectObject(dc, obj)) {}
    ~ScopedSelect() {
        // Null and HGDI_ERROR are the failure results of SelectObject: nothing was replaced, so
        // nothing is put back.
        if (m_old != nullptr && m_old != HGDI_ERROR) ::SelectObject(m_dc, m_old);
    }
    ScopedSelect(const ScopedSelect&) = delete;
    ScopedSelect& operator=(const ScopedSelect&) = delete;

  private:
    HDC m_dc;
    HGDIOBJ m_old;
};

// A critical section that lives as long as its owner object.
class CriticalSection {
  public:
    CriticalSection() { ::InitializeCriticalSection(&m_cs); }
    ~CriticalSection() { ::DeleteCriticalSection(&m_cs); }
    CriticalSection(const CriticalSection&) = delete;
    CriticalSection& operator=(const CriticalSection&) = delete;
    void Enter() { ::EnterCriticalSection(&m_cs); }
    void Leave() { ::LeaveCriticalSection(&m_cs); }

  private:
    CRITICAL_SECTION m_cs;
};

// Holds a critical section for one scope.
class ScopedLock {
  public:
    // The same thread may nest locks on one section, as each scope pairs its own Enter with a
    // Leave. The section must outlive the lock.
    explicit ScopedLock(CriticalSection& cs) : m_cs(cs) { m_cs.Enter(); }
    ~ScopedLock() { m_cs.Leave(); }
    ScopedLock(const ScopedLock&) = delete;
    ScopedLock& operator=(const ScopedLock&) = delete;

  private:
    CriticalSection& m_cs;
};

// An export of a loaded module, by name or by ordinal (MAKEINTRESOURCEA), typed; null when
// the module lacks it.
template <typename T>
T ModuleProc(HMODULE module, const char* nameOrOrdinal) {
    // T is not checked against the export's real signature, and the pointer is good only while the
    // module stays loaded.
    return reinterpret_cast<T>(reinterpret_cast<void*>(GetProcAddress(module, nameOrOrdinal)));
}
