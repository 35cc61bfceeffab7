// The promotion of the ordering service: shown once per printer and user, the answer kept in
// the printer's per-user key; the form chosen by region.
#include <gtest/gtest.h>

#include <vector>

#include "config/current_user_key.h"
#include "config/reg_key.h"
#include "config/registry_names.h"
#include "config/win_handles.h"
#include "dialog_script.h"
#include "ordering/promotion.h"
#include "ordering/web_address.h"
#include "ordering_test_env.h"
#include "resource_ids.h"

namespace {

std::vector<std::wstring> g_opened;
// ShellExecute reports success by any value above 32, so 42 makes the caller believe the page
// opened while no browser starts.
HINSTANCE WINAPI RecordOpen(HWND, LPCWSTR, LPCWSTR file, LPCWSTR, LPCWSTR, INT) {
    g_opened.push_back(file);
    return reinterpret_cast<HINSTANCE>(42);
}

// The command goes to the dialog itself, past the control, so it arrives even when the button is
// disabled. It is posted, so several answers queue up and are handled in order.
void Post(HWND dialog, int id) {
    PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0);
}
// BM_CLICK goes to the control, so a check box really changes its state; a bare WM_COMMAND from
// Post would only claim that it did.
void Click(HWND dialog, int id) {
    PostMessageW(GetDlgItem(dialog, id), BM_CLICK, 0, 0);
}

class PromotionTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(printer.Added());
        key = ResolveCurrentUserKey(printer.Name(), kSamplePort, kSampleModel, kSampleDriver)
                  .strKeyPath;
        ASSERT_FALSE(key.empty());
        res.reset(LoadLibraryW((SampleDriverDir() + L"\\K_VRES1E.DLL").c_str()));
        ASSERT_TRUE(res);
        // With the region fixed at 244 the tests start from the first form, whatever region the
        // machine is set to.
        SetNation(L"244");
        previousOpen = SetShellOpenForTest(&RecordOpen);
        g_opened.clear();
    }
    void TearDown() override { SetShellOpenForTest(previousOpen); }
    void SetNation(const wchar_t* nation) {
        CRegKey debug;
        ASSERT_TRUE(debug.Open(HKEY_CURRENT_USER, regnames::kDebugKey, true));
        debug.WriteSz(regnames::kDebugNation, nation);
    }
    // A missing value comes back as 0xFFFFFFFF, which keeps "never answered" apart from a stored
    // 0, the answer "declined".
    DWORD Value(const wchar_t* name) {
        CRegKey k;
        k.Open(HKEY_CURRENT_USER, key, false);
        return k.ReadDword(name, static_cast<DWORD>(-1));
    }
    // Deleting both values makes the printer count as never asked, so the form can come up again
    // within one test.
    void Reset() {
        CRegKey k;
        k.Open(HKEY_CURRENT_USER, key, false, KEY_ALL_ACCESS);
        k.DeleteValue(regnames::kQbGetBanner);
        k.DeleteValue(regnames::kQbShowPromotionDlg);
    }
    int Promo() { return KvPromoMsgDlg(res.get(), printer.Name().c_str()); }

    // Members are built in this order and destroyed in reverse, so the private hive is in place
    // before the printer is added and outlasts it.
    ScopedUserHive hive;  // a private hive: the nation override stays in this process
    ScopedPrinter printer{L"KV Promo"};
    std::wstring key;
    UniqueModule res;
    ShellOpenFn previousOpen = nullptr;
};

TEST_F(PromotionTest, FirstFormAnsweredOnce) {
    std::wstring caption, text;
    ScopedDialogScript accept([&](HWND d) {
        wchar_t buffer[256] = {};
        GetWindowTextW(d, buffer, 256);
        caption = buffer;
        GetDlgItemTextW(d, IDC_PROMO_TEXT4, buffer, 256);
        text = buffer;
        Post(d, IDC_PROMO_ACCEPT);
    });
    EXPECT_EQ(Promo(), 1);
    EXPECT_EQ(accept.Count(), 1);
    EXPECT_EQ(caption, L"Korva Ink Delivery Service");
    EXPECT_EQ(text, L"Would you like to join the service?");
    EXPECT_EQ(Value(L"QB_GetBanner"), 1u);
    EXPECT_EQ(Value(L"QB_ShowPromotionDlg"), 1u);
    // The second call finds the stored answer and returns the same 1 without a dialog, so the
    // count stays at one.
    EXPECT_EQ(Promo(), 1);
    EXPECT_EQ(accept.Count(), 1);  // not shown again
}

