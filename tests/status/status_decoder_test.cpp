/*
 * Tests the decoding of ASCII and binary status replies into PrinterStatusData. Rows of DecodeCase
 * pair a reply with a result and the changes expected in a fresh record; RunTable decodes each
 * through DecodeGuarded and compares the texts Describe makes of both records. The tables of good
 * replies also feed the truncation and changed-byte tests, so a row added there is cut and altered
 * as well. Further tests call the decoders directly with null, negative or short arguments and
 * check the record a refusal leaves.
 */
#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "status/guarded_buffer.h"
#include "status/reply_builder.h"
#include "status/status_decoder.h"
#include "status/status_info.h"

namespace {

using status_decoder::ConvertReply;

// Every field, so that a table row also proves the fields it does not name kept their values.
std::string Describe(const PrinterStatusData& d) {
    std::ostringstream out;
    auto list = [&](const char* name, const auto& values, std::size_t count) {
        out << name << "=";
        // The unary plus widens uint8_t to int; without it the stream would print bytes as
        // characters.
        for (std::size_t i = 0; i < count; ++i) out << std::hex << +values[i] << " ";
        out << std::dec << "\n";
    };
    list("Status", d.Status, d.Status.size());
    list("Error", d.Error, d.Error.size());
    out << "InkLevelCount=" << +d.InkLevelCount << " InkCodeCount=" << +d.InkCodeCount
        << " WarningCount=" << +d.WarningCount << "\n";
    list("Ink", d.Ink, d.Ink.size());
    list("InkCode", d.InkCode, d.InkCode.size());
    list("Warning", d.Warning, d.Warning.size());
    out << "Bits=" << d.InkConditionBits << "," << d.WarningBits << " ReplyCode=" << +d.ReplyCode
        << " Cancel=" << d.Cancel << " Tag19Value=" << d.Tag19Value << "\n";
    list("Tag19Data", d.Tag19Data, d.Tag19Data.size());
    out << "LogoResult=" << d.LogoResult << " RcCode=" << d.RcCode << " Tag1FCount=" << d.Tag1FCount
        << "\n";
    list("Tag1FData", d.Tag1FData, d.Tag1FData.size());
    list("InkExtra", d.InkExtra, d.InkExtra.size());
    list("Reserved32", d.Reserved32, d.Reserved32.size());
    out << "Reserved=" << +d.Reserved8[0] << "," << +d.Reserved8[1] << "," << d.Reserved16
        << " Tanks=" << +d.MaintenanceTankCount << "\n";
    list("MaintenanceTankLevel", d.MaintenanceTankLevel, d.MaintenanceTankLevel.size());
    return out.str();
}

// One table row. The record is compared only when result is 1, so expect stays null in rows for
// refused replies.
struct DecodeCase {
    const char* name;
    Bytes reply;
    int result;
    // Changes from a fresh record that the decode must make (nothing for refused replies).
    std::function<void(PrinterStatusData&)> expect;
};

int DecodeGuarded(const Bytes& reply, PrinterStatusData* record) {
    GuardedBuffer buffer(reply);
    return ConvertReply(record, buffer.data(), buffer.size());
}

// Builds the expected record by applying the row's changes to a default one, then decodes into a
// record that was dirtied on purpose. SCOPED_TRACE adds the row's name to any failure inside the
// loop.
void RunTable(const std::vector<DecodeCase>& cases) {
    for (const DecodeCase& c : cases) {
        SCOPED_TRACE(c.name);
        PrinterStatusData expected;
        if (c.expect) c.expect(expected);
        PrinterStatusData actual;
        actual.Status.assign({9, 9, 9});  // leftovers of an earlier decode must not survive
        actual.Ink.fill(77);
        EXPECT_EQ(DecodeGuarded(c.reply, &actual), c.result);
        if (c.result == 1) {
            EXPECT_EQ(Describe(actual), Describe(expected));
        }
    }
}

std::string Repeat(const std::string& item, int times) {
    std::string text;
    for (int i = 0; i < times; ++i) text += item;
    return text;
}

Bytes Cat(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Held in a function-local static, so the rows are built once and the reference stays valid for
// the tests that walk them.
const std::vector<DecodeCase>& GoodAsciiReplies() {
    static const std::vector<DecodeCase> cases = {
        {"state and three levels", AsciiReply("ST:04;IQ:6432NA;"), 1,
         [](PrinterStatusData& d) {
             // Levels are two hex digits or a two-letter word: "64" is 100, "32" is 50 and "NA"
             // becomes 0xFF.
             d.Status = {0x04};
             d.InkLevelCount = 3;
             d.Ink[0] = 100;
             d.Ink[1] = 50;
             d.Ink[2] = 0xFF;
         }},
        {"every field", AsciiReply("ST:02;ER:05;ST:07;WR:11,30;RC:0a;INK:0301,FFfe;CA:81;"), 1,
         [](PrinterStatusData& d) {
             d.Status = {0x02, 0x07};
             d.Error = {0x05};
             d.Warning = {0x11, 0x30};
             d.WarningCount = 2;
             d.ReplyCode = 0x0A;
             d.InkCode[0] = 0x0301;
             d.InkCode[1] = 0xFFFE;
             d.InkCodeCount = 2;
             d.Cancel = 1;
         }},
        {"names in any case, level words, levels above 100",
         AsciiReply("st:04;iQ:REWECIFF00;Ca:80;wr:1031;ink:0102;"), 1,
         [](PrinterStatusData& d) {
             // RE and WE both become 0xFE and CI becomes 0xFD, while FF, or 255, is capped at 100.
             // CA:80 leaves Cancel at its default, and WR:1031 shows that the comma between items
             // is optional.
             d.Status = {0x04};
             d.InkLevelCount = 5;
             d.Ink = {0xFE, 0xFE, 0xFD, 100, 0};
             d.Warning = {0x10, 0x31};
             d.WarningCount = 2;
             d.InkCode[0] = 0x0102;
             d.InkCodeCount = 1;
         }},
        {"unknown fields are skipped", AsciiReply("XY:12;ST:04;LM:ab;"), 1,
         [](PrinterStatusData& d) { d.Status = {0x04}; }},
        {"0xFF also ends the reply", AsciiReply("ST:01;", 0xFF), 1,
         [](PrinterStatusData& d) { d.Status = {0x01}; }},
        {"bytes after the end byte are not read", Cat(AsciiReply("ST:03;"), {'S', 'T', ':', 'Z'}),
         1, [](PrinterStatusData& d) { d.Status = {0x03}; }},
        {"ten levels and twenty codes are the limits",
         AsciiReply("ST:04;IQ:" + Repeat("05", 10) + ";INK:" + Repeat("0001,", 20) + ";"), 1,
         [](PrinterStatusData& d) {
             // Ten levels fill Ink and twenty codes fill InkCode completely; one more of either is
             // refused in the table of bad replies. The comma after the last code is accepted.
             d.Status = {0x04};
             d.InkLevelCount = 10;
             d.Ink.fill(5);
             d.InkCodeCount = 20;
             d.InkCode.fill(1);
         }},
        {"empty lists", AsciiReply("ST:04;IQ:;WR:;INK:;"), 1,
         [](PrinterStatusData& d) { d.Status = {0x04}; }},
    };
    return cases;
}

const std::vector<DecodeCase>& GoodBinaryReplies() {
    static const std::vector<DecodeCase> cases = {
        {"one state", BinaryReply().Tag(0x01, {0x04}).Build(), 1,
         [](PrinterStatusData& d) { d.Status = {0x04}; }},
        {"two states in one tag replace the placeholder",
         BinaryReply().Tag(0x01, {0x04, 0x07}).Tag(0x02, {0x05}).Build(), 1,
         [](PrinterStatusData& d) {
             d.Status = {0x04, 0x07};
             d.Error = {0x05};
         }},
        {"a second state tag keeps the first state",
         BinaryReply().Tag(0x01, {0x04}).Tag(0x01, {0x07}).Build(), 1,
         [](PrinterStatusData& d) {
             d.Status = {0x04, 0x07};
         }},
        {"3-byte ink entries: codes, colours, level letters",
         BinaryReply()
             .Tag(0x01, {0x00})
             .Tag(0x0F, {3, 0x03, 1, 50, 0x09, 2, 'n', 0x01, 0, 200, 0x05, 3, 0})
             .Build(),
         1,
         [](PrinterStatusData& d) {
             // The leading 3 is the entry size; each entry then holds code, colour and level. Code
             // 0x09 is not kept but becomes 4 through its colour 2. Colours are stored ten places
             // after the codes, so InkCode[10] to InkCode[13] are 1, 2, 0, 3. Level 'n' turns into
             // 0xFF and 200 is capped at 100.
             d.Status = {0x00};
             d.InkLevelCount = d.InkCodeCount = 4;
             d.Ink = {50, 0xFF, 100, 0};
             d.InkCode = {3, 4, 1, 5, 0, 0, 0, 0, 0, 0, 1, 2, 0, 3};
         }},
        {"4-byte ink entries carry an extra byte",
         BinaryReply()
             .Tag(0x0F, {4, 0x05, 3, 'r', 0xAA, 0x07, 0, 'i', 0xBB, 0x04, 2, 'w', 0xCC})
             .Tag(0x01, {0x04})
             .Build(),
         1,
         [](PrinterStatusData& d) {
             // Code 0x07 with colour 0 becomes 1; the letters 'r' and 'w' give 0xFE and 'i' gives
             // 0xFD. The fourth byte of an entry goes to InkExtra. The ink tag comes before the
             // state tag here, so the decoder must not depend on their order.
             d.Status = {0x04};
             d.InkLevelCount = d.InkCodeCount = 3;
             d.Ink = {0xFE, 0xFD, 0xFE};
             d.InkCode = {5, 1, 4, 0, 0, 0, 0, 0, 0, 0, 3, 0, 2};
             d.InkExtra[0] = 0xAA;
             d.InkExtra[1] = 0xBB;
             d.InkExtra[2] = 0xCC;
         }},
        {"ten ink entries, trailing partial entry ignored",
         BinaryReply()
             .Tag(0x01, {0x04})
             .Tag(0x0F, Cat(Cat({3}, Bytes(30, 0x01)), {0x03, 0x01}))
             .Build(),
         1,
         [](PrinterStatusData& d) {
             // Thirty bytes make ten entries of code 1, colour 1 and level 1; the two bytes left
             // over are too few for another. As codes and colours take ten places each, all of
             // InkCode ends up as 1.
             d.Status = {0x04};
             d.InkLevelCount = d.InkCodeCount = 10;
             d.Ink.fill(1);
             d.InkCode.fill(1);
         }},
        {"warnings, cancel, RC code, logo result",
         BinaryReply()
             .Tag(0x01, {0x04})
             .Tag(0x04, {0x11, 0x32})
             .Tag(0x13, {0x81, 0x00})
             .Tag(0x0E, {0x00, 0x05})
             .Tag(0x24, {0x01, 0x02, 0x03})
             .Build(),
         1,
         [](PrinterStatusData& d) {
             d.Status = {0x04};
             d.Warning = {0x11, 0x32};
             d.WarningCount = 2;
             d.Cancel = 1;
             d.RcCode = 5;
             d.LogoResult = 0x010203;
         }},
        {"cancel needs 0x81; tag 0x19 of kind 4 is ignored",
         BinaryReply().Tag(0x13, {0x80}).Tag(0x19, {4, 1, 2, 3, 4, 9}).Tag(0x01, {0x04}).Build(), 1,
         [](PrinterStatusData& d) { d.Status = {0x04}; }},
        {"tag 0x19 value and data, at most 33 bytes",
         BinaryReply()
             .Tag(0x01, {0x04})
             .Tag(0x19, Cat({2, 0x78, 0x56, 0x34, 0x82}, Bytes(40, 7)))
             .Build(),
         1,
         [](PrinterStatusData& d) {
             // After the kind byte come four bytes, low byte first: 78 56 34 82 make 0x82345678,
             // negative as an int32_t. Of the 40 data bytes that follow, only those that fit
             // Tag19Data are kept.
             d.Status = {0x04};
             d.Tag19Value = static_cast<int32_t>(0x82345678u);
             d.Tag19Data.fill(7);
         }},
        {"tag 0x1F keeps its length and first 20 bytes; 0x06 and unknown tags skipped",
         BinaryReply()
             .Tag(0x06, {1, 2, 3})
             .Tag(0x1F, Bytes(25, 0x42))
             .Tag(0x7E, {})
             .Tag(0x01, {0x02})
             .Build(),
         1,
         [](PrinterStatusData& d) {
             d.Status = {0x02};
             // The count reports all 25 bytes received although the array keeps 20, so it must not
             // serve as the limit when reading Tag1FData.
             d.Tag1FCount = 25;
             d.Tag1FData.fill(0x42);
         }},
        {"bytes after the data length are not read",
         Cat(BinaryReply().Tag(0x01, {0x04}).Build(), {0x02, 0x09}), 1,
         [](PrinterStatusData& d) { d.Status = {0x04}; }},
    };
    return cases;
}

}  // namespace

TEST(StatusHeader, ExactBytesPickTheDecoder) {
    using status_decoder::ChooseHeader;
    using status_decoder::ReplyHeader;
    auto choose = [](const std::string& s) {
        return ChooseHeader(reinterpret_cast<const uint8_t*>(s.data()), static_cast<int>(s.size()));
    };
    EXPECT_EQ(choose("@BDC ST2\r\n\x01\x00"), ReplyHeader::kBinary);
    EXPECT_EQ(choose("@BDC ST\r\nST:04;"), ReplyHeader::kAscii);
    EXPECT_EQ(choose("@BDC ST2\r"), ReplyHeader::kNone);
    EXPECT_EQ(choose("@BDC ST\r"), ReplyHeader::kNone);
    EXPECT_EQ(choose("@bdc st\r\nST:04;"), ReplyHeader::kNone);
    EXPECT_EQ(choose("@BDC ST2\n\r"), ReplyHeader::kNone);
    EXPECT_EQ(choose("hbm\x00"), ReplyHeader::kNone);
    EXPECT_EQ(ChooseHeader(nullptr, 10), ReplyHeader::kNone);
}

TEST(AsciiStatus, GoodRepliesDecodeEveryField) {
    RunTable(GoodAsciiReplies());
}

TEST(AsciiStatus, BadRepliesAreRefused) {
    // The count rows go one past the limits that the good table reaches: 11 levels against 10 and
    // 21 codes against 20. The row without an end byte is otherwise a good reply, so the missing
    // byte alone decides.
    RunTable({
        {"no end byte", AsciiReply("ST:04;IQ:6432NA;", 0), 0, nullptr},
        {"no state field", AsciiReply("ER:00;IQ:64;"), 0, nullptr},
        {"only header and length", AsciiReply(""), 0, nullptr},
        {"bad hex digit", AsciiReply("ST:0G;"), 0, nullptr},
        {"missing semicolon", AsciiReply("ST:04IQ:64;"), 0, nullptr},
        {"field cut short by the end byte", AsciiReply("ST:04;RC:0"), 0, nullptr},
        {"11 IQ items", AsciiReply("ST:04;IQ:" + Repeat("NA", 11) + ";"), 0, nullptr},
        {"21 INK items", AsciiReply("ST:04;INK:" + Repeat("0001", 21) + ";"), 0, nullptr},
        {"odd IQ item", AsciiReply("ST:04;IQ:643;"), 0, nullptr},
        {"short INK item", AsciiReply("ST:04;INK:030;"), 0, nullptr},
        {"lower-case level word", AsciiReply("ST:04;IQ:na;"), 0, nullptr},
        {"bad warning", AsciiReply("ST:04;WR:10,,;"), 0, nullptr},
        {"bad cancel", AsciiReply("ST:04;CA:8;"), 0, nullptr},
    });
    // The ASCII decoder reached directly with a buffer that holds only the header.
    PrinterStatusData record;
    const Bytes header = AsciiReply("", 0);
    // AsciiReply yields eleven bytes here, nine of header and two of length. Passing on nine
    // leaves the length out, so a decoder that read it unchecked would hit the guard page.
    GuardedBuffer nine(header.data(), 9);
    EXPECT_EQ(CStatusInfo::ConvertAsciiStatus(&record, nine.data(), nine.size()), 0);
    EXPECT_EQ(CStatusInfo::ConvertAsciiStatus(nullptr, nine.data(), nine.size()), 0);
    EXPECT_EQ(CStatusInfo::ConvertAsciiStatus(&record, nine.data(), -1), 0);
}

TEST(BinaryStatus, GoodRepliesDecodeEveryTag) {
    RunTable(GoodBinaryReplies());
}

TEST(BinaryStatus, BadRepliesAreRefused) {
    // A complete state record: tag, length 1, value. Rows that start with it cannot be refused for
    // lacking a state, so the refusal must come from what follows.
    const Bytes state = {0x01, 0x01, 0x04};
    // The good data is three bytes long, and the length rows declare 4 and 0 for it. {0x01, 0x05,
    // 0x04} announces five bytes and brings one. The two-tag row has 18 / 3 = 6 and 20 / 4 = 5
    // entries, so the limit of ten holds for the whole reply and not for each tag.
    RunTable({
        {"no state record", BinaryReply().Tag(0x02, {0x00}).Build(), 0, nullptr},
        {"length field beyond the received bytes",
         BinaryReply().Tag(0x01, {0x04}).Length(4).Build(), 0, nullptr},
        {"length field zero", BinaryReply().Tag(0x01, {0x04}).Length(0).Build(), 0, nullptr},
        {"shorter than the length field",
         Bytes{'@', 'B', 'D', 'C', ' ', 'S', 'T', '2', '\r', '\n', 3}, 0, nullptr},
        {"tag length past the end", BinaryReply().Raw(state).Raw({0x01, 0x05, 0x04}).Build(), 0,
         nullptr},
        {"record cut after its tag byte", BinaryReply().Raw(state).Raw({0x13}).Build(), 0, nullptr},
        {"11 ink entries", BinaryReply().Raw(state).Tag(0x0F, Cat({3}, Bytes(33, 1))).Build(), 0,
         nullptr},
        {"11 ink entries over two tags",
         BinaryReply()
             .Raw(state)
             .Tag(0x0F, Cat({3}, Bytes(18, 1)))
             .Tag(0x0F, Cat({4}, Bytes(20, 1)))
             .Build(),
         0, nullptr},
        {"unknown colour", BinaryReply().Raw(state).Tag(0x0F, {3, 0x09, 0x04, 50}).Build(), 0,
         nullptr},
        {"unknown ink entry size", BinaryReply().Raw(state).Tag(0x0F, {5, 3, 1, 50, 0, 0}).Build(),
         0, nullptr},
    });
    PrinterStatusData record;
    const Bytes reply = BinaryReply().Raw(state).Build();
    GuardedBuffer buffer(reply);
    EXPECT_EQ(CStatusInfo::ConvertBinaryStatus(&record, buffer.data(), buffer.size()), 1);
    // The reply has 15 bytes: ten of header, two of length and three of data. A size of 11 ends in
    // the middle of the length field.
    EXPECT_EQ(CStatusInfo::ConvertBinaryStatus(&record, buffer.data(), 11), 0);
    EXPECT_EQ(CStatusInfo::ConvertBinaryStatus(&record, nullptr, buffer.size()), 0);
}

TEST(StatusDecoding, UnknownHeaderLeavesAFreshRecord) {
    PrinterStatusData record;
    const Bytes good = AsciiReply("ST:04;ER:05;IQ:64;");
    // Fills the record first, so that the comparison below proves a refusal clears older values
    // and not just that nothing was written.
    ASSERT_EQ(DecodeGuarded(good, &record), 1);
    const Bytes unknown = {'h', 'b', 'm', 0xFE, 0x01, 0x05};
    EXPECT_EQ(DecodeGuarded(unknown, &record), 0);
    EXPECT_EQ(record, PrinterStatusData());
}

// Every truncation of every good reply is refused, or (when only bytes after the end were cut)
// decodes to the same record; the guard page right behind the copy faults on any over-read.
TEST(StatusDecoding, EveryTruncationIsRefusedOrDecodedWithoutOverRead) {
    for (const auto* table : {&GoodAsciiReplies(), &GoodBinaryReplies()}) {
        for (const DecodeCase& c : *table) {
            SCOPED_TRACE(c.name);
            PrinterStatusData whole;
            ASSERT_EQ(DecodeGuarded(c.reply, &whole), 1);
            for (std::size_t size = 0; size < c.reply.size(); ++size) {
                // Each cut gets a new buffer, which puts the guard page directly behind the last
                // byte that was kept.
                GuardedBuffer buffer(c.reply.data(), size);
                PrinterStatusData record;
                const int result = ConvertReply(&record, buffer.data(), buffer.size());
                ASSERT_TRUE(result == 0 || result == 1) << size;
                // Success is expected only where the cut removes nothing the decoder needs, as in
                // the rows with bytes after the end.
                if (result == 1) {
                    EXPECT_EQ(Describe(record), Describe(whole)) << size;
                }
                // Both decoders also run directly, past the header choice in ConvertReply, so each
                // meets replies meant for the other. Their results do not matter here, only that
                // they stay within the buffer.
                CStatusInfo::ConvertAsciiStatus(&record, buffer.data(), buffer.size());
                CStatusInfo::ConvertBinaryStatus(&record, buffer.data(), buffer.size());
            }
        }
    }
}

// Single-byte changes steer the walk through bad lengths, names and digits; none may read past
// the end of the reply.
TEST(StatusDecoding, ChangedBytesNeverReadPastTheEnd) {
    // Some of these values mean something to the decoders: 0x0C and 0xFF end an ASCII reply, 0x3B
    // is the semicolon, and 0x01, 0x0F and 0x19 are tags of the binary form.
    const uint8_t values[] = {0x00, 0x01, 0x03, 0x0C, 0x0F, 0x19, 0x3B, 0x7F, 0xFF};
    for (const auto* table : {&GoodAsciiReplies(), &GoodBinaryReplies()}) {
        for (const DecodeCase& c : *table) {
            for (std::size_t at = 0; at < c.reply.size(); ++at) {
                for (uint8_t value : values) {
                    Bytes changed = c.reply;
                    changed[at] = value;
                    PrinterStatusData record;
                    const int result = DecodeGuarded(changed, &record);
                    // Either result is fine, because a changed reply may still be valid, for
                    // example when the byte lies behind the end. The counts must fit their arrays
                    // in both cases.
                    EXPECT_TRUE(result == 0 || result == 1);
                    EXPECT_LE(record.InkLevelCount, PrinterStatusData::kInkSlots);
                    EXPECT_LE(record.InkCodeCount, PrinterStatusData::kInkCodes);
                }
            }
        }
    }
}

// Found by fuzzing: a state tag decoded before a later tag ran past the data left the state
// in the record of a refused reply.
TEST(StatusDecoderRegression, RefusedReplyLeavesTheRecordInitialised) {
    // After a complete state record, tag 0x02 announces 0x81, or 129, bytes but only one follows.
    // The walk therefore fails when a state has already been read.
    const Bytes binary = BinaryReply().Tag(0x01, {0x04}).Raw({0x02, 0x81, 0x63}).Build();
    const Bytes ascii = AsciiReply("ST:04;IQ:64", 0);
    PrinterStatusData record;
    EXPECT_EQ(status_decoder::ConvertBinaryStatus(&record, binary.data(), int(binary.size())), 0);
    EXPECT_EQ(record, PrinterStatusData());
    EXPECT_EQ(status_decoder::ConvertAsciiStatus(&record, ascii.data(), int(ascii.size())), 0);
    EXPECT_EQ(record, PrinterStatusData());
}
