/*
 * Carries each simulated call from its arguments to a logged result. Run takes the lock, refreshes
 * the scenario, plans the call and, without a rule that holds it up, tries the work at once. Calls
 * that fault, hang, are delayed or wait for a reply go on past that block, sleeping with the lock
 * free and retaking it for each attempt. The methods ending in Locked expect the lock to be held.
 * Work functions run under it too, so they must not call Run, Log, Deliver or Configure: the mutex
 * is not recursive.
 */
#include "sim_host.h"

#include "scenario_parser.h"

namespace {

// Asks for the module that contains this very function, so inside a DLL the result is the DLL's
// folder, not the program's. The trailing backslash stays: C:\sim\a.dll gives C:\sim\. A path
// without a backslash gives an empty folder, because npos + 1 is 0.
std::wstring ModuleFolder() {
    HMODULE module = nullptr;
    GetModuleHandleExW(
        GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
        reinterpret_cast<LPCWSTR>(&ModuleFolder), &module);
    wchar_t path[MAX_PATH] = {};
    DWORD length = GetModuleFileNameW(module, path, MAX_PATH);
    std::wstring folder(path, length);
    return folder.substr(0, folder.find_last_of(L'\\') + 1);
}

// An unset or empty variable yields length 0, and a value too long for the buffer yields the size
// it needs, which is above MAX_PATH; both end in the fallback.
std::wstring Variable(const wchar_t* name, const std::wstring& fallback) {
    wchar_t value[MAX_PATH] = {};
    DWORD length = GetEnvironmentVariableW(name, value, MAX_PATH);
    return length > 0 && length < MAX_PATH ? std::wstring(value, length) : fallback;
}

std::string Utf8(const std::wstring& text) {
    int length = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()),
                                     nullptr, 0, nullptr, nullptr);
    std::string out(length > 0 ? length : 0, '\0');
    if (length > 0)
        WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), out.data(),
                            length, nullptr, nullptr);
    return out;
}

// Writes through an invalid address: a real access violation inside this module, as the
// maker's library might cause, for the caller's fault handling to catch.
void Fault() {
    volatile uintptr_t address = 0x10;
    *reinterpret_cast<volatile int*>(address) = 1;
}

constexpr uint32_t kPollMs = 10;

}  // namespace

SimHost& SimHost::Instance() {
    static SimHost host;
    return host;
}

void SimHost::Configure() {
    std::lock_guard<std::mutex> guard(m_lock);
    ConfigureLocked();
}

void SimHost::ConfigureLocked() {
    std::wstring folder = ModuleFolder();
    std::wstring scenario = Variable(kScenarioVariable, folder + L"qxsim.txt");
    std::wstring log = Variable(kLogVariable, folder + L"qxsim.log");
    if (lstrcmpiW(log.c_str(), L"off") == 0) log.clear();
    m_log.SetPath(log);
    if (scenario != m_watch.path()) m_watch.SetPath(scenario);
    m_configured = true;
}

void SimHost::RefreshLocked() {
    if (!m_configured) ConfigureLocked();
    if (!m_watch.Changed()) return;
    // Goes up before the read, so even a file that cannot be read or has errors ends a hang; that
    // call then finds m_ready false and returns kSimNoScenario.
    ++m_generation;
    std::string text;
    std::string error;
    std::string where = "scenario " + Utf8(m_watch.path());
    if (!m_watch.Read(text, error)) {
        m_ready = false;
        LogLocked(where + ": " + error);
        return;
    }
    Scenario scenario = ScenarioParser::Parse(text);
    m_ready = scenario.errors.empty();
    for (const std::string& message : scenario.errors) LogLocked(where + ": error: " + message);
    // The engine still holds the previous scenario here, but m_ready keeps calls from its work
    // until a later change loads without errors.
    if (!m_ready) return;
    LogLocked(where + ": loaded, " + std::to_string(scenario.printers.size()) + " printer(s)");
    m_engine.Load(std::move(scenario));
}

// Both arguments were noted under Run's first lock, so a cancel that came during a preceding delay
// is seen too. If a new generation and a cancel are found together, the generation wins and the
// call goes on.
bool SimHost::Hang(uint64_t generation, uint32_t cancels) {
    for (;;) {
        Sleep(kPollMs);
        std::lock_guard<std::mutex> guard(m_lock);
        RefreshLocked();
        if (m_generation != generation) return false;
        if (m_engine.cancelCount() != cancels) return true;
    }
}

