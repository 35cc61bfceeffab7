// Without the smart-ordering module the ordering program gets the plain command text.
#include <gtest/gtest.h>

#include "ordering/ink_order.h"
#include "ordering_test_env.h"

namespace {

class InkOrderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(m_driver.Ready());
        ASSERT_TRUE(env.Ready());
    }
    void SetLevels(DWORD value) {
        for (int i = 1; i <= 4; ++i) {
            env.SetUserValue((L"InkOrderLevel_" + std::to_wstring(i)).c_str(), value);
        }
    }
    // The name is built from the last part of the per-user key, so a key ending in
    // "\P0000000000000003" gives "/P P0000000000000003/M K_VORD1.EXE".
    std::wstring OrderMutex() const {
        return L"/P " + env.UserKey().substr(env.UserKey().find_last_of(L'\\') + 1) +
               L"/M K_VORD1.EXE";
    }
    // Must stay declared before env: members are built in this order, and env adds its printer
    // with this driver's name.
    PrivateDriver m_driver;
    OrderingTestEnv env{m_driver.Name()};
};

TEST_F(InkOrderTest, PlainKindWhenTheSmartModuleIsMissing) {
    m_driver.ReplaceSetupLine("REGENTER = DRIVER, \"SMRT_BRUSAL\"",
                              "REGENTER = DRIVER, \"SMRT_BRUSAL\", DRIVERDIR + \"\\K_VNONE1.DLL\"");
    SetLevels(20);
    CInkOrder order(env.OrderPrinter());
    EXPECT_EQ(order.PopupInkOrder(StatusWithLevels({0, 40, 50, 80})), 1);
    const std::string log = env.WaitForEntries(1);
    // An empty ink is due whatever the remembered border, hence AUTO00. The line break right after
    // "/A" matters, as it tells the plain form from "/ASMRT".
    EXPECT_NE(log.find(" /A\n /T \"AUTO00\"\n"), std::string::npos) << log;
    EXPECT_EQ(log.find("/TC"), std::string::npos) << log;
    EXPECT_EQ(log.find("/CN"), std::string::npos) << log;
    WaitForMutexGone(OrderMutex());
}

// The tray may ask for the smart kind; without its module the ordering program gets the plain
// text rather than options it could not serve.
TEST_F(InkOrderTest, RequestedSmartKindFallsBackToPlain) {
    m_driver.ReplaceSetupLine("REGENTER = DRIVER, \"SMRT_BRUSAL\"",
                              "REGENTER = DRIVER, \"SMRT_BRUSAL\", DRIVERDIR + \"\\K_VNONE1.DLL\"");
    CInkOrder order(env.OrderPrinter());
    OrderInk ink;
    ink.byLevel = 30;
    ink.wColorCode = 3;
    EXPECT_EQ(order.CallRequestedOrder({ink}, CInkOrder::RequestedKind::Smart), 1);
    const std::string log = env.WaitForEntries(1);
    EXPECT_NE(log.find(" /A\n /T \"\"\n"), std::string::npos) << log;
    EXPECT_EQ(log.find("/TC"), std::string::npos) << log;
    WaitForMutexGone(OrderMutex());
}

}  // namespace
