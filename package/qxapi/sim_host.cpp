#include "sim_host.h"

#include "scenario_parser.h"

namespace {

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
    if (!m_ready) return;
    LogLocked(where + ": loaded, " + std::to_string(scenario.printers.size()) + " printer(s)");
    m_engine.Load(std::move(scenario));
}

bool SimHost::Hang(uint64_t generation, uint32_t cancels) {
    for (;;) {
        Sleep(kPollMs);
        std::lock_guard<std::mutex> guard(m_lock);
        RefreshLocked();
        if (m_generation != generation) return false;
        if (m_engine.cancelCount() != cancels) return true;
    }
}

int SimHost::Run(SimOp op, const std::string& args, const Work& work, uint32_t waitMs) noexcept {
    std::string call = std::string(SimOpName(op)) + "(" + args + ")";
    try {
        CallPlan plan;
        uint64_t generation = 0;
        uint32_t cancels = 0;
        {
            std::lock_guard<std::mutex> guard(m_lock);
            RefreshLocked();
            if (!m_ready) {
                LogLocked(call + " -> " + std::to_string(kSimNoScenario) + " (no usable scenario)");
                return kSimNoScenario;
            }
            plan = m_engine.PlanCall(op);
            generation = m_generation;
            cancels = m_engine.cancelCount();
            if (plan.fault) {
                LogLocked(call + " -> fault (invalid pointer dereferenced)");
            } else if (plan.hang || plan.delayMs) {
                LogLocked(call + (plan.hang ? " hangs" : " delayed ") +
                          (plan.hang ? "" : std::to_string(plan.delayMs) + " ms"));
            }
        }
        if (plan.fault) {
            Fault();
            return kQxFault;
        }
        if (plan.delayMs) Sleep(plan.delayMs);
        if (plan.hang && Hang(generation, cancels)) {
            std::lock_guard<std::mutex> guard(m_lock);
            LogLocked(call + " -> " + std::to_string(kSimCancelled) + " (hang cancelled)");
            return kSimCancelled;
        }
        uint64_t deadline = GetTickCount64() + waitMs;
        for (;;) {
            std::string detail;
            int result = kSimNoScenario;
            {
                std::lock_guard<std::mutex> guard(m_lock);
                RefreshLocked();
                if (m_ready) result = plan.inject ? plan.result : work(m_engine, detail);
                bool waitMore = result == kQxTimeout && !plan.inject &&
                                GetTickCount64() < deadline && m_engine.cancelCount() == cancels;
                if (!waitMore) {
                    LogLocked(call + " -> " + std::to_string(result) +
                              (plan.inject ? " (injected)" : "") +
                              (detail.empty() ? "" : " " + detail));
                    return result;
                }
            }
            Sleep(kPollMs);
        }
    } catch (...) {
        // Out of memory while formatting or parsing: report a failure, never throw across.
        return kSimBadArgument;
    }
}
