// The built stand-in QXAPI.DLL, loaded by path and bound by name as the library binds it.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

#include "comm/qx_api_defs.h"
#include "config/win_handles.h"
#include "support/sim_scenario.h"

namespace {

using namespace std::string_literals;

const char kSample[] =
    "# The sample printer on USB\n"
    "[printer]\n"
    "name = Korva KV-1000\n"
    "port = USB001\n"
    "device_id = MFG:Korva;CMD:KVL;MDL:KV-1000;CLS:PRINTER;\n"
    "channel = 0x10000005 0x0007\n"
    "channel = 4 0x0004\n"
    "\n"
    "[status 0x10000005]\n"
    "reply = ascii st=04 iq=64,32,NA\n"
    "reply = busy\n"
    "reply = none\n"
    "\n"
    "[command]\n"
    "prefix = \"ii\" 02 00 01 01\n"
    "reply = \"@BDC PS\\r\\nII:01;LOG:X;\" 0C\n";

// Must equal the name entry of the scenario, since printers are looked up by it.
const char kPrinter[] = "Korva KV-1000";

// The entry points of the loaded module. They are valid only while the module member holds the
// library, so nothing may be called through them after it is reset.
struct QxApi {
    UniqueModule module;
    PFN_QXInitialize Initialize = nullptr;
    PFN_QXRelease Release = nullptr;
    PFN_QXGetAvailableChannel GetAvailableChannel = nullptr;
    PFN_QXGetDeviceID GetDeviceID = nullptr;
    PFN_QXOpenChannel OpenChannel = nullptr;
    PFN_QXCloseChannel CloseChannel = nullptr;
    PFN_QXGetStatus GetStatus = nullptr;
    PFN_QXSend Send = nullptr;
    PFN_QXReceive Receive = nullptr;
    PFN_QXReceiveCancel ReceiveCancel = nullptr;
    PFN_QXSetOption SetOption = nullptr;
    PFN_QXGetOption GetOption = nullptr;
    PFN_QXGetEnvInfo GetEnvInfo = nullptr;

    // Assertions that end a test need a void function and only leave this one, so SetUp wraps the
    // call to stop there as well.
    void Load() {
        module.reset(LoadLibraryW(PackageModulePath(L"QXAPI.dll").c_str()));
        ASSERT_TRUE(module.valid());
        BindExport(module.get(), Initialize, "QXInitialize");
        BindExport(module.get(), Release, "QXRelease");
        BindExport(module.get(), GetAvailableChannel, "QXGetAvailableChannel");
        BindExport(module.get(), GetDeviceID, "QXGetDeviceID");
        BindExport(module.get(), OpenChannel, "QXOpenChannel");
        BindExport(module.get(), CloseChannel, "QXCloseChannel");
        BindExport(module.get(), GetStatus, "QXGetStatus");
        BindExport(module.get(), Send, "QXSend");
        BindExport(module.get(), Receive, "QXReceive");
        BindExport(module.get(), ReceiveCancel, "QXReceiveCancel");
        BindExport(module.get(), SetOption, "QXSetOption");
        BindExport(module.get(), GetOption, "QXGetOption");
        BindExport(module.get(), GetEnvInfo, "QXGetEnvInfo");
        ASSERT_FALSE(testing::Test::HasFailure());  // never call a missing entry
    }

    // One status read as the library does it: probe, then a zero-filled buffer of size + 1.
    std::string ReadStatus(int handle, int* result) {
        // The probe passes no buffer and size 0. It does not use up a reply, so the probe and the
        // read after it return the same one.
        int size = 0;
        *result = GetStatus(handle, nullptr, &size);
        // Any other result, such as "not available now" or 0 for no reply, goes to the caller
        // through result, with an empty text.
        if (*result != kQxSizeNeeded) return {};
        std::string buffer(size + 1, '\0');
        *result = GetStatus(handle, buffer.data(), &size);
        // A positive result means data. The text is cut by its length and not at the first zero,
        // because a status reply can contain zero bytes.
        return *result > 0 ? buffer.substr(0, size) : std::string();
    }
};

class QxApiModule : public testing::Test {
  protected:
    // The module reads its environment at the first call, after Start().
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(api.Load()); }
    void Start(const std::string& scenario) { files = std::make_unique<SimScenario>(scenario); }
    void TearDown() override {
        // The module is unloaded first, while the scenario and log files it works with still
        // exist.
        api.module.reset();
        files.reset();
    }

