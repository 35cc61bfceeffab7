// Stand-in of the maker's web-link module: composes an address from the link category, the
// model name and the additional parameter text, and logs every call.
#include <windows.h>

#include <string>

namespace {

std::wstring Env(const wchar_t* name) {
    wchar_t value[512] = {};
    const DWORD length = GetEnvironmentVariableW(name, value, 512);
    // An unset variable and a value too long for the buffer both give an empty string.
    return length > 0 && length < 512 ? value : L"";
}

void Log(const std::wstring& entry) {
    const std::wstring path = Env(L"KV_STANDIN_LOG");
    if (path.empty()) return;
    const int bytes = WideCharToMultiByte(CP_UTF8, 0, entry.c_str(), static_cast<int>(entry.size()),
                                          nullptr, 0, nullptr, nullptr);
    // The size comes from an explicit length, so the record is written without a terminating zero.
    std::string utf8(static_cast<size_t>(bytes), '\0');
    WideCharToMultiByte(CP_UTF8, 0, entry.c_str(), static_cast<int>(entry.size()), utf8.data(),
                        bytes, nullptr, nullptr);
    HANDLE file = CreateFileW(path.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ, nullptr, OPEN_ALWAYS,
                              0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return;
    DWORD written = 0;
    WriteFile(file, utf8.data(), static_cast<DWORD>(utf8.size()), &written, nullptr);
    CloseHandle(file);
}

std::wstring Compose(int category, const wchar_t* model, const wchar_t* additional) {
    std::wstring url =
        L"https://links.korva.example/gk?cat=" + std::to_wstring(category) + L"&model=";
    // A null model leaves the field empty. Blanks become plus signs and other characters pass
    // unchanged, so category 2, model "MP 100" and additional "a=1" end in cat=2&model=MP+100&a=1.
    for (const wchar_t* c = model; c != nullptr && *c != L'\0'; ++c) url += *c == L' ' ? L'+' : *c;
    if (additional != nullptr && *additional != L'\0') url += std::wstring(L"&") + additional;
    return url;
}

}  // namespace

// KV_GOKV_MODE: empty composes; "zero" answers nothing; "null" gives a length without an
// answer; "unterminated" an answer without its terminating zero; "file" a file address.
extern "C" int GK_GetURLW(int category, const wchar_t* model, const wchar_t* additional,
                          wchar_t** answer) {
    const std::wstring mode = Env(L"KV_GOKV_MODE");
    // Logging comes before the checks, so calls with a null answer pointer and those of the
    // failing modes are recorded too.
    Log(L"[weblink]\ncategory=" + std::to_wstring(category) + L"\nmodel=" +
        (model != nullptr ? model : L"(null)") + L"\nadditional=" +
        (additional != nullptr ? additional : L"(null)") + L"\nmode=" + mode + L"\n[done]\n");
    if (answer == nullptr) return 0;
    *answer = nullptr;
    if (mode == L"zero") return 0;
    if (mode == L"null") return 40;
    std::wstring url =
        mode == L"file" ? L"file:///C:/windows/win.ini" : Compose(category, model, additional);
    // chars counts what is allocated, while the return value leaves the zero out. The file address
    // has 26 characters, so its block holds 27 and the call returns 26; in unterminated mode both
    // numbers are equal.
    const size_t chars = url.size() + (mode == L"unterminated" ? 0 : 1);
    // GMEM_FIXED makes the returned handle a usable pointer. The block then belongs to the caller,
    // who gives it back through GK_freeW.
    auto* block = static_cast<wchar_t*>(GlobalAlloc(GMEM_FIXED, chars * sizeof(wchar_t)));
    if (block == nullptr) return 0;
    // copy adds no terminating zero, so the next line writes it when the block has room for one.
    url.copy(block, url.size());
    if (chars > url.size()) block[url.size()] = L'\0';
    *answer = block;
    return static_cast<int>(url.size());
}

extern "C" void GK_freeW(wchar_t* answer) {
    // GlobalFree matches the GlobalAlloc in GK_GetURLW; a pointer from another allocator must not
    // be passed here.
    if (answer != nullptr) GlobalFree(answer);
}
