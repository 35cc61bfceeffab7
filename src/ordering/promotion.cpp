/*
 * Decides whether a printer's user is shown the promotion, runs one of two dialog forms and
 * records the answer. KvPromoMsgDlg finds the driver, model and data file, reads the form number
 * there and, if it is 99, derives it from the region. It then opens the per-user printer key,
 * where a recorded final answer ends the call without a dialog. Form 1 is a single dialog; form 2
 * shows an introductory step, opens a web page and then asks. Remember writes what the next call
 * reads.
 */
#include "ordering/promotion.h"

#include <algorithm>
#include <iterator>
#include <string>

#include "config/driver_files.h"
#include "config/driver_paths.h"
#include "config/model_data_file.h"
#include "config/printer_handle.h"
#include "config/reg_key.h"
#include "config/registry_names.h"
#include "config/res_string.h"
#include "config/target_key.h"
#include "config/trace_scope.h"
#include "ordering/go_korva_url.h"
#include "ordering/kv_promo_dlg.h"
#include "ordering/web_address.h"
#include "ordering/web_links.h"
#include "resource_ids.h"

namespace {

constexpr int kRefused = 2;
constexpr int kAccepted = 1;
// Data file value that leaves the choice to the region; it is replaced with 1 or 2 before the
// forms are compared.
constexpr int kFormByRegion = 99;

// Regions of the cartridge-check region table with variant 0, schedule 3, flag 1.
constexpr int kSecondFormRegions[] = {
    110, 68,  5,     3,   224, 4,   6,   7,     9,   8,   261, 117, 118, 121, 240, 241, 67,  70,
    73,  71,  14,    164, 176, 89,  57,  197,   87,  49,  86,  100, 196, 59,  98,  136, 93,  88,
    108, 129, 50,    43,  205, 233, 263, 214,   213, 62,  90,  264, 223, 221, 220, 217, 143, 212,
    260, 208, 210,   269, 343, 216, 239, 75,    41,  234, 61,  94,  232, 235, 175, 254, 173, 334,
    177, 17,  253,   184, 109, 77,  306, 81,    84,  35,  245, 38,  28,  29,  21,  191, 25,  19,
    193, 331, 19618, 149, 156, 157, 163, 15126, 160, 162, 168, 152, 159, 125, 126, 140, 141, 148,
    145, 142, 200,   147, 204, 146, 139, 198,   203, 242, 69,  209};

std::wstring PrinterPortName(const std::wstring& printer) {
    UniquePrinter handle = OpenPrinterForUse(printer);
    if (!handle) return {};
    std::vector<BYTE> info = GetPrinterInfo2(handle.get());
    if (info.size() < sizeof(PRINTER_INFO_2W)) return {};
    const auto* p = reinterpret_cast<const PRINTER_INFO_2W*>(info.data());
    // The port name pointer leads into the info buffer, so the text is copied into the returned
    // string before the buffer goes.
    return p->pPortName != nullptr ? p->pPortName : L"";
}

// The banner value holds the answer, 1 or 0, and the second value marks it as final. While that
// mark is missing, KvPromoMsgDlg ignores the banner and asks again.
void Remember(const CRegKey& key, DWORD banner, bool answered) {
    key.WriteDword(regnames::kQbGetBanner, banner);
    if (answered) key.WriteDword(regnames::kQbShowPromotionDlg, 1);
}

// The introduction page of smart ordering, opened between the two steps of the second form.
void OpenIntroduction(const std::wstring& printer, const std::wstring& driver,
                      const std::wstring& model) {
    WebLinkPrinter link;
    link.strPrinterName = printer;
    link.strDriverName = driver;
    link.strModelID = model;
    int size = 0;
    // The first call passes no buffer, so the expected result is 2 with the byte count in size. A
    // count of 2 is just the terminator, an empty address.
    if (GetGoKorvaUrl(link, kLinkSmartIntro, {}, &size, nullptr) != 2 || size <= 2) return;
    // For a 20-character address size is 42, which gives 21 characters with the terminator; size
    // then serves as the capacity for the second call.
    std::wstring url(static_cast<size_t>(size) / sizeof(wchar_t), L'\0');
    if (GetGoKorvaUrl(link, kLinkSmartIntro, {}, &size, url.data()) != 0) return;
    // Cuts the copied terminator, which would otherwise count as part of the string and fail the
    // control character test in OpenWebAddress.
    url.resize(wcsnlen(url.c_str(), url.size()));
    if (!url.empty()) OpenWebAddress(nullptr, url);
}

}  // namespace

