/*
 * Runs two long measurements against the simulated printer, each after rewriting the simulator's
 * scenario file. The first drives a monitoring host in this process: a warm-up, then many fast
 * polls between two snapshots for memory, handles and CPU per poll, then a few polls at the normal
 * period for the CPU share. Its host object ends the monitoring run before the second part begins.
 * That part sets a steady reply and hands over to MeasureIdleView.
 */
#include "long_run.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <string>

#include "bench_printer.h"
#include "comm/qx_api.h"
#include "config/win_handles.h"
#include "idle_view.h"
#include "interface/base_info.h"
#include "interface/module_state.h"
#include "package_installer.h"
#include "poll_view.h"
#include "process_figures.h"
#include "status/status_info.h"

namespace {

// The simulator's printer as scripts/bench.sh writes it, with the replies of one part.
const char kScenarioPrinter[] =
    "[printer]\n"
    "name = Korva KV-1000 Bench\n"
    "port = LPT1:\n"
    "device_id = MFG:Korva;CMD:KVL,BDC;MDL:KV-1000;CLS:PRINTER;\n"
    "channel = 0x10000005 0x0007\n"
    "channel = 4 0x0004\n";
// Ink low and ink out in turn: both rows offer trouble-shooting through the utility module.
const char kInkCycle[] =
    "[status 4]\n"
    "play = cycle\n"
    "reply = binary st=04 wr=12 ink=03:01:64,05:03:50,04:02:08,01:00:46\n"
    "reply = binary st=00 er=05 ink=03:01:64,05:03:50,04:02:00,01:00:46\n";
// A single reply with no play line, so the status does not alternate while the window's idle cost
// is measured.
const char kReady[] =
    "[status 4]\n"
    "reply = binary st=04 ink=03:01:64,05:03:50,04:02:3C,01:00:46\n";

// Rewrites the simulator's scenario file (QXSIM_SCENARIO); its next call reads it.
bool WriteScenario(const char* replies) {
    wchar_t path[MAX_PATH] = {};
    const DWORD length = GetEnvironmentVariableW(L"QXSIM_SCENARIO", path, MAX_PATH);
    // A length of 0 means the variable is unset or empty; MAX_PATH or more means that the path did
    // not fit and the buffer holds nothing usable.
    if (length == 0 || length >= MAX_PATH) return false;
    // CREATE_ALWAYS empties an existing file, so nothing of the previous scenario remains behind a
    // shorter text.
    UniqueFile file(
        CreateFileW(path, GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS, 0, nullptr));
    if (!file) return false;
    const std::string text = std::string(kScenarioPrinter) + replies;
    DWORD written = 0;
    // A short write counts as a failure too, because the simulator would otherwise read half a
    // scenario.
    return WriteFile(file.get(), text.data(), static_cast<DWORD>(text.size()), &written, nullptr) &&
           written == text.size();
}

// kvmonitor's run, without its printing: the library's monitoring exports plus the host's own
// status classes on each published reply.
class CBenchHost {
  public:
    // A failed load is not reported here; Start checks the module and returns false.
    explicit CBenchHost(const std::wstring& dllPath) : m_dll(LoadLibraryW(dllPath.c_str())) {}
    // The body runs before the members are destroyed, so the run ends while the library is still
    // loaded and the host window still exists.
    ~CBenchHost() {
        if (m_bStarted) m_end();
    }
    // A copy would call PrMonitoringEnd a second time for the same run.
    CBenchHost(const CBenchHost&) = delete;
    CBenchHost& operator=(const CBenchHost&) = delete;

