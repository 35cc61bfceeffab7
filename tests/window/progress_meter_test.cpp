// The progress meter following jobs of the stand-in interface module, loaded from the test's
// own folder (the build copies kvipgi10.dll next to this executable).
#include <gtest/gtest.h>

#include <string>

#include "progress_test_env.h"
#include "window/progress_meter.h"
#include "window/window_messages.h"

namespace {

// The masks differ in bit 0x20 alone: 0xC125 contains it and 0xC105 does not, so after the
// complement it is clear in the first mask and set in the second. A wait bit that is set in the
// mask is acknowledged by the meter itself, while a clear one such as 0x1 or 0x4 is passed to the
// window.
constexpr DWORD kMaskLanguage0 = ~0xC125u;
constexpr DWORD kMaskLanguage1 = ~0xC105u;

// The first line ties the script to one job id. Tests that want the script not to match the added
// job pass another id, such as job + 500. The body must bring its own line ends.
std::string JobScript(DWORD job, const std::string& body) {
    return "job " + std::to_string(job) + "\n" + body;
}

// Keeps the low byte of each unit, so the result is right for ASCII text such as the script values
// here. The input must end with a zero unit.
std::string Utf8(const char16_t* s) {
    std::string out;
    for (; *s; ++s) out += static_cast<char>(*s);
    return out;
}

class ProgressMeterTest : public ::testing::Test {
  protected:
    // Leaves a real spooler job behind but does not add it to the meter, so that each test can
    // write its script and change options before the worker starts. A failed assertion here keeps
    // the test body from running.
    void SetUp() override {
        ASSERT_EQ(1, meter.Initialize(env.Printer(), L"FILE:"));
        meter.SetOption(PM_OPTION_NOTICEWND, reinterpret_cast<ULONG_PTR>(env.NoticeWindow()));
        meter.SetOption(PM_OPTION_AUTOCLEAR, kMaskLanguage0);
        env.WatchMeter(&meter);
        job = env.StartJob(L"Quarterly report");
        ASSERT_NE(0u, job);
    }

    // A job leaves the list once it has been served, cancelled or dropped, so an empty list marks
    // the end of the work in most tests.
    bool WaitForEmptyList() {
        return ProgressTestEnv::PumpUntil([&] { return meter.GetJobCount() == 0; });
    }
    // The count covers all status messages since env was created. To wait for a new one, pass the
    // earlier count plus one.
    bool WaitForStatus(size_t n = 1) {
        return ProgressTestEnv::PumpUntil(
            [&] { return env.CountMessages(WM_PROGRESSIF_STATUS) >= n; });
    }
    // Tells that the worker has picked the request up, not that anything was sent for it: a
    // request can also be dropped at that point.
    bool WaitForRequestTaken() {
        return ProgressTestEnv::PumpUntil([&] { return !meter.RequestPending(); });
    }

