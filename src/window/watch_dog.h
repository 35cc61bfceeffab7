// Keeps the status window changing even when its status thread stops delivering: a thread that
// calls an emergency procedure when a whole period passes without a count.
#pragma once

#include <windows.h>

#include <atomic>
#include <cstdint>
#include <string>

#include "config/win_handles.h"

class CWatchDog {
  public:
    using EmergencyProc = void (*)();
    static constexpr int32_t kDefaultPeriod = 180;

    CWatchDog() = default;
    ~CWatchDog();
    CWatchDog(const CWatchDog&) = delete;
    CWatchDog& operator=(const CWatchDog&) = delete;

    void SetPeriodSecond(int32_t seconds);
    // Starts the thread unless one runs; name is the printer (or port) the window watches.
    void Wakeup(const std::wstring& name, EmergencyProc proc);
    void IncrementCounter();
    // The window's fresh start: counter 0, and the waiting thread woken.
    void ResetCounter();
    // Stops and waits for the thread; every field goes back to its initial value.
    void Shutdown();

    // "WatchDogPeriodEvent_" + name, backslashes turned into forward slashes.
    static std::wstring EventName(const std::wstring& name);

    bool IsRunning() const { return m_bRunning.load() != 0; }
    bool HasThread() const { return m_hThread.valid(); }
    int32_t GetPeriodSecond() const { return m_nPeriod.load(); }
    int32_t GetCounter() const { return m_nCounter.load(); }

  private:
    static DWORD WINAPI ThreadProc(void* param);
    void WatchDogMain();
    // Sleeps the period in one-second steps, counting them; used when no event could be made.
    void SleepPeriod(int32_t period);

    std::atomic<int32_t> m_bRunning{0};
    UniqueHandle m_hThread;
    UniqueHandle m_hEvent;
    std::atomic<int32_t> m_nPeriod{kDefaultPeriod};
    int32_t m_nReserved = 0;
    std::atomic<int32_t> m_nCounter{0};
    std::atomic<EmergencyProc> m_pfnEmergency{nullptr};
};
