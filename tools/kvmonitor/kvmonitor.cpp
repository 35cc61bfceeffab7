// Monitoring host: loads K_V6M0RD.dll as the spooler-side monitor program does, runs the
// monitoring calls for one printer and prints one line per poll.
//
//   kvmonitor --printer NAME --driver NAME --port NAME --model ID
//             [--dll PATH] [--polls N] [--interval-ms N] [--json]
#include <windows.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cwchar>
#include <string>
#include <vector>

#include "comm/qx_api.h"
#include "config/reg_key.h"
#include "config/registry_names.h"
#include "config/res_string.h"
#include "config/win_handles.h"
#include "interface/base_info.h"
#include "interface/module_state.h"
#include "poll_view.h"
#include "status/status_info.h"

namespace {

// Atomic because the system calls the console handler on a thread of its own while wmain polls.
std::atomic<bool> g_bStop{false};

// Returning TRUE keeps Ctrl+C from ending the process at once, so wmain can leave its loop and
// call PrMonitoringEnd.
BOOL WINAPI OnConsoleEvent(DWORD) {
    g_bStop = true;
    return TRUE;
}

struct Options {
    std::wstring strDll;
    std::wstring strPrinter, strDriver, strPort, strModel;
    int nPolls = 0;  // 0: until Ctrl+C
    // Zero or less means that the library's own period decides.
    int nIntervalMs = 0;
    bool bJson = false;
};

typedef int (*PFN_Start)(HWND, LPCWSTR, LPCWSTR, LPCWSTR, LPCWSTR, LPCWSTR, LPCWSTR, const BYTE*);
typedef int (*PFN_GetChannel)(DWORD*);
typedef int (*PFN_CheckModel)();
typedef int (*PFN_GetTimer)(DWORD, int*);
typedef int (*PFN_GetStatus)(int, int*, int*, int*, int*, int*);
typedef int (*PFN_End)();

// The pointers are valid only while the library stays loaded; wmain holds the module until it
// returns.
struct Exports {
    PFN_Start start = nullptr;
    PFN_GetChannel getChannel = nullptr;
    PFN_CheckModel checkModel = nullptr;
    PFN_GetTimer getTimer = nullptr;
    PFN_GetStatus getStatus = nullptr;
    PFN_End end = nullptr;
};

// Options may come in any order, and a repeated one overrides the earlier value. An unknown word
// or an option without its value fails, as does a missing printer, driver, port or model.
bool ParseArgs(int argc, wchar_t** argv, Options* o) {
    for (int i = 1; i < argc; ++i) {
        const std::wstring a = argv[i];
        const bool hasValue = i + 1 < argc;
        if (a == L"--json") {
            o->bJson = true;
        } else if (a == L"--dll" && hasValue) {
            o->strDll = argv[++i];
        } else if (a == L"--printer" && hasValue) {
            o->strPrinter = argv[++i];
        } else if (a == L"--driver" && hasValue) {
            o->strDriver = argv[++i];
        } else if (a == L"--port" && hasValue) {
            o->strPort = argv[++i];
        } else if (a == L"--model" && hasValue) {
            o->strModel = argv[++i];
        } else if (a == L"--polls" && hasValue) {
            o->nPolls = _wtoi(argv[++i]);
        } else if (a == L"--interval-ms" && hasValue) {
            o->nIntervalMs = _wtoi(argv[++i]);
        } else {
            return false;
        }
    }
    return !o->strPrinter.empty() && !o->strDriver.empty() && !o->strPort.empty() &&
           !o->strModel.empty();
}

std::string Utf8(const std::wstring& text) {
    if (text.empty()) return {};
    // A length of -1 makes the count include the terminating null, which the resize below removes:
    // a "K" and a "ü" give n = 4 and leave 3 bytes.
    const int n = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, out.data(), n, nullptr, nullptr);
    out.resize(static_cast<size_t>(n - 1));
    return out;
}