    // Starts the run and opens the status channel; false when the library refuses.
    bool Start() {
        if (!m_dll) return false;
        const auto start = ModuleProc<PFN_PrMonitoringStart>(m_dll.get(), "PrMonitoringStart");
        const auto channel = ModuleProc<PFN_PrGetChannel>(m_dll.get(), "PrGetChannel");
        const auto model = ModuleProc<PFN_PrCheckModelID>(m_dll.get(), "PrCheckModelID");
        const auto timer = ModuleProc<PFN_PrGetTimerValue>(m_dll.get(), "PrGetTimerValue");
        m_status = ModuleProc<PFN_PrGetStatus>(m_dll.get(), "PrGetStatus");
        m_end = ModuleProc<PFN_PrMonitoringEnd>(m_dll.get(), "PrMonitoringEnd");
        // Every export is checked before the first one is called, so an unsuitable library never
        // leaves a run half started.
        if (!start || !channel || !model || !timer || !m_status || !m_end) return false;

        // The printer information has to be set first, since the resource and data file names used
        // below are asked of the same object.
        CBaseInfo& info = Globals().BaseInfo;
        info.SetPrinterInformation(kBenchPrinter, kSampleDriverName, kBenchPort, kBenchModel,
                                   nullptr, nullptr, nullptr);
        // Loaded as data only, for its resources; none of its code runs. If the load fails, the
        // global resource handle keeps its old value and the start goes on.
        m_resources.reset(
            LoadLibraryExW(info.ResourceName().c_str(), nullptr,
                           LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE));
        if (m_resources) Globals().hResInstance = m_resources.get();
        // A message-only parent window: it is never shown and gets no broadcasts, but gives the
        // library a valid handle.
        m_host.reset(CreateWindowExW(0, L"STATIC", L"kvbench", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                     nullptr, nullptr));
        // Recorded before the channel is opened, so a refused channel still leads to
        // PrMonitoringEnd in the destructor.
        m_bStarted = start(m_host.get(), kBenchPrinter, kSampleDriverName, kBenchPort, kBenchModel,
                           nullptr, nullptr, nullptr) == 0;
        if (!m_bStarted || channel(&m_dwChannel) != 0) return false;
        model();
        m_nPeriod = timer(m_dwChannel, &m_nNetwork);
        // Held for the whole run, as in kvmonitor, so that the communication library is not loaded
        // and released at every lookup.
        m_pBinding = std::make_unique<CQxApi>();
        m_pStatusInfo = std::make_unique<CStatusInfo>(info.DatFileName());
        m_pStatusInfo->KeepTroubleChoices(true);
        return true;
    }

    // One poll as kvmonitor makes it; returns the real status number (0 on failure).
    int Poll() {
        int popup = 0, sound = 0, printing = 0, real = 0, simple = 0;
        const int result = m_status(0, &popup, &sound, &printing, &real, &simple);
        // Describe is part of the measured work: it turns the result into the title and texts a
        // real host would show.
        const PollView view = Describe(Globals().BaseInfo, *m_pStatusInfo, m_resources.get(),
                                       m_dwChannel, result, real);
        // Successful polls count under their real status and others under -1000 plus the result,
        // which keeps the two apart: status 5 counts under 5, a result of -2 under -1002.
        ++m_Seen[result == 1 ? real : -1000 + result];
        return view.strTitle.empty() ? 0 : real;
    }

    int PeriodSeconds() const { return m_nPeriod; }
    const std::map<int, int>& Seen() const { return m_Seen; }

