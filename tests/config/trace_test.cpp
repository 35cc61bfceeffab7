/*
 * Checks the trace log from its text formatting up to the file on disk. The format tests call the
 * prefix and hex dump functions directly. The log tests switch tracing on or off through
 * trace_hooks, let TraceScope objects live and die in inner blocks, then read the file back and
 * compare it line by line. A fixed tick makes the time part of each prefix predictable.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "config/trace_format.h"
#include "config/trace_scope.h"
#include "support/test_support.h"

namespace {

// In milliseconds: 62 * 60,000 + 5 * 1,000 + 42, shown as 62:05.042. Prefix() repeats the number,
// so change both together.
uint32_t FixedTick() {
    return 3725042;
}

// Drops the first two bytes whether or not they are the UTF-16 little-endian mark; hasBom tells
// the caller which it was. An odd last byte is ignored.
std::wstring ReadLogText(const std::wstring& path, bool* hasBom) {
    std::string bytes = ReadFileBytes(path);
    *hasBom = bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFF &&
              static_cast<unsigned char>(bytes[1]) == 0xFE;
    if (bytes.size() < 2) return {};
    return std::wstring(reinterpret_cast<const wchar_t*>(bytes.data() + 2), (bytes.size() - 2) / 2);
}

// A newline at the very end adds no empty entry, so "a\n" gives one line and "a\nb" two. A
// carriage return would stay in the line and break the comparisons.
std::vector<std::wstring> Lines(const std::wstring& text) {
    std::vector<std::wstring> lines;
    size_t start = 0;
    for (size_t pos; (pos = text.find(L'\n', start)) != std::wstring::npos; start = pos + 1) {
        lines.push_back(text.substr(start, pos - start));
    }
    if (start < text.size()) lines.push_back(text.substr(start));
    return lines;
}

class TraceLog : public ::testing::Test {
  protected:
    void SetUp() override {
        m_path = TraceLogPath();
        // A log left from an earlier run would be appended to, and the line counts below would no
        // longer hold.
        DeleteFileW(m_path.c_str());
        trace_hooks::SetTickSource(FixedTick);
    }
    void TearDown() override {
        // The switch and the tick source outlive the fixture object, so both are put back for the
        // tests that follow.
        trace_hooks::SetEnabled(false);
        trace_hooks::SetTickSource(nullptr);
        DeleteFileW(m_path.c_str());
    }
    std::wstring Prefix(unsigned depth) const {
        return FormatTracePrefix(GetCurrentProcessId(), GetCurrentThreadId(), 3725042, depth);
    }
    std::wstring m_path;
};

}  // namespace

TEST(TraceFormat, PrefixSplitsTheTickIntoMinutesSecondsAndMilliseconds) {
    EXPECT_EQ(FormatTracePrefix(0x1A, 0x2B, 3725042, 0), L"001A;002B;   62:05.042; ");
    // Ids are padded to four hex digits but not cut, and minutes to five places. Each depth level
    // adds two spaces to the one after the last semicolon, so depth 2 gives five.
    EXPECT_EQ(FormatTracePrefix(0x12345, 0xABCDE, 59999, 2), L"12345;ABCDE;    0:59.999;     ");
}

TEST(TraceFormat, HexDumpLayout) {
    const unsigned char three[] = {0x40, 0x42, 0x0D};
    const unsigned char lf = 0x0A;
    EXPECT_EQ(FormatHexDump(three, 3, L"Binary_Data:"), L"Binary_Data:40 42 0D\n");
    EXPECT_EQ(FormatHexDump(&lf, 1, L"Binary_Data:"), L"Binary_Data:0A\n");
    // No bytes, a negative count, missing data and a missing or empty label all give empty text,
    // without even a newline.
    EXPECT_EQ(FormatHexDump(three, 0, L"Binary_Data:"), L"");
    EXPECT_EQ(FormatHexDump(three, -1, L"Binary_Data:"), L"");
    EXPECT_EQ(FormatHexDump(nullptr, 3, L"Binary_Data:"), L"");
    EXPECT_EQ(FormatHexDump(three, 3, L""), L"");
    EXPECT_EQ(FormatHexDump(three, 3, nullptr), L"");
}

TEST_F(TraceLog, SwitchedOffWritesNoFileEvenOnFailures) {
    trace_hooks::SetEnabled(false);
    {
        TraceScope trace(L"PrGetStatus()");
        trace.Write(L"Error : %d\n", -1);
        const unsigned char byte = 0x0A;
        trace.Dump(&byte, 1, L"Binary_Data:");
        // A scope opened while tracing is off does not count towards the depth.
        EXPECT_EQ(trace_hooks::Depth(), 0u);
    }
    EXPECT_FALSE(FileExists(m_path));
}

TEST_F(TraceLog, NewFileStartsWithMarkAndScopeLines) {
    trace_hooks::SetEnabled(true);
    {
        TraceScope trace(L"PrGetStatus()");
        trace.Write(L"Name : %ls, %d, %#x\n", L"KV-1000", -17, 0x10000005u);
    }
    bool bom = false;
    auto lines = Lines(ReadLogText(m_path, &bom));
    EXPECT_TRUE(bom);
    // Three opening lines and one written line: leaving the scope adds nothing.
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], Prefix(0));
    EXPECT_EQ(lines[1], Prefix(0) + L"---");
    EXPECT_EQ(lines[2], Prefix(0) + L"PrGetStatus()");
    EXPECT_EQ(lines[3], Prefix(1) + L"Name : KV-1000, -17, 0x10000005");
    // Compares with a literal, because the expected prefixes above come from FormatTracePrefix
    // itself.
    EXPECT_NE(lines[0].find(L";   62:05.042; "), std::wstring::npos);
}

TEST_F(TraceLog, NestedScopesIndentAndRestoreDepth) {
    trace_hooks::SetEnabled(true);
    const unsigned before = trace_hooks::Depth();
    {
        TraceScope outer(L"CDetail::OnInitDialog");
        outer.Write(L"outer\n");
        {
            TraceScope inner(L"CBaseInfo::SetPrinterInformation");
            inner.Write(L"inner\n");
            const unsigned char byte = 0x0A;
            inner.Dump(&byte, 1, L"Binary_Data:");
            // A dump of zero bytes must leave no line; otherwise the count below would be 11.
            inner.Dump(&byte, 0, L"Binary_Data:");
        }
        outer.Write(L"after\n");
    }
    EXPECT_EQ(trace_hooks::Depth(), before);
    bool bom = false;
    auto lines = Lines(ReadLogText(m_path, &bom));
    // Entries 4 and 5 stand between the outer text and the inner scope's name; they are counted
    // but not compared.
    ASSERT_EQ(lines.size(), 10u);
    EXPECT_EQ(lines[3], Prefix(before + 1) + L"outer");
    EXPECT_EQ(lines[6], Prefix(before + 1) + L"CBaseInfo::SetPrinterInformation");
    EXPECT_EQ(lines[7], Prefix(before + 2) + L"inner");
    EXPECT_EQ(lines[8], Prefix(before + 2) + L"Binary_Data:0A");
    EXPECT_EQ(lines[9], Prefix(before + 1) + L"after");
}

TEST_F(TraceLog, MissingFolderLosesTheLineSilently) {
    trace_hooks::SetEnabled(true);
    // With its folder renamed away the log file cannot be opened, which is the failure this test
    // needs.
    std::wstring folder = m_path.substr(0, m_path.find_last_of(L'\\'));
    std::wstring moved = folder + L".away";
    ASSERT_TRUE(MoveFileW(folder.c_str(), moved.c_str()));
    {
        TraceScope trace(L"PrMonitoringEnd()");
        trace.Write(L"line\n");
    }
    EXPECT_FALSE(FileExists(folder));
    // MoveFileW fails if the target exists, so this also catches a folder that tracing had created
    // meanwhile. Later tests need the folder back in place.
    ASSERT_TRUE(MoveFileW(moved.c_str(), folder.c_str()));
}
