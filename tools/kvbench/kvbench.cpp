// Poll benchmark: the cost of one PrGetStatus against the platform work no poll can avoid
// (two status reads from the same simulator, the three registry writes of the published reply
// and the notification reads), as medians over many polls, with the trace off and on.
//
//   kvbench [polls]
//   kvbench --long-run [polls] [--period-polls N] [--idle-seconds N]
//
// The second form gives the long-run figures of long_run.h instead.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "bench_printer.h"
#include "comm/qx_api_defs.h"
#include "config/win_handles.h"
#include "long_run.h"
#include "package_installer.h"

// A const at namespace scope is normally private to its file; the extern declarations in
// bench_printer.h, included above, are what let the other benchmark files link to these three.
const wchar_t kBenchPrinter[] = L"Korva KV-1000 Bench";
const wchar_t kBenchPort[] = L"LPT1:";
const wchar_t kBenchModel[] = L"KV-1000";

namespace {

// MedianBaseline opens this key but does not create it, so a MedianPoll run has to come first.
const wchar_t kTarget[] = L"Software\\KORVA\\VRO3\\VROData\\KVLTarget\\P0000000000000000";

// Gives microseconds from the performance counter, whose frequency is read once: 25 ticks at 10
// MHz are 2.5.
double Now() {
    static LARGE_INTEGER frequency = [] {
        LARGE_INTEGER f;
        QueryPerformanceFrequency(&f);
        return f;
    }();
    LARGE_INTEGER t;
    QueryPerformanceCounter(&t);
    return static_cast<double>(t.QuadPart) * 1e6 / static_cast<double>(frequency.QuadPart);
}

// Sorts its own copy and takes the middle sample, the upper one of an even count: of four samples
// the third smallest. No samples give 0, which wmain treats as a failed run.
double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// PrGetStatus through the library; 0 when the run could not be set up.
double MedianPoll(const std::wstring& dllPath, int polls) {
    UniqueModule dll(LoadLibraryW(dllPath.c_str()));
    if (!dll) return 0;
    // Every run loads the library and starts monitoring anew, so the trace switch is set between
    // runs and not during one.
    auto start = ModuleProc<PFN_PrMonitoringStart>(dll.get(), "PrMonitoringStart");
    auto channel = ModuleProc<PFN_PrGetChannel>(dll.get(), "PrGetChannel");
    auto status = ModuleProc<PFN_PrGetStatus>(dll.get(), "PrGetStatus");
    auto end = ModuleProc<PFN_PrMonitoringEnd>(dll.get(), "PrMonitoringEnd");
    // The channel number is not needed here, only whether the channel opened. If the start fails,
    // the channel is not asked for.
    if (start(nullptr, kBenchPrinter, kSampleDriverName, kBenchPort, kBenchModel, nullptr, nullptr,
              nullptr) != 0 ||
        channel(nullptr) != 0) {
        end();
        return 0;
    }
    std::vector<double> samples;
    for (int i = 0; i < polls; ++i) {
        int popup, sound, printing, real, simple;
        // Only the PrGetStatus call lies between the two clock reads; growing the sample vector
        // falls outside them.
        const double t0 = Now();
        status(0, &popup, &sound, &printing, &real, &simple);
        samples.push_back(Now() - t0);
    }
    end();
    return Median(samples);
}

// The same reads and writes done directly on the platform.
double MedianBaseline(const std::wstring& qxapiPath, int polls) {
    UniqueModule qx(LoadLibraryW(qxapiPath.c_str()));
    if (!qx) return 0;
    auto init = ModuleProc<PFN_QXInitialize>(qx.get(), "QXInitialize");
    auto release = ModuleProc<PFN_QXRelease>(qx.get(), "QXRelease");
    auto open = ModuleProc<PFN_QXOpenChannel>(qx.get(), "QXOpenChannel");
    auto close = ModuleProc<PFN_QXCloseChannel>(qx.get(), "QXCloseChannel");
    auto get = ModuleProc<PFN_QXGetStatus>(qx.get(), "QXGetStatus");
    init();
    // Leaves out the terminating null and narrows each character, which keeps the name intact
    // because it is plain ASCII.
    std::string name(std::begin(kBenchPrinter), std::end(kBenchPrinter) - 1);
    const int handle = open(1, name.c_str(), 4);
    std::vector<double> samples;
    std::vector<char> reply(4096);
    // Without an open handle the loop makes no samples, so the median is 0 and the run counts as
    // failed.
    for (int i = 0; i < polls && handle > 0; ++i) {
        const double t0 = Now();
        // The first call passes no buffer and only takes the size; the second fetches the reply.
        // Both belong to the work being timed.
        int size = 0;
        get(handle, nullptr, &size);
        int got = size;
        get(handle, reply.data(), &got);
        // Opened afresh in each round so that the cost of opening counts; the key objects go out
        // of scope only after the sample is stored.
        UniqueHKey key;
        RegOpenKeyExW(HKEY_CURRENT_USER, kTarget, 0, KEY_READ | KEY_SET_VALUE, key.put());
        DWORD channel = 4, comStatus = 1, value = 0, bytes = sizeof(value);
        // A negative length would turn into a huge DWORD, so it is written as an empty value
        // instead.
        RegSetValueExW(key.get(), L"Status", 0, REG_BINARY, reinterpret_cast<BYTE*>(reply.data()),
                       static_cast<DWORD>(std::max(got, 0)));
        RegSetValueExW(key.get(), L"Channel", 0, REG_DWORD, reinterpret_cast<BYTE*>(&channel), 4);
        RegSetValueExW(key.get(), L"ComStatus", 0, REG_DWORD, reinterpret_cast<BYTE*>(&comStatus),
                       4);
        RegQueryValueExW(key.get(), L"SoundNotifyEnable", nullptr, nullptr,
                         reinterpret_cast<BYTE*>(&value), &bytes);
        UniqueHKey notify;
        RegOpenKeyExW(key.get(), L"Notify", 0, KEY_READ, notify.put());
        // RegQueryValueExW overwrites the size it is given, so the size is set again before the
        // second query.
        bytes = sizeof(value);
        RegQueryValueExW(notify.get(), L"001", nullptr, nullptr, reinterpret_cast<BYTE*>(&value),
                         &bytes);
        samples.push_back(Now() - t0);
    }
    if (handle > 0) close(handle);
    release();
    return Median(samples);
}

// The value stays in the user's registry after the program ends, which is why wmain switches it
// off again after the traced run.
void SetTraceSwitch(bool on) {
    UniqueHKey key;
    RegCreateKeyExW(HKEY_CURRENT_USER, L"Software\\Korva\\VRO3", 0, nullptr, 0, KEY_SET_VALUE,
                    nullptr, key.put(), nullptr);
    DWORD value = on ? 1 : 0;
    RegSetValueExW(key.get(), L"log", 0, REG_DWORD, reinterpret_cast<BYTE*>(&value), 4);
}

// The long run's options; false on a word it does not know.
bool ParseLongRun(int argc, wchar_t** argv, LongRunOptions* o) {
    // Starts at 2 because wmain has already matched argv[1] as --long-run.
    for (int i = 2; i < argc; ++i) {
        const std::wstring a = argv[i];
        // An option in last place has no value to take; it then falls through to the final branch
        // and brings up the usage text.
        const bool hasValue = i + 1 < argc;
        if (a == L"--period-polls" && hasValue) {
            // _wtoi gives 0 for text that is no number, so such a value becomes 1.
            o->nPeriodPolls = std::max(1, _wtoi(argv[++i]));
        } else if (a == L"--idle-seconds" && hasValue) {
            o->nIdleSeconds = std::max(1, _wtoi(argv[++i]));
        } else if (!a.empty() && a[0] != L'-') {
            // A bare word is the poll count, raised to at least 100: 20 becomes 100 and 5000
            // stays. If several are given, the last one counts.
            o->nPolls = std::max(100, _wtoi(a.c_str()));
        } else {
            return false;
        }
    }
    return true;
}

}  // namespace

