// The export frame: whatever is thrown inside an export becomes its failure result and one
// trace line; nothing reaches the host.
#include <gtest/gtest.h>

#include <windows.h>

#include <new>
#include <stdexcept>
#include <string>

#include "config/trace_scope.h"
#include "interface/export_guard.h"
#include "support/test_support.h"

namespace {

// Runs callables that throw through the export guard and reads the trace file back to see what was
// recorded. The fixture turns the trace on over an empty log, and each test then compares both the
// returned value and the logged text. The log is one file on disk, so leftovers from an earlier
// call would count as a match unless they are deleted first.
class ExportGuard : public ::testing::Test {
  protected:
    void SetUp() override {
        DeleteFileW(TraceLogPath().c_str());
        trace_hooks::SetEnabled(true);
    }
    void TearDown() override {
        trace_hooks::SetEnabled(false);
        DeleteFileW(TraceLogPath().c_str());
    }
};

}  // namespace

TEST_F(ExportGuard, ThrownBecomesTheFailureResultAndATraceLine) {
    // The three failure codes differ, so a guard returning one fixed code would fail. A thrown int
    // has no message to log, hence "unknown".
    const struct {
        const wchar_t* name;
        int failure;
        void (*thrower)();
        const wchar_t* line;
    } cases[] = {
        {L"PrFirst()", 1, [] { throw std::runtime_error("disk on fire"); },
         L"ERROR : exception : disk on fire\n"},
        {L"PrSecond()", -99, [] { throw std::bad_alloc(); },
         L"ERROR : exception : std::bad_alloc\n"},
        {L"PrThird()", -1, [] { throw 42; }, L"ERROR : exception : unknown\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name, c.name + wcslen(c.name)));
        // Starts this case with no log, so that a line from the previous case cannot satisfy the
        // searches below.
        DeleteFileW(TraceLogPath().c_str());
        const int result = GuardExport(c.name, c.failure, [&]() -> int {
            c.thrower();
            // Not reached, as every thrower throws. Zero is none of the failure codes, so it could
            // not pass for one.
            return 0;
        });
        EXPECT_EQ(result, c.failure);
        const std::wstring trace = ReadTraceLog();
        EXPECT_NE(trace.find(std::wstring(c.name) + L"\n"), std::wstring::npos);
        EXPECT_NE(trace.find(c.line), std::wstring::npos);
    }
}

TEST_F(ExportGuard, NormalResultsPassAndVoidExportsSwallowWhatIsThrown) {
    EXPECT_EQ(GuardExport(L"PrFine()", 1, [] { return 5; }), 5);
    EXPECT_EQ(ReadTraceLog().find(L"ERROR"), std::wstring::npos);
    bool ran = false;
    GuardExportVoid(L"PrVoid()", [&] {
        // Set before the throw, to prove that the body was entered and not skipped.
        ran = true;
        throw std::logic_error("late");
    });
    EXPECT_TRUE(ran);
    EXPECT_NE(ReadTraceLog().find(L"ERROR : exception : late\n"), std::wstring::npos);
}
