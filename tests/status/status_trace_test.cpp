/*
 * Checks that decoding printer replies leaves the expected lines in the trace log, in order. The
 * fixture turns tracing on over an empty log and removes the log afterwards. The test decodes one
 * binary and one ASCII reply, constructs a status object, then reads the log back once and
 * searches it for each line.
 */
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "config/trace_scope.h"
#include "status/printer_status.h"
#include "status/reply_builder.h"
#include "status/status_decoder.h"
#include "support/test_support.h"

namespace {

class StatusTrace : public ::testing::Test {
  protected:
    void SetUp() override {
        // Deleted before tracing starts, so lines from an earlier run cannot satisfy the search.
        DeleteFileW(TraceLogPath().c_str());
        trace_hooks::SetEnabled(true);
    }
    void TearDown() override {
        trace_hooks::SetEnabled(false);
        DeleteFileW(TraceLogPath().c_str());
    }
};

}  // namespace

TEST_F(StatusTrace, DecodersWriteTheirLines) {
    // The two tags take 3 and 9 bytes, which gives the length 0C 00 (12) in the trace; with the 10
    // header bytes and the 2 length bytes that makes iBuffSize 24. The ink tag holds groups of
    // three after its first byte, and the level 'n' is traced as 255.
    const Bytes binary =
        BinaryReply().Tag(0x01, {0x04}).Tag(0x0F, {3, 0x03, 1, 'n', 0x09, 2, 60}).Build();
    PrinterStatusData record;
    ASSERT_EQ(status_decoder::ConvertReply(&record, binary.data(), static_cast<int>(binary.size())),
              1);
    const Bytes ascii = AsciiReply("ST:04;CA:81;");
    ASSERT_EQ(status_decoder::ConvertReply(&record, ascii.data(), static_cast<int>(ascii.size())),
              1);
    StatusClassInfo info;
    const CPrinterStatus status(&info);

    const std::wstring log = ReadTraceLog();
    const wchar_t* expected[] = {
        L"CStatusInfo::ConvertBinaryStatus\n",
        L"iBuffSize = 24\n",
        L"Binary Status Reply:40 42 44 43 20 53 54 32 0D 0A 0C 00 01 01 04 0F 07 03 03 01 6E 09 "
        L"02 3C\n",
        L"iInkCount = 2, index = 0, ink code = 03\n",
        L"m1Idx = 0\n",
        L"ink remain = 255(FFh)\n",
        L"iInkCount = 2, index = 1, ink code = 09\n",
        L"iInkCount = 2, index = 1, ink color = 02\n",
        L"m2Idx = 2\n",
        L"ink remain = 60(3Ch)\n",
        L"CStatusInfo::ConvertAsciiStatus\n",
        L"byCancel = 81\n",
        L"CPrinterStatus::CPrinterStatus\n",
        L"pStatusClassInfo->pStatusBuff = 0\n",
    };
    std::size_t at = 0;
    for (const wchar_t* line : expected) {
        const std::size_t found = log.find(line, at);
        ASSERT_NE(found, std::wstring::npos)
            << "missing in order: " << testing::PrintToString(std::wstring(line)) << "\n"
            << testing::PrintToString(log);
        // The next search starts at this hit, so other lines may stand between the expected ones.
        // Two equal lines in a row would both match the same place.
        at = found;
    }
}
