// The binding against the printer simulator, installed as the sample package names it.
#include <gtest/gtest.h>

#include <vector>

#include "comm/qx_api_base.h"
#include "comm/qx_api_channel.h"
#include "comm/qx_api_lock.h"
#include "config/sample_package.h"
#include "interface/module_state.h"
#include "support/sim_scenario.h"

namespace {

// The channel lines come first because they continue the printer section that PrinterScenario puts
// before them. Channel 4 has only mode bit 0x0004, which is enough for status but not for
// commands; the other two have mode bits 0x0007 and 0x0003.
const char kChannels[] =
    "channel = 0x10000005 0x0007\nchannel = 4 0x0004\nchannel = 0x2000001 0x0003\n"
    "[status 4]\nreply = ascii st=04 iq=64,32\n";

class QxBinding : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(m_printer.Added());
        // Created here and not as a plain member, because the scenario needs the name of a printer
        // known to have been added.
        m_sim =
            std::make_unique<SimScenario>(PrinterScenario(m_printer.Name(), "KV-1000", kChannels));
        ASSERT_EQ(Globals().BaseInfo.SetPrinterInformation(m_printer.Name().c_str(),
                                                           L"KORVA KV-1000 Series", L"LPT1:",
                                                           L"KV-1000", nullptr, nullptr, nullptr),
                  1);
    }
    // Declared first, so the hive is in place before the printer is added and goes away after it.
    ScopedUserHive m_hive;
    ScopedPrinter m_printer;
    std::unique_ptr<SimScenario> m_sim;
};

}  // namespace

TEST_F(QxBinding, LoadsTheDriversLibraryAndCachesDeviceIdAndChannels) {
    {
        // The inner block matters: both channel objects have to be destroyed before the counts
        // below, since the library is released with its last user.
        CQxApiChannel channel(1, m_printer.Name().c_str(), 0, kModeMaskCommand);
        ASSERT_TRUE(channel.IsEnable());
        wchar_t loaded[MAX_PATH] = {};
        GetModuleFileNameW(CQxApiBase::Instance().Module(), loaded, MAX_PATH);
        EXPECT_NE(std::wstring(loaded).find(L"\\spool\\drivers\\"), std::wstring::npos) << loaded;
        EXPECT_EQ(channel.QXGetDeviceID(1, &m_printer.Name()),
                  L"MFG:Korva;CMD:KVL,BDC;MDL:KV-1000;CLS:PRINTER;");
        EXPECT_EQ(channel.SearchStatusChannel(), 4u);
        ASSERT_GT(channel.OpenChannel(), 0);
        std::vector<char> reply(64);
        int size = 0;
        // A null buffer only asks for the size. The next call passes the real buffer with its
        // capacity in size, which the library reads and then overwrites.
        EXPECT_EQ(channel.QXGetStatus(channel.ChannelHandle(), nullptr, &size), kQxSizeNeeded);
        size = static_cast<int>(reply.size());
        EXPECT_GT(channel.QXGetStatus(channel.ChannelHandle(), reply.data(), &size), 0);
        EXPECT_EQ(std::string(reply.data(), 7), "@BDC ST");
        EXPECT_EQ(channel.SelectChannel(0x10000005, kModeMaskCommand), -1);  // open: refused
        channel.CloseChannel();

        // Second requests in the same process come from the cache.
        CQxApiChannel again(1, m_printer.Name().c_str(), 0x10000005, kModeMaskCommand);
        EXPECT_TRUE(again.IsSelected());
        EXPECT_FALSE(again.QXGetDeviceID(1, &m_printer.Name()).empty());
    }
    // Although two objects asked for the device ID, the library saw one pair of calls: one for the
    // size and one for the data.
    EXPECT_EQ(m_sim->CountCalls("QXGetDeviceID("), 2);          // size probe and read, once
    EXPECT_EQ(m_sim->CountCalls("QXGetAvailableChannel("), 2);  // likewise
    EXPECT_EQ(m_sim->CountCalls("QXRelease("), 1);              // last handle gone: unloaded
    EXPECT_EQ(CQxApiBase::Instance().Module(), nullptr);
}

