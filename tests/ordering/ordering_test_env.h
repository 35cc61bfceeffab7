// The sample printer as the ordering tests need it: installed in this prefix with its own
// per-user key in the real current-user hive (the started programs read it too), and a log
// that the package's stand-in programs append to.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "config/sample_package.h"
#include "ordering/ink_order.h"
#include "status/printer_status.h"

inline constexpr wchar_t kSampleDriver[] = L"KORVA KV-1000 Series";
inline constexpr wchar_t kSampleModel[] = L"KV-1000";
inline constexpr wchar_t kSamplePort[] = L"LPT1:";

class OrderingTestEnv {
  public:
    // A printer of the sample driver, or of the named one (a test's own driver).
    explicit OrderingTestEnv(const std::wstring& driverName = kSampleDriver);
    ~OrderingTestEnv();
    OrderingTestEnv(const OrderingTestEnv&) = delete;
    OrderingTestEnv& operator=(const OrderingTestEnv&) = delete;

    bool Ready() const { return m_bReady; }
    const std::wstring& Printer() const { return m_Printer.Name(); }
    const std::wstring& UserKey() const { return m_strUserKey; }
    InkOrderPrinter OrderPrinter() const;

    // The stand-ins' log (UTF-8); WaitForEntries waits until it holds that many "[end]" lines.
    std::string Log() const;
    std::string WaitForEntries(size_t count, DWORD timeoutMs = 10000) const;
    static size_t CountEntries(const std::string& log);

    // Per-user value of the printer; -1 when missing.
    DWORD UserValue(const wchar_t* name) const;
    void SetUserValue(const wchar_t* name, DWORD value) const;

  private:
    std::wstring m_strDriver;
    ScopedPrinter m_Printer;
    std::wstring m_strUserKey;
    std::wstring m_strLog;
    bool m_bReady = false;
};

// A decoded status with these levels in the four standard slots (cyan, yellow, magenta,
// black).
CPrinterStatus StatusWithLevels(const std::vector<uint8_t>& levels);

// Waits until no program holds the mutex (the stand-in ended).
void WaitForMutexGone(const std::wstring& name, DWORD timeoutMs = 10000);
