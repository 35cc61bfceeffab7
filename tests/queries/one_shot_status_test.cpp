// The one-shot status query: one raw reply through a copy of the communication library that is
// loaded, used and unloaded by the call, and the release of the buffers it hands out.
#include <gtest/gtest.h>

#include <windows.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "interface/exports.h"
#include "query_test_env.h"

namespace {

const char kReplyChannels[] =
    "channel = 0x10000005 0x0007\nchannel = 4 0x0004\n[status 4]\nreply = hex \"@BDC ST\\r\\n\" "
    "06 00 \"ST:04;\" 0C\n";
constexpr int kReplySize = 9 + 2 + 6 + 1;

bool LibraryLoaded() {
    return GetModuleHandleW(L"QXAPI.DLL") != nullptr;
}

// Answers the dialogs of this process on any thread (the threaded query shows the cartridge
// check's windows on its own worker) by posting a command to each once.
class AnyThreadDialogAnswerer {
  public:
    explicit AnyThreadDialogAnswerer(WORD command)
        : m_command(command), m_thread([this] { Run(); }) {}
    ~AnyThreadDialogAnswerer() {
        m_bStop = true;
        m_thread.join();
    }
    size_t Answered() const { return m_nAnswered; }

  private:
    void Run() {
        while (!m_bStop) {
            EnumWindows(&AnyThreadDialogAnswerer::Visit, reinterpret_cast<LPARAM>(this));
            Sleep(20);
        }
    }
    static BOOL CALLBACK Visit(HWND hwnd, LPARAM param) {
        auto* self = reinterpret_cast<AnyThreadDialogAnswerer*>(param);
        DWORD pid = 0;
        GetWindowThreadProcessId(hwnd, &pid);
        wchar_t cls[32] = {};
        GetClassNameW(hwnd, cls, 32);
        if (pid == GetCurrentProcessId() && wcscmp(cls, L"#32770") == 0 && IsWindowVisible(hwnd)) {
            for (HWND seen : self->m_seen) {
                if (seen == hwnd) return TRUE;
            }
            self->m_seen.push_back(hwnd);
            ++self->m_nAnswered;
            PostMessageW(hwnd, WM_COMMAND, self->m_command, 0);
        }
        return TRUE;
    }

    WORD m_command;
    std::atomic<bool> m_bStop{false};
    std::atomic<size_t> m_nAnswered{0};
    std::vector<HWND> m_seen;
    std::thread m_thread;
};

}  // namespace

TEST(OneShotStatus, ReadsOneReplyAndUnloadsTheLibrary) {
    QueryPrinter printer("KV-1000", kReplyChannels);
    ASSERT_TRUE(printer.Ready());
    BYTE* status = nullptr;
    ASSERT_EQ(PrGetPrinterStatus(printer.AnsiName().c_str(), &status), kReplySize);
    ASSERT_NE(status, nullptr);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(status), 7), "@BDC ST");
    EXPECT_EQ(status[kReplySize - 1], 0x0C);
    EXPECT_EQ(status[kReplySize], 0);  // one byte longer than the reply, ending in 0
    PrReleasePrinterStatus(status);
    // The first status channel with the status bit is 4; it was closed, the library released
    // and unloaded.
    EXPECT_EQ(printer.Sim().CountCalls("QXOpenChannel(type=1"), 1);
    EXPECT_EQ(printer.Sim().CountCalls("channel=0x4)"), 1);
    EXPECT_EQ(printer.Sim().CountCalls("QXCloseChannel("), 1);
    EXPECT_EQ(printer.Sim().CountCalls("QXRelease("), 1);
    EXPECT_FALSE(LibraryLoaded());
}

TEST(OneShotStatus, ThreadedQueryGivesTheSameReply) {
    QueryPrinter printer("KV-1000", kReplyChannels);
    ASSERT_TRUE(printer.Ready());
    BYTE* status = nullptr;
    BYTE genuine = 0xEE;
    ASSERT_EQ(PrGetPrinterStatus2(printer.Name(), &status, &genuine), kReplySize);
    EXPECT_EQ(status[kReplySize], 0);
    // The cartridge query gives no verdict here: the genuine output says so with 0.
    EXPECT_EQ(genuine, 0);
    PrReleasePrinterStatus(status);
    // The status read and the cartridge query close every channel they opened.
    EXPECT_EQ(printer.Sim().CountCalls("QXCloseChannel("),
              printer.Sim().CountCalls("QXOpenChannel("));
    EXPECT_FALSE(LibraryLoaded());
    EXPECT_EQ(PrGetPrinterStatus2(printer.Name(), &status, nullptr), kReplySize);
    PrReleasePrinterStatus(status);
}

