// Scenes of the screenshot tool: each opens one window of the library in one state.
#pragma once

#include <windows.h>

#include <string>

// What every scene may use. The screenshot script installs the sample driver package and the
// simulated printer first; a scene that needs the printer writes its scenario to scenarioPath.
struct SceneContext {
    std::wstring packageDir;      // the sample driver package, with trailing backslash
    std::wstring workDir;         // a writable folder of this run, with trailing backslash
    std::wstring scenarioPath;    // the simulator's scenario file (QXSIM_SCENARIO)
    HMODULE resModule = nullptr;  // the resource module of the sample model, loaded as data
    const wchar_t* resModuleFile = L"K_VRES1E.DLL";  // its file name in the package
    const wchar_t* printer = L"Korva KV-1000";
    const wchar_t* driver = L"KORVA KV-1000 Series";
    const wchar_t* port = L"LPT1:";
    const wchar_t* model = L"KV-1000";
};

// Opens the scene's window(s). It may block in a dialog's own loop or modal call, or return and
// leave its windows to the tool's message loop. The tool captures the process's topmost visible
// window once it has been shown for a moment.
using SceneFn = void (*)(SceneContext& ctx);

struct SceneRegistration {
    // settleMs: the window is captured no earlier than this after the start (a window that
    // first waits for its printer).
    SceneRegistration(const wchar_t* name, SceneFn fn, DWORD settleMs = 0);
};

// A scene that opens another scene's window(s) after prepare has changed the context (another
// language's resource module, for example); it waits as long as that scene does.
struct SceneAliasRegistration {
    SceneAliasRegistration(const wchar_t* name, const wchar_t* of, SceneFn prepare);
};

#define KV_SCENE_CAT2(a, b) a##b
#define KV_SCENE_CAT(a, b) KV_SCENE_CAT2(a, b)
// KV_SCENE(L"area-state", function): registers a scene at start-up.
#define KV_SCENE(name, fn) static SceneRegistration KV_SCENE_CAT(kvScene_, __LINE__)(name, fn)
// The same for a window that needs a while before it shows its state.
#define KV_SCENE_SETTLED(name, fn, ms) \
    static SceneRegistration KV_SCENE_CAT(kvScene_, __LINE__)(name, fn, ms)

// KV_SCENE_ALIAS(L"name", L"other-scene", prepare): registers an alias at start-up.
#define KV_SCENE_ALIAS(name, of, prepare) \
    static SceneAliasRegistration KV_SCENE_CAT(kvSceneAlias_, __LINE__)(name, of, prepare)

// Writes the scenario file of the simulated printer (the text of a scenario, see the
// simulator's README).
bool WriteScenario(const SceneContext& ctx, const std::wstring& text);
