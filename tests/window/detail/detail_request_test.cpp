/*
 * Checks the parser for request blobs, whose bytes may come from another process. MakeRequest
 * builds well-formed blobs; the tests then vary the texts, cut the blob short or overwrite single
 * header fields and compare the outcome. A request ends up as refused, nothing, detail or a job to
 * add. DetailRequestForwardSize is tested apart, as the number of bytes that may be passed on.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "window/detail_request.h"

namespace {

struct Item {
    uint32_t kind;
    std::u16string text;
};

// Writes in little-endian order into bytes that must already exist; the vector is not grown.
void Put32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

// Header, item table, byte list, then the item texts (with their terminating zero).
std::vector<uint8_t> MakeRequest(const std::vector<Item>& items, const std::vector<uint8_t>& list) {
    // With one item "1234" and the list {1}, the table fills bytes 24 to 39, the list is byte 40
    // and the text takes 10 bytes from 41, 51 in all. Texts can therefore begin at odd offsets.
    const size_t header = 24, table = items.size() * 16;
    std::vector<uint8_t> b(header + table);
    b.insert(b.end(), list.begin(), list.end());
    Put32(b, 4, header);
    Put32(b, 8, static_cast<uint32_t>(table));
    Put32(b, 16, static_cast<uint32_t>(items.size()));
    Put32(b, 20, static_cast<uint32_t>(list.size()));
    for (size_t i = 0; i < items.size(); ++i) {
        const size_t at = b.size(), bytes = (items[i].text.size() + 1) * 2;
        b.resize(at + bytes);
        std::memcpy(b.data() + at, items[i].text.c_str(), bytes);
        Put32(b, header + i * 16, static_cast<uint32_t>(at));
        Put32(b, header + i * 16 + 4, static_cast<uint32_t>(bytes));
        Put32(b, header + i * 16 + 8, items[i].kind);
    }
    // The total comes last because every text appended above makes the blob longer.
    Put32(b, 0, static_cast<uint32_t>(b.size()));
    return b;
}

DetailRequest Parse(const std::vector<uint8_t>& b) {
    return ParseDetailRequest(b.data(), b.size());
}

// Item kind 10 carries the job id and kind 11 the option. Number texts may have leading blanks, a
// sign and trailing text. An unusable job id falls back to the detail view, while an unusable
// option just becomes 0. An 8 in the byte list overrides even a valid job id.
TEST(DetailRequest, KindsAndJobIds) {
    const struct {
        const char* what;
        std::vector<Item> items;
        std::vector<uint8_t> list;
        DetailRequestKind kind;
        uint32_t jobId;
        int32_t option;
    } cases[] = {
        {"job and option", {{10, u"1234"}, {11, u"3"}}, {1}, DetailRequestKind::AddJob, 1234, 3},
        {"blanks and sign", {{10, u"  +77"}, {11, u"-2"}}, {}, DetailRequestKind::AddJob, 77, -2},
        {"digits then text", {{10, u"12ab"}}, {}, DetailRequestKind::AddJob, 12, 0},
        {"byte list holds 8", {{10, u"1234"}}, {1, 8}, DetailRequestKind::Nothing, 0, 0},
        {"no items", {}, {1}, DetailRequestKind::Detail, 0, 0},
        {"job id 0", {{10, u"0"}}, {}, DetailRequestKind::Detail, 0, 0},
        {"empty job id", {{10, u""}}, {}, DetailRequestKind::Detail, 0, 0},
        {"not a number", {{10, u"abc"}}, {}, DetailRequestKind::Detail, 0, 0},
        {"overflow", {{10, u"99999999999999999999"}}, {}, DetailRequestKind::Detail, 0, 0},
        {"largest value marks overflow",
         {{10, u"2147483647"}},
         {},
         DetailRequestKind::Detail,
         0,
         0},
        {"one below the largest",
         {{10, u"2147483646"}},
         {},
         DetailRequestKind::AddJob,
         2147483646u,
         0},
        {"negative job id", {{10, u"-5"}}, {}, DetailRequestKind::Detail, 0, 0},
        {"overflowing option ignored",
         {{10, u"9"}, {11, u"-99999999999"}},
         {},
         DetailRequestKind::AddJob,
         9,
         0},
        {"other kinds ignored", {{12, u"55"}, {10, u"6"}}, {}, DetailRequestKind::AddJob, 6, 0},
    };
    for (const auto& c : cases) {
        const DetailRequest r = Parse(MakeRequest(c.items, c.list));
        EXPECT_EQ(c.kind, r.kind) << c.what;
        EXPECT_EQ(c.jobId, r.dwJobId) << c.what;
        EXPECT_EQ(c.option, r.lOption) << c.what;
    }
}

TEST(DetailRequest, BadSizesAndOffsetsAreNeverRead) {
    // 72 bytes: the header, two table entries, two list bytes, then 10 bytes for "4321" and 4 for
    // "1". From 68 bytes on the job id is complete, and only the option can be cut.
    const std::vector<uint8_t> good = MakeRequest({{10, u"4321"}, {11, u"1"}}, {1, 2});
    ASSERT_EQ(DetailRequestKind::AddJob, Parse(good).kind);

    // Every truncation: refused without a header, never a job whose text was cut off.
    for (size_t n = 0; n < good.size(); ++n) {
        std::vector<uint8_t> cut(good.begin(), good.begin() + n);  // exact size: over-reads show
        const DetailRequest r = Parse(cut);
        if (n < 24) {
            EXPECT_EQ(DetailRequestKind::Refused, r.kind) << n;
        }
        if (r.kind == DetailRequestKind::AddJob) {
            EXPECT_EQ(4321u, r.dwJobId) << n;
        }
    }

    // Changes one field of the good blob per call. Offsets below 24 are header fields; 24 and 28
    // are the first item's data offset and data size.
    auto with = [&](size_t at, uint32_t v) {
        std::vector<uint8_t> b = good;
        Put32(b, at, v);
        return Parse(b);
    };
    EXPECT_EQ(DetailRequestKind::Refused, with(0, 0).kind);  // total size 0
    // A total size below the received size narrows the request to its header.
    EXPECT_EQ(DetailRequestKind::Detail, with(0, 24).kind);
    // A total size beyond the received bytes does not widen anything.
    EXPECT_EQ(DetailRequestKind::AddJob, with(0, 0xFFFFFFFF).kind);
    // Item counts and header sizes that overflow or point outside.
    EXPECT_EQ(DetailRequestKind::AddJob, with(16, 0xFFFFFFFF).kind);
    // 0xFFFFFFF0 plus one 16-byte entry wraps to 0 in 32 bits, so a bounds check done in 32 bits
    // would let it through.
    EXPECT_EQ(DetailRequestKind::Detail, with(4, 0xFFFFFFF0).kind);
    // Byte-list offset and length outside: the list is ignored.
    EXPECT_EQ(DetailRequestKind::AddJob, with(8, 0xFFFFFFFF).kind);
    EXPECT_EQ(DetailRequestKind::AddJob, with(20, 0xFFFFFFFF).kind);
    // Data offset 0, beyond the blob, and data sizes that reach past it.
    EXPECT_EQ(DetailRequestKind::Detail, with(24, 0).kind);
    // Again a sum that wraps: 0xFFFFFFFE plus the 10 bytes of text gives 8, which looks like a
    // place inside the blob.
    EXPECT_EQ(DetailRequestKind::Detail, with(24, 0xFFFFFFFE).kind);
    EXPECT_EQ(DetailRequestKind::Detail, with(28, 0xFFFFFFFF).kind);
    // A data size that cuts the text short reads only what it covers.
    const DetailRequest shortText = with(28, 4);
    // Four bytes hold two UTF-16 units, "43", and the text ends there without a terminating zero.
    EXPECT_EQ(43u, shortText.dwJobId);
}

// The result is the smaller of the claimed and the received size, here 44 bytes. It is 0 when
// there is no blob or fewer than the four bytes of the size field.
TEST(DetailRequest, ForwardSizeNeverExceedsWhatWasReceived) {
    std::vector<uint8_t> b = MakeRequest({{10, u"7"}}, {});
    EXPECT_EQ(b.size(), DetailRequestForwardSize(b.data(), b.size()));
    EXPECT_EQ(b.size() - 1, DetailRequestForwardSize(b.data(), b.size() - 1));
    Put32(b, 0, 30);
    EXPECT_EQ(30u, DetailRequestForwardSize(b.data(), b.size()));
    Put32(b, 0, 0);
    EXPECT_EQ(0u, DetailRequestForwardSize(b.data(), b.size()));
    EXPECT_EQ(0u, DetailRequestForwardSize(b.data(), 3));
    EXPECT_EQ(0u, DetailRequestForwardSize(nullptr, 100));
}

}  // namespace