// The threaded query's genuine verdict from the cartridge check: 2 when no slot has a logo
// error, 1 when one has.
TEST(OneShotStatus, ThreadedQueryGivesTheGenuineVerdict) {
    const struct {
        const char* logo;
        BYTE verdict;
    } cases[] = {{"logo=0000", 2}, {"logo=0100", 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.logo);
        QueryPrinter printer(
            "KV-1000", std::string("channel = 0x10000005 0x0007\nchannel = 4 0x0004\n[status 4]\n"
                                   "reply = binary st=04 ink=03:01:64,05:03:32,04:02:19,01:00:50 "
                                   "rc=000F ") +
                           c.logo + "\n");
        ASSERT_TRUE(printer.Ready());
        AnyThreadDialogAnswerer answer(IDOK);
        BYTE* status = nullptr;
        BYTE genuine = 0xEE;
        EXPECT_GT(PrGetPrinterStatus2(printer.Name(), &status, &genuine), 0);
        EXPECT_EQ(genuine, c.verdict);
        PrReleasePrinterStatus(status);
        EXPECT_EQ(printer.Sim().CountCalls("QXCloseChannel("),
                  printer.Sim().CountCalls("QXOpenChannel("));
    }
}

TEST(OneShotStatus, ResultsOfFailedQueries) {
    struct Case {
        const char* pszModel;
        const char* pszChannels;
        int nResult;
    } cases[] = {
        {"KV-1000", "channel = 0x10000005 0x0003\n", -55},  // no channel with the status bit
        {"kv-1000", kReplyChannels, -57},                   // the model's letter case differs
        {"KV-2000", kReplyChannels, -57},
        {"KV-1000", "channel = 4 0x0004\n", 0},  // no status on the channel
        {"KV-1000", "channel = 4 0x0004\n[calls]\nQXGetStatus = fault\n", -99},
        {"KV-1000", "channel = 4 0x0004\n[calls]\nQXGetDeviceID = -30\n", -30},
        {"KV-1000", "channel = 4 0x0004\n[calls]\nQXInitialize = -8\n", -8},
    };
    for (const Case& c : cases) {
        QueryPrinter printer(c.pszModel, c.pszChannels);
        ASSERT_TRUE(printer.Ready());
        BYTE* status = reinterpret_cast<BYTE*>(1);
        EXPECT_EQ(PrGetPrinterStatus(printer.AnsiName().c_str(), &status), c.nResult)
            << c.pszChannels;
        EXPECT_EQ(status, nullptr) << c.pszChannels;
        // An opened channel is always closed again, and the library always unloaded.
        EXPECT_EQ(printer.Sim().CountCalls("QXOpenChannel("),
                  printer.Sim().CountCalls("QXCloseChannel("))
            << c.pszChannels;
        EXPECT_FALSE(LibraryLoaded()) << c.pszChannels;
    }
}

TEST(OneShotStatus, ArgumentsAndUnknownPrinters) {
    BYTE* status = nullptr;
    EXPECT_EQ(PrGetPrinterStatus(nullptr, &status), -50);
    EXPECT_EQ(PrGetPrinterStatus("", &status), -50);
    EXPECT_EQ(PrGetPrinterStatus("Some Printer", nullptr), -51);
    EXPECT_EQ(PrGetPrinterStatus2(nullptr, &status, nullptr), -50);
    EXPECT_EQ(PrGetPrinterStatus2(L"", &status, nullptr), -50);
    EXPECT_EQ(PrGetPrinterStatus2(L"Some Printer", nullptr, nullptr), -51);
    // No driver data: the plain library name beside the program, then the model check fails.
    QueryPrinter printer;
    ASSERT_TRUE(printer.Ready());
    EXPECT_EQ(PrGetPrinterStatus("No Such Printer", &status), -52);
    EXPECT_EQ(status, nullptr);
    EXPECT_FALSE(LibraryLoaded());
}

TEST(OneShotStatus, ReleaseTakesOnlyBuffersItHandedOut) {
    QueryPrinter printer("KV-1000", kReplyChannels);
    ASSERT_TRUE(printer.Ready());
    BYTE* first = nullptr;
    BYTE* second = nullptr;
    ASSERT_EQ(PrGetPrinterStatus(printer.AnsiName().c_str(), &first), kReplySize);
    ASSERT_EQ(PrGetPrinterStatus(printer.AnsiName().c_str(), &second), kReplySize);
    PrReleasePrinterStatus(first);
    // A second release of the same buffer, and pointers that never came from the library, are
    // refused; the heap stays whole and the other buffer stays usable.
    PrReleasePrinterStatus(first);
    BYTE onStack[16] = {};
    PrReleasePrinterStatus(onStack);
    HGLOBAL foreign = GlobalAlloc(GPTR, 32);
    PrReleasePrinterStatus(static_cast<BYTE*>(foreign));
    EXPECT_EQ(GlobalFree(foreign), nullptr);
    PrReleasePrinterStatus(nullptr);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(second), 7), "@BDC ST");
    PrReleasePrinterStatus(second);
    EXPECT_TRUE(HeapValidate(GetProcessHeap(), 0, nullptr));
}