// Returns 2 for bad long-run options, 1 when the set-up or a measurement fails and 0 otherwise.
// The printer is installed first because both libraries are loaded from the driver directory.
int wmain(int argc, wchar_t** argv) {
    const bool longRun = argc > 1 && std::wstring(argv[1]) == L"--long-run";
    LongRunOptions longRunOptions;
    if (longRun && !ParseLongRun(argc, argv, &longRunOptions)) {
        std::fwprintf(stderr,
                      L"usage: kvbench [polls] | kvbench --long-run [polls] "
                      L"[--period-polls N] [--idle-seconds N]\n");
        return 2;
    }
    // The count is raised to at least 50, so "kvbench 10" makes 50 polls; without an argument
    // there are 2000.
    const int polls = !longRun && argc > 1 ? std::max(50, _wtoi(argv[1])) : 2000;
    CPackageInstaller installer(CPackageInstaller::DefaultPackageDir());
    if (!installer.Install() || !installer.AddPackagePrinter(kBenchPrinter, kBenchPort)) {
        std::fwprintf(stderr, L"kvbench: %ls\n", installer.LastError().c_str());
        return 1;
    }
    const std::wstring driverDir = CPackageInstaller::DriverDirectory();
    const std::wstring dll = driverDir + L"\\K_V6M0RD.dll";

    SetTraceSwitch(false);
    if (longRun) return RunLongRun(dll, longRunOptions);
    MedianPoll(dll, 20);  // creates and seeds the target key; warms the caches
    const double baseline = MedianBaseline(driverDir + L"\\QXAPI.dll", polls);
    const double poll = MedianPoll(dll, polls);
    SetTraceSwitch(true);
    // The traced run makes a tenth of the polls but at least 50: 200 for the default 2000.
    const double traced = MedianPoll(dll, std::max(50, polls / 10));
    SetTraceSwitch(false);
    if (baseline <= 0 || poll <= 0 || traced <= 0) {
        std::fwprintf(stderr, L"kvbench: the monitoring run could not be set up\n");
        return 1;
    }
    std::printf("polls: %d (median per poll)\n", polls);
    std::printf("platform work of a poll:   %8.1f us\n", baseline);
    std::printf("PrGetStatus, trace off:    %8.1f us\n", poll);
    std::printf("PrGetStatus, trace on:     %8.1f us\n", traced);
    // A poll of 300 us against 240 us of platform work prints 1.25.
    std::printf("ratio (trace off / platform work): %.2f (target at most 1.50)\n", poll / baseline);
    return 0;
}