    std::unique_ptr<SimScenario> files;
    QxApi api;
};

TEST_F(QxApiModule, ChannelListAndDeviceIdFollowTheSizeProtocol) {
    Start(kSample);
    ASSERT_EQ(api.Initialize(), 0);
    int size = 0;
    ASSERT_EQ(api.GetAvailableChannel(kQxNamePrinter, kPrinter, nullptr, &size), kQxSizeNeeded);
    // Two channels at 8 bytes each: a 32-bit channel number and a 16-bit mode, padded to 8.
    ASSERT_EQ(size, 16);
    QxChannelEntry entries[2] = {};
    size = 8;  // too small
    // Eight bytes would hold one entry, but a list is given whole or not at all, so the full size
    // is asked for again.
    EXPECT_EQ(api.GetAvailableChannel(kQxNamePrinter, kPrinter, entries, &size), kQxSizeNeeded);
    EXPECT_EQ(size, 16);
    // The port is found although its case differs from USB001 in the scenario. On success the
    // result is the number of entries, not 0.
    ASSERT_EQ(api.GetAvailableChannel(kQxNamePort, "usb001", entries, &size), 2);
    EXPECT_EQ(entries[0].dwChannel, 0x10000005u);
    EXPECT_EQ(entries[0].wMode, 0x0007);
    EXPECT_EQ(entries[1].dwChannel, 4u);
    EXPECT_EQ(entries[1].wMode, kQxModeStatus);

    const std::string id = "MFG:Korva;CMD:KVL;MDL:KV-1000;CLS:PRINTER;";
    size = 0;
    ASSERT_EQ(api.GetDeviceID(kQxNamePrinter, kPrinter, nullptr, &size), kQxSizeNeeded);
    // The identifier has 42 characters, and the size of 43 counts the terminator.
    ASSERT_EQ(size, static_cast<int>(id.size()) + 1);
    // The filling of 'x' makes a missing terminator show up, because the comparison would then run
    // on into it.
    std::string buffer(size + 1, 'x');
    ASSERT_EQ(api.GetDeviceID(kQxNamePrinter, kPrinter, buffer.data(), &size), kQxOk);
    EXPECT_STREQ(buffer.c_str(), id.c_str());

    // Bad arguments give some negative result; the tests do not depend on which one.
    EXPECT_LT(api.GetDeviceID(kQxNamePrinter, "Unknown", buffer.data(), &size), 0);
    EXPECT_LT(api.GetAvailableChannel(kQxNamePrinter, nullptr, nullptr, &size), 0);
    EXPECT_LT(api.GetAvailableChannel(kQxNamePrinter, kPrinter, nullptr, nullptr), 0);
    EXPECT_GE(api.Release(), 0);
}

TEST_F(QxApiModule, StatusRepliesPlayInOrderOnAnOpenHandle) {
    Start(kSample);
    int handle = api.OpenChannel(kQxNamePrinter, kPrinter, 0x10000005);
    ASSERT_GT(handle, 0);
    int result = 0;
    // The expected text contains a zero byte, so it needs the "s" suffix; as a plain literal it
    // would end there. The levels 64, 32 and NA of the scenario stand side by side in the reply.
    // Its length is 9 + 2 + 6 + 10 + 1 = 28.
    EXPECT_EQ(api.ReadStatus(handle, &result), "@BDC ST\r\n\x11\x00ST:04;IQ:6432NA;\x0C"s);
    EXPECT_EQ(result, 28);
    api.ReadStatus(handle, &result);
    // The second scenario reply is "busy" and the third "none". After the last one playback stays
    // there, so a fourth read gives 0 again.
    EXPECT_EQ(result, kQxNotAvailableNow);
    api.ReadStatus(handle, &result);
    EXPECT_EQ(result, 0);
    api.ReadStatus(handle, &result);  // held
    EXPECT_EQ(result, 0);

    int second = api.OpenChannel(kQxNamePort, "USB001", 4);
    EXPECT_GT(second, handle);
    // A channel that the scenario does not list for the printer cannot be opened.
    EXPECT_LT(api.OpenChannel(kQxNamePrinter, kPrinter, 0x2000001), 0);
    EXPECT_EQ(api.CloseChannel(handle), 0);
    int size = 0;
    EXPECT_LT(api.GetStatus(handle, nullptr, &size), 0);
}