  private:
    // Members are destroyed in reverse order, so the library, declared first, is released after
    // everything else here.
    UniqueModule m_dll;
    UniqueModule m_resources;
    UniqueWindow m_host;
    PFN_PrGetStatus m_status = nullptr;
    PFN_PrMonitoringEnd m_end = nullptr;
    bool m_bStarted = false;
    DWORD m_dwChannel = 0;
    int m_nPeriod = -1;
    int m_nNetwork = 0;
    std::unique_ptr<CQxApi> m_pBinding;
    std::unique_ptr<CStatusInfo> m_pStatusInfo;
    std::map<int, int> m_Seen;  // real status number (or -1000 + result) -> polls
};

// A zero starting value gives 0 instead of a division by zero.
double Ratio(double after, double before) {
    return before > 0 ? after / before : 0;
}

// Both values become doubles before the subtraction, because an unsigned difference would wrap
// when memory shrinks. Growth of 1 MB over 10000 polls prints as +104.9 bytes per poll. The poll
// count must not be 0.
void PrintMemoryLine(const char* what, uint64_t before, uint64_t after, int polls) {
    const double perPoll = (static_cast<double>(after) - static_cast<double>(before)) / polls;
    std::printf("%-20s %10.1f MB -> %10.1f MB  ratio %.3f  (%+.1f bytes per poll)\n", what,
                static_cast<double>(before) / 1048576.0, static_cast<double>(after) / 1048576.0,
                Ratio(static_cast<double>(after), static_cast<double>(before)), perPoll);
}

// Figures of the monitoring host; false when its run could not be set up.
bool MeasureMonitoringHost(const std::wstring& dllPath, const LongRunOptions& o) {
    CBenchHost host(dllPath);
    if (!host.Start()) {
        std::fprintf(stderr, "kvbench: the monitoring run could not be set up\n");
        return false;
    }
    // Warm-up: every row of the cycle seen once, caches filled, the heap at its working size.
    const int warmup = std::clamp(o.nPolls / 20, 50, 500);
    // The count is a twentieth of the polls, held between 50 and 500: 10000 polls give 500 and 100
    // give 50.
    for (int i = 0; i < warmup; ++i) host.Poll();

    const ProcessFigures before = ProcessFigures::Now();
    for (int i = 0; i < o.nPolls; ++i) {
        host.Poll();
        // The short pause shortens the run compared with the normal period, so growth per poll
        // shows within minutes.
        Sleep(1);
    }
    const ProcessFigures after = ProcessFigures::Now();

    std::printf("monitoring host, %d polls at 1 ms after %d warm-up polls (%.0f s):\n", o.nPolls,
                warmup, after.dWallSeconds - before.dWallSeconds);
    std::printf("  replies seen (real status: polls):");
    // The map also holds the warm-up polls, so the counts add up to warm-up plus measured polls.
    for (const auto& [status, count] : host.Seen()) std::printf(" %d: %d", status, count);
    std::printf("\n");
    PrintMemoryLine("  private bytes", before.qwPrivateBytes, after.qwPrivateBytes, o.nPolls);
    PrintMemoryLine("  working set", before.qwWorkingSet, after.qwWorkingSet, o.nPolls);
    // A count of -1 means unknown, and a ratio made from it would be meaningless.
    if (before.nHandles >= 0 && after.nHandles >= 0) {
        std::printf(
            "  %-18s %10ld    -> %10ld     ratio %.3f  (%+ld)\n", "handles", before.nHandles,
            after.nHandles,
            Ratio(static_cast<double>(after.nHandles), static_cast<double>(before.nHandles)),
            after.nHandles - before.nHandles);
    } else {
        std::printf("  handles            not available\n");
    }
    std::printf("  CPU per poll       %10.2f ms\n",
                (after.dCpuSeconds - before.dCpuSeconds) * 1000.0 / o.nPolls);

    // The normal period: the share over whole periods, and the share between polls alone.
    const int period = host.PeriodSeconds() > 0 ? host.PeriodSeconds() : 10;
    // These two sums cover only the stretches from the end of a poll to the end of its pause. The
    // period falls back to 10 s when the library gives none.
    double idleCpu = 0, idleWall = 0;
    const ProcessFigures first = ProcessFigures::Now();
    for (int i = 0; i < o.nPeriodPolls; ++i) {
        const ProcessFigures pollStart = ProcessFigures::Now();
        host.Poll();
        const ProcessFigures pollEnd = ProcessFigures::Now();
        const DWORD spent =
            static_cast<DWORD>((pollEnd.dWallSeconds - pollStart.dWallSeconds) * 1000.0);
        // The poll's own time is taken off the pause to keep the period: 30 ms spent of 10 s
        // leaves 9970 ms. Limiting it to the period stops the unsigned subtraction from wrapping
        // after a slow poll.
        Sleep(static_cast<DWORD>(period) * 1000 - std::min<DWORD>(spent, period * 1000u));
        const ProcessFigures next = ProcessFigures::Now();
        idleCpu += next.dCpuSeconds - pollEnd.dCpuSeconds;
        idleWall += next.dWallSeconds - pollEnd.dWallSeconds;
    }
    const ProcessFigures last = ProcessFigures::Now();
    const double wall = last.dWallSeconds - first.dWallSeconds;
    std::printf("monitoring host at its period of %d s, %d polls over %.0f s:\n", period,
                o.nPeriodPolls, wall);
    const double cpu = last.dCpuSeconds - first.dCpuSeconds;
    std::printf("  CPU share, whole periods:  %.4f%% of a core (%.0f ms; target below 0.1%%)\n",
                wall > 0 ? 100.0 * cpu / wall : 0, cpu * 1000.0);
    std::printf(
        "  CPU share, between polls:  %.4f%% of a core (%.0f ms over %.0f s; target below "
        "0.1%%)\n",
        idleWall > 0 ? 100.0 * idleCpu / idleWall : 0, idleCpu * 1000.0, idleWall);
    return true;
}

}  // namespace

int RunLongRun(const std::wstring& dllPath, const LongRunOptions& options) {
    // Output is unbuffered so that figures appear as they are printed during a run of many
    // minutes, even when redirected to a file.
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    if (!WriteScenario(kInkCycle)) {
        std::fprintf(stderr, "kvbench: cannot write the scenario file (QXSIM_SCENARIO)\n");
        return 1;
    }
    // The second part runs even if the first one failed; its figures do not depend on it, and the
    // exit code reports either failure.
    const bool host = MeasureMonitoringHost(dllPath, options);
    const bool view = WriteScenario(kReady) && MeasureIdleView(dllPath, options.nIdleSeconds);
    return host && view ? 0 : 1;
}
