// The watchdog with a one-second period: emergency after silence, none while counts arrive,
// prompt shutdown, and the shared event name.
#include <gtest/gtest.h>
#include <windows.h>

#include <atomic>

#include "window/watch_dog.h"

namespace {
// Atomic because the watchdog calls the procedure from its own thread while the test reads the
// count.
std::atomic<int> g_calls{0};
void CountCall() {
    ++g_calls;
}

TEST(WatchDog, EventNameTurnsBackslashesIntoSlashes) {
    EXPECT_EQ(CWatchDog::EventName(L"\\\\server\\Korva KV-1000"),
              L"WatchDogPeriodEvent_//server/Korva KV-1000");
    EXPECT_EQ(CWatchDog::EventName(L""), L"WatchDogPeriodEvent_");

    CWatchDog dog;
    dog.Wakeup(L"\\\\srv\\printer-a", CountCall);
    // OpenEventW only finds an existing event, so this has to run while the watchdog is awake.
    HANDLE shared = OpenEventW(SYNCHRONIZE, FALSE, L"WatchDogPeriodEvent_//srv/printer-a");
    EXPECT_NE(shared, nullptr);
    if (shared != nullptr) CloseHandle(shared);
}

TEST(WatchDog, SilenceForAPeriodCallsTheEmergencyProcedureAndRepeats) {
    g_calls = 0;
    CWatchDog dog;
    dog.SetPeriodSecond(1);
    dog.Wakeup(L"silent printer", CountCall);
    EXPECT_TRUE(dog.IsRunning());
    // Periods of one second end at about 1 s and 2 s, so two calls are due; a third is tolerated
    // for timing slack.
    Sleep(2600);
    EXPECT_GE(g_calls.load(), 2);
    EXPECT_LE(g_calls.load(), 3);
}

TEST(WatchDog, CountsArrivingWithinThePeriodCallNothing) {
    g_calls = 0;
    CWatchDog dog;
    dog.SetPeriodSecond(1);
    dog.Wakeup(L"busy printer", CountCall);
    // Twelve steps of 200 ms last 2.4 s, long enough for two silent periods to have raised a call.
    for (int i = 0; i < 12; ++i) {
        Sleep(200);
        dog.IncrementCounter();
    }
    EXPECT_EQ(g_calls.load(), 0);
    // The count runs on across periods and is not reset by each check.
    EXPECT_EQ(dog.GetCounter(), 12);
}

TEST(WatchDog, ShutdownWhileWaitingIsPromptAndResetsEveryField) {
    g_calls = 0;
    CWatchDog dog;
    // With a 45 s period, a shutdown within one second is possible only if the wait is
    // interrupted.
    dog.SetPeriodSecond(45);
    dog.Wakeup(L"waiting printer", CountCall);
    dog.IncrementCounter();
    // Gives the new thread time to enter its wait.
    Sleep(100);
    DWORD start = GetTickCount();
    dog.Shutdown();
    EXPECT_LT(GetTickCount() - start, 1000u);
    EXPECT_FALSE(dog.HasThread());
    EXPECT_FALSE(dog.IsRunning());
    EXPECT_EQ(dog.GetPeriodSecond(), CWatchDog::kDefaultPeriod);
    EXPECT_EQ(dog.GetCounter(), 0);
    EXPECT_EQ(g_calls.load(), 0);

    // Stopped again: a second wake-up starts a fresh thread.
    dog.Wakeup(L"waiting printer", CountCall);
    EXPECT_TRUE(dog.HasThread());
}

TEST(WatchDog, ShutdownOfAWatchDogThatNeverWokeResetsTheFields) {
    CWatchDog dog;
    dog.SetPeriodSecond(45);
    dog.IncrementCounter();
    dog.Shutdown();
    EXPECT_EQ(dog.GetPeriodSecond(), CWatchDog::kDefaultPeriod);
    EXPECT_EQ(dog.GetCounter(), 0);
    EXPECT_FALSE(dog.HasThread());
}

TEST(WatchDog, WakeupWhileRunningKeepsTheFirstThread) {
    g_calls = 0;
    CWatchDog dog;
    dog.SetPeriodSecond(1);
    dog.Wakeup(L"first", CountCall);
    // Had this call replaced the procedure with null, the count would stay at 0 after the 1.4 s
    // below.
    dog.Wakeup(L"second", nullptr);  // ignored: the procedure stays
    Sleep(1400);
    EXPECT_GE(g_calls.load(), 1);
}
}  // namespace
