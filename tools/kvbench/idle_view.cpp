/*
 * Measures what an open status window costs while it sits idle. A second thread runs PrStartView
 * and is expected to stay in it until the window closes; the calling thread finds the window, lets
 * it settle, takes figures before and after a sleep and prints the differences. It then closes the
 * window by message and waits for the thread to end, because the library must stay loaded while
 * that thread runs its code.
 */
#include "idle_view.h"

#include <windows.h>

#include <atomic>
#include <cstdio>

#include "bench_printer.h"
#include "config/win_handles.h"
#include "package_installer.h"
#include "process_figures.h"
#include "thread_times.h"

namespace {

constexpr int kDetailStart = 2;

struct ViewThread {
    PFN_PrStartView startView = nullptr;
    // Stays at -100 until PrStartView returns, so the failure message can show that the call was
    // still running.
    std::atomic<int> result{-100};
};

DWORD WINAPI RunView(void* param) {
    auto* view = static_cast<ViewThread*>(param);
    view->result = view->startView(kDetailStart, kBenchPrinter, kSampleDriverName, kBenchPort,
                                   kBenchModel, nullptr, nullptr, nullptr, 0);
    return 0;
}

// Returning FALSE ends the enumeration at the first visible window; hidden windows of the thread
// are passed over.
BOOL CALLBACK FindVisible(HWND window, LPARAM found) {
    if (!IsWindowVisible(window)) return TRUE;
    *reinterpret_cast<HWND*>(found) = window;
    return FALSE;
}

// The thread's visible top-level window, waited for up to timeoutMs.
HWND WaitForWindow(DWORD threadId, HANDLE thread, DWORD timeoutMs) {
    for (DWORD waited = 0; waited < timeoutMs; waited += 100) {
        HWND found = nullptr;
        EnumThreadWindows(threadId, FindVisible, reinterpret_cast<LPARAM>(&found));
        if (found != nullptr) return found;
        // The wait on the thread is also the pause between looks, up to 600 of them for 60000 ms.
        // A thread that has ended can open no window, so the search stops early.
        if (WaitForSingleObject(thread, 100) == WAIT_OBJECT_0) return nullptr;
    }
    return nullptr;
}

}  // namespace

bool MeasureIdleView(const std::wstring& dllPath, int seconds) {
    UniqueModule dll(LoadLibraryW(dllPath.c_str()));
    ViewThread view;
    view.startView = dll ? ModuleProc<PFN_PrStartView>(dll.get(), "PrStartView") : nullptr;
    if (view.startView == nullptr) {
        std::fprintf(stderr, "kvbench: the library lacks PrStartView\n");
        return false;
    }
    DWORD threadId = 0;
    UniqueHandle thread(CreateThread(nullptr, 0, RunView, &view, 0, &threadId));
    if (!thread) return false;
    HWND window = WaitForWindow(threadId, thread.get(), 60000);
    if (window == nullptr) {
        std::fprintf(stderr, "kvbench: the status window did not open (PrStartView: %d)\n",
                     view.result.load());
        WaitForSingleObject(thread.get(), 30000);
        return false;
    }
    // Let its threads start and the first status arrive before measuring.
    Sleep(5000);
    // The thread snapshots lie outside the two process snapshots, which keeps their cost out of
    // the process share printed below.
    const auto threadsBefore = ThreadTimesNow();
    const ProcessFigures before = ProcessFigures::Now();
    Sleep(static_cast<DWORD>(seconds) * 1000);
    const ProcessFigures after = ProcessFigures::Now();
    const auto threadsAfter = ThreadTimesNow();
    const double wall = after.dWallSeconds - before.dWallSeconds;
    const double cpu = after.dCpuSeconds - before.dCpuSeconds;
    // As an example, 30 ms of CPU time over 60 s prints as 0.0500% of a core.
    std::printf("open status window (printer ready), %.0f s:\n", wall);
    std::printf("  CPU share:  %.4f%% of a core (%.0f ms; target below 0.1%%)\n",
                wall > 0 ? 100.0 * cpu / wall : 0, cpu * 1000.0);
    std::printf("  handles:    %ld with the window open\n", after.nHandles);
    PrintThreadShares(threadsBefore, threadsAfter, wall,
                      {{GetCurrentThreadId(), L"(benchmark, its snapshots)"},
                       {threadId, L"(status window, PrStartView)"}});

    // The window closes as it does when the system suspends.
    PostMessageW(window, WM_POWERBROADCAST, PBT_APMSUSPEND, 0);
    // Posting does not wait for the window, so only the thread's end proves that it closed;
    // WM_CLOSE is the second try after 30 s.
    if (WaitForSingleObject(thread.get(), 30000) != WAIT_OBJECT_0) {
        PostMessageW(window, WM_CLOSE, 0, 0);
        if (WaitForSingleObject(thread.get(), 30000) != WAIT_OBJECT_0) {
            std::fprintf(stderr, "kvbench: the status window did not close\n");
            // The thread still uses the library: leave it loaded.
            dll.release();
            return false;
        }
    }
    return true;
}
