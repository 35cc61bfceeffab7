// The resource module holds every string the status tables and the ink catalogue name, and
// the trouble-shooting pages they offer, in the layout the page dialog reads.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "config/res_string.h"
#include "config/win_handles.h"
#include "support/sim_scenario.h"
#include "resource_ids.h"
#include "status/ink_catalogue.h"
#include "status/status_tables.h"

namespace {

// The ids come from the tables compiled into the test, the resources from the DLL that SetUp
// loads. A fatal failure in SetUp keeps gtest from running the test body, so the tests use the
// module without checking it again.
class StatusResources : public testing::Test {
  protected:
    void SetUp() override {
        // Loading as a data file maps the DLL without running its entry point, which is enough for
        // the string, bitmap and raw data lookups below.
        module.reset(LoadLibraryExW(PackageModulePath(L"K_VRES1E.DLL").c_str(), nullptr,
                                    LOAD_LIBRARY_AS_DATAFILE));
        ASSERT_TRUE(module.valid());
    }
    std::wstring String(int32_t id) const {
        return LoadResString(static_cast<UINT>(id), module.get());
    }

    UniqueModule module;
};

// The search resumes one character after each hit, so overlapping matches count too: an escaped
// "%%" counts as 2 when looking for "%".
size_t Count(const std::wstring& text, const std::wstring& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::wstring::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

}  // namespace

TEST_F(StatusResources, EveryStatusRowHasItsTextsAndButtons) {
    for (int i = 0; i < StatusInfoRowCount(); ++i) {
        const int32_t* row = StatusInfoRow(i);
        EXPECT_FALSE(String(row[kColTitleID]).empty()) << row[kColTitleID];
        const std::wstring message = String(row[kColMessageID]);
        EXPECT_FALSE(message.empty()) << row[kColMessageID];
        // Messages that list cartridges take exactly one argument; others none.
        EXPECT_EQ(Count(message, L"%"), HasInkSubMessage(row[kColMessageID]) ? 1u : 0u)
            << row[kColMessageID];
        EXPECT_FALSE(String(row[kColMainButton]).empty()) << row[kColMainButton];
        // A sub button of 0 means that the row offers one button only, so there is no string to
        // look up.
        if (row[kColSubButton] != 0) {
            EXPECT_FALSE(String(row[kColSubButton]).empty()) << row[kColSubButton];
        }
    }
    EXPECT_EQ(Count(String(IDS_MSG_INK_VERY_LOW), L"%s"), 1u);
    // The loop walks the numeric range, so the ids between these two must stay contiguous: a gap
    // in the numbering fails here as an empty string.
    for (int id = IDS_BTN_CLOSE; id <= IDS_INK_OFFLINE_CANCEL; ++id) {
        EXPECT_FALSE(String(id).empty()) << id;
    }
    // Counting bare percent signs covers the fields whatever their type letter, so adding or
    // dropping a field in the URL text must change this number and the arguments passed with it.
    EXPECT_EQ(Count(String(IDS_INKSTATUSURL), L"%"), 5u);
    EXPECT_EQ(Count(String(IDS_INKSTATUSURL_HEADER), L"%"), 2u);
}

TEST_F(StatusResources, EveryCartridgeHasItsNames) {
    for (InkNameSet set : {InkNameSet::kA, InkNameSet::kB, InkNameSet::kC}) {
        // Each set is an array closed by a row whose nSlot is -1; without that row the loop would
        // run past the end.
        for (const InkSlotRow* row = InkSlotSet(set); row->nSlot != -1; ++row) {
            EXPECT_FALSE(String(static_cast<int32_t>(row->uiNameID)).empty()) << row->uiNameID;
        }
    }
    // The empty set is checked through its first row directly, not through the loop that stops at
    // nSlot -1.
    EXPECT_FALSE(String(static_cast<int32_t>(InkSlotSet(InkNameSet::kEmpty)->uiNameID)).empty());
}

// A page resource is a run of 16-bit words: the page count, four words for each page (text id,
// number of pictures, first picture id, flags), then a title ended by NUL. With 2 pages the
// records fill words 1 to 8 and the title starts at word 9.
TEST_F(StatusResources, TroubleShootingPagesAreComplete) {
    std::vector<int32_t> pages;
    for (int i = 0; i < StatusInfoRowCount(); ++i) {
        const int32_t page = StatusInfoRow(i)[kColTssPage];
        // Page 0 means that the row has no trouble-shooting pages, and rows may share a page
        // number, so each number is collected once.
        if (page != 0 && std::find(pages.begin(), pages.end(), page) == pages.end()) {
            pages.push_back(page);
        }
    }
    ASSERT_FALSE(pages.empty());
    for (int32_t page : pages) {
        SCOPED_TRACE(page);
        HRSRC found =
            FindResourceW(module.get(), MAKEINTRESOURCEW(IDR_TROUBLE_PAGES_BASE + page), RT_RCDATA);
        ASSERT_NE(found, nullptr);
        const DWORD size = SizeofResource(module.get(), found);
        const auto* data =
            static_cast<const uint16_t*>(LockResource(LoadResource(module.get(), found)));
        ASSERT_NE(data, nullptr);
        const size_t words = size / 2;
        ASSERT_GE(words, 1u);
        const uint16_t count = data[0];
        ASSERT_GT(count, 0);
        // Strictly greater, so that at least one word is left for the title: 2 pages need 10 words
        // or more. The record reads below rely on this check.
        ASSERT_GT(words, 1u + 4u * count);
        for (uint16_t p = 0; p < count; ++p) {
            const uint16_t* record = data + 1 + 4 * p;
            EXPECT_FALSE(String(record[0]).empty()) << p;
            for (uint16_t picture = 0; picture < record[1]; ++picture) {
                // The pictures of a page have consecutive ids from record[2] on. Sizes of 0
                // without LR_DEFAULTSIZE keep the stored size, so the checks below see the real
                // 160 by 120.
                UniqueGdiObject bitmap(LoadImageW(module.get(),
                                                  MAKEINTRESOURCEW(record[2] + picture),
                                                  IMAGE_BITMAP, 0, 0, LR_DEFAULTCOLOR));
                ASSERT_TRUE(bitmap.valid()) << record[2] + picture;
                BITMAP info{};
                GetObjectW(bitmap.get(), sizeof(info), &info);
                EXPECT_EQ(info.bmWidth, 160);
                EXPECT_EQ(info.bmHeight, 120);
            }
            const uint16_t flags = record[3];
            EXPECT_NE(flags & (TS_PAGE_NEXT | TS_PAGE_OK), 0) << p;  // a way on or out
            // Together with the check above, these two fix the flags by position: the first page
            // has no way back, only the last has OK, and so the pages before it must have Next. A
            // single page has OK and no Previous.
            EXPECT_EQ((flags & TS_PAGE_PREVIOUS) != 0, p > 0) << p;
            EXPECT_EQ((flags & TS_PAGE_OK) != 0, p + 1 == count) << p;
        }
        const auto* title = reinterpret_cast<const wchar_t*>(data + 1 + 4 * count);
        const size_t titleChars = words - 1 - 4 * count;
        // The length is bounded by the words left in the resource, so a title without a NUL gives
        // length equal to titleChars and fails the next check instead of being read past the end.
        const size_t length = wcsnlen(title, titleChars);
        EXPECT_LT(length, titleChars);  // ended by a NUL inside the resource
        EXPECT_GT(length, 0u);
    }
}

TEST_F(StatusResources, EveryRowHasItsPictureAnimationAndSound) {
    for (int i = 0; i < StatusInfoRowCount(); ++i) {
        const int32_t* row = StatusInfoRow(i);
        const int32_t* picture = FindPictureRow(row[kColPictureType]);
        // Fatal, because the picture row is dereferenced next. Its column 1 is a bitmap id and
        // column 4 an icon group id, where 0 means no icon.
        ASSERT_NE(picture, nullptr) << row[kColPictureType];
        EXPECT_NE(FindResourceW(module.get(), MAKEINTRESOURCEW(picture[1]), RT_BITMAP), nullptr)
            << picture[1];
        if (picture[4] != 0) {
            EXPECT_NE(FindResourceW(module.get(), MAKEINTRESOURCEW(picture[4]), RT_GROUP_ICON),
                      nullptr)
                << picture[4];
        }
        if (row[kColSoundID] != 0) {
            // Sounds are stored under the named resource type "WAVE", not under a predefined
            // numeric type, so the lookup must pass the same string.
            EXPECT_NE(FindResourceW(module.get(), MAKEINTRESOURCEW(row[kColSoundID]), L"WAVE"),
                      nullptr)
                << row[kColSoundID];
        }
    }
}
