/*
 * Finds the web address for a printer and link category and copies it into the caller's buffer.
 * GetGoKorvaUrl first looks in the driver's machine keys. A real address found there is tested and
 * copied directly; the sentinel value, or a category without a key, sends the request to the
 * web-link module instead, whose answer takes the same test. For ink purchases the printer's
 * current ink status can be added on either path. Both paths end in CopyUrlToCaller, so callers
 * can ask for the size first and fetch the text with a second call.
 */
#include "ordering/web_links.h"

#include <cstring>

#include "config/model_data_file.h"
#include "config/reg_key.h"
#include "config/registry_names.h"
#include "config/res_string.h"
#include "config/trace_scope.h"
#include "resource_ids.h"
#include "ordering/go_korva_url.h"
#include "ordering/io_url_key.h"
#include "ordering/web_address.h"
#include "status/printer_status.h"

namespace {

// 260 characters of two bytes each, 520 in all.
constexpr DWORD kMaxUrlBytes = 260 * sizeof(wchar_t);

bool OpenMachineKey(const std::wstring& path, CRegKey* key) {
    return key->Open(HKEY_LOCAL_MACHINE, path, false, KEY_READ) || key->OpenMachine32(path);
}

// keyFound tells a missing key from a key without an address: GetGoKorvaUrl answers the first with
// 1 and hands out an empty address for the second.
std::wstring ReadSupportUrl(const std::wstring& driverName, bool* keyFound) {
    const std::wstring path = regnames::kModelKeyPrefix + driverName + regnames::kTsUrlSuffix;
    CRegKey root;
    *keyFound = OpenMachineKey(path, &root);
    if (!*keyFound) return {};
    CRegKey sub;
    // The default subkey has priority; only without an address there does the loop below take the
    // first subkey that has one.
    if (OpenMachineKey(path + L"\\" + regnames::kTsUrlDefaultSubKey, &sub)) {
        std::wstring url = sub.ReadSz(regnames::kTSupportUrl, kMaxUrlBytes);
        if (!url.empty()) return url;
    }
    std::wstring name;
    for (DWORD i = 0; root.EnumKey(i, &name) && !name.empty(); ++i) {
        CRegKey each;
        if (!OpenMachineKey(path + L"\\" + name, &each)) continue;
        std::wstring url = each.ReadSz(regnames::kTSupportUrl, kMaxUrlBytes);
        if (!url.empty()) return url;
    }
    return {};
}

// The ink text of the printer's current status; empty when switched off or unreadable.
std::wstring InkStatusText(const WebLinkPrinter& p, bool header, TraceScope& trace) {
    // The local conditions are checked first, so that the printer is queried only when its ink
    // text is wanted.
    if (p.pStatusReader == nullptr) return {};
    if (CModelDataFile(p.strDatFileName, p.strModelID).ReadInt(datkeys::kEnableStatUrl) != 1)
        return {};
    if (LoadResString(IDS_INKSTATUSURL, p.hResModule).empty()) return {};
    trace.Write(L"get printer status\n");
    std::unique_ptr<CPrinterStatus> status = p.pStatusReader->ReadStatus(p.strPrinterName);
    trace.Write(L"release printer status\n");
    return status ? status->GetInkStatusURL(header) : std::wstring();
}

int ToWebLinkModule(const WebLinkPrinter& p, int category, const std::wstring& additional,
                    int* lpnSize, wchar_t* lpszUrl, TraceScope& trace) {
    std::wstring url;
    if (CGoKorvaUrl(p.strPrinterName).GetGoKorvaUrl(category, additional, &url) != 0) return 1;
    if (!IsOpenableWebAddress(url)) {
        trace.Write(L"web-link answer refused: not an http(s) address\n");
        return 1;
    }
    const int result = CopyUrlToCaller(url, lpnSize, lpszUrl);
    trace.Write(L"nSize = %d\n", *lpnSize);
    return result;
}

}  // namespace

