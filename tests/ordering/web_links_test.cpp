// Web addresses per link category from the driver's keys and the web-link module stand-in, the
// copy to the caller's buffer, the buy-now opener and the purchase question.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "config/reg_key.h"
#include "config/registry_names.h"
#include "config/win_handles.h"
#include "interface/module_state.h"
#include "dialog_script.h"
#include "ordering/go_korva_url.h"
#include "ordering/purchase_question.h"
#include "ordering/web_address.h"
#include "ordering/web_links.h"
#include "ordering_test_env.h"
#include "resource_ids.h"
#include "support/dialog_answerer.h"
#include "support/test_support.h"

namespace {

using PFN_PrGetGoKorvaUrl = int (*)(LPCWSTR, LPCWSTR, LPCWSTR, LPCWSTR, int, LPCWSTR, int*, LPWSTR);
using PFN_PrBuyInkMsgDlg = int (*)(HINSTANCE, LPCWSTR);

// Filled by RecordOpen in place of a browser and emptied in SetUp. An empty list after a call
// proves that no page was opened.
std::vector<std::wstring> g_opened;
// An address is recorded only when it comes with the verb "open" and a normal window, so a call
// with other arguments fails the tests that count openings. The result 42 lies above 32, the limit
// for success in ShellExecute.
HINSTANCE WINAPI RecordOpen(HWND, LPCWSTR verb, LPCWSTR file, LPCWSTR, LPCWSTR, INT show) {
    if (lstrcmpW(verb, L"open") == 0 && show == SW_SHOWNORMAL) g_opened.push_back(file);
    return reinterpret_cast<HINSTANCE>(42);
}

class WebLinksTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(env.Ready());
        m_hLibrary.reset(LoadLibraryW((SampleDriverDir() + L"\\K_V6M0RD.DLL").c_str()));
        ASSERT_TRUE(m_hLibrary);
        getUrl = ModuleProc<PFN_PrGetGoKorvaUrl>(m_hLibrary.get(), "PrGetGoKorvaUrl");
        ASSERT_NE(getUrl, nullptr);
        // Both keys lie under the sample driver's model key: this one holds the ordering
        // addresses, the next one the support addresses.
        ioUrl = std::wstring(regnames::kModelKeyPrefix) + kSampleDriver + regnames::kIoUrlSuffix;
        tsUrl = std::wstring(regnames::kModelKeyPrefix) + kSampleDriver + regnames::kTsUrlSuffix;
        // Values left by a run that broke off would change the results, so the keys are dropped
        // before each test as well as after it.
        DropKeys();
        g_opened.clear();
        previousOpen = SetShellOpenForTest(&RecordOpen);
    }
    void TearDown() override {
        SetShellOpenForTest(previousOpen);
        // The variable belongs to the whole process, so a mode left set by a failed test would
        // reach the tests that follow.
        SetEnvironmentVariableW(L"KV_GOKV_MODE", nullptr);
        DropKeys();
    }
    // RegDeleteTreeW on a key that does not exist only returns an error, which is ignored here, so
    // this can run at any time.
    void DropKeys() {
        RegDeleteTreeW(HKEY_LOCAL_MACHINE, ioUrl.c_str());
        RegDeleteTreeW(HKEY_LOCAL_MACHINE, tsUrl.c_str());
    }
    void SetMachine(const std::wstring& path, const wchar_t* name, const std::wstring& value) {
        CRegKey key;
        ASSERT_TRUE(key.Open(HKEY_LOCAL_MACHINE, path, true));
        key.WriteSz(name, value);
    }
    // The export's two calls: the size first, then the address.
    int Url(int category, std::wstring* url, const wchar_t* additional = L"") {
        // Size 0 with a null buffer asks for the needed size. The export answers 2 and stores the
        // number of bytes; any other result ends the helper and leaves the url argument as it was.
        int size = 0;
        int result = getUrl(env.Printer().c_str(), kSampleDriver, kSamplePort, kSampleModel,
                            category, additional, &size, nullptr);
        if (result != 2) return result;
        // The size is in bytes and includes the terminator. An address of 50 characters needs (50
        // + 1) * 2 = 102 bytes, which gives a buffer of 51 characters.
        std::wstring buffer(static_cast<size_t>(size) / 2, L'\0');
        const int needed = size;
        result = getUrl(env.Printer().c_str(), kSampleDriver, kSamplePort, kSampleModel, category,
                        additional, &size, buffer.data());
        // The second call must report the same size as the first, otherwise the buffer would not
        // match the address.
        EXPECT_EQ(size, needed);
        EXPECT_EQ(buffer.back(), L'\0');
        *url = buffer.c_str();
        return result;
    }

    OrderingTestEnv env;
    UniqueModule m_hLibrary;
    PFN_PrGetGoKorvaUrl getUrl = nullptr;
    std::wstring ioUrl, tsUrl;
    ShellOpenFn previousOpen = nullptr;
};

