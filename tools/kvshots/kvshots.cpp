// Screenshot tool: `kvshots --list` names the scenes; `kvshots <scene> <work folder>` opens one,
// writes "<scene>.rect" (left top width height) into the work folder once the window has settled,
// and exits when the script has taken the picture and created "<scene>.done". With `--follow`
// the window stays: "<scene>.rect" is rewritten whenever the window settles at another place or
// size, and "<scene>.done" closes the window and ends the tool (the demo's status window).
#include <windows.h>

#include <cstdio>
#include <map>
#include <string>

#include "scene.h"

namespace {
struct SceneEntry {
    SceneFn fn;
    DWORD settleMs;
};

std::map<std::wstring, SceneEntry>& Scenes() {
    static std::map<std::wstring, SceneEntry> scenes;
    return scenes;
}

struct AliasEntry {
    std::wstring of;
    SceneFn prepare;
};

std::map<std::wstring, AliasEntry>& Aliases() {
    static std::map<std::wstring, AliasEntry> aliases;
    return aliases;
}

struct WatchArgs {
    DWORD pid;
    std::wstring rectPath;
    std::wstring donePath;
    DWORD settleMs = 0;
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

bool Exists(const std::wstring& path) {
    return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

void WriteRect(const std::wstring& path, const RECT& rc) {
    const std::wstring temp = path + L".tmp";
    if (FILE* f = _wfopen(temp.c_str(), L"w")) {
        fwprintf(f, L"%ld %ld %ld %ld\n", rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top);
        fclose(f);
        MoveFileExW(temp.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING);
    }
}

// Reports the window's place each time it settles somewhere new, until the script is done (at
// most a quarter of an hour); then closes the window as its user would and ends the tool.
DWORD WINAPI Follow(void* param) {
    auto* args = static_cast<WatchArgs*>(param);
    RECT last = {}, written = {};
    int stable = 0;
    TopWindow top{args->pid};
    for (int i = 0; i < 9000 && !Exists(args->donePath); ++i) {
        Sleep(100);
        top = TopWindow{args->pid};
        EnumWindows(FindTop, reinterpret_cast<LPARAM>(&top));
        RECT rc = {};
        if (top.hwnd == nullptr || !GetWindowRect(top.hwnd, &rc)) {
            stable = 0;
            continue;
        }
        stable = EqualRect(&rc, &last) ? stable + 1 : 0;
        last = rc;
        if (stable >= 5 && !EqualRect(&rc, &written)) {
            WriteRect(args->rectPath, rc);
            written = rc;
        }
    }
    if (top.hwnd != nullptr) PostMessageW(top.hwnd, WM_CLOSE, 0, 0);
    Sleep(3000);
    ExitProcess(0);
}

// Waits for a visible window that keeps its place for a moment, reports it, then waits for the
// picture to be taken.
DWORD WINAPI Watch(void* param) {
    auto* args = static_cast<WatchArgs*>(param);
    if (args->settleMs > 0) Sleep(args->settleMs);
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
    WriteRect(args->rectPath, last);
    for (int i = 0; i < 300; ++i) {
        if (Exists(args->donePath)) ExitProcess(0);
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

SceneRegistration::SceneRegistration(const wchar_t* name, SceneFn fn, DWORD settleMs) {
    Scenes()[name] = SceneEntry{fn, settleMs};
}

SceneAliasRegistration::SceneAliasRegistration(const wchar_t* name, const wchar_t* of,
                                               SceneFn prepare) {
    Aliases()[name] = AliasEntry{of, prepare};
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
        for (const auto& [name, entry] : Scenes()) wprintf(L"%ls\n", name.c_str());
        for (const auto& [name, alias] : Aliases()) {
            if (Scenes().count(alias.of) != 0) wprintf(L"%ls\n", name.c_str());
        }
        return 0;
    }
    const bool follow = argc == 4 && wcscmp(argv[3], L"--follow") == 0;
    if (argc != 3 && !follow) {
        fwprintf(stderr, L"usage: kvshots --list | kvshots <scene> <work folder> [--follow]\n");
        return 2;
    }
    SceneFn prepare = nullptr;
    std::wstring sceneName = argv[1];
    if (auto alias = Aliases().find(sceneName); alias != Aliases().end()) {
        prepare = alias->second.prepare;
        sceneName = alias->second.of;
    }
    auto it = Scenes().find(sceneName);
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
    if (prepare != nullptr) prepare(ctx);
    ctx.resModule = LoadLibraryExW((ctx.packageDir + ctx.resModuleFile).c_str(), nullptr,
                                   LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);

    static WatchArgs watch;
    watch.pid = GetCurrentProcessId();
    watch.rectPath = ctx.workDir + argv[1] + L".rect";
    watch.donePath = ctx.workDir + argv[1] + L".done";
    watch.settleMs = it->second.settleMs;
    HANDLE watcher = CreateThread(nullptr, 0, follow ? Follow : Watch, &watch, 0, nullptr);
    if (watcher == nullptr) return 5;

    it->second.fn(ctx);
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    // The scene ended on its own before the picture: keep waiting for the watcher's verdict.
    WaitForSingleObject(watcher, INFINITE);
    return 0;
}
