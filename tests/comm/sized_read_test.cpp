#include "comm/sized_read.h"

#include <gtest/gtest.h>

#include "comm/qx_api_defs.h"

namespace {

struct SizedCase {
    const char* name;
    int size;        // what the size call reported
    int writeBack;   // what the filling call writes back
    bool allocated;  // a buffer was made and filled
    size_t length;   // bytes kept
};

TEST(SizedReadTest, BufferFollowsTheReportedSizesWithinTheCap) {
    const SizedCase cases[] = {
        {"exact", 16, 16, true, 16},
        {"fewer arrived", 16, 5, true, 5},
        {"written back beyond the buffer", 16, 4000, true, 16},
        {"nothing written back", 16, 0, true, 16},
        {"negative written back", 16, -3, true, 16},
        {"zero size", 0, 0, true, 0},
        {"at the cap", kQxMaxReadSize, 10, true, 10},
        {"over the cap", kQxMaxReadSize + 1, 10, false, 0},
        {"negative size", -1, 10, false, 0},
    };
    for (const SizedCase& c : cases) {
        SCOPED_TRACE(c.name);
        int calls = 0;
        int seenSize = -1;
        std::vector<uint8_t> reply{1, 2, 3};
        const SizedRead read = ReadSized(
            c.size,
            [&](uint8_t* buffer, int* size) {
                ++calls;
                seenSize = *size;
                for (int i = 0; i < c.size; ++i) buffer[i] = static_cast<uint8_t>(i);
                *size = c.writeBack;
                return 7;
            },
            &reply);
        EXPECT_EQ(read.allocated, c.allocated);
        EXPECT_EQ(calls, c.allocated ? 1 : 0);
        EXPECT_EQ(reply.size(), c.length);
        if (c.allocated) {
            EXPECT_EQ(seenSize, c.size);
            EXPECT_EQ(read.result, 7);
            EXPECT_EQ(read.reported, c.writeBack);
        }
        for (size_t i = 0; i < reply.size(); ++i) EXPECT_EQ(reply[i], static_cast<uint8_t>(i));
    }
}

}  // namespace
