// The remote transport against the stand-in server program (copied next to this executable):
// a whole job followed through local RPC as the transport rules choose it, the named-pipe
// binding and its data-size rules, and a server that is not there.
#include <gtest/gtest.h>

#include <string>

#include "config/win_handles.h"
#include "progress_test_env.h"
#include "support/test_support.h"
#include "window/progress_meter.h"
#include "window/progress_rpc_if.h"
#include "window/window_messages.h"

namespace {

// Cuts each character to one byte, which is enough for the ASCII names compared with the log.
std::string Narrow(const std::wstring& s) {
    return std::string(s.begin(), s.end());
}

// The stand-in server, stopped through its event when the test ends.
class StandInServer {
  public:
    StandInServer(const ProgressTestEnv& env, const std::wstring& transportArgs) {
        // The process id keeps the event names apart from those of another test run on the same
        // machine. The server receives it as its parent as well.
        std::wstring tag = std::to_wstring(GetCurrentProcessId());
        std::wstring readyName = L"KvPmReady" + tag;
        std::wstring stopName = L"KvPmStop" + tag;
        // Both events exist before the process starts, so the server can find them by name. They
        // are manual-reset and stay signalled once set.
        m_ready.reset(CreateEventW(nullptr, TRUE, FALSE, readyName.c_str()));
        m_stop.reset(CreateEventW(nullptr, TRUE, FALSE, stopName.c_str()));
        std::wstring cmd = L"\"" + TestBinDir() + L"kvpmsrv.exe\" --script \"" + env.ScriptPath() +
                           L"\" --log \"" + env.LogPath() + L"\" " + transportArgs + L" --ready " +
                           readyName + L" --stop " + stopName + L" --parent " + tag;
        STARTUPINFOW si{};
        si.cb = sizeof(si);
        PROCESS_INFORMATION pi{};
        // CreateProcessW may write into the command line, so it needs the string's own buffer, not
        // a constant. If the start fails, m_process stays empty and both WaitReady and the
        // destructor return early.
        if (CreateProcessW(nullptr, cmd.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si,
                           &pi)) {
            CloseHandle(pi.hThread);
            m_process.reset(pi.hProcess);
        }
    }
    ~StandInServer() {
        if (!m_process) return;
        // Asks the server to stop by itself and ends it by force after 20 seconds, so a hung
        // server cannot outlive the test.
        SetEvent(m_stop.get());
        if (WaitForSingleObject(m_process.get(), 20000) != WAIT_OBJECT_0) {
            TerminateProcess(m_process.get(), 1);
        }
    }
    // Bounded: false when the server ended or never said it listens.
    bool WaitReady() {
        if (!m_process) return false;
        // The ready event stands first, so WAIT_OBJECT_0 means ready. An ended process gives the
        // next index and a timeout another value, and both count as failure.
        HANDLE both[2] = {m_ready.get(), m_process.get()};
        return WaitForMultipleObjects(2, both, FALSE, 30000) == WAIT_OBJECT_0;
    }