TEST_F(QxApiModule, CommandRepliesArriveAndSilenceTimesOut) {
    Start(kSample);
    int handle = api.OpenChannel(kQxNamePrinter, kPrinter, 0x10000005);
    ASSERT_GT(handle, 0);
    // An array with an explicit length, because the request contains a zero byte. These six bytes
    // are exactly the prefix of the scenario's command rule.
    const char request[] = {'i', 'i', 2, 0, 1, 1};
    ASSERT_EQ(api.Send(handle, request, 6), 6);
    int size = 0;
    // Receiving follows the same two steps as a status read: the probe waits for the reply and
    // reports its size, and the second call fetches it and returns the length.
    ASSERT_EQ(api.Receive(handle, nullptr, &size, 5000), kQxSizeNeeded);
    std::string buffer(size + 1, '\0');
    ASSERT_EQ(api.Receive(handle, buffer.data(), &size, 5000), size);
    EXPECT_EQ(buffer.substr(0, size), "@BDC PS\r\nII:01;LOG:X;\x0C");

    ASSERT_EQ(api.Send(handle, "pj\x01\x00\x01", 5), 5);  // no rule: no reply
    auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(api.Receive(handle, nullptr, &size, 200), kQxTimeout);
    // The limit lies below the requested 200 ms to leave room for timer inaccuracy.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(150));

    // A cancel ends a waiting receive early.
    std::thread canceller([&] {
        // The pause lets the main thread enter its receive first, so that the cancel meets a call
        // that is already waiting.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        api.ReceiveCancel(handle);
    });
    start = std::chrono::steady_clock::now();
    // A cancelled receive returns the same code as one that ran out of time. Only the elapsed time
    // tells them apart: under 5 seconds instead of 20.
    EXPECT_EQ(api.Receive(handle, nullptr, &size, 20000), kQxTimeout);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    // The thread uses the handle and the function table of this test, so it must end before they
    // do.
    canceller.join();
}

TEST_F(QxApiModule, InjectedResultsDelaysAndHangsFollowTheCallRules) {
    Start(std::string(kSample) +
          "[calls]\n"
          "QXInitialize = 1 times=1\n"
          "QXInitialize = -3 times=1\n"
          "QXGetStatus = delay=300 -17 times=1\n"
          "QXGetDeviceID = hang\n");
    // The two rules for the same function are used up in their order, once each; after that the
    // call gives its normal answer, 0.
    EXPECT_EQ(api.Initialize(), 1);
    EXPECT_EQ(api.Initialize(), -3);
    EXPECT_EQ(api.Initialize(), 0);
    int handle = api.OpenChannel(kQxNamePrinter, kPrinter, 0x10000005);
    int size = 0;
    auto start = std::chrono::steady_clock::now();
    // The rule delays this call by 300 ms and then returns -17, the "not available now" result.
    // The next call finds the rule used up.
    EXPECT_EQ(api.GetStatus(handle, nullptr, &size), kQxNotAvailableNow);
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(250));
    EXPECT_EQ(api.GetStatus(handle, nullptr, &size), kQxSizeNeeded);

    // A hanging call ends when the library is released.
    std::atomic<int> hung{1};
    // Until the join only this thread touches size. It still holds 28 from the status probe above,
    // which is why the log line below shows size=28.
    std::thread caller([&] { hung = api.GetDeviceID(kQxNamePrinter, kPrinter, nullptr, &size); });
    // Gives the thread time to get into the hanging call. The starting value 1 is still there
    // afterwards, which shows that the call has not returned.
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    EXPECT_EQ(hung.load(), 1);
    api.Release();
    caller.join();
    // Release ends the hanging call with -11, and the log marks that result as a cancelled hang.
    EXPECT_EQ(hung.load(), -11);
    std::string log = files->Log();
    EXPECT_NE(log.find("QXGetDeviceID(type=1, name=\"Korva KV-1000\", buffer=null, size=28) hangs"),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("-11 (hang cancelled)"), std::string::npos);
}

