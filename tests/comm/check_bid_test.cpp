// Library generation, shared printers, monitoring permission and the status agent control.
#include <gtest/gtest.h>

#include "comm/check_bid.h"
#include "support/sim_scenario.h"
#include "comm/wagent_control.h"
#include "config/reg_key.h"
#include "config/sample_package.h"
#include "package_installer.h"

namespace {

const char kDriverLine[] = "REGENTER = DRIVER, \"";

// Returns the start of a setup line up to the closing quote of the name, without a value. Used as
// the search text it finds the line whatever value stands there, so a test can replace the same
// line repeatedly.
std::string DriverValue(const char* name) {
    return std::string(kDriverLine) + name + "\"";
}

class CheckBidTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(m_driver.Ready());
        ASSERT_TRUE(m_printer.Added());
    }
    // Builds a new CCheckBid for each call, so a setup line changed just before is taken into
    // account.
    int Generation() { return CCheckBid(m_driver.Name(), m_printer.Name()).Generation(); }

    // Must stay declared before m_printer, whose initializer uses the driver's name. Destruction
    // runs the other way, so the printer goes before its driver.
    PrivateDriver m_driver;
    ScopedPrinter m_printer{L"KV Test", m_driver.Name()};
};

}  // namespace

TEST_F(CheckBidTest, GenerationFromVersionOrLibraryName) {
    EXPECT_EQ(Generation(), 1);  // the sample's QXAPI_VERSION 1
    m_driver.ReplaceSetupLine(DriverValue("QXAPI_VERSION"), DriverValue("QXAPI_VERSION") + ", 3");
    EXPECT_EQ(Generation(), 3);
    // A version above the newest known generation counts as the newest: 7 gives 4.
    m_driver.ReplaceSetupLine(DriverValue("QXAPI_VERSION"), DriverValue("QXAPI_VERSION") + ", 7");
    EXPECT_EQ(Generation(), 4);
    // No version: the library file's name decides.
    m_driver.ReplaceSetupLine(DriverValue("QXAPI_VERSION"), DriverValue("QXAPI_VERSION") + ", 0");
    m_driver.ReplaceSetupLine(DriverValue("QXAPI32") + ", DRIVERDIR",
                              DriverValue("QXAPI32") + ", DRIVERDIR + \"\\QXAPI4.DLL\", BUILD64");
    EXPECT_EQ(Generation(), 4);
    EXPECT_EQ(CCheckBid(L"", m_printer.Name()).Generation(), 1);
}

TEST_F(CheckBidTest, AgentControlDecidesForTheNewestGeneration) {
    m_driver.ReplaceSetupLine(DriverValue("QXAPI_VERSION"), DriverValue("QXAPI_VERSION") + ", 4");
    // The replacement holds a line break, so one setup line becomes two: the agent type and the
    // control library.
    m_driver.ReplaceSetupLine(DriverValue("WAgentType"), DriverValue("WAgentType") + ", 1\n" +
                                                             DriverValue("WAgentControlDll") +
                                                             ", DRIVERDIR + \"\\KVWAGENT.dll\"");
    SimScenario sim(PrinterScenario(m_printer.Name(), "KV-1000", "channel = 4 0x0004") +
                    "[wagent]\nstate = 0\n");
    CCheckBid bid(m_driver.Name(), m_printer.Name());
    ASSERT_EQ(bid.Generation(), 4);
    EXPECT_EQ(bid.IsMonitoringAllowed(), 0);  // installed, stopped

    CWAgentControl agent;
    // Must come before Bind, since it checks the answer of an unbound object.
    EXPECT_EQ(agent.Request(1, nullptr, 0), -1);  // not bound
    ASSERT_EQ(agent.Bind(m_driver.Name(), m_printer.Name()), 1);
    // Request 2 on the worker: install, then start the stopped agent; the window learns it.
    HWND window =
        CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    // 0 means only that the worker has taken the request. The outcome arrives later as a posted
    // message, whose wParam repeats the request number.
    ASSERT_EQ(agent.Request(2, window, WM_APP + 7), 0);
    MSG msg{};
    bool posted = false;
    // At most 200 waits of 25 ms, about 5 s. The message filter leaves other messages in the
    // queue.
    for (int i = 0; i < 200 && !posted; ++i) {
        posted = PeekMessageW(&msg, window, WM_APP + 7, WM_APP + 7, PM_REMOVE) != FALSE;
        if (!posted) Sleep(25);
    }
    ASSERT_TRUE(posted);
    EXPECT_EQ(msg.wParam, 2u);
    EXPECT_EQ(agent.Check(), 1);
    // Without a window the result is returned directly, so Check can be asked on the next line.
    EXPECT_EQ(agent.Request(3, nullptr, 0), 1);  // uninstall, at once
    EXPECT_EQ(agent.Check(), -1);
    DestroyWindow(window);
}

// The rejected values stay in the key while others are added, so the final 1 comes from QXP03
// alone. Its lower-case text shows that case doesn't matter.
TEST(CheckBidShared, RequestRouterValueMarksASharedPrinter) {
    CRegKey router;
    ASSERT_TRUE(
        router.Open(HKEY_LOCAL_MACHINE, L"Software\\KORVA\\QXPrinter\\QXRequestRouter", true));
    EXPECT_EQ(CCheckBid::IsShared(), 0);
    router.WriteSz(L"QXP1", L"SHARE");   // four characters
    router.WriteSz(L"QXP0A", L"SHARE");  // no two digits at the end
    router.WriteSz(L"QXP02", L"LOCAL");
    EXPECT_EQ(CCheckBid::IsShared(), 0);
    router.WriteSz(L"QXP03", L"share");
    EXPECT_EQ(CCheckBid::IsShared(), 1);
    // The key is closed and then deleted through its parent, so no SHARE value is left to make a
    // later IsShared call answer 1.
    router.Close();
    CRegKey parent;
    ASSERT_TRUE(
        parent.Open(HKEY_LOCAL_MACHINE, L"Software\\KORVA\\QXPrinter", false, KEY_ALL_ACCESS));
    parent.DeleteSubKeyTree(L"QXRequestRouter");
}