  private:
    UniqueHandle m_ready;
    UniqueHandle m_stop;
    UniqueHandle m_process;
};

TEST(ProgressRpc, FollowsOneJobOverLocalRpc) {
    ProgressTestEnv env;
    DWORD job = env.StartJob(L"Remote doc");
    ASSERT_NE(0u, job);
    // What Wine's spooler cannot tell about a shared printer's EMF job.
    CProgressMeter::SetTransportInputsHook([](ProgressTransportInputs& in) {
        // These three values, together with a shared printer name, are what the transport rules
        // ask for before they leave the local transport. The hook is static and affects each meter
        // in the process until it is cleared below.
        in.strDataType = L"NT EMF 1.008";
        in.bDespoolSettingFound = true;
        in.dwDespoolSetting = 1;
    });

    env.WriteScript("job " + std::to_string(job) +
                    "\ndocument Remote doc\npapersize 9 Letter\nsteps 2\nwait 0 0x80000000\n");
    StandInServer server(env, L"--lrpc");
    ASSERT_TRUE(server.WaitReady());

    wchar_t computer[MAX_COMPUTERNAME_LENGTH + 1] = {};
    DWORD size = MAX_COMPUTERNAME_LENGTH + 1;
    ASSERT_TRUE(GetComputerNameW(computer, &size));
    // The server part is this computer's own name, which makes the rules choose local RPC instead
    // of a named pipe.
    std::wstring shared = L"\\\\" + std::wstring(computer) + L"\\" + env.Printer();
    {
        CProgressMeter meter;
        ASSERT_EQ(1, meter.Initialize(shared, L"FILE:"));
        meter.SetOption(PM_OPTION_NOTICEWND, reinterpret_cast<ULONG_PTR>(env.NoticeWindow()));
        env.WatchMeter(&meter);
        ASSERT_TRUE(meter.AddPMJob(job, 5));
        ASSERT_TRUE(ProgressTestEnv::PumpUntil([&] { return meter.GetJobCount() == 0; }));
        // The list empties before the server has freed its context, so wait for that too before
        // the meter goes away.
        ASSERT_TRUE(ProgressTestEnv::PumpUntil([&] { return env.LogHas("free context=1"); }));
        // env outlives the meter, so it must let go of the pointer before the block ends.
        env.WatchMeter(nullptr);
    }
    CProgressMeter::SetTransportInputsHook({});

    const PMJobRecord& r = env.LastRecord();
    EXPECT_EQ(job, r.dwJobId);
    EXPECT_EQ(5u, r.dwParam);
    EXPECT_EQ(u'R', r.szDocument[0]);
    EXPECT_EQ(u'L', r.szPaperSize[0]);
    EXPECT_EQ(9, r.wPaperSize);
    EXPECT_EQ(2u, r.dwProgress);
    EXPECT_EQ(0u, env.CountMessages(WM_PROGRESSIF_WAIT));
    std::string log = env.Log();
    // The module is loaded under the full shared name, but the job is opened under the bare
    // printer name, without the server part.
    EXPECT_NE(std::string::npos,
              log.find("load printer=" + Narrow(shared) + " module=kvipgi10.dll"));
    EXPECT_NE(std::string::npos, log.find("open printer=" + Narrow(env.Printer()) + " port="));
    EXPECT_NE(std::string::npos, log.find(SetLine(203, 0x80000000) + " size=4\n"));
    EXPECT_NE(std::string::npos, log.find("end job=1"));
}

TEST(ProgressRpc, NamedPipeCarriesTheDataSizes) {
    ProgressTestEnv env;
    std::wstring service = L"KVPM_TEST_" + std::to_wstring(GetCurrentProcessId());
    env.WriteScript("job 42\ndocument Piped\nsteps 2\n");
    StandInServer server(env, L"--pipe " + service);
    ASSERT_TRUE(server.WaitReady());

    auto rpc =
        CProgressRpcIF::Load(L"ncacn_np", L"", L"\\pipe\\" + service, L"\\\\S\\P", L"kvipgi10.dll");
    ASSERT_TRUE(rpc);
    DWORD job = 42;
    // Open takes the spooler's id, 42, and overwrites it with the number the server uses, 1. Later
    // calls must pass that number.
    PMInterfaceHandle h = rpc->Open(L"\\\\S\\P", L"LPT1:", 2, &job);
    ASSERT_NE(0u, h);
    EXPECT_EQ(1u, job);
    EXPECT_TRUE(rpc->Test(h));
    EXPECT_EQ(1u, rpc->GetCurrentJob(h));

    char16_t doc[65] = {};
    DWORD size = sizeof(doc);
    ASSERT_TRUE(rpc->GetJobInfo(h, 1, KVM_JOBINFO_DOCUMENT, doc, &size));
    // 65 units of two bytes each make 130 bytes.
    EXPECT_EQ(130u, size);
    EXPECT_EQ(u'P', doc[0]);
    // Without a buffer the call fails, but it still reaches the server, which logs it as a dummy
    // request.
    EXPECT_FALSE(rpc->GetJobInfo(h, 1, KVM_JOBINFO_DOCUMENT, nullptr, nullptr));

    uint32_t progress[2] = {1, 2};
    DWORD command = KVM_COMMAND_PAUSE;
    uint8_t host[34] = {};
    // The result is false although the two values arrive, as the size=8 line in the log shows.
    EXPECT_FALSE(rpc->SetJobInfo(h, 1, KVM_JOBINFO_PROGRESS, progress));
    EXPECT_TRUE(rpc->SetJobInfo(h, 1, KVM_JOBINFO_COMMAND, &command));
    // Host information has no remote size, so 15 dummy bytes travel in place of the 34-byte block.
    EXPECT_FALSE(rpc->SetJobInfo(h, 1, KVM_JOBINFO_HOSTINFO, host));
    EXPECT_TRUE(rpc->Close(h));
    // Released before the log is read, so that the log covers the whole life of the connection.
    rpc.reset();

    std::string log = env.Log();
    EXPECT_NE(std::string::npos, log.find("open printer=P port=LPT1: level=2 job=42"));
    EXPECT_NE(std::string::npos, log.find("get kind=23 dummy"));
    EXPECT_NE(std::string::npos, log.find(SetLine(103, 1) + " size=8\n"));
    EXPECT_NE(std::string::npos, log.find(SetLine(201, 1) + " size=4\n"));
    EXPECT_NE(std::string::npos, log.find(SetLine(4, 0) + " size=15 dummy\n"));
    EXPECT_NE(std::string::npos, log.find("free context=1"));
}

TEST(ProgressRpc, AbsentServerFailsCleanly) {
    // With the process id in its name, the pipe belongs to no server. Repeating the attempt shows
    // that one failed load does not change the next.
    std::wstring pipe = L"\\pipe\\KVPM_NOBODY_" + std::to_wstring(GetCurrentProcessId());
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(CProgressRpcIF::Load(L"ncacn_np", L"", pipe, L"\\\\S\\P", L"kvipgi10.dll"));
    }
}

}  // namespace