// The support address is looked up in subkeys of the support key. The test adds them step by step
// to show which one wins.
TEST_F(WebLinksTest, SupportLinkFromTheDefaultOrAnySubkey) {
    std::wstring url;
    EXPECT_EQ(Url(kLinkSupport, &url), 1);  // no key at all
    SetMachine(tsUrl + L"\\B", L"TSupportURL", L"https://support.korva.example/b");
    SetMachine(tsUrl + L"\\C", L"TSupportURL", L"https://support.korva.example/c");
    EXPECT_EQ(Url(kLinkSupport, &url), 0);
    EXPECT_EQ(url, L"https://support.korva.example/b");
    // Subkey E takes precedence once it exists; until then the address came from B, although C had
    // one too.
    SetMachine(tsUrl + L"\\E", L"TSupportURL", L"https://support.korva.example/e");
    EXPECT_EQ(Url(kLinkSupport, &url), 0);
    EXPECT_EQ(url, L"https://support.korva.example/e");
    // The value GOKORVA is not an address itself: it sends the question to the web-link module,
    // whose answer carries the category (6) and the model.
    SetMachine(tsUrl + L"\\E", L"TSupportURL", L"GOKORVA");
    EXPECT_EQ(Url(kLinkSupport, &url), 0);
    EXPECT_EQ(url, L"https://links.korva.example/gk?cat=6&model=KV-1000");

    // A key without any address gives the empty address.
    RegDeleteTreeW(HKEY_LOCAL_MACHINE, tsUrl.c_str());
    SetMachine(tsUrl, L"Other", L"x");
    // Two bytes hold just the terminator, so the empty address fits at once. The call succeeds,
    // and the 'x' must be overwritten by the zero.
    int size = 2;
    wchar_t buffer[1] = {L'x'};
    EXPECT_EQ(getUrl(env.Printer().c_str(), kSampleDriver, kSamplePort, kSampleModel, 6, L"", &size,
                     buffer),
              0);
    EXPECT_EQ(size, 2);
    EXPECT_EQ(buffer[0], L'\0');
}

// Covers the three sources of an address: a complete one in the registry, a relative one that is
// completed, and the web-link module.
TEST_F(WebLinksTest, OrderingCategoriesAndTheWebLinkModule) {
    std::wstring url;
    EXPECT_EQ(Url(kLinkSmartOrdering, &url), 1);
    EXPECT_EQ(Url(kLinkInkPurchase, &url), 1);
    SetMachine(ioUrl, L"INK_SmartURL", L"GOKORVA");
    SetMachine(ioUrl, L"INK_IntroURL", L"https://www.korva.example/smart-ordering");
    SetMachine(ioUrl, L"INK_OrderURL", L"order/kv-1000");
    // The additional text reaches the module as given and ends up behind an "&" in the address;
    // the log check below shows the module's side of the same call.
    EXPECT_EQ(Url(kLinkSmartOrdering, &url, L"src=vro"), 0);
    EXPECT_EQ(url, L"https://links.korva.example/gk?cat=7&model=KV-1000&src=vro");
    EXPECT_NE(env.Log().find("category=7\nmodel=KV-1000\nadditional=src=vro\n"), std::string::npos)
        << env.Log();
    EXPECT_EQ(Url(kLinkSmartIntro | 0x100, &url), 0);  // the low byte decides
    EXPECT_EQ(url, L"https://www.korva.example/smart-ordering");
    EXPECT_EQ(Url(kLinkInkPurchase, &url), 0);
    // The registry holds only "order/kv-1000"; a value without a scheme is completed with the
    // shop's host.
    EXPECT_EQ(url, L"https://shop.korva.example/order/kv-1000");
    EXPECT_EQ(Url(5, &url), 0);  // no key of its own: the module alone
    EXPECT_EQ(url, L"https://links.korva.example/gk?cat=5&model=KV-1000");
    EXPECT_NE(env.Log().find("category=5\nmodel=KV-1000\nadditional=(null)\n"), std::string::npos);

    // What the caller's buffer gets and when.
    int size = 10;
    // Five characters are 10 bytes, but the address needs 102. The call returns 2 with the needed
    // size and must not write a shortened address, so the "#" filling has to survive.
    std::wstring small(5, L'#');
    EXPECT_EQ(getUrl(env.Printer().c_str(), kSampleDriver, kSamplePort, kSampleModel, 5, L"", &size,
                     small.data()),
              2);
    EXPECT_EQ(size, static_cast<int>((url.size() + 1) * 2));
    EXPECT_EQ(small, L"#####");
    // Without a size pointer there is nowhere to report the length, so the result is 1, as when no
    // address exists.
    EXPECT_EQ(getUrl(env.Printer().c_str(), kSampleDriver, kSamplePort, kSampleModel, 5, L"",
                     nullptr, nullptr),
              1);
    // An empty printer name has a result of its own, -1, different from the 1 for an address that
    // cannot be given.
    EXPECT_EQ(getUrl(L"", kSampleDriver, kSamplePort, kSampleModel, 5, L"", &size, nullptr), -1);
}

