// Screenshot tool: `kvshots --list` names the scenes; `kvshots <scene> <work folder>` opens one,
// writes "<scene>.rect" (left top width height) into the work folder once the window has settled,
// and exits when the script has taken the picture and created "<scene>.done".
#include <windows.h>

#include <cstdio>
#include <map>
#include <string>

#include "scene.h"

namespace {
std::map<std::wstring, SceneFn>& Scenes() {
    static std::map<std::wstring, SceneFn> scenes;
    return scenes;
}

struct WatchArgs {
    DWORD pid;
    std::wstring rectPath;
    std::wstring donePath;
};

struct TopWindow {
    DWORD pid;
    HWND hwnd = nullptr;
};

BOOL CALLBACK FindTop(HWND hwnd, LPARAM param) {
    auto* top = reinterpret_cast<TopWindow*>(param);
    DWORD pid = 0;
    GetWindowThreadProcessId(hwnd, &pid);
    if (pid != top->pid || !IsWindowVisible(hwnd)) return TRUE;
    top->hwnd = hwnd;  // EnumWindows goes from the top of the z-order down
    return FALSE;
}

// Waits for a visible window that keeps its place for a moment, reports it, then waits for the
// picture to be taken.
DWORD WINAPI Watch(void* param) {
    auto* args = static_cast<WatchArgs*>(param);
    RECT last = {};
    int stable = 0;
    for (int i = 0; i < 300 && stable < 8; ++i) {
        Sleep(100);
        TopWindow top{args->pid};
        EnumWindows(FindTop, reinterpret_cast<LPARAM>(&top));
        RECT rc = {};
        if (top.hwnd == nullptr || !GetWindowRect(top.hwnd, &rc)) {
            stable = 0;
            continue;
        }
        stable = EqualRect(&rc, &last) ? stable + 1 : 0;
        last = rc;
    }
    if (stable < 8) {
        fwprintf(stderr, L"kvshots: no window appeared\n");
        ExitProcess(3);
    }
    if (FILE* f = _wfopen(args->rectPath.c_str(), L"w")) {
        fwprintf(f, L"%ld %ld %ld %ld\n", last.left, last.top, last.right - last.left,
                 last.bottom - last.top);
        fclose(f);
    }
    for (int i = 0; i < 300; ++i) {
        if (GetFileAttributesW(args->donePath.c_str()) != INVALID_FILE_ATTRIBUTES) ExitProcess(0);
        Sleep(100);
    }
    ExitProcess(4);
}

std::wstring WithSlash(std::wstring dir) {
    if (!dir.empty() && dir.back() != L'\\') dir += L'\\';
    return dir;
}

std::wstring ExeDir() {
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring dir(path);
    return dir.substr(0, dir.find_last_of(L'\\') + 1);
}
}  // namespace

SceneRegistration::SceneRegistration(const wchar_t* name, SceneFn fn) {
    Scenes()[name] = fn;
}

bool WriteScenario(const SceneContext& ctx, const std::wstring& text) {
    int bytes = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()),
                                    nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<size_t>(bytes), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), utf8.data(), bytes,
                        nullptr, nullptr);
    FILE* f = _wfopen(ctx.scenarioPath.c_str(), L"wb");
    if (f == nullptr) return false;
    bool ok = fwrite(utf8.data(), 1, utf8.size(), f) == utf8.size();
    return fclose(f) == 0 && ok;
}

int wmain(int argc, wchar_t** argv) {
    if (argc == 2 && wcscmp(argv[1], L"--list") == 0) {
        for (const auto& [name, fn] : Scenes()) wprintf(L"%ls\n", name.c_str());
        return 0;
    }
    if (argc != 3) {
        fwprintf(stderr, L"usage: kvshots --list | kvshots <scene> <work folder>\n");
        return 2;
    }
    auto it = Scenes().find(argv[1]);
    if (it == Scenes().end()) {
        fwprintf(stderr, L"kvshots: no scene %ls\n", argv[1]);
        return 2;
    }

    SceneContext ctx;
    ctx.packageDir = WithSlash(ExeDir() + L"..\\driver-package");
    ctx.workDir = WithSlash(argv[2]);
    wchar_t scenario[MAX_PATH] = {};
    if (GetEnvironmentVariableW(L"QXSIM_SCENARIO", scenario, MAX_PATH) > 0)
        ctx.scenarioPath = scenario;
    ctx.resModule = LoadLibraryExW((ctx.packageDir + L"K_VRES1E.DLL").c_str(), nullptr,
                                   LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);

    static WatchArgs watch;
    watch.pid = GetCurrentProcessId();
    watch.rectPath = ctx.workDir + argv[1] + L".rect";
    watch.donePath = ctx.workDir + argv[1] + L".done";
    HANDLE watcher = CreateThread(nullptr, 0, Watch, &watch, 0, nullptr);
    if (watcher == nullptr) return 5;

    it->second(ctx);
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    // The scene ended on its own before the picture: keep waiting for the watcher's verdict.
    WaitForSingleObject(watcher, INFINITE);
    return 0;
}
