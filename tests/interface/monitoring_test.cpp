// The monitoring exports on a sample printer served by the printer simulator.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "support/sim_scenario.h"

#include <cstring>
#include "config/sample_package.h"
#include "interface/exports.h"
#include "support/test_support.h"

namespace {

// Follows a monitoring run through its ordinary life: start, channel selection, model check, timer
// query and end. The simulator plays the printer, and the scenario text decides which channels and
// device ID the exports get to see. The scenario must exist before the start, and the run must be
// ended before the scenario goes away.
const wchar_t kDriver[] = L"KORVA KV-1000 Series";
const char kUsbChannels[] =
    "channel = 0x10000005 0x0007\nchannel = 4 0x0004\n[status 4]\nreply = ascii st=04\n";
// Both values carry the extra bit 0x8000 compared with the USB list: 0x8004 against 0x0004 for
// channel 4. The order of the channels is reversed as well.
const char kNetworkChannels[] =
    "channel = 4 0x8004\nchannel = 0x10000005 0x8007\n[status 4]\nreply = ascii st=04\n";

class Monitoring : public ::testing::Test {
  protected:
    // The model names only what the simulated printer reports; the export is given KV-1000 each
    // time, which is how the model tests create a mismatch. An ASSERT that fails here leaves this
    // helper only, not the test that called it.
    void Start(const std::string& model, const char* channels) {
        ASSERT_TRUE(m_printer.Added());
        m_sim = std::make_unique<SimScenario>(PrinterScenario(m_printer.Name(), model, channels));
        ASSERT_EQ(PrMonitoringStart(nullptr, m_printer.Name().c_str(), kDriver, L"LPT1:",
                                    L"KV-1000", nullptr, nullptr, nullptr),
                  0);
    }
    // Runs before the members are destroyed, so the run ends while its scenario still exists. The
    // result is ignored because a test may already have ended the run.
    void TearDown() override { PrMonitoringEnd(); }

    ScopedUserHive m_hive;
    ScopedPrinter m_printer;
    std::unique_ptr<SimScenario> m_sim;
};

}  // namespace

TEST_F(Monitoring, OpensTheStatusChannelAndKeepsARunningRun) {
    Start("KV-1000", kUsbChannels);
    DWORD channel = 0;
    EXPECT_EQ(PrGetChannel(&channel), 0);
    // Channel 4 is selected although 0x10000005 stands first in the list.
    EXPECT_EQ(channel, 4u);
    // A second start keeps the run with its open channel.
    EXPECT_EQ(PrMonitoringStart(nullptr, m_printer.Name().c_str(), kDriver, L"LPT1:", L"KV-1000",
                                nullptr, nullptr, nullptr),
              0);
    int network = -1;
    EXPECT_EQ(PrGetTimerValue(0, &network), 10);
    EXPECT_EQ(network, 0);
    EXPECT_EQ(PrMonitoringEnd(), 0);
    // One close for the whole test shows that the second start did not close and reopen the
    // channel.
    EXPECT_EQ(m_sim->CountCalls("QXCloseChannel("), 1);
}

TEST_F(Monitoring, ModelCheckIgnoresLetterCase) {
    Start("kv-1000", kUsbChannels);
    EXPECT_EQ(PrCheckModelID(), 1);
}

TEST_F(Monitoring, ModelCheckReportsAnotherModel) {
    Start("KV-2000", kUsbChannels);
    EXPECT_EQ(PrCheckModelID(), 2);
}

TEST_F(Monitoring, ModelCheckWithoutModelFieldLearnsNothing) {
    ASSERT_TRUE(m_printer.Added());
    // Written out by hand because the device ID must lack its MDL field. Without a model to
    // compare, the check returns 0, neither the 1 of a match nor the 2 of a mismatch.
    m_sim = std::make_unique<SimScenario>(
        "[printer]\nname = " + std::string(m_printer.Name().begin(), m_printer.Name().end()) +
        "\ndevice_id = MFG:Korva;CLS:PRINTER;\n" + kUsbChannels);
    ASSERT_EQ(PrMonitoringStart(nullptr, m_printer.Name().c_str(), kDriver, L"LPT1:", L"KV-1000",
                                nullptr, nullptr, nullptr),
              0);
    EXPECT_EQ(PrCheckModelID(), 0);
}

