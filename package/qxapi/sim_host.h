// Runs every simulated call of one module: finds the scenario and the call log, reloads the
// scenario when its file changes, applies the call rules (delay, hang, fault, injected result),
// does the work under one lock and logs the call. Waiting happens outside the lock.
#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <mutex>
#include <string>

#include "call_log.h"
#include "file_watch.h"
#include "sim_engine.h"

// Environment variables that point the simulator at its files; the defaults lie next to the
// module ("qxsim.txt", "qxsim.log"). QXSIM_LOG=off switches the log off.
constexpr wchar_t kScenarioVariable[] = L"QXSIM_SCENARIO";
constexpr wchar_t kLogVariable[] = L"QXSIM_LOG";

class SimHost {
  public:
    // The work of a call; it may add text (sizes, data) to the log line in `detail`.
    using Work = std::function<int(SimEngine& engine, std::string& detail)>;
    // The call's arguments as log text; only formatted while the log is on.
    using ArgsText = std::function<std::string()>;

    static SimHost& Instance();

    // Takes the file paths from the environment again.
    void Configure();
    // waitMs: a work result of kQxTimeout is retried until this much time has passed.
    // sizeOut: the call's size argument, which an injected size=N rule writes.
    int Run(SimOp op, const ArgsText& args, const Work& work, uint32_t waitMs = 0,
            int* sizeOut = nullptr) noexcept;
    // Queues a print server's answer for QXReceive on the handle and logs `text`.
    void Deliver(int handle, const ByteString& answer, const std::string& text) noexcept;
    // Adds a line to the call log.
    void Log(const std::string& text) noexcept;

  private:
    // One call on its way: its plan, and until when a receive may wait.
    struct Attempt {
        explicit Attempt(const Work& w) : work(w) {}
        const Work& work;
        std::string call;  // log text of the call, empty while the log is off
        CallPlan plan;
        uint32_t cancels = 0;
        uint64_t deadline = 0;
        int* sizeOut = nullptr;
    };

    SimHost() = default;
    // Does the work; false when a receive should wait and try again.
    bool AttemptLocked(const Attempt& attempt, int& result);
    void ConfigureLocked();
    void RefreshLocked();
    void LogLocked(const std::string& text) { m_log.Write(text); }
    // Waits while the call hangs; true when it was cancelled rather than released by a new
    // scenario.
    bool Hang(uint64_t generation, uint32_t cancels);

    std::mutex m_lock;
    bool m_configured = false;
    bool m_ready = false;  // the scenario was read without errors
    uint64_t m_generation = 0;
    FileWatch m_watch;
    CallLog m_log;
    SimEngine m_engine;
};
