/*
 * Resolves the support button's target from two sources in turn. FindKeyFile searches the driver's
 * registry keys and takes a path only when CountedKeyFile finds it on disk; GetGoKorvaUrl is asked
 * only when that search gives nothing. A non-zero nKind therefore comes with a non-empty strLink.
 */
#include "window/detail_support_link.h"

#include <vector>

#include "config/reg_key.h"
#include "config/registry_names.h"
#include "config/trace_scope.h"
#include "ordering/web_links.h"

namespace {
constexpr wchar_t kSupportToolSuffix[] = L" Fixora";
constexpr wchar_t kSupportToolSubKey[] = L"E";
constexpr wchar_t kKeyFile[] = L"KeyFile";
constexpr DWORD kMaxPathBytes = 260 * sizeof(wchar_t);

// The second open runs only when the first fails, so a key found by the plain open hides one that
// OpenMachine32 would find.
bool OpenMachineKey(CRegKey* key, const std::wstring& path) {
    return key->Open(HKEY_LOCAL_MACHINE, path, false, KEY_READ) || key->OpenMachine32(path);
}

// A "KeyFile" counts only when the file it names exists.
std::wstring CountedKeyFile(const std::wstring& keyPath) {
    CRegKey key;
    if (!OpenMachineKey(&key, keyPath)) return {};
    std::wstring file = key.ReadSz(kKeyFile, kMaxPathBytes);
    if (file.empty() || GetFileAttributesW(file.c_str()) == INVALID_FILE_ATTRIBUTES) return {};
    return file;
}

std::wstring FindKeyFile(const std::wstring& driverName) {
    const std::wstring tool =
        std::wstring(regnames::kModelKeyPrefix) + driverName + kSupportToolSuffix;
    // The fixed subkey is tried before the enumeration, so its file wins over those of its
    // siblings.
    std::wstring file = CountedKeyFile(tool + L"\\" + kSupportToolSubKey);
    if (!file.empty()) return file;
    CRegKey root;
    if (!OpenMachineKey(&root, tool)) return {};
    std::wstring sub;
    // The first subkey with an existing file ends the loop, so enumeration order decides between
    // several.
    for (DWORD i = 0; root.EnumKey(i, &sub); ++i) {
        file = CountedKeyFile(tool + L"\\" + sub);
        if (!file.empty()) return file;
    }
    return {};
}
}  // namespace

DetailSupportLink FindDetailSupportLink(const std::wstring& driverName,
                                        const std::wstring& printerName,
                                        const std::wstring& modelId, const std::wstring& datFile,
                                        HMODULE resources) {
    TraceScope trace(L"CDetail::GetSupportLink");
    DetailSupportLink link;
    if (!driverName.empty()) link.strLink = FindKeyFile(driverName);
    if (!link.strLink.empty()) {
        link.nKind = 1;
        return link;
    }
    WebLinkPrinter printer;
    printer.strPrinterName = printerName;
    printer.strDriverName = driverName;
    printer.strModelID = modelId;
    printer.strDatFileName = datFile;
    printer.hResModule = resources;
    int size = 0;
    // This call passes no buffer and only asks for the size; the answer 2 with a positive size is
    // the one that lets the second call go ahead.
    if (GetGoKorvaUrl(printer, kLinkSupport, {}, &size, nullptr) != 2 || size <= 0) return link;
    // The size is in bytes: 50 bytes make 25 characters, plus one zero so that the text is
    // terminated when it is assigned to strLink.
    std::vector<wchar_t> url(static_cast<size_t>(size) / sizeof(wchar_t) + 1, L'\0');
    if (GetGoKorvaUrl(printer, kLinkSupport, {}, &size, url.data()) != 0) return link;
    link.strLink = url.data();
    if (!link.strLink.empty()) link.nKind = 2;
    return link;
}