// A plain table search: 110 is listed and gives 2, while -1 is not and gives 1.
int PromotionFormForRegion(int region) {
    return std::find(std::begin(kSecondFormRegions), std::end(kSecondFormRegions), region) !=
                   std::end(kSecondFormRegions)
               ? 2
               : 1;
}

int KvPromoMsgDlg(HINSTANCE hInst, const wchar_t* printerName) {
    TraceScope trace(L"PrKvPromoMsgDlg");
    trace.Write(L"hInst = %#llx, lpszPrinterName = %ls\n",
                static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(hInst)),
                printerName != nullptr ? printerName : L"(null)");
    if (printerName == nullptr || *printerName == L'\0') return kRefused;
    const std::wstring printer = printerName;
    DriverFiles files;
    std::wstring model;
    if (FindDriverFilesByPrinter(printer, &files)) {
        model = ReadDriverModelName(files.strDataFile, files.strDriverName);
    }
    trace.Write(L"ModelID = %ls\n", model.c_str());
    if (hInst == nullptr || model.empty()) {
        trace.Write(L"parameter error\n");
        return kRefused;
    }
    const std::wstring port = PrinterPortName(printer);
    const std::wstring datFile = FindProfilePath(printer, files.strDriverName, model);
    trace.Write(L"Driver = %ls\n", files.strDriverName.c_str());
    trace.Write(L"Port = %ls\n", port.c_str());
    trace.Write(L"DatPath = %ls\n", datFile.c_str());
    int form = CModelDataFile(datFile, model).ReadInt(datkeys::kPromotionDlg);
    if (form == 0) return kRefused;
    if (form == kFormByRegion) form = PromotionFormForRegion(GetNationCode());

    std::wstring keyPath;
    if (GetTargetPrnKey(printer, false, &keyPath) != 0) {
        trace.Write(L"ERROR : GetTargetPrnKey Not Found!!\n");
        return kRefused;
    }
    CRegKey key;
    // Opened before the dialogs, so no offer is made when the key that keeps the answer is not
    // available.
    if (!key.Open(HKEY_CURRENT_USER, keyPath, false, KEY_ALL_ACCESS)) return kRefused;
    // -1 stands for a missing value and keeps it apart from a stored 0.
    const DWORD banner = key.ReadDword(regnames::kQbGetBanner, static_cast<DWORD>(-1));
    const DWORD shown = key.ReadDword(regnames::kQbShowPromotionDlg, static_cast<DWORD>(-1));
    // Shown 1 with banner 0 returns 2 at once, while banner 0 with shown missing goes on to the
    // dialog.
    if (shown != static_cast<DWORD>(-1)) {
        if (banner == 1) return kAccepted;
        if (banner == 0) return kRefused;
    }

    if (form == 1) {
        CKvPromoDlg dialog(hInst);
        const INT_PTR answer = dialog.DoModal(nullptr);
        trace.Write(L"CKvPromoDlg = %d\n", static_cast<int>(answer));
        if (answer == IDC_PROMO_ACCEPT) {
            Remember(key, 1, true);
            return kAccepted;
        }
        // A decline is final only with the box ticked. Closing the dialog writes nothing, so the
        // stored state stays as it was.
        if (answer == IDC_PROMO_DECLINE) Remember(key, 0, dialog.NoMoreChecked());
        return kRefused;
    }
    if (form == 2) {
        CKvPromo2_1Dlg intro(hInst);
        const INT_PTR step = intro.DoModal(nullptr);
        trace.Write(L"CKvPromo2_1Dlg = %d\n", static_cast<int>(step));
        // Leaving at the first step records nothing either, and the web page is not opened.
        if (step != IDC_PROMO2_GOON) return kRefused;
        OpenIntroduction(printer, files.strDriverName, model);
        CKvPromo2_2Dlg terms(hInst);
        const INT_PTR answer = terms.DoModal(nullptr);
        trace.Write(L"CKvPromo2_2Dlg = %d\n", static_cast<int>(answer));
        if (answer == IDC_PROMO_ACCEPT) {
            Remember(key, 1, true);
            return kAccepted;
        }
        // This form has no "do not ask again" box, so a decline is recorded as final at once.
        if (answer == IDC_PROMO_DECLINE) Remember(key, 0, true);
        return kRefused;
    }
    // A form number other than 1 or 2 shows nothing.
    return kRefused;
}