    // Declared before the meter, so it is destroyed after it and the notice window outlives the
    // meter that posts to it.
    ProgressTestEnv env;
    CProgressMeter meter;
    DWORD job = 0;
};

TEST_F(ProgressMeterTest, FollowsOneJobToItsEnd) {
    // The script is written before AddPMJob because the worker may open the job as soon as it is
    // added.
    env.WriteScript(JobScript(job,
                              "document Quarterly report\n"
                              "papersource 1 Rear tray\n"
                              "mediatype 2 Plain paper\n"
                              "papersize 3 A4\n"
                              "steps 3\n"));
    ASSERT_TRUE(meter.AddPMJob(job, 0x11));
    ASSERT_TRUE(WaitForEmptyList());

    ASSERT_GE(env.CountMessages(WM_PROGRESSIF_STATUS), 2u);
    for (const auto& m : env.Messages()) {
        EXPECT_EQ(WM_PROGRESSIF_STATUS, m.msg);
        EXPECT_EQ(0u, m.wParam);
        EXPECT_EQ(static_cast<LPARAM>(job), m.lParam);
    }
    // The record comes from env, since the meter's list is empty by now and GetProgressData fails,
    // as checked at the end.
    const PMJobRecord& r = env.LastRecord();
    EXPECT_EQ(job, r.dwJobId);
    EXPECT_EQ(0x11u, r.dwParam);
    EXPECT_EQ("Quarterly report", Utf8(r.szDocument));
    EXPECT_EQ(1, r.wPaperSource);
    EXPECT_EQ(3, r.wPaperSize);
    EXPECT_EQ("Rear tray", Utf8(r.szPaperSource));
    EXPECT_EQ("Plain paper", Utf8(r.szMediaType));
    EXPECT_EQ("A4", Utf8(r.szPaperSize));
    EXPECT_EQ(3u, r.dwProgress);
    EXPECT_EQ(3u, r.dwProgressMax);
    EXPECT_EQ(3u, r.dwSheets1);
    EXPECT_EQ(1u, r.dwRemainTimeValid);
    EXPECT_EQ(0u, r.dwRemainTime);
    EXPECT_EQ(32, r.HostInfo.byLength);
    EXPECT_EQ(0x4D, r.HostInfo.byHost);
    // Index 31 is the last of the 32 bytes, so a block that was cut short would show here.
    EXPECT_EQ(31, r.HostInfo.byData[31]);
    EXPECT_EQ(1u, r.dwHostInfoResult);

    std::string log = env.Log();
    std::string printer(env.Printer().begin(), env.Printer().end());
    EXPECT_NE(std::string::npos, log.find("open printer=" + printer +
                                          " port=FILE: level=1 job=" + std::to_string(job)));
    // The open line carries the spooler's job id, while start and end carry the interface module's
    // own number, 1.
    EXPECT_NE(std::string::npos, log.find("start job=1\nend job=1"));
    // The list can become empty before the close is logged, so this needs a wait of its own.
    EXPECT_TRUE(ProgressTestEnv::PumpUntil([&] { return env.LogHas("close"); }));
    CProgressInfo info;
    EXPECT_FALSE(meter.GetProgressData(&info));
}

TEST_F(ProgressMeterTest, DuplicateJobIdIsRefused) {
    env.WriteScript(JobScript(job + 500, "steps 1\n"));  // never opens: the job stays listed
    EXPECT_TRUE(meter.AddPMJob(job, 0));
    // The second call differs in its parameter, 7 instead of 0, and is still refused: the id alone
    // decides.
    EXPECT_FALSE(meter.AddPMJob(job, 7));
    EXPECT_EQ(1u, meter.GetJobCount());
    EXPECT_EQ(job, meter.GetJobId(0));
}

TEST_F(ProgressMeterTest, JobTheSpoolerDoesNotKnowIsDropped) {
    // The script names the same unknown id as the added job, so a missing open line cannot come
    // from a script that did not match.
    env.WriteScript(JobScript(job + 500, "endless\n"));
    ASSERT_TRUE(meter.AddPMJob(job + 500, 0));
    ASSERT_TRUE(WaitForEmptyList());
    EXPECT_FALSE(env.LogHas("open"));
}

// Destroy must not wait for a job that never ends, whether the worker is still starting or
// already following the job.
TEST_F(ProgressMeterTest, DestroyEndsTheWorkerWithoutWaitingForTheJob) {
    for (bool following : {false, true}) {
        SCOPED_TRACE(following);
        CProgressMeter other;
        ASSERT_EQ(1, other.Initialize(env.Printer(), L"FILE:"));
        other.SetOption(PM_OPTION_NOTICEWND, reinterpret_cast<ULONG_PTR>(env.NoticeWindow()));
        env.WriteScript(JobScript(job, "endless\n"));
        // The second pass starts with the messages of the first already counted, so the wait below
        // asks for one more than this.
        size_t seen = env.CountMessages(WM_PROGRESSIF_STATUS);
        ASSERT_TRUE(other.AddPMJob(job, 0));
        if (following) {
            ASSERT_TRUE(WaitForStatus(seen + 1));
        }
        other.Destroy();
        EXPECT_FALSE(other.WorkerExists());
        // Destroy ends the worker but leaves the unfinished job in the list.
        EXPECT_EQ(1u, other.GetJobCount());
    }
}

TEST_F(ProgressMeterTest, RequestForAnotherJobIsDroppedAndJobZeroMeansTheServedJob) {
    env.WriteScript(JobScript(job, "endless\n"));
    ASSERT_TRUE(meter.AddPMJob(job, 0));
    ASSERT_TRUE(WaitForStatus());
    meter.CancelJob(job + 1, 7);
    // Without this wait the second request could be made before the first was taken, and the
    // missing line for value 7 would prove nothing.
    ASSERT_TRUE(WaitForRequestTaken());
    meter.CancelJob(0, 9);
    ASSERT_TRUE(WaitForEmptyList());
    std::string log = env.Log();
    EXPECT_EQ(std::string::npos, log.find(SetLine(202, 7)));
    // A cancel goes out as two settings in a row: kind 202 with the caller's value, here 9, then
    // kind 201 with 3.
    EXPECT_NE(std::string::npos, log.find(SetLine(202, 9) + "\n" + SetLine(201, 3)));
}

TEST_F(ProgressMeterTest, PauseOnAPausedJobSendsNothing) {
    // Status 0x10 makes the job report itself as paused from the start.
    env.WriteScript(JobScript(job, "endless\nstatus 0x10\n"));
    ASSERT_TRUE(meter.AddPMJob(job, 0));
    ASSERT_TRUE(WaitForStatus());
    meter.PauseJob(job);
    ASSERT_TRUE(WaitForRequestTaken());
    meter.ResumeJob(job);
    // Waiting for the resume line first gives the earlier pause time to show up in the log, so its
    // absence below means that it was not sent.
    ASSERT_TRUE(ProgressTestEnv::PumpUntil([&] { return env.LogHas(SetLine(201, 2)); }));
    EXPECT_FALSE(env.LogHas(SetLine(201, 1)));
    // Running again, the same request goes out.
    meter.PauseJob(0);
    EXPECT_TRUE(ProgressTestEnv::PumpUntil([&] { return env.LogHas(SetLine(201, 1)); }));
}

TEST_F(ProgressMeterTest, AcknowledgementBitAloneIsNoWait) {
    env.WriteScript(JobScript(job, "steps 2\nwait 0 0x80000000\n"));
    ASSERT_TRUE(meter.AddPMJob(job, 0));
    ASSERT_TRUE(WaitForEmptyList());
    // The bit is sent back as kind 203. It is also set in the mask from SetUp, so no wait message
    // goes to the window and the job runs on to step 2.
    EXPECT_TRUE(env.LogHas(SetLine(203, 0x80000000)));
    EXPECT_EQ(0u, env.CountMessages(WM_PROGRESSIF_WAIT));
    EXPECT_EQ(2u, env.LastRecord().dwProgress);
}

TEST_F(ProgressMeterTest, WithLanguageSetInkSaveIsAcknowledgedByTheMeter) {
    // Replaces the mask from SetUp. Bit 0x20 is now set, so the meter answers it without asking
    // the window.
    meter.SetOption(PM_OPTION_AUTOCLEAR, kMaskLanguage1);
    env.WriteScript(JobScript(job, "steps 3\nwait 1 0x20\n"));
    ASSERT_TRUE(meter.AddPMJob(job, 0));
    ASSERT_TRUE(WaitForEmptyList());
    EXPECT_TRUE(env.LogHas(SetLine(203, 0x20)));
    EXPECT_EQ(0u, env.CountMessages(WM_PROGRESSIF_WAIT));
}

struct WindowClearCase {
    const char* name;
    DWORD dwReason;
    // The window sends the ink-save command before it clears the reason. That command is itself
    // the answer, so no separate acknowledgement is expected.
    bool bInkSaveAnswer;
    bool bAcknowledged;
};

class WindowClearsReason : public ProgressMeterTest,
                           public ::testing::WithParamInterface<WindowClearCase> {};

TEST_P(WindowClearsReason, AcknowledgedUnlessTheAnswerCarriesIt) {
    const WindowClearCase c = GetParam();
    // The reason is written in decimal, 0x20 as 32, while other scripts use hex; the script
    // accepts both.
    env.WriteScript(JobScript(job, "steps 3\nwait 1 " + std::to_string(c.dwReason) + "\n"));
    ASSERT_TRUE(meter.AddPMJob(job, 0));
    ASSERT_TRUE(
        ProgressTestEnv::PumpUntil([&] { return env.CountMessages(WM_PROGRESSIF_WAIT) >= 1; }));
    DWORD reason = 0;
    ASSERT_TRUE(meter.GetWaitReason(&reason));
    EXPECT_EQ(c.dwReason, reason);
    for (const auto& m : env.Messages()) {
        if (m.msg == WM_PROGRESSIF_WAIT) {
            EXPECT_EQ(static_cast<LPARAM>(job), m.lParam);
        }
    }
    // The answer must come before the clear, since ClearWaitReason would otherwise acknowledge the
    // reason on its own.
    if (c.bInkSaveAnswer) meter.SendInkSaveCommand(job, 0);
    meter.ClearWaitReason(c.dwReason);
    ASSERT_TRUE(WaitForEmptyList());
    EXPECT_EQ(c.bAcknowledged, env.LogHas(SetLine(203, c.dwReason)));
    if (c.bInkSaveAnswer) {
        EXPECT_TRUE(env.LogHas(SetLine(201, 10)));
    }
    // Once the job has gone, there is no reason left to read.
    EXPECT_FALSE(meter.GetWaitReason(&reason));
}

INSTANTIATE_TEST_SUITE_P(Reasons, WindowClearsReason,
                         ::testing::Values(WindowClearCase{"InkSave", 0x20, true, false},
                                           WindowClearCase{"Cartridge", 0x1, false, true},
                                           WindowClearCase{"DoubleSided", 0x4, false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ProgressMeterTest, InkSetDataIsFetchedOrTheBitAcknowledged) {
    // The mask from SetUp has bit 8 set and would let the meter acknowledge it alone. With 0 the
    // bit reaches the window.
    meter.SetOption(PM_OPTION_AUTOCLEAR, 0);
    // With data: the window sees bit 8 and the data.
    env.WriteScript(JobScript(job, "steps 2\nwait 1 8\ninkset 2 0x101 0x202\n"));
    ASSERT_TRUE(meter.AddPMJob(job, 0));
    ASSERT_TRUE(
        ProgressTestEnv::PumpUntil([&] { return env.CountMessages(WM_PROGRESSIF_WAIT) >= 1; }));
    PMInkSetID ink = meter.GetInkSetID();
    EXPECT_EQ(2, ink.wICNum);
    // The script lists two values after the count, 0x101 and 0x202, so index 1 holds the second.
    EXPECT_EQ(0x202, ink.wOPIC[1]);
    meter.ClearWaitReason(8);
    ASSERT_TRUE(WaitForEmptyList());
    EXPECT_TRUE(env.LogHas(SetLine(203, 8)));
}

TEST_F(ProgressMeterTest, InkSetFailureAcknowledgesWithoutWait) {
    meter.SetOption(PM_OPTION_AUTOCLEAR, 0);
    env.WriteScript(JobScript(job, "steps 2\nwait 1 8\n"));  // no ink-set data
    ASSERT_TRUE(meter.AddPMJob(job, 0));
    ASSERT_TRUE(WaitForEmptyList());
    // Although the mask is 0, the meter acknowledges bit 8 itself, because without ink-set data
    // there is nothing for the window to show.
    EXPECT_TRUE(env.LogHas(SetLine(203, 8)));
    EXPECT_EQ(0u, env.CountMessages(WM_PROGRESSIF_WAIT));
}

TEST_F(ProgressMeterTest, NoticeBitOfANewJobSendsMessage1056) {
    // With all bits set no wait message is sent, yet 0x2000 still produces its notice, ahead of
    // the first status message and with 0 in place of the job id.
    meter.SetOption(PM_OPTION_AUTOCLEAR, 0xFFFFFFFF);
    env.WriteScript(JobScript(job, "steps 1\nwait 0 0x2000\n"));
    ASSERT_TRUE(meter.AddPMJob(job, 0));
    ASSERT_TRUE(WaitForEmptyList());
    ASSERT_GE(env.Messages().size(), 1u);
    EXPECT_EQ(WM_PROGRESSIF_NOTICE, env.Messages().front().msg);
    EXPECT_EQ(0, env.Messages().front().lParam);
    EXPECT_EQ(0u, env.CountMessages(WM_PROGRESSIF_WAIT));
}

TEST_F(ProgressMeterTest, MissingDriverModuleFallsBackToTheDefault) {
    CProgressMeter other;
    ProgressMeterConfig config;
    config.readDriverValue = [](const wchar_t* name) {
        return std::wstring(name) == L"ProgressDllName" ? L"kvabsent.dll" : L"";
    };
    ASSERT_EQ(1, other.Initialize(env.Printer(), L"FILE:", config));
    // Initialize takes over the driver's name without finding out that the module is missing. The
    // fallback happens when a job is served, and it changes both name and level, from 2 to 1.
    EXPECT_EQ(2, other.ProgressIFLevel());
    env.WriteScript(JobScript(job, "steps 1\n"));
    ASSERT_TRUE(other.AddPMJob(job, 0));
    ASSERT_TRUE(ProgressTestEnv::PumpUntil([&] { return other.GetJobCount() == 0; }));
    EXPECT_TRUE(env.LogHas("end job=1"));
    EXPECT_EQ(1, other.ProgressIFLevel());
    EXPECT_EQ(L"kvipgi10.dll", other.ProgressIFName());
}

struct ConfigCase {
    const wchar_t* dllName;
    const wchar_t* meterI;
    const wchar_t* service;
    const wchar_t* wantName;
    int wantLevel;
};

TEST(ProgressMeterInitialize, TakesTheDriversNamesInOrder) {
    // The driver value wins over the second source, and the built-in name is used when both are
    // empty. Level 1 belongs to the built-in name, level 2 to a name from either source. The
    // service name is read independently of them.
    const ConfigCase cases[] = {
        {L"", L"", L"", L"kvipgi10.dll", 1},
        {L"drvpm.dll", L"", L"SVC1", L"drvpm.dll", 2},
        {L"", L"inipm.dll", L"", L"inipm.dll", 2},
        {L"drvpm.dll", L"inipm.dll", L"", L"drvpm.dll", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.wantName);
        // Declared before the meter, so the callbacks and the row they refer to outlive it.
        ProgressMeterConfig config;
        config.readDriverValue = [&](const wchar_t* name) -> std::wstring {
            if (std::wstring(name) == L"ProgressDllName") return c.dllName;
            if (std::wstring(name) == L"VROSRV_INTERNALNAME") return c.service;
            return L"";
        };
        config.readProgressMeterI = [&] { return std::wstring(c.meterI); };
        CProgressMeter meter;
        EXPECT_EQ(1, meter.Initialize(L"P", L"FILE:", config));
        EXPECT_EQ(c.wantName, meter.ProgressIFName());
        EXPECT_EQ(c.wantLevel, meter.ProgressIFLevel());
        EXPECT_EQ(c.service, meter.ServiceName());
        // A meter can be initialized once; a second call returns 0 even for another printer.
        EXPECT_EQ(0, meter.Initialize(L"Q", L"FILE:", {}));
    }
}

}  // namespace