TEST_F(QxApiModule, CallLogRecordsEveryCallWithArgumentsAndResult) {
    Start(kSample);
    api.Initialize();
    int handle = api.OpenChannel(kQxNamePrinter, kPrinter, 0x10000005);
    int size = 0;
    api.GetStatus(handle, nullptr, &size);
    // The length is explicit because of the zero byte. The log shows the data in hexadecimal: "ex"
    // becomes 65 78, followed by 06 00.
    api.Send(handle, "ex\x06\x00", 4);
    api.CloseChannel(handle);
    api.Release();
    std::string log = files->Log();
    // Each line is searched on its own, so the order is not checked. The handle is 1 because it is
    // the first one opened, and the line end after each result rules out further text behind it.
    for (const char* line : {
             "QXInitialize() -> 0\r\n",
             "QXOpenChannel(type=1, name=\"Korva KV-1000\", channel=0x10000005) -> 1\r\n",
             "QXGetStatus(handle=1, buffer=null, size=0) -> -4 size=28\r\n",
             "QXSend(handle=1, length=4 data=65 78 06 00) -> 4\r\n",
             "QXCloseChannel(handle=1) -> 0\r\n",
             "QXRelease() -> 0\r\n",
         }) {
        EXPECT_NE(log.find(line), std::string::npos) << line << "\nin:\n" << log;
    }
}

TEST_F(QxApiModule, ScenarioChangesReachTheNextCall) {
    Start(kSample);
    int handle = api.OpenChannel(kQxNamePrinter, kPrinter, 0x10000005);
    int result = 0;
    // The status text starts at offset 11, after the 9 characters of "@BDC ST" with its line break
    // and two more bytes.
    EXPECT_EQ(api.ReadStatus(handle, &result).substr(11, 5), "ST:04");
    std::string changed = kSample;
    // The first "st=04" in the text is the one in the status reply. The replacement has the same
    // length, so nothing else in the scenario moves.
    changed.replace(changed.find("st=04"), 5, "st=02");
    files->Rewrite(changed);
    // The open handle survives; playback starts again with the new replies.
    EXPECT_EQ(api.ReadStatus(handle, &result).substr(11, 5), "ST:02");
    // The second read after the change gets "busy", the second reply of the list, so playback goes
    // on normally from its new start.
    EXPECT_EQ(api.ReadStatus(handle, &result), "");
    EXPECT_EQ(result, kQxNotAvailableNow);
}

TEST_F(QxApiModule, ScenarioErrorsFailCallsAndAreLoggedWithTheirLine) {
    std::string broken = kSample;
    broken.replace(broken.find("channel = 4 0x0004"), 18, "channel = four");
    Start(broken);
    // One bad line makes the whole scenario unusable: calls that have nothing to do with the
    // channel list fail with -20 too.
    EXPECT_EQ(api.Initialize(), -20);
    int size = 0;
    EXPECT_EQ(api.GetAvailableChannel(kQxNamePrinter, kPrinter, nullptr, &size), -20);
    std::string log = files->Log();
    EXPECT_NE(log.find(": error: line 7: channel = NUMBER MODE expected"), std::string::npos)
        << log;

    // The corrected file is picked up by the next call, without loading the module again.
    files->Rewrite(kSample);
    EXPECT_EQ(api.Initialize(), 0);
    EXPECT_EQ(api.GetAvailableChannel(kQxNamePrinter, kPrinter, nullptr, &size), kQxSizeNeeded);

    // A deleted scenario gives the same -20 as a faulty one; only the log text tells the two
    // apart.
    DeleteFileW(files->ScenarioPath().c_str());
    EXPECT_EQ(api.Initialize(), -20);
    EXPECT_NE(files->Log().find(": file not found"), std::string::npos);
}