TEST_F(WebLinksTest, AddressesThatAreNotHandedOut) {
    std::wstring url;
    // Each entry breaks one rule: a script scheme, a local file, a quote with a space, a line
    // break inside the address, and a scheme with no host. Every round overwrites the same
    // registry value, so each is judged alone.
    for (const wchar_t* bad :
         {L"javascript:alert(1)", L"file:///C:/windows/win.ini",
          L"https://shop.korva.example/\" /evil", L"https://a\r\nb", L"https://"}) {
        SetMachine(ioUrl, L"INK_IntroURL", bad);
        EXPECT_EQ(Url(kLinkSmartIntro, &url), 1) << static_cast<const void*>(bad);
    }
    for (const wchar_t* mode : {L"zero", L"null", L"file"}) {
        SetEnvironmentVariableW(L"KV_GOKV_MODE", mode);
        EXPECT_EQ(Url(5, &url), 1) << static_cast<const void*>(mode);
    }
    // In this mode the whole address must still come out, exactly as in the normal case.
    SetEnvironmentVariableW(L"KV_GOKV_MODE", L"unterminated");
    EXPECT_EQ(Url(5, &url), 0);
    EXPECT_EQ(url, L"https://links.korva.example/gk?cat=5&model=KV-1000");
    SetEnvironmentVariableW(L"KV_GOKV_MODE", nullptr);

    // Incomplete or missing modules.
    EXPECT_EQ(CGoKorvaUrl::AskModule(TestBinDir() + L"gokv_nofree.dll", 2, L"KV 1", L"", &url), 0);
    EXPECT_EQ(url, L"https://links.korva.example/gk?cat=2&model=KV+1");
    EXPECT_EQ(CGoKorvaUrl::AskModule(TestBinDir() + L"gokv_noget.dll", 2, L"KV 1", L"", &url), 1);
    EXPECT_EQ(CGoKorvaUrl::AskModule(TestBinDir() + L"gokv_none.dll", 2, L"KV 1", L"", &url), 1);
    const std::wstring module = SampleDriverDir() + L"\\K_GOKV1.DLL";
    // With the module renamed away, category 5 has no source left. It must get its name back
    // below, because other tests use the same driver directory.
    ASSERT_TRUE(MoveFileW(module.c_str(), (module + L".away").c_str()));
    EXPECT_EQ(Url(5, &url), 1);
    ASSERT_TRUE(MoveFileW((module + L".away").c_str(), module.c_str()));
}

TEST_F(WebLinksTest, BuyNowOpensThePurchasePageAfterTheQuestion) {
    SetMachine(ioUrl, L"INK_OrderURL", L"order/kv-1000");
    UniqueModule res(LoadLibraryW((SampleDriverDir() + L"\\K_VRES1E.DLL").c_str()));
    ASSERT_TRUE(res);
    BuyNowPrinter printer{kSampleDriver, kSampleModel, SampleModelDataFile(), res.get()};
    {
        // Cancelling the question must keep the opener from being called; the empty list below
        // proves it.
        ScopedDialogAnswerer answer(IDCANCEL);
        OpenBuyNowURL(printer, nullptr, L"?ink=low");
        // An assertion that ends the test is needed here, because the next line reads element 0.
        ASSERT_EQ(answer.Answered().size(), 1u);
        EXPECT_EQ(answer.Answered()[0], L"Buy Ink Online");
    }
    EXPECT_TRUE(g_opened.empty());
    {
        ScopedDialogAnswerer answer(IDOK);
        OpenBuyNowURL(printer, nullptr, L"?ink=low");
    }
    ASSERT_EQ(g_opened.size(), 1u);
    // The caller's text is appended unchanged to the completed shop address, so it has to bring
    // its own "?".
    EXPECT_EQ(g_opened[0], L"https://shop.korva.example/order/kv-1000?ink=low");
    // A scheme other than the web ones is refused before the opener is reached: the result is
    // false and the list still holds one entry.
    EXPECT_FALSE(OpenWebAddress(nullptr, L"ftp://shop.korva.example/"));
    EXPECT_EQ(g_opened.size(), 1u);
}

