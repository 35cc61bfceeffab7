/*
 * Asks a DLL lying beside the driver's data file for a web address. GetGoKorvaUrl resolves the
 * printer to its driver files, takes the model name and the module's file name from them, and
 * hands both to the static AskModule, which loads the module, calls it and copies the answer. Both
 * return 0 for an address and 1 otherwise, and both empty *url first, so a failure leaves no old
 * address behind.
 */
#include "ordering/go_korva_url.h"

#include <windows.h>

#include <new>

#include "config/driver_files.h"
#include "config/trace_scope.h"
#include "config/win_handles.h"
#include "config/model_data_file.h"

namespace {

constexpr DWORD kMaxNameChars = 260;

std::wstring ReadProfileString(const wchar_t* section, const wchar_t* key,
                               const std::wstring& file) {
    // A value longer than 260 characters comes back cut but terminated; a missing section or key
    // gives the empty default.
    wchar_t value[kMaxNameChars + 1] = {};
    GetPrivateProfileStringW(section, key, L"", value, kMaxNameChars + 1, file.c_str());
    return value;
}

}  // namespace

std::wstring ReadDriverModelName(const std::wstring& dataFile, const std::wstring& driverName) {
    std::wstring model = ReadProfileString(kDriverInfoSection, kModelNameKey, dataFile);
    if (model.empty())
        model = ReadProfileString(driverName.c_str(), datkeys::kDeviceName, dataFile);
    return model;
}

int CGoKorvaUrl::AskModule(const std::wstring& modulePath, int category, const std::wstring& model,
                           const std::wstring& additional, std::wstring* url) {
    TraceScope trace(L"CGoKorvaUrl::AskModule");
    url->clear();
    // The module must stay loaded until the answer is copied and freed, as the text and GK_freeW
    // may both live in it.
    UniqueModule module(LoadLibraryW(modulePath.c_str()));
    if (!module) return 1;
    const auto getUrl = ModuleProc<PFN_GK_GetURLW>(module.get(), "GK_GetURLW");
    if (getUrl == nullptr) return 1;
    const auto freeUrl = ModuleProc<PFN_GK_freeW>(module.get(), "GK_freeW");
    wchar_t* answer = nullptr;
    const int length =
        getUrl(category, model.c_str(), additional.empty() ? nullptr : additional.c_str(), &answer);
    trace.Write(L"lpURLPtr = %ls\n", answer != nullptr && length > 0 ? L"(set)" : L"(null)");
    trace.Write(L"nUrlSize = %d\n", length);
    if (length > 0 && answer != nullptr) {
        // The length bounds the read: an answer without its terminating zero ends there.
        try {
            url->assign(answer, wcsnlen(answer, static_cast<size_t>(length)));
        } catch (const std::bad_alloc&) {
            trace.Write(L"GoKORVA Error = %d\n", length);
            url->clear();
        }
    }
    // Freed whenever a pointer came back, even with a length of 0 or less, so that an unused
    // answer does not leak.
    if (answer != nullptr) {
        if (freeUrl != nullptr) {
            freeUrl(answer);
        } else {
            GlobalFree(answer);
        }
    }
    return url->empty() ? 1 : 0;
}

int CGoKorvaUrl::GetGoKorvaUrl(int category, const std::wstring& additional, std::wstring* url) {
    TraceScope trace(L"CGoKorvaUrl::GetGoKorvaUrl");
    trace.Write(L"Additional = %ls\n", additional.c_str());
    url->clear();
    DriverFiles files;
    if (!FindDriverFilesByPrinter(m_strPrinterName, &files)) return 1;
    // Set before the model check: DataFile() can hold a path although the call returns 1.
    m_strDataFile = files.strDataFile;
    m_strModelName = ReadDriverModelName(m_strDataFile, files.strDriverName);
    if (m_strModelName.empty()) return 1;
    std::wstring name = ReadDriverInfoValue(files, kGoKorvaModule32Key);
    if (name.empty()) name = ReadDriverInfoValue(files, kGoKorvaModuleKey);
    trace.Write(L"csGoKorvaDll = %ls\n", name.c_str());
    if (name.empty()) return 1;
    const size_t slash = m_strDataFile.find_last_of(L'\\');
    // The backslash stays in the folder, so the name can follow directly: C:\drv\a.dat gives
    // C:\drv\.
    const std::wstring folder =
        slash == std::wstring::npos ? L"" : m_strDataFile.substr(0, slash + 1);
    return AskModule(folder + name, category, m_strModelName, additional, url);
}
