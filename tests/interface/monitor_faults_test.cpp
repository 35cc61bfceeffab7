// Monitoring exports under the call orders and library misbehaviour a host can meet.
#include <gtest/gtest.h>

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "support/sim_scenario.h"
#include "config/reg_key.h"
#include "config/sample_package.h"
#include "interface/exports.h"

namespace {

// Drives the monitoring exports against a simulated printer whose library calls can be made to
// fail or to report nonsense. A test writes a scenario, starts a run, makes its calls and then
// looks at the return codes, the simulator's call log or the registry. The run belongs to the
// process and not to the fixture, so it has to be ended before the scenario is replaced or the
// next test begins.
const wchar_t kDriver[] = L"KORVA KV-1000 Series";
const char kChannels[] =
    "channel = 0x10000005 0x0007\nchannel = 4 0x0004\n[status 4]\nreply = ascii st=04\n";
const wchar_t kTargetList[] = L"Software\\KORVA\\VRO3\\VROData\\KVLTarget\\";

// A rule has the form "function = result", optionally with "size=" and "times=". With "times=1"
// only the first call is affected, which lets a test watch the recovery on the second.
std::string Calls(const std::string& rules) {
    return "[calls]\n" + rules + "\n";
}

// The defaults make a start that succeeds; passing an empty model makes one that is refused with
// 1.
int Start(const ScopedPrinter& printer, const wchar_t* model = L"KV-1000",
          const wchar_t* resource = nullptr) {
    return PrMonitoringStart(nullptr, printer.Name().c_str(), kDriver, L"LPT1:", model, nullptr,
                             resource, nullptr);
}

int Poll() {
    int popup = 0, sound = 0, printing = 0, real = 0, simple = 0;
    return PrGetStatus(0, &popup, &sound, &printing, &real, &simple);
}

class MonitorFaults : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(m_printer.Added()); }
    // Ends a run that a test left open, also after a failed assertion. With one run open, the
    // first call returns 0 and the second returns 1, which stops the loop. The counter limits it
    // to four calls should the export keep returning 0.
    void TearDown() override {
        while (PrMonitoringEnd() == 0 && ++m_ends < 4) {
        }
    }
    void Simulate(const std::string& extra = {}) {
        m_sim.reset();  // its files are shared with the next one's
        m_sim = std::make_unique<SimScenario>(
            PrinterScenario(m_printer.Name(), "KV-1000", kChannels, extra));
    }
    // Every load of the library was matched by its release.
    void ExpectLibraryFreed() {
        // The log is printed on a mismatch, as the counts alone do not show which call went
        // unmatched.
        EXPECT_EQ(m_sim->CountCalls("QXInitialize("), m_sim->CountCalls("QXRelease("))
            << m_sim->Log();
        // GetModuleHandleW adds no reference, so asking does not itself keep the library loaded.
        EXPECT_EQ(GetModuleHandleW(L"QXAPI.DLL"), nullptr);
    }

    // Members are destroyed in reverse order: the scenario goes first, then the printer, then the
    // user hive they worked in.
    ScopedUserHive m_hive;
    ScopedPrinter m_printer;
    std::unique_ptr<SimScenario> m_sim;
    int m_ends = 0;
};

}  // namespace

TEST_F(MonitorFaults, UnusualCallOrdersKeepOneReferenceAndFreeTheLibrary) {
    struct Step {
        const char* what;
        std::function<int(const ScopedPrinter&)> call;
        int expected;
    };
    const auto start = [](const ScopedPrinter& p) { return Start(p); };
    const auto refused = [](const ScopedPrinter& p) { return Start(p, L""); };
    const auto channel = [](const ScopedPrinter&) { return PrGetChannel(nullptr); };
    const auto end = [](const ScopedPrinter&) { return PrMonitoringEnd(); };
    // Each row is one sequence with the result expected at every step. In the fifth, two starts
    // are balanced by a single end, so the second start must not take another reference. In the
    // third, a refused start leaves nothing to end, so the end returns 1.
    const std::vector<std::vector<Step>> orders = {
        {{"start", start, 0}, {"end", end, 0}},
        {{"start", start, 0}, {"end", end, 0}, {"end", end, 1}},
        {{"refused start", refused, 1}, {"end", end, 1}},
        {{"refused start", refused, 1}, {"start", start, 0}, {"end", end, 0}},
        {{"start", start, 0}, {"start", start, 0}, {"end", end, 0}},
        {{"start", start, 0}, {"channel", channel, 0}, {"channel", channel, 0}, {"end", end, 0}},
    };
    for (size_t i = 0; i < orders.size(); ++i) {
        SCOPED_TRACE("order " + std::to_string(i));
        Simulate();
        for (const Step& step : orders[i]) {
            SCOPED_TRACE(step.what);
            EXPECT_EQ(step.call(m_printer), step.expected);
        }
        ExpectLibraryFreed();
        // Compares the two counts with each other and not with a fixed number, so it suits rows
        // with and without channel calls.
        EXPECT_EQ(m_sim->CountCalls("QXOpenChannel("), m_sim->CountCalls("QXCloseChannel("));
    }
}

