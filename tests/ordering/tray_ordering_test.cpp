// The tray side's ordering pop-ups through the exports, on installed printers: the ordering
// stand-in started with the command text, once per printer, and the package pop-up answered
// as a user would.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "config/reg_key.h"
#include "config/status_publish.h"
#include "config/target_key.h"
#include "config/win_handles.h"
#include "dialog_script.h"
#include "interface/exports.h"
#include "ordering/tray_ink_record.h"
#include "ordering_test_env.h"
#include "resource_ids.h"
#include "status/reply_builder.h"
#include "support/test_support.h"

namespace {

std::string Narrow(const std::wstring& text) {
    std::string out;
    for (wchar_t c : text) out += static_cast<char>(c < 0x80 ? c : '?');
    return out;
}

std::wstring OrderMutex(const OrderingTestEnv& env) {
    return L"/P " + env.UserKey().substr(env.UserKey().find_last_of(L'\\') + 1) + L"/M K_VORD1.EXE";
}

// Cyan 60, yellow 40, magenta 15 (low), black 80.
TrayInkRecord SampleRecord() {
    TrayInkRecord record{};
    record.Ink[0] = {60, 0, 3};
    record.Ink[1] = {40, 0, 5};
    record.Ink[2] = {15, 1, 4};
    record.Ink[3] = {80, 0, 1};
    return record;
}

// A reply as the monitor publishes it: cyan 50, yellow 0, magenta 30, black "NA".
void PublishReply(const OrderingTestEnv& env) {
    const Bytes reply = BinaryReply()
                            .Tag(0x01, {0x04})
                            .Tag(0x0F, {3, 0x03, 1, 50, 0x05, 3, 0, 0x04, 2, 30, 0x01, 0, 'n'})
                            .Build();
    CRegKey key;
    ASSERT_TRUE(key.Open(HKEY_CURRENT_USER, env.UserKey(), false, KEY_ALL_ACCESS));
    PublishStatusReply(key, 4, reply.data(), static_cast<DWORD>(reply.size()), true);
}

bool Has(const std::string& log, const std::string& text) {
    return log.find(text) != std::string::npos;
}

std::wstring ItemText(HWND dialog, int id) {
    wchar_t text[512] = {};
    GetDlgItemTextW(dialog, id, text, 512);
    return text;
}

class TrayOrderingTest : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(env.Ready()); }
    int Brusal(const void* record) {
        return PrBrusalPopUp(env.Printer().c_str(), kSampleDriver, kSamplePort, kSampleModel,
                             const_cast<void*>(record));
    }
    int Smart(const void* record) {
        return PrSmrtBrusalPopUp(env.Printer().c_str(), kSampleDriver, kSamplePort, kSampleModel,
                                 const_cast<void*>(record));
    }
    int Package(const wchar_t* title, const wchar_t* text) {
        return PrPackagePopUp(env.Printer().c_str(), kSampleDriver, kSamplePort, kSampleModel,
                              title, text);
    }
    OrderingTestEnv env;
};

// The tray asked: neither the purchase memory nor the disable switch holds the offer back, no
// notify code is sent, and the remembered border stays where it was.
TEST_F(TrayOrderingTest, OnePrinterPlainWithTheRecordThenSmartWithThePublishedReply) {
    env.SetUserValue(L"QB_AlreadyPurchased", 1);
    env.SetUserValue(L"InkOrderDisable", 1);
    env.SetUserValue(L"InkOrderLevel_1", 20);
    const TrayInkRecord record = SampleRecord();
    EXPECT_EQ(Brusal(&record), 1);
    std::string log = env.WaitForEntries(1);
    const std::string program = Narrow(SampleDriverDir()) + "\\K_VORD1.EXE";
    EXPECT_TRUE(Has(log, "program=" + program)) << log;
    EXPECT_TRUE(Has(log, "cmdline=\"" + program + "\" /FU \"")) << log;
    EXPECT_TRUE(Has(log, " /A\n /T \"\"\n /P \"" + Narrow(env.Printer()) +
                             "\"\n /D \"KORVA KV-1000 Series\"\n /M \"KV-1000\"\n"
                             " /O \"LPT1:\"\n/L \"3C280F50\"\n/N \"02040301\"\n"
                             "/IC \"03050401\"\n[end]"))
        << log;
    WaitForMutexGone(OrderMutex(env));
    EXPECT_EQ(env.UserValue(L"InkOrderLevel_1"), 20u);

    PublishReply(env);
    EXPECT_EQ(Smart(nullptr), 1);
    log = env.WaitForEntries(2);
    const std::string second = log.substr(log.find("[end]") + 5);
    for (const std::string& line :
         {std::string(" /ASMRT\n /T \"\"\n"), std::string("/L \"32001EFF\"\n"),
          std::string("/IC \"03050401\"\n"), std::string("/TC \"Cyan"),
          std::string("/CN \"00020003\"\n")}) {
        EXPECT_TRUE(Has(second, line)) << line << "\n" << second;
    }
    WaitForMutexGone(OrderMutex(env));

    // Without a record and without a reply: the program still starts, with no inks.
    CRegKey key;
    ASSERT_TRUE(key.Open(HKEY_CURRENT_USER, env.UserKey(), false, KEY_ALL_ACCESS));
    key.DeleteValue(L"Status");
    EXPECT_EQ(Brusal(nullptr), 1);
    log = env.WaitForEntries(3);
    EXPECT_TRUE(Has(log, "/L \"\"\n/N \"\"\n/IC \"\"\n[end]")) << log;
    WaitForMutexGone(OrderMutex(env));
}

