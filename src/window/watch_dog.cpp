/*
 * Runs a background thread that calls an emergency procedure when a counter has not changed across
 * a wait. Wakeup starts the thread, IncrementCounter reports activity, and Shutdown stops the
 * thread and clears the state. The counter, the running flag and the event are shared between the
 * callers and the thread: callers change the value first and then signal the event, so a woken
 * thread sees the new value.
 */
#include "window/watch_dog.h"

#include "config/trace_scope.h"

CWatchDog::~CWatchDog() {
    TraceScope trace(L"CWatchDog::~CWatchDog");
    Shutdown();
}

// The thread reads the period at the start of each round, so a wait already under way keeps the
// old one.
void CWatchDog::SetPeriodSecond(int32_t seconds) {
    TraceScope trace(L"CWatchDog::SetPeriodSecond");
    trace.Write(L"nSecond = %d\n", seconds);
    m_nPeriod = seconds;
}

std::wstring CWatchDog::EventName(const std::wstring& name) {
    std::wstring result = L"WatchDogPeriodEvent_" + name;
    for (wchar_t& c : result) {
        if (c == L'\\') c = L'/';  // a backslash would name a kernel object folder
    }
    return result;
}

void CWatchDog::Wakeup(const std::wstring& name, EmergencyProc proc) {
    TraceScope trace(L"CWatchDog::Wakeup");
    // While a thread handle is held, a further call is ignored, even with another name or
    // procedure, until Shutdown has run.
    if (m_hThread) return;
    m_bRunning = 0;
    m_pfnEmergency = proc;
    std::wstring eventName = EventName(name);
    trace.Write(L"EventName = %ls\n", eventName.c_str());
    // The event is manual-reset, so it stays signalled until the thread resets it. If it cannot be
    // created, the thread falls back to SleepPeriod.
    m_hEvent.reset(CreateEventW(nullptr, TRUE, FALSE, eventName.c_str()));
    // Set before the thread starts: it leaves its loop at once when it reads a clear flag.
    m_bRunning = 1;
    m_hThread.reset(CreateThread(nullptr, 0, ThreadProc, this, 0, nullptr));
    if (!m_hThread) {
        m_bRunning = 0;
        trace.Write(L"CreateThread failed : %lu\n", GetLastError());
    }
}

void CWatchDog::IncrementCounter() {
    ++m_nCounter;
    if (m_hEvent) SetEvent(m_hEvent.get());
}

void CWatchDog::ResetCounter() {
    m_nCounter = 0;
    if (m_hEvent) SetEvent(m_hEvent.get());
}

void CWatchDog::Shutdown() {
    TraceScope trace(L"CWatchDog::Shutdown");
    if (m_hThread) {
        trace.Write(L"CWatchDog::Shutdown : thread is enable\n");
        m_bRunning = 0;
        if (m_hEvent) SetEvent(m_hEvent.get());
        trace.Write(L"CWatchDog::Shutdown : wait thread before\n");
        // The wait has no time limit, so the emergency procedure must not call Shutdown: it runs
        // on this very thread, which would wait for itself forever.
        WaitForSingleObject(m_hThread.get(), INFINITE);
        trace.Write(L"CWatchDog::Shutdown : wait thread after\n");
    } else {
        trace.Write(L"CWatchDog::Shutdown : thread is disable\n");
    }
    // The handles are closed only after the thread has ended, because it uses the event up to its
    // last round.
    m_hThread.reset();
    m_hEvent.reset();
    m_bRunning = 0;
    // The period returns to its default, so a caller wanting another one must set it again before
    // the next Wakeup.
    m_nPeriod = kDefaultPeriod;
    m_nReserved = 0;
    m_nCounter = 0;
    m_pfnEmergency = nullptr;
}

DWORD WINAPI CWatchDog::ThreadProc(void* param) {
    static_cast<CWatchDog*>(param)->WatchDogMain();
    return 0;
}

void CWatchDog::SleepPeriod(int32_t period) {
    TraceScope trace(L"CWatchDog::SleepPeriod");
    m_nCounter = 0;
    DWORD start = GetTickCount();
    // Sleeping in steps of one second lets a cleared running flag end the pause within about a
    // second.
    for (int32_t steps = 0; steps < period && m_bRunning; ++steps) {
        if (GetTickCount() - start >= static_cast<DWORD>(period) * 1000u) break;
        Sleep(1000);
        ++m_nCounter;
    }
    trace.Write(L"CWatchDog::WatchDogMain : break of sleep\n");
}

void CWatchDog::WatchDogMain() {
    TraceScope trace(L"CWatchDog::WatchDogMain");
    while (true) {
        int32_t snapshot = m_nCounter;
        int32_t period = m_nPeriod;
        if (m_hEvent) {
            ResetEvent(m_hEvent.get());
            // A stop or a count between the snapshot and the reset must not be slept through.
            if (m_bRunning && m_nCounter == snapshot) {
                trace.Write(L"CWatchDog::WatchDogMain : wait event before\n");
                WaitForSingleObject(m_hEvent.get(), static_cast<DWORD>(period) * 1000u);
                trace.Write(L"CWatchDog::WatchDogMain : wait event after\n");
            }
        } else {
            SleepPeriod(period);
        }
        // Checked before the counter, so a stop seen here ends the loop without an emergency call.
        if (!m_bRunning) {
            trace.Write(L"CWatchDog::WatchDogMain : end of watch\n");
            break;
        }
        EmergencyProc proc = m_pfnEmergency;
        // The loop goes on after the call, so the procedure is called again after each further
        // period without a count.
        if (m_nCounter == snapshot && proc != nullptr) {
            trace.Write(L"CWatchDog::WatchDogMain : call emergency proc\n");
            proc();
        }
    }
    trace.Write(L"CWatchDog::WatchDogMain : exit\n");
}
