/*
 * Checks CPrinterStatus as a self-contained snapshot built from a StatusClassInfo, which points at
 * a decoded record, a status row and a picture row. InkRecord makes a record, Decoded builds an
 * object from it, and InkInfo reads four bytes back. The tests cover what survives once the inputs
 * are gone, what the getters give without a record or without any info, and how levels, codes and
 * warnings turn into the values of each kind.
 */
#include <gtest/gtest.h>

#include <array>
#include <memory>

#include "status/printer_status.h"

namespace {

const int32_t kRow[kStatusInfoColumns] = {1, 20, 9, 9, 3555, 3051, 5, 1, 1, 0, 16007, 1601, 0};
const int32_t kPicture[kPictureColumns] = {5, 510, 1, 761, 0, 1};

// Fills the first four slots of an otherwise default record. The high and low bytes of each ink
// code differ, so a getter that returns the wrong half is noticed, and InkExtra is set only for
// slots 0 and 3.
PrinterStatusData InkRecord(std::array<uint8_t, 4> levels, std::vector<uint8_t> warnings) {
    PrinterStatusData d;
    d.Status = {0x04};
    d.InkLevelCount = 4;
    std::copy(levels.begin(), levels.end(), d.Ink.begin());
    d.Warning = warnings;
    d.WarningCount = static_cast<uint8_t>(warnings.size());
    d.InkCodeCount = 5;
    d.InkCode = {0x0103, 0x0205, 0x0304, 0x0401, 0x0503};
    d.InkExtra[0] = 0xA0;
    d.InkExtra[3] = 0xA3;
    return d;
}

CPrinterStatus Decoded(const PrinterStatusData& d) {
    StatusClassInfo info;
    info.pStatusBuff = &d;
    return CPrinterStatus(&info);
}

std::array<uint8_t, 4> InkInfo(const CPrinterStatus& s, int kind) {
    // 0xEE is not an expected value in these tests, so a byte that GetInkInfo leaves unwritten
    // shows up.
    std::array<uint8_t, 4> out{0xEE, 0xEE, 0xEE, 0xEE};
    EXPECT_EQ(s.GetInkInfo(kind, out.data()), 1) << kind;
    return out;
}

using Four = std::array<uint8_t, 4>;

}  // namespace

TEST(PrinterStatus, ConstructionCopiesRecordRowsAndTroubleValues) {
    auto record = std::make_unique<PrinterStatusData>(InkRecord({10, 20, 30, 40}, {0x11}));
    StatusClassInfo info;
    info.pStatusBuff = record.get();
    info.pStatusInfo = kRow;
    info.pPicture = kPicture;
    info.TsInfo.dwType = kTroubleInkWindow;
    info.TsInfo.strText = L"Replace the cartridge";
    info.TsInfo.hResource = &info;
    info.TsInfo.wWindowParam = 1;
    info.dwResetMark = 7;
    const PrinterStatusData original = *record;

    auto status = std::make_unique<CPrinterStatus>(&info);
    record->Warning.assign(30, 0x22);  // the object owns its own lists
    record.reset();
    // The copy is made before the first object is destroyed, so a copy that shared lists with it
    // would be reading freed memory below.
    const CPrinterStatus copy = *status;
    status.reset();

    EXPECT_TRUE(copy.IsDecoded());
    EXPECT_EQ(copy.StatusData(), original);
    EXPECT_EQ(copy.RealStatusNo(), 20);
    EXPECT_EQ(copy.SimpleStatusNo(), 9);
    EXPECT_EQ(copy.NotifyNo(), 9);
    EXPECT_EQ(copy.StatusInfo()[12], 0);
    EXPECT_EQ(copy.Picture()[3], 761);
    EXPECT_EQ(copy.ResetMark(), 7u);
    TroubleDialogInfo ts;
    EXPECT_EQ(copy.GetTroubleDialogInfo(&ts), kTroubleInkWindow);
    EXPECT_EQ(ts.strText, L"Replace the cartridge");
    EXPECT_EQ(ts.hResource, static_cast<void*>(&info));
    EXPECT_EQ(ts.wWindowParam, 1);
    EXPECT_EQ(copy.GetTroubleDialogInfo(nullptr), kTroubleInkWindow);
}