// One line of text: line breaks become blanks.
std::string OneLine(const std::wstring& text) {
    std::string out;
    for (char c : Utf8(text)) {
        // A carriage return is dropped and the line feed becomes the blank, so a Windows line
        // break gives one blank and not two.
        if (c == '\r') continue;
        out.push_back(c == '\n' ? ' ' : c);
    }
    while (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
}

// Prepares text for a quoted JSON value: quotes and backslashes get a backslash, and each line
// break character becomes a blank. Going byte by byte is fine in UTF-8, where these characters
// never occur inside a longer sequence.
std::string JsonText(const std::wstring& text) {
    std::string out;
    for (char c : Utf8(text)) {
        if (c == '"' || c == '\\') out.push_back('\\');
        if (c == '\n' || c == '\r') {
            out += ' ';
            continue;
        }
        out.push_back(c);
    }
    return out;
}

void PrintPoll(const Options& o, int n, int result, int popup, int sound, int printing, int real,
               int simple, const PollView& v) {
    SYSTEMTIME t;
    GetLocalTime(&t);
    char when[32];
    std::snprintf(when, sizeof(when), "%02u:%02u:%02u", t.wHour, t.wMinute, t.wSecond);
    std::string inks;
    for (size_t i = 0; i < v.Inks.size(); ++i) {
        if (i > 0) inks += o.bJson ? "," : " ";
        // A level above 100 is no percentage and is shown as unknown: 64 and 255 give "64,null" in
        // JSON and "64 --" in text.
        inks += v.Inks[i] <= 100 ? std::to_string(v.Inks[i]) : (o.bJson ? "null" : "--");
    }
    if (o.bJson) {
        std::printf(
            "{\"poll\":%d,\"time\":\"%s\",\"result\":%d,\"real\":%d,\"simple\":%d,"
            "\"notify\":%d,\"printing\":%d,\"popup\":%d,\"sound\":%d,\"title\":\"%s\","
            "\"message\":\"%s\",\"inks\":[%s]}\n",
            n, when, result, real, simple, v.nNotify, printing, popup, sound,
            JsonText(v.strTitle).c_str(), JsonText(v.strMessage).c_str(), inks.c_str());
    } else {
        std::printf(
            "%s poll %-3d result %2d  status %3d/%3d/%3d  popup %d sound %d  inks [%s]  "
            "%s: %s\n",
            when, n, result, real, simple, v.nNotify, popup, sound, inks.c_str(),
            OneLine(v.strTitle).c_str(), OneLine(v.strMessage).c_str());
    }
    // A program reading through a pipe gets each poll at once instead of when the buffer fills.
    std::fflush(stdout);
}

}  // namespace

