// The ink catalogue's tables agree with each other and with the decoders' cartridge codes.
#include <gtest/gtest.h>

#include "status/ink_catalogue.h"

// Set A serves as the reference, and its code is then looked up in every set. With a code given,
// the slot and the code must both match, so the same slot with the code plus one finds nothing.
TEST(InkCatalogue, SetsAgreeOnSlotsCodesAndColours) {
    const InkNameSet sets[] = {InkNameSet::kA, InkNameSet::kB, InkNameSet::kC};
    for (int slot = 0; slot < 4; ++slot) {
        const InkSlotRow* a = FindInkSlot(InkNameSet::kA, slot);
        ASSERT_NE(a, nullptr) << slot;
        for (InkNameSet set : sets) {
            const InkSlotRow* row = FindInkSlot(set, slot, a->wCartridgeCode);
            ASSERT_NE(row, nullptr) << slot;
            EXPECT_EQ(row->byColor, a->byColor) << slot;
            EXPECT_EQ(row->nColorNumber, a->nColorNumber) << slot;
            EXPECT_EQ(FindInkSlot(set, slot, a->wCartridgeCode + 1), nullptr) << slot;
        }
        EXPECT_NE(InkInfoKey(a->nColorNumber), nullptr);
        EXPECT_EQ(GetColorRankBySlot(slot), GetColorRankByCode(a->wCartridgeCode)) << slot;
        const InkOrderRow* order = FindInkOrderRow(slot, a->wCartridgeCode);
        ASSERT_NE(order, nullptr) << slot;
        // The ordering table takes its names from set C.
        EXPECT_EQ(order->uiNameID, FindInkSlot(InkNameSet::kC, slot)->uiNameID) << slot;
    }
    EXPECT_EQ(FindInkSlot(InkNameSet::kA, 4), nullptr);
    EXPECT_EQ(FindInkSlot(InkNameSet::kA, -1), nullptr);
    // The empty set still has a row to return, with slot -1, unlike an unknown slot, which gives
    // null.
    EXPECT_EQ(InkSlotSet(InkNameSet::kEmpty)->nSlot, -1);
    EXPECT_EQ(InkSlotSet(InkNameSet::kEmpty)->uiNameID, 31398u);
    // Rank 0 means that the slot or the code has no rank.
    EXPECT_EQ(GetColorRankBySlot(4), 0);
    EXPECT_EQ(GetColorRankByCode(2), 0);
    EXPECT_EQ(FindInkOrderRow(-1, 0), nullptr);
}

TEST(InkCatalogue, ColourKeysAndVerticalText) {
    EXPECT_STREQ(InkInfoKey(0), L"BK");
    EXPECT_STREQ(InkInfoKey(13), L"LLK");
    EXPECT_STREQ(InkInfoKey(15), L"OR");
    EXPECT_EQ(InkInfoKey(16), nullptr);
    EXPECT_EQ(InkInfoKey(-1), nullptr);
    EXPECT_EQ(SplitTypeLines(L"KV-01BK/KV-01BKXL"), L"KV-01BK\r\nKV-01BKXL");
    // Every slash becomes a line break, leading and trailing ones included: three slashes give
    // three breaks, and no empty part is dropped.
    EXPECT_EQ(SplitTypeLines(L"/a//"), L"\r\na\r\n\r\n");
    EXPECT_EQ(SplitTypeLines(L"KV-01CY"), L"KV-01CY");
}