TEST(PrinterStatus, WithoutAReplyTheRecordIsFreshAndNoInkIsLow) {
    StatusClassInfo info;
    info.pStatusInfo = kRow;
    const CPrinterStatus status(&info);
    EXPECT_FALSE(status.IsDecoded());
    EXPECT_EQ(status.StatusData(), PrinterStatusData());
    EXPECT_EQ(status.RealStatusNo(), 20);
    EXPECT_EQ(status.IsInkLow(0), 0);
    EXPECT_EQ(InkInfo(status, CPrinterStatus::kInkState), (Four{2, 2, 2, 2}));
    EXPECT_EQ(InkInfo(status, CPrinterStatus::kInkCodes), (Four{0, 0, 0, 0}));

    const CPrinterStatus none(nullptr);
    EXPECT_FALSE(none.IsDecoded());
    EXPECT_EQ(none.RealStatusNo(), 0);
}

TEST(PrinterStatus, InkInfoKinds) {
    const CPrinterStatus marks = Decoded(InkRecord({0xFE, 0xFF, 0, 0xFD}, {}));
    EXPECT_EQ(InkInfo(marks, CPrinterStatus::kInkRaw), (Four{0xFE, 0xFF, 0, 0xFD}));
    EXPECT_EQ(InkInfo(marks, CPrinterStatus::kInkLetters), (Four{'r', 'n', 0, 'i'}));
    EXPECT_EQ(InkInfo(marks, CPrinterStatus::kInkExtra), (Four{0xA0, 0xFF, 0xFF, 0xA3}));
    // State by mark: 0xFE gives 4, 0xFF gives 3, level 0 gives 2 and 0xFD gives 5.
    EXPECT_EQ(InkInfo(marks, CPrinterStatus::kInkState), (Four{4, 3, 2, 5}));
    EXPECT_EQ(InkInfo(marks, CPrinterStatus::kInkCodes), (Four{0x03, 0x05, 0x04, 0x01}));

    const CPrinterStatus levels = Decoded(InkRecord({50, 5, 100, 7}, {0x11, 0x33, 0x20}));
    EXPECT_EQ(InkInfo(levels, CPrinterStatus::kInkLetters), (Four{50, 5, 100, 7}));
    EXPECT_EQ(InkInfo(levels, CPrinterStatus::kInkState), (Four{0, 1, 0, 1}));

    PrinterStatusData two = InkRecord({1, 2, 3, 4}, {});
    two.InkCodeCount = 2;
    // Only two codes count, so slots 2 and 3 read 0 although the array still holds 0x0304 and
    // 0x0401.
    EXPECT_EQ(InkInfo(Decoded(two), CPrinterStatus::kInkCodes), (Four{0x03, 0x05, 0, 0}));

    uint8_t out[4] = {};
    EXPECT_EQ(levels.GetInkInfo(5, out), 0);
    EXPECT_EQ(levels.GetInkInfo(-1, out), 0);
    EXPECT_EQ(levels.GetInkInfo(CPrinterStatus::kInkRaw, nullptr), 0);
}

TEST(PrinterStatus, InkLowFollowsTheWarningsOfSlotsZeroToFour) {
    // The low digit of a warning is the slot, and the high digit must be 1 or 3: 0x10, 0x32 and
    // 0x14 mark slots 0, 2 and 4. 0x21 has another high digit, and 0x15 lies past slot 4.
    const CPrinterStatus low = Decoded(InkRecord({50, 50, 50, 50}, {0x10, 0x32, 0x14, 0x15, 0x21}));
    const int expected[] = {1, 0, 1, 0, 1, 0};
    for (int slot = 0; slot < 6; ++slot) EXPECT_EQ(low.IsInkLow(slot), expected[slot]) << slot;
    EXPECT_EQ(low.IsInkLow(-1), 0);
}