TEST_F(QxApiModule, ParallelPollsAreSafeAndCheap) {
    // The added section gives channel 4 a single reply. It is repeated for every read, so all
    // threads can expect the same 21 bytes in any order.
    Start(std::string(kSample) + "[status 4]\nreply = binary st=04 ink=03:01:64\n");
    int handle = api.OpenChannel(kQxNamePrinter, kPrinter, 4);
    ASSERT_GT(handle, 0);
    constexpr int kThreads = 4;
    constexpr int kPolls = 500;
    // The threads only count wrong replies, and the one check on the total follows after they have
    // been joined.
    std::atomic<int> bad{0};
    auto start = std::chrono::steady_clock::now();
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < kPolls; ++i) {
                int result = 0;
                std::string reply = api.ReadStatus(handle, &result);
                if (result != 21 || reply.compare(0, 10, "@BDC ST2\r\n") != 0) ++bad;
            }
        });
    }
    for (std::thread& thread : threads) thread.join();
    auto elapsed = std::chrono::duration_cast<std::chrono::microseconds>(
        std::chrono::steady_clock::now() - start);
    EXPECT_EQ(bad.load(), 0);
    // The total time is divided by 4 * 500 = 2000 reads. The figure is printed for information and
    // has no limit that could fail the test.
    std::cout << "status read (2 calls, logged): " << elapsed.count() / (kThreads * kPolls)
              << " us per read over " << kThreads << " threads\n";

    // Unlogged, one thread, against the file time-stamp check alone.
    SetEnvironmentVariableW(L"QXSIM_LOG", L"off");
    api.Initialize();
    // Runs the step 500 times and returns the average in microseconds, which evens out single slow
    // runs.
    auto Measure = [](auto&& step) {
        auto begin = std::chrono::steady_clock::now();
        for (int i = 0; i < kPolls; ++i) step();
        return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - begin)
                   .count() /
               kPolls;
    };
    double read = Measure([&] {
        int result = 0;
        api.ReadStatus(handle, &result);
    });
    WIN32_FILE_ATTRIBUTE_DATA data;
    // Reads the scenario file's attributes alone, as a yardstick for the status read measured
    // above.
    double stamp = Measure(
        [&] { GetFileAttributesExW(files->ScenarioPath().c_str(), GetFileExInfoStandard, &data); });
    std::cout << "status read (2 calls, unlogged): " << read
              << " us; one time-stamp check: " << stamp << " us\n";
}

TEST_F(QxApiModule, ShippedScenarioNextToTheModuleIsTheDefault) {
    files = std::make_unique<SimScenario>("");  // only for the log path
    // With the variable removed the module falls back to the scenario file shipped next to it,
    // which the log names as qxsim.txt.
    SetEnvironmentVariableW(L"QXSIM_SCENARIO", nullptr);
    ASSERT_EQ(api.Initialize(), 0);
    const char network[] = "Korva KV-1000 (Network)";
    QxChannelEntry entries[4] = {};
    // The size goes in as the room available, 4 entries of 8 bytes, so the list of two fits
    // without a probe.
    int size = sizeof(entries);
    ASSERT_EQ(api.GetAvailableChannel(kQxNamePrinter, network, entries, &size), 2);
    EXPECT_EQ(entries[0].wMode, kQxModeNetwork | kQxModeStatus);
    int handle = api.OpenChannel(kQxNamePrinter, network, 4);
    int results[4] = {};
    // Four reads are needed to see the cycle: two replies with data, one "not available now", and
    // then the first again. In the small test scenario the last reply is repeated instead.
    for (int& result : results) api.ReadStatus(handle, &result);
    EXPECT_GT(results[0], 0);
    EXPECT_GT(results[1], 0);
    EXPECT_EQ(results[2], kQxNotAvailableNow);
    EXPECT_EQ(results[3], results[0]);  // cycled
    EXPECT_NE(files->Log().find("qxsim.txt: loaded, 2 printer(s)"), std::string::npos);
}

TEST_F(QxApiModule, OptionsAndEnvironmentInfoAnswer) {
    Start(kSample);
    int size = 0;
    // The information text follows the size protocol as well, but its successful call returns 0
    // and not a length.
    ASSERT_EQ(api.GetEnvInfo(nullptr, &size), kQxSizeNeeded);
    std::string buffer(size + 1, '\0');
    EXPECT_EQ(api.GetEnvInfo(buffer.data(), &size), 0);
    EXPECT_NE(buffer.find("simulator"), std::string::npos);
    // Options are accepted with a null buffer and have no visible effect here; only the result 0
    // is checked.
    EXPECT_EQ(api.SetOption(1, 1, nullptr, 0), 0);
    EXPECT_EQ(api.GetOption(1, 1, nullptr, &size), 0);
}

}  // namespace