TEST_F(Monitoring, JobPrintingToAFilePortIsHandedOffWithoutARun) {
    ASSERT_TRUE(m_printer.Added());
    m_sim =
        std::make_unique<SimScenario>(PrinterScenario(m_printer.Name(), "KV-1000", kUsbChannels));
    std::vector<BYTE> blob(50, 0);
    // Copies four bytes in the machine's own order and checks no bounds. The highest offset used
    // is 32, which ends at 36, well inside the 50 bytes.
    auto put32 = [&blob](size_t at, uint32_t v) { std::memcpy(&blob[at], &v, 4); };
    // The numbers must agree with the layout: 50 is the length of the blob, and 42 and 8 are the
    // offset and byte length of the digits copied in below. Four wide characters take 8 bytes, and
    // 42 + 8 = 50, so the text ends with the blob and has no terminator.
    put32(0, 50);
    put32(4, 24);
    put32(8, 16);
    put32(16, 1);
    put32(20, 2);
    put32(24, 42);
    put32(28, 8);
    put32(32, 10);
    blob[40] = 1;
    // 7 and the 3 used later differ in a single bit, the one worth 4, so that bit alone decides
    // between the hand-off and a run.
    blob[41] = 7;
    const wchar_t digits[] = L"1234";
    std::memcpy(&blob[42], digits, 8);
    EXPECT_EQ(PrMonitoringStart(nullptr, m_printer.Name().c_str(), kDriver, L"LPT1:", L"KV-1000",
                                nullptr, nullptr, blob.data()),
              1);
    DWORD channel = 1;
    EXPECT_EQ(PrGetChannel(&channel), 1);  // no monitoring run was opened
    EXPECT_EQ(channel, 0u);
    // Without the file-port mark the same blob opens a run.
    blob[41] = 3;
    EXPECT_EQ(PrMonitoringStart(nullptr, m_printer.Name().c_str(), kDriver, L"LPT1:", L"KV-1000",
                                nullptr, nullptr, blob.data()),
              0);
}

TEST(MonitoringTimer, TimerValueComesFromTheDriverDataOrTheResourceModule) {
    ScopedUserHive hive;
    // This test edits the driver's setup file, so it works on a private driver and not on the
    // shared sample.
    PrivateDriver driver;
    ASSERT_TRUE(driver.Ready());
    ScopedPrinter printer(L"KV Test", driver.Name());
    ASSERT_TRUE(printer.Added());
    SimScenario sim(PrinterScenario(printer.Name(), "KV-1000", kNetworkChannels));
    ASSERT_EQ(PrMonitoringStart(nullptr, printer.Name().c_str(), driver.Name().c_str(), L"LPT1:",
                                L"KV-1000", nullptr, nullptr, nullptr),
              0);
    // Changed while the run is already on, so the period must be looked up at each query and not
    // remembered from the start. Of "15,30" the call returns the first number. The search text
    // stops before the value, so it still finds the line after an earlier replacement.
    driver.ReplaceSetupLine("REGENTER = DRIVER, \"LocalMonitoringTimer\"",
                            "REGENTER = DRIVER, \"LocalMonitoringTimer\", \"15,30\"");
    int network = -1;
    EXPECT_EQ(PrGetTimerValue(0, &network), 15);
    EXPECT_EQ(network, 0);
    driver.ReplaceSetupLine("REGENTER = DRIVER, \"LocalMonitoringTimer\"",
                            "REGENTER = DRIVER, \"LocalMonitoringTimer\", \"0\"");
    // A period of zero is refused and not passed on to the host.
    EXPECT_EQ(PrGetTimerValue(0, &network), -1);
    // A network channel that this call selected takes the network period.
    driver.ReplaceSetupLine("REGENTER = DRIVER, \"NetworkMonitoringTimer\"",
                            "REGENTER = DRIVER, \"NetworkMonitoringTimer\", \"45\"");
    EXPECT_EQ(PrGetTimerValue(4, &network), 45);
    EXPECT_EQ(network, 1);
    // No value: the resource module's 10 seconds, three times over the network.
    driver.ReplaceSetupLine("REGENTER = DRIVER, \"NetworkMonitoringTimer\"", "; no network period");
    // 10 seconds from the resource module times 3 for a network channel gives 30.
    EXPECT_EQ(PrGetTimerValue(4, &network), 30);
    EXPECT_EQ(network, 1);
    // There is no fixture here to end the run, and the simulator is destroyed when the function
    // returns.
    EXPECT_EQ(PrMonitoringEnd(), 0);
}