TEST_F(WebLinksTest, PurchaseQuestion) {
    auto buyInk = ModuleProc<PFN_PrBuyInkMsgDlg>(m_hLibrary.get(), "PrBuyInkMsgDlg");
    ASSERT_NE(buyInk, nullptr);
    HINSTANCE own = GetModuleHandleW(nullptr);
    {
        ScopedDialogAnswerer answer(IDCANCEL);
        EXPECT_EQ(buyInk(own, env.Printer().c_str()), IDCANCEL);
        ASSERT_EQ(answer.Answered().size(), 1u);
        EXPECT_EQ(answer.Answered()[0], L"Online Ink Purchase Utility");
        // Without a module, a printer name or a known printer nothing is asked and the result is
        // 1, the value of IDOK. The count of one answered dialog below covers all three calls.
        EXPECT_EQ(buyInk(nullptr, env.Printer().c_str()), 1);
        EXPECT_EQ(buyInk(own, nullptr), 1);
        EXPECT_EQ(buyInk(own, L"No Such Printer"), 1);
        EXPECT_EQ(answer.Answered().size(), 1u);
    }
    // A model that switches the question off: nothing is asked.
    wchar_t temp[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, temp);
    // The process id keeps parallel test runs from sharing the file. GetTempPathW ends its result
    // with a backslash, so the name can follow directly. The full path matters:
    // WritePrivateProfileStringW puts a bare file name into the Windows directory.
    const std::wstring dat =
        std::wstring(temp) + L"kvbuy" + std::to_wstring(GetCurrentProcessId()) + L".dat";
    WritePrivateProfileStringW(L"KV-1000", L"BuyInkMsgDlg", L"0", dat.c_str());
    {
        ScopedDialogAnswerer answer(IDCANCEL);
        // The exported function takes no data file, so the test calls the inner function, which
        // accepts one.
        EXPECT_EQ(BuyInkMsgDlg(own, env.Printer().c_str(), dat), 1);
        EXPECT_TRUE(answer.Answered().empty());
    }
    DeleteFileW(dat.c_str());
}

// The purchase address carries the ink levels of the printer's current status.
class FixedStatusReader : public IInkStatusReader {
  public:
    // Each call hands the caller a new status with cyan 60, yellow 40, magenta 15 and black 80.
    // Four different levels make a swapped colour visible in the address.
    std::unique_ptr<CPrinterStatus> ReadStatus(const std::wstring&) override {
        ++reads;
        return std::make_unique<CPrinterStatus>(StatusWithLevels({60, 40, 15, 80}));
    }
    int reads = 0;
};

TEST_F(WebLinksTest, InkLevelsInThePurchaseAddress) {
    UniqueModule res(LoadLibraryW((SampleDriverDir() + L"\\K_VRES1E.DLL").c_str()));
    ASSERT_TRUE(res);
    // The resource module is shared by the whole process. The old handle is kept and put back at
    // the end, because res unloads its module when the test returns.
    HINSTANCE saved = Globals().hResInstance;
    Globals().hResInstance = res.get();
    FixedStatusReader reader;
    WebLinkPrinter printer{env.Printer(),         kSampleDriver, kSampleModel,
                           SampleModelDataFile(), res.get(),     &reader};
    SetMachine(ioUrl, L"INK_OrderURL", L"GOKORVA");
    std::wstring url(1024, L'\0');
    // 1024 characters make 2048 bytes, enough to get the address in one call without asking for
    // the size first.
    int size = static_cast<int>(url.size() * 2);
    EXPECT_EQ(GetGoKorvaUrl(printer, kLinkInkPurchase, L"&src=vro", &size, url.data()), 0);
    EXPECT_EQ(reader.reads, 1);
    // For the module the levels travel inside the additional text, as a complete status address
    // with the caller's "&src=vro" behind it.
    EXPECT_NE(env.Log().find("category=2\nmodel=KV-1000\nadditional=https://support.korva.example/"
                             "ink/status?slots=4&cy=60&ye=40&ma=15&bk=80&src=vro\n"),
              std::string::npos)
        << env.Log();
    SetMachine(ioUrl, L"INK_OrderURL", L"order/kv-1000");
    // The size is both input and output, so it is set to the full 2048 bytes again before the
    // buffer is used a second time.
    size = static_cast<int>(url.size() * 2);
    EXPECT_EQ(GetGoKorvaUrl(printer, kLinkInkPurchase, L"", &size, url.data()), 0);
    // A search from position 0 that also returns 0 means "starts with". The levels follow behind
    // the shop address.
    EXPECT_EQ(std::wstring(url.c_str()).rfind(L"https://shop.korva.example/order/kv-1000", 0), 0u);
    EXPECT_NE(std::wstring(url.c_str()).find(L"cy=60&ye=40&ma=15&bk=80"), std::wstring::npos);
    Globals().hResInstance = saved;
}

}  // namespace