bool SimHost::AttemptLocked(const Attempt& attempt, int& result) {
    std::string detail;
    result = kSimNoScenario;
    if (m_ready)
        result = attempt.plan.inject ? attempt.plan.result : attempt.work(m_engine, detail);
    if (m_ready && attempt.plan.inject && attempt.plan.hasSize && attempt.sizeOut != nullptr) {
        *attempt.sizeOut = attempt.plan.size;
        detail = "size=" + std::to_string(attempt.plan.size);
    }
    // Only a timeout from the work itself is retried; an injected one is final. Nothing is logged
    // before the last attempt, so a receive that polls many times still gives one result line.
    bool waitMore = result == kQxTimeout && !attempt.plan.inject &&
                    GetTickCount64() < attempt.deadline &&
                    m_engine.cancelCount() == attempt.cancels;
    if (waitMore) return false;
    if (m_log.enabled())
        LogLocked(attempt.call + " -> " + std::to_string(result) +
                  (attempt.plan.inject ? " (injected)" : "") +
                  (detail.empty() ? "" : " " + detail));
    return true;
}

void SimHost::Deliver(int handle, const ByteString& answer, const std::string& text) noexcept {
    try {
        std::lock_guard<std::mutex> guard(m_lock);
        bool queued = m_engine.QueueReply(handle, answer);
        LogLocked(text + (queued ? "" : " (handle closed meanwhile, dropped)"));
    } catch (...) {
        // Out of memory: the answer is lost, and the receive times out.
    }
}

void SimHost::Log(const std::string& text) noexcept {
    try {
        std::lock_guard<std::mutex> guard(m_lock);
        LogLocked(text);
    } catch (...) {
    }
}

int SimHost::Run(SimOp op, const ArgsText& args, const Work& work, uint32_t waitMs,
                 int* sizeOut) noexcept {
    try {
        Attempt attempt(work);
        attempt.sizeOut = sizeOut;
        uint64_t generation = 0;
        int result = 0;
        {
            std::lock_guard<std::mutex> guard(m_lock);
            RefreshLocked();
            if (m_log.enabled()) attempt.call = std::string(SimOpName(op)) + "(" + args() + ")";
            if (!m_ready) {
                LogLocked(attempt.call + " -> " + std::to_string(kSimNoScenario) +
                          " (no usable scenario)");
                return kSimNoScenario;
            }
            // Taken once per call: retries use up no further rules, and the plan stays in force
            // even if a new scenario loads meanwhile.
            attempt.plan = m_engine.PlanCall(op);
            attempt.cancels = m_engine.cancelCount();
            generation = m_generation;
            const CallPlan& plan = attempt.plan;
            if (plan.fault) {
                LogLocked(attempt.call + " -> fault (invalid pointer dereferenced)");
            } else if (plan.hang) {
                LogLocked(attempt.call + " hangs");
            } else if (plan.delayMs) {
                LogLocked(attempt.call + " delayed " + std::to_string(plan.delayMs) + " ms");
            } else {
                // The common case: no rule, done under the first lock.
                attempt.deadline = GetTickCount64() + waitMs;
                if (AttemptLocked(attempt, result)) return result;
            }
        }
        // The lock is free by now, so the access violation cannot leave it held for later calls.
        if (attempt.plan.fault) {
            Fault();
            return kQxFault;
        }
        if (attempt.plan.delayMs) Sleep(attempt.plan.delayMs);
        if (attempt.plan.hang && Hang(generation, attempt.cancels)) {
            std::lock_guard<std::mutex> guard(m_lock);
            LogLocked(attempt.call + " -> " + std::to_string(kSimCancelled) + " (hang cancelled)");
            return kSimCancelled;
        }
        // A zero deadline means that no attempt was made yet: the waiting time starts after the
        // delay or hang. Otherwise the attempt under the first lock timed out and a pause is due.
        // With waitMs 25 and exact sleeps the work runs at 0, 10, 20 and 30 ms, and the last run
        // returns its timeout.
        if (!attempt.deadline)
            attempt.deadline = GetTickCount64() + waitMs;
        else
            Sleep(kPollMs);
        for (;;) {
            {
                std::lock_guard<std::mutex> guard(m_lock);
                RefreshLocked();
                if (AttemptLocked(attempt, result)) return result;
            }
            Sleep(kPollMs);
        }
    } catch (...) {
        // Out of memory while formatting or parsing: report a failure, never throw across.
        return kSimBadArgument;
    }
}