TEST_F(TrayOrderingTest, NoSecondStartWhileTheProgramRuns) {
    SetEnvironmentVariableW(L"KV_STANDIN_HOLD_MS", L"1500");
    const TrayInkRecord record = SampleRecord();
    EXPECT_EQ(Brusal(&record), 1);
    env.WaitForEntries(1);
    EXPECT_EQ(Smart(&record), 1);
    EXPECT_EQ(Brusal(nullptr), 1);
    WaitForMutexGone(OrderMutex(env));
    Sleep(300);
    EXPECT_EQ(OrderingTestEnv::CountEntries(env.Log()), 1u);
}

// Two printers of a driver of the test's own and one of the sample driver: the two are served,
// once each, and one whose program already runs is left alone.
TEST(TrayOrderingSameDriver, EveryPrinterOfTheDriverOnce) {
    PrivateDriver driver;
    ASSERT_TRUE(driver.Ready());
    OrderingTestEnv first(driver.Name());
    OrderingTestEnv second(driver.Name());
    OrderingTestEnv other;  // sample driver
    ASSERT_TRUE(first.Ready() && second.Ready() && other.Ready());
    std::wstring upper = driver.Name();
    CharUpperBuffW(upper.data(), static_cast<DWORD>(upper.size()));
    EXPECT_EQ(PrBrusSameDrvs(upper.c_str(), nullptr, nullptr), 1);
    std::string log = first.WaitForEntries(2);
    Sleep(500);
    log = first.Log();
    EXPECT_EQ(OrderingTestEnv::CountEntries(log), 2u) << log;
    EXPECT_TRUE(Has(log, " /P \"" + Narrow(first.Printer()) + "\"\n")) << log;
    EXPECT_TRUE(Has(log, " /P \"" + Narrow(second.Printer()) + "\"\n")) << log;
    EXPECT_FALSE(Has(log, " /P \"" + Narrow(other.Printer()) + "\"\n")) << log;
    WaitForMutexGone(OrderMutex(first));
    WaitForMutexGone(OrderMutex(second));

    {
        UniqueHandle running(CreateMutexW(nullptr, TRUE, OrderMutex(first).c_str()));
        EXPECT_EQ(PrBrusSameDrvs(driver.Name().c_str(), L"", L""), 1);
        log = first.WaitForEntries(3);
    }
    Sleep(500);
    log = first.Log();
    ASSERT_EQ(OrderingTestEnv::CountEntries(log), 3u) << log;
    const std::string third = log.substr(log.rfind("[order]"));
    EXPECT_TRUE(Has(third, " /P \"" + Narrow(second.Printer()) + "\"\n")) << third;
    WaitForMutexGone(OrderMutex(second));
}