TEST_F(MonitorFaults, HugeReportedSizesAreRefused) {
    // The call fails with -4 and asks for 2,000,000,000 bytes, once. The export has to give up on
    // that size instead of using it.
    const char huge[] = " = -4 size=2000000000 times=1";
    Simulate(Calls(std::string("QXGetAvailableChannel") + huge));
    ASSERT_EQ(Start(m_printer), 0);
    EXPECT_EQ(PrGetChannel(nullptr), 1);
    EXPECT_EQ(PrGetChannel(nullptr), 0);  // the next read is believed again
    EXPECT_EQ(PrMonitoringEnd(), 0);

    Simulate(Calls(std::string("QXGetStatus") + huge));
    ASSERT_EQ(Start(m_printer), 0);
    ASSERT_EQ(PrGetChannel(nullptr), 0);
    EXPECT_EQ(Poll(), -1);  // busy, as when memory cannot be had
    EXPECT_EQ(Poll(), 1);
    EXPECT_EQ(PrMonitoringEnd(), 0);

    Simulate(Calls(std::string("QXGetDeviceID") + huge));
    // Started as KV-9000 while the simulated printer calls itself KV-1000. The first check learns
    // nothing and gives 0; the second reads the ID and reports the difference with 2.
    ASSERT_EQ(Start(m_printer, L"KV-9000"), 0);
    EXPECT_EQ(PrCheckModelID(), 0);
    EXPECT_EQ(PrCheckModelID(), 2);
}

TEST_F(MonitorFaults, ChannelCountWithoutListSelectsNothing) {
    // The call returns 2 as if two channels existed, but the rule supplies no list to go with the
    // count.
    Simulate(Calls("QXGetAvailableChannel = 2 times=1"));
    ASSERT_EQ(Start(m_printer), 0);
    // Preset to a nonzero value, to show that the failing call writes 0 and does not merely leave
    // the variable alone.
    DWORD channel = 1;
    EXPECT_EQ(PrGetChannel(&channel), 1);
    EXPECT_EQ(channel, 0u);
    EXPECT_EQ(PrGetChannel(&channel), 0);
    EXPECT_EQ(channel, 4u);
}

TEST_F(MonitorFaults, EachPrinterGetsItsOwnDeviceID) {
    ScopedPrinter other;
    ASSERT_TRUE(other.Added());
    // Both printers are described in one scenario. Both runs are started as KV-1000, so the
    // differing results, 1 and then 2, can come only from the device IDs.
    m_sim = std::make_unique<SimScenario>(
        PrinterScenario(m_printer.Name(), "KV-1000", kChannels) +
        "[printer]\nname = " + std::string(other.Name().begin(), other.Name().end()) +
        "\ndevice_id = MFG:Korva;CMD:KVL,BDC;MDL:KV-2000;CLS:PRINTER;\n" + kChannels);
    ASSERT_EQ(Start(m_printer), 0);
    EXPECT_EQ(PrCheckModelID(), 1);
    EXPECT_EQ(PrMonitoringEnd(), 0);
    ASSERT_EQ(Start(other), 0);
    EXPECT_EQ(PrCheckModelID(), 2);  // its device ID names the KV-2000
}

TEST_F(MonitorFaults, PollAfterAFailedFillPublishesIntoNoOtherPrintersKey) {
    Simulate();
    ASSERT_EQ(Start(m_printer), 0);
    ASSERT_EQ(PrGetChannel(nullptr), 0);
    ASSERT_EQ(Poll(), 1);
    CRegKey first;
    ASSERT_TRUE(first.Open(HKEY_CURRENT_USER, std::wstring(kTargetList) + L"P0000000000000000",
                           false, KEY_ALL_ACCESS));
    ASSERT_TRUE(first.HasValue(L"Status"));
    // Removes the published status and plants 7 in "ComStatus", so that a later write to this key
    // by the poll would show.
    ASSERT_EQ(RegDeleteValueW(first.Handle(), L"Status"), ERROR_SUCCESS);
    first.WriteDword(L"ComStatus", 7);

    // Another printer whose model has no data file: the record keeps no key of the first one.
    ScopedPrinter other;
    ASSERT_TRUE(other.Added());
    // Handles another printer while the first one's run is still on. The poll after it is judged
    // only by what it leaves in the first key, so its result is ignored.
    EXPECT_EQ(PrReleaseRegistry(other.Name().c_str(), kDriver, L"LPT1:", L"KV-9999"), 0);
    Poll();
    EXPECT_FALSE(first.HasValue(L"Status"));
    EXPECT_EQ(first.ReadDword(L"ComStatus", 0), 7u);
}