// A refused selection returns 0 and leaves an empty entry, both for channel 4, which lacks the
// command mode, and for a channel the printer doesn't have. A successful one stores the channel's
// full mode 0x0007, not just the requested bit.
TEST_F(QxBinding, ChannelWithoutTheRequestedModeIsNotSelected) {
    CQxApiChannel channel(1, m_printer.Name().c_str(), 0, kModeMaskCommand);
    EXPECT_EQ(channel.SelectChannel(4, kModeMaskCommand), 0);
    EXPECT_EQ(channel.SelectedEntry().dwChannel, 0u);
    EXPECT_EQ(channel.SelectedEntry().wMode, 0);
    EXPECT_EQ(channel.SelectChannel(0x30000000, kModeMaskStatus), 0);
    EXPECT_EQ(channel.SelectChannel(0x10000005, kModeMaskStatus), 1);
    EXPECT_EQ(channel.SelectedEntry().wMode, 0x0007);
}

TEST_F(QxBinding, InitializeResultDecidesAndOnlyNegativeResultsAreRetried) {
    // The first rule serves one call and is then used up, so the results are -5 and afterwards 1.
    m_sim->Rewrite("[calls]\nQXInitialize = -5 times=1\nQXInitialize = 1\n" +
                   PrinterScenario(m_printer.Name(), "KV-1000", kChannels));
    {
        // Stays alive with the others to the end of the block, which keeps the library loaded.
        // Otherwise the stored result 1 would not be there for the third object.
        CQxApi first;
        EXPECT_FALSE(first.IsEnable());
        EXPECT_EQ(CQxApiBase::Instance().InitializeResult(), -5);
        CQxApi second;  // a negative result is tried again
        EXPECT_FALSE(second.IsEnable());
        EXPECT_EQ(CQxApiBase::Instance().InitializeResult(), 1);
        CQxApi third;  // 1 is kept while the library stays loaded
        EXPECT_FALSE(third.IsEnable());
        CQxApiChannel channel(1, m_printer.Name().c_str(), 4, kModeMaskStatus);
        EXPECT_FALSE(channel.IsSelected());
    }
    // Four objects caused only two initialize calls, and the channel list was never requested
    // because the binding wasn't enabled.
    EXPECT_EQ(m_sim->CountCalls("QXInitialize("), 2);
    EXPECT_EQ(m_sim->CountCalls("QXGetAvailableChannel("), 0);
}

TEST_F(QxBinding, FaultInsideTheLibraryBecomesMinus99) {
    // The fault is limited to two calls, so the third reaches the normal answer and shows that
    // library and handle are still usable after a fault.
    m_sim->Rewrite("[calls]\nQXGetStatus = fault times=2\n" +
                   PrinterScenario(m_printer.Name(), "KV-1000", kChannels));
    CQxApiChannel channel(1, m_printer.Name().c_str(), 4, kModeMaskStatus);
    ASSERT_GT(channel.OpenChannel(), 0);
    int size = 0;
    EXPECT_EQ(channel.QXGetStatus(channel.ChannelHandle(), nullptr, &size), kQxFault);
    EXPECT_EQ(channel.QXGetStatus(channel.ChannelHandle(), nullptr, &size), kQxFault);
    EXPECT_EQ(channel.QXGetStatus(channel.ChannelHandle(), nullptr, &size), kQxSizeNeeded);
    channel.CloseChannel();
}

TEST(QxApiLock, GuardIsExclusiveAndOnlyItsOwnerReleasesIt) {
    const DWORD me = GetCurrentThreadId();
    // The mutex is created without being owned, so its mere existence under this name is enough to
    // refuse the lock. Closing its only handle removes the name again.
    HANDLE foreign = CreateMutexW(nullptr, FALSE, L"VROPIC_MUTEX_QXAPI");  // another user's hold
    ASSERT_NE(foreign, nullptr);
    EXPECT_EQ(LockQxApiUse(me), 0);
    CloseHandle(foreign);
    ASSERT_EQ(LockQxApiUse(me), 1);
    // The owner is whatever thread id is passed in, so one thread can play two owners; me + 1
    // stands for the second.
    EXPECT_EQ(LockQxApiUse(me + 1), 0);
    UnlockQxApiUse(me + 1);  // not the owner: still held
    EXPECT_EQ(LockQxApiUse(me + 1), 0);
    UnlockQxApiUse(me);
    EXPECT_EQ(LockQxApiUse(me + 1), 1);
    UnlockQxApiUse(me + 1);
}