// The stages share one printer key and build on each other: closing stores nothing, declining
// stores 0, and only the ticked box sets the value that stops further questions. Each block ends
// its script before the next stage starts.
TEST_F(PromotionTest, FirstFormDeclinedClosedAndAskedAgain) {
    const DWORD missing = static_cast<DWORD>(-1);
    {
        ScopedDialogScript close([](HWND d) { Post(d, IDCANCEL); });
        EXPECT_EQ(Promo(), 2);
        EXPECT_EQ(Value(L"QB_GetBanner"), missing);
    }
    {
        ScopedDialogScript decline([](HWND d) { Post(d, IDC_PROMO_DECLINE); });
        EXPECT_EQ(Promo(), 2);
        EXPECT_EQ(Value(L"QB_GetBanner"), 0u);
        EXPECT_EQ(Value(L"QB_ShowPromotionDlg"), missing);
        EXPECT_EQ(Promo(), 2);
        EXPECT_EQ(decline.Count(), 2);  // without "do not ask again" it comes back
    }
    ScopedDialogScript never([](HWND d) {
        // The tick is queued before the answer, so the box is already set when the dialog handles
        // the decline.
        Click(d, IDC_PROMO_NOMORE);
        Post(d, IDC_PROMO_DECLINE);
    });
    EXPECT_EQ(Promo(), 2);
    EXPECT_EQ(Value(L"QB_GetBanner"), 0u);
    EXPECT_EQ(Value(L"QB_ShowPromotionDlg"), 1u);
    EXPECT_EQ(Promo(), 2);
    EXPECT_EQ(never.Count(), 1);
}

TEST_F(PromotionTest, SecondFormByRegionOpensTheIntroduction) {
    EXPECT_EQ(PromotionFormForRegion(110), 2);
    EXPECT_EQ(PromotionFormForRegion(244), 1);
    EXPECT_EQ(PromotionFormForRegion(-1), 1);
    const std::wstring ioUrl =
        std::wstring(regnames::kModelKeyPrefix) + kSampleDriver + regnames::kIoUrlSuffix;
    CRegKey machine;
    ASSERT_TRUE(machine.Open(HKEY_LOCAL_MACHINE, ioUrl, true));
    machine.WriteSz(L"INK_IntroURL", L"https://www.korva.example/smart-ordering");
    SetNation(L"110");

    std::vector<int> steps;
    bool disabledBeforeAgreeing = false;
    // The callback runs once for each dialog. Only the first step has the go-on button, so its
    // presence tells the steps apart.
    ScopedDialogScript script([&](HWND d) {
        if (GetDlgItem(d, IDC_PROMO2_GOON) != nullptr) {
            steps.push_back(1);
            Post(d, IDC_PROMO2_GOON);
            return;
        }
        steps.push_back(2);
        disabledBeforeAgreeing = !IsWindowEnabled(GetDlgItem(d, IDC_PROMO_ACCEPT)) &&
                                 !IsWindowEnabled(GetDlgItem(d, IDC_PROMO_DECLINE));
        Post(d, IDC_PROMO_ACCEPT);  // disabled: no answer yet
        // The queue order matters: the early accept meets disabled buttons, this click enables
        // them, and the accept after it gives the answer.
        Click(d, IDC_PROMO2_AGREE);
        Post(d, IDC_PROMO_ACCEPT);
    });
    EXPECT_EQ(Promo(), 1);
    EXPECT_EQ(steps, (std::vector<int>{1, 2}));
    EXPECT_TRUE(disabledBeforeAgreeing);
    ASSERT_EQ(g_opened.size(), 1u);
    EXPECT_EQ(g_opened[0], L"https://www.korva.example/smart-ordering");
    EXPECT_EQ(Value(L"QB_GetBanner"), 1u);
    EXPECT_EQ(Value(L"QB_ShowPromotionDlg"), 1u);
    EXPECT_EQ(Promo(), 1);
    // Two dialogs, one per step, come from the first run; the repeated call added none.
    EXPECT_EQ(script.Count(), 2);

    // Going back from the first step writes nothing.
    Reset();
    ScopedDialogScript back([](HWND d) { Post(d, IDCANCEL); });
    EXPECT_EQ(Promo(), 2);
    EXPECT_EQ(Value(L"QB_GetBanner"), static_cast<DWORD>(-1));
    // A deleted registry key lives on until its last handle is closed, so the test gives up its
    // own handle first.
    machine.Close();
    RegDeleteTreeW(HKEY_LOCAL_MACHINE, ioUrl.c_str());
}

TEST_F(PromotionTest, RefusedWithoutItsInputs) {
    // No dialog is expected. Should one appear, the script cancels and counts it, so the test
    // fails instead of waiting for a user.
    ScopedDialogScript none([](HWND d) { Post(d, IDCANCEL); });
    EXPECT_EQ(KvPromoMsgDlg(res.get(), nullptr), 2);
    EXPECT_EQ(KvPromoMsgDlg(nullptr, printer.Name().c_str()), 2);
    EXPECT_EQ(KvPromoMsgDlg(res.get(), L"No Such Printer"), 2);
    EXPECT_EQ(none.Count(), 0);
}

}  // namespace
