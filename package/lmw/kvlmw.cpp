// Stand-in of the user-interface resource interface module: answers from K_VLMW1.INI next to it,
// or from the file that the loading process names in KV_LMW_INI.
#include <windows.h>

#include <cwchar>
#include <string>

#include "config/lmw_interface.h"

namespace {

// State of one session: LMWInitialize allocates it, the caller passes it back as an opaque
// pointer, and LMWUnInitialize frees it.
struct Context {
    std::wstring strIniPath;
    std::wstring strFolder;
};

std::wstring ModuleFolder() {
    HMODULE self = nullptr;
    // The address of a function in this module identifies the module itself, not the program that
    // loaded it. The reference count stays unchanged, so no FreeLibrary is due.
    GetModuleHandleExW(
        GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
        reinterpret_cast<LPCWSTR>(&ModuleFolder), &self);
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(self, path, MAX_PATH);
    std::wstring folder(path);
    // The trailing backslash is kept, so callers append file names directly. With no backslash at
    // all, npos + 1 wraps to 0 and the folder is empty.
    return folder.substr(0, folder.find_last_of(L'\\') + 1);
}

// The file's value of the key; a file name without a folder is taken in the module's folder.
std::wstring ReadAnswer(const Context& ctx, LPCWSTR section, LPCWSTR key) {
    wchar_t value[MAX_PATH] = {};
    if (GetPrivateProfileStringW(section, key, L"", value, MAX_PATH, ctx.strIniPath.c_str()) == 0)
        return {};
    std::wstring answer = value;
    if (answer.find(L'\\') == std::wstring::npos) answer = ctx.strFolder + answer;
    return answer;
}

}  // namespace

extern "C" int LMWInitialize(int version, const LMW_DRIVER_INFO* info, void** ppContext) {
    if (version != 1 || info == nullptr || ppContext == nullptr) return 0;
    auto* context = new (std::nothrow) Context();
    if (context == nullptr) return 0;
    context->strFolder = ModuleFolder();
    context->strIniPath = context->strFolder + L"K_VLMW1.INI";
    wchar_t chosen[MAX_PATH] = {};
    const DWORD length = GetEnvironmentVariableW(L"KV_LMW_INI", chosen, MAX_PATH);
    // A length of MAX_PATH or more means the value did not fit, and the default path stays.
    if (length > 0 && length < MAX_PATH) context->strIniPath = chosen;
    *ppContext = context;
    return 1;
}

extern "C" int LMWGetInformation(void* context, LPCWSTR section, LPCWSTR key, LPWSTR buffer,
                                 DWORD* size) {
    auto* ctx = static_cast<Context*>(context);
    if (ctx == nullptr || section == nullptr || key == nullptr || buffer == nullptr ||
        size == nullptr || *size == 0) {
        return 0;
    }
    // The value for the user's primary language ("key_07" for German) when its file exists, as
    // a real module picks the resource module for the user's language; else the plain value.
    wchar_t languageKey[128] = {};
    swprintf(languageKey, 128, L"%ls_%02X", key, PRIMARYLANGID(GetUserDefaultLangID()));
    std::wstring answer = ReadAnswer(*ctx, section, languageKey);
    if (answer.empty() || GetFileAttributesW(answer.c_str()) == INVALID_FILE_ATTRIBUTES)
        answer = ReadAnswer(*ctx, section, key);
    if (answer.empty()) return 0;
    if (answer.size() + 1 > *size) {
        *size = static_cast<DWORD>(answer.size() + 1);
        return 0;
    }
    lstrcpynW(buffer, answer.c_str(), static_cast<int>(*size));
    *size = static_cast<DWORD>(answer.size() + 1);
    return 1;
}

extern "C" int LMWGetLibraryPath(void* context, LPWSTR buffer, DWORD* size) {
    auto* ctx = static_cast<Context*>(context);
    if (ctx == nullptr || buffer == nullptr || size == nullptr ||
        ctx->strFolder.size() + 1 > *size) {
        return 0;
    }
    lstrcpynW(buffer, ctx->strFolder.c_str(), static_cast<int>(*size));
    return 1;
}

extern "C" int LMWUnInitialize(void* context) {
    delete static_cast<Context*>(context);
    return 1;
}