std::wstring ReadIoUrlAddress(const std::wstring& driverName, const wchar_t* valueName) {
    return CIoUrlKey(driverName).ReadSz(valueName);
}

int CopyUrlToCaller(const std::wstring& url, int* lpnSize, wchar_t* lpszUrl) {
    const size_t bytes = (url.size() + 1) * sizeof(wchar_t);
    // The size goes out as an int, so a longer address ends with 1 and leaves *lpnSize as it was.
    if (bytes > static_cast<size_t>(INT32_MAX)) return 1;
    const int needed = static_cast<int>(bytes);
    // Read before it is overwritten, as *lpnSize brings the buffer size in and takes the needed
    // size out. A 30-character address needs 62 bytes: given 60, the call returns 2 and *lpnSize
    // becomes 62.
    const int given = *lpnSize;
    *lpnSize = needed;
    if (lpszUrl == nullptr || given < needed) return 2;
    std::memcpy(lpszUrl, url.c_str(), bytes);
    return 0;
}

int GetGoKorvaUrl(const WebLinkPrinter& p, int category, const std::wstring& additionalIn,
                  int* lpnSize, wchar_t* lpszUrl) {
    TraceScope trace(L"GetGoKorvaUrl");
    if (lpnSize == nullptr) return 1;
    std::wstring additional = additionalIn;
    std::wstring url;
    bool direct = false;  // a registry address goes straight to the caller
    // Only the low byte selects the case, while the module gets the full value. 0x106 is handled
    // as 6, the support page.
    switch (category & 0xFF) {
        case kLinkSupport: {
            bool keyFound = false;
            url = ReadSupportUrl(p.strDriverName, &keyFound);
            if (!keyFound) return 1;
            // Returned before the address test, which would refuse an empty string.
            if (url.empty()) return CopyUrlToCaller(url, lpnSize, lpszUrl);
            direct = url != kGoKorvaSentinel;
            break;
        }
        case kLinkSmartIntro:
        case kLinkSmartOrdering: {
            const bool intro = (category & 0xFF) == kLinkSmartIntro;
            url = ReadIoUrlAddress(p.strDriverName,
                                   intro ? regnames::kInkIntroUrl : regnames::kInkSmartUrl);
            if (url.empty()) return 1;
            if (intro) trace.Write(L"Introduction URL = %ls\n", url.c_str());
            direct = url != kGoKorvaSentinel;
            break;
        }
        case kLinkInkPurchase: {
            const std::wstring value = ReadIoUrlAddress(p.strDriverName, regnames::kInkOrderUrl);
            if (value.empty() || p.hResModule == nullptr) return 1;
            if (value == kGoKorvaSentinel) {
                std::wstring ink = InkStatusText(p, false, trace);
                if (!ink.empty()) {
                    // The ink text is put in front of the caller's text, so its leading & is
                    // dropped: "&a=1" and "&b=2" become "a=1&b=2".
                    if (ink.front() == L'&') ink.erase(0, 1);
                    additional = ink + additional;
                }
            } else {
                url = LoadResString(IDS_INKORDERURL_PREFIX, p.hResModule) + value +
                      InkStatusText(p, true, trace);
                direct = true;
            }
            break;
        }
        default:
            // Other categories leave direct false and go to the module.
            break;
    }
    int result;
    if (direct) {
        if (!IsOpenableWebAddress(url)) {
            trace.Write(L"address refused: not an http(s) address\n");
            return 1;
        }
        result = CopyUrlToCaller(url, lpnSize, lpszUrl);
    } else {
        result = ToWebLinkModule(p, category, additional, lpnSize, lpszUrl, trace);
    }
    if (result == 0) {
        // Only a result of 0 guarantees that lpszUrl is non-null and filled; after 2 it may be
        // null.
        trace.Write(L"GoKorvaUrl : %ls\n", lpszUrl);
        trace.Write(L"nSize : %d\n", *lpnSize);
        trace.Write(L"nRes : %d\n", result);
    }
    return result;
}