TEST_F(TrayOrderingTest, PackagePopUpShowsTheLevelsAndOrdersOnRequest) {
    PublishReply(env);
    std::vector<std::wstring> seen;
    int gauges = 0;
    ScopedDialogScript order([&](HWND d) {
        seen = {ItemText(d, IDC_PKG_TITLE),      ItemText(d, IDC_PKG_PRINTER),
                ItemText(d, IDC_PKG_INK1),       ItemText(d, IDC_PKG_LEVEL1),
                ItemText(d, IDC_PKG_LEVEL1 + 1), ItemText(d, IDC_PKG_LEVEL1 + 3),
                ItemText(d, IDC_PKG_TEXT)};
        for (HWND child = FindWindowExW(d, nullptr, L"VRORemainInkViewClass", nullptr);
             child != nullptr; child = FindWindowExW(d, child, L"VRORemainInkViewClass", nullptr)) {
            ++gauges;
        }
        PostMessageW(GetDlgItem(d, IDC_PKG_ORDER), BM_CLICK, 0, 0);
    });
    EXPECT_EQ(Package(L"Ink for the office printer", L"Order now and save."), 1);
    EXPECT_EQ(order.Count(), 1);
    const std::vector<std::wstring> expected = {L"Ink for the office printer",
                                                L"Printer: " + env.Printer(),
                                                L"Cyan",
                                                L"50 %",
                                                L"Empty",
                                                L"Unknown",
                                                L"Order now and save."};
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(gauges, 4);
    const std::string log = env.WaitForEntries(1);
    EXPECT_TRUE(Has(log, " /ASMRT\n /T \"\"\n")) << log;
    EXPECT_TRUE(Has(log, "/L \"32001EFF\"\n")) << log;
    WaitForMutexGone(OrderMutex(env));
}

TEST_F(TrayOrderingTest, PackagePopUpClosedStartsNothing) {
    std::wstring title, noLevels;
    ScopedDialogScript close([&](HWND d) {
        title = ItemText(d, IDC_PKG_TITLE);
        noLevels = IsWindowVisible(GetDlgItem(d, IDC_PKG_NOLEVELS)) ? L"shown" : L"hidden";
        PostMessageW(GetDlgItem(d, IDCANCEL), BM_CLICK, 0, 0);
    });
    EXPECT_EQ(Package(nullptr, L""), 1);
    EXPECT_EQ(close.Count(), 1);
    EXPECT_EQ(title, L"Keep your printer ready to print");  // the model's own heading
    EXPECT_EQ(noLevels, L"shown");                          // nothing published yet
    Sleep(500);
    EXPECT_EQ(env.Log(), "");
}

// Nothing happens and 1 comes back: null or empty names, an unknown printer, a printer of
// another driver. No dialog opens either.
TEST_F(TrayOrderingTest, BadInputDoesNothing) {
    const TrayInkRecord record = SampleRecord();
    const std::wstring printer = env.Printer();
    const wchar_t* p = printer.c_str();
    const wchar_t* d = kSampleDriver;
    const wchar_t* o = kSamplePort;
    const wchar_t* m = kSampleModel;
    const struct {
        const wchar_t *printer, *driver, *port, *model;
    } cases[] = {
        {nullptr, d, o, m},
        {p, nullptr, o, m},
        {p, d, nullptr, m},
        {p, d, o, nullptr},
        {L"", d, o, m},
        {p, L"", o, m},
        {p, d, L"", m},
        {p, d, o, L""},
        {L"KV No Such Printer", d, o, m},
        {p, L"KORVA KV-2000 Series", o, m},
    };
    ScopedDialogScript none([](HWND d) { PostMessageW(d, WM_COMMAND, IDCANCEL, 0); });
    for (const auto& c : cases) {
        EXPECT_EQ(PrBrusalPopUp(c.printer, c.driver, c.port, c.model,
                                const_cast<TrayInkRecord*>(&record)),
                  1);
        EXPECT_EQ(PrSmrtBrusalPopUp(c.printer, c.driver, c.port, c.model, nullptr), 1);
        EXPECT_EQ(PrPackagePopUp(c.printer, c.driver, c.port, c.model, nullptr, nullptr), 1);
    }
    EXPECT_EQ(PrBrusSameDrvs(nullptr, nullptr, nullptr), 1);
    EXPECT_EQ(PrBrusSameDrvs(L"", L"", L""), 1);
    EXPECT_EQ(PrBrusSameDrvs(L"KORVA KV-2000 Series", nullptr, nullptr), 1);
    EXPECT_EQ(none.Count(), 0);
    Sleep(500);
    EXPECT_EQ(env.Log(), "");
    // No per-user key was made for the unknown printer.
    std::wstring found;
    EXPECT_NE(GetTargetPrnKey(L"KV No Such Printer", false, &found), 0);
}

}  // namespace