// Returns 2 for bad arguments, 1 when the library or the monitoring start fails and 0 after the
// polls. Every path that has called PrMonitoringStart also calls PrMonitoringEnd.
int wmain(int argc, wchar_t** argv) {
    Options o;
    if (!ParseArgs(argc, argv, &o)) {
        std::fwprintf(stderr,
                      L"usage: kvmonitor --printer NAME --driver NAME --port NAME "
                      L"--model ID [--dll PATH] [--polls N] [--interval-ms N] [--json]\n");
        return 2;
    }
    // Without --dll the bare file name leaves the place to the system's search order.
    if (o.strDll.empty()) o.strDll = L"K_V6M0RD.dll";
    UniqueModule dll(LoadLibraryW(o.strDll.c_str()));
    if (!dll) {
        std::fwprintf(stderr, L"kvmonitor: cannot load %ls\n", o.strDll.c_str());
        return 1;
    }
    Exports x;
    x.start = ModuleProc<PFN_Start>(dll.get(), "PrMonitoringStart");
    x.getChannel = ModuleProc<PFN_GetChannel>(dll.get(), "PrGetChannel");
    x.checkModel = ModuleProc<PFN_CheckModel>(dll.get(), "PrCheckModelID");
    x.getTimer = ModuleProc<PFN_GetTimer>(dll.get(), "PrGetTimerValue");
    x.getStatus = ModuleProc<PFN_GetStatus>(dll.get(), "PrGetStatus");
    x.end = ModuleProc<PFN_End>(dll.get(), "PrMonitoringEnd");
    // Checked together before any call, so that the loop needs no null tests.
    if (!x.start || !x.getChannel || !x.checkModel || !x.getTimer || !x.getStatus || !x.end) {
        std::fwprintf(stderr, L"kvmonitor: the library lacks a monitoring export\n");
        return 1;
    }
    // Installed before monitoring starts: Ctrl+C during the start only sets the flag, and the run
    // still ends in order.
    SetConsoleCtrlHandler(OnConsoleEvent, TRUE);

    // The host's own view of the printer's files, for texts and the published reply.
    CBaseInfo& info = Globals().BaseInfo;
    info.SetPrinterInformation(o.strPrinter.c_str(), o.strDriver.c_str(), o.strPort.c_str(),
                               o.strModel.c_str(), nullptr, nullptr, nullptr);
    // Mapped as data, just for its texts. A failed load is no error here; the host goes on without
    // them.
    UniqueModule resources(
        LoadLibraryExW(info.ResourceName().c_str(), nullptr,
                       LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE));
    if (resources) Globals().hResInstance = resources.get();

    // A message-only window, never visible, that serves as the owner handed to PrMonitoringStart.
    HWND host = CreateWindowExW(0, L"STATIC", L"kvmonitor", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                nullptr, nullptr);
    if (x.start(host, o.strPrinter.c_str(), o.strDriver.c_str(), o.strPort.c_str(),
                o.strModel.c_str(), nullptr, nullptr, nullptr) != 0) {
        std::fwprintf(stderr, L"kvmonitor: PrMonitoringStart refused the printer\n");
        x.end();
        if (host != nullptr) DestroyWindow(host);
        return 1;
    }
    DWORD channel = 0;
    // A channel that does not open is reported but does not stop the run; the polls then show what
    // the library answers.
    const int opened = x.getChannel(&channel);
    const int model = x.checkModel();
    int network = 0;
    const int period = x.getTimer(channel, &network);
    // The option wins, then the library's period, then 10 s: without the option a period of 5
    // gives 5000 ms.
    const int intervalMs = o.nIntervalMs > 0 ? o.nIntervalMs : (period > 0 ? period * 1000 : 10000);
    // Left out in JSON mode, so that standard output holds one object per line and nothing else.
    if (!o.bJson) {
        std::printf(
            "printer \"%s\": channel 0x%lx (%s), model check %d, period %d s%s, "
            "polling every %d ms\n",
            Utf8(o.strPrinter).c_str(), channel, opened == 0 ? "open" : "not open", model, period,
            network ? " (network)" : "", intervalMs);
        std::fflush(stdout);
    }
    // The host's interpreter asks the communication library for the command channel; holding
    // one reference for the run keeps the library loaded instead of loading and releasing it
    // at every lookup (each cycle costs tens of milliseconds and leaks memory and handles).
    CQxApi binding;
    // Lives for the whole run and is passed to Describe at every poll, so the data file's name is
    // asked for only once.
    CStatusInfo statusInfo(info.DatFileName());
    statusInfo.KeepTroubleChoices(true);
    // Polls are numbered from 1, and a count of 0 goes on until the stop flag is set. A negative
    // count makes no poll at all.
    for (int n = 1; !g_bStop && (o.nPolls == 0 || n <= o.nPolls); ++n) {
        int popup = 0, sound = 0, printing = 0, real = 0, simple = 0;
        const int result = x.getStatus(0, &popup, &sound, &printing, &real, &simple);
        const PollView view = Describe(info, statusInfo, resources.get(), channel, result, real);
        PrintPoll(o, n, result, popup, sound, printing, real, simple, view);
        // Sleeps in slices of at most 50 ms so that Ctrl+C takes effect quickly; an interval of
        // 120 ms becomes 50, 50 and 20.
        for (int waited = 0; waited < intervalMs && !g_bStop; waited += 50) {
            Sleep(static_cast<DWORD>(std::min(50, intervalMs - waited)));
        }
    }
    // Monitoring ends before the window is destroyed, because the library was given that window at
    // the start.
    x.end();
    if (host != nullptr) DestroyWindow(host);
    return 0;
}
