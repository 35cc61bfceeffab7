// The trouble-shooting pages: the page resource read with its parts missing, the page dialog's
// buttons and pictures page by page, and the pages of the sample model walked to their end.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "config/res_string.h"
#include "dialogs_test_ids.h"
#include "dialogs_test_support.h"
#include "resource_ids.h"
#include "window/trouble_page_dlg.h"
#include "window/trouble_pages.h"

namespace {

// Splits each word low byte first, so 0x1234 becomes 34 12, the order in which Windows resources
// store 16-bit values. The result has an even length, which is why the cases below add a stray
// byte separately.
std::vector<uint8_t> Bytes(const std::vector<uint16_t>& words) {
    std::vector<uint8_t> out;
    for (uint16_t w : words) {
        out.push_back(static_cast<uint8_t>(w & 0xFF));
        out.push_back(static_cast<uint8_t>(w >> 8));
    }
    return out;
}

TEST(TroublePages, ReadsWhatThePageResourceHolds) {
    struct Case {
        const char* name;
        std::vector<uint16_t> words;
        size_t extraBytes;  // a stray odd byte at the end
        bool ok;
        size_t pages;
        std::u16string title;
    };
    // Layout of the words: a page count, four words per record (text id, picture count, first
    // picture, flags), then the title up to a zero. In the fourth row the count says 3 but two
    // whole records and a lone 12 follow, so two pages and an empty title are expected. With a
    // count of 0 the parse fails, yet the title is still read.
    const Case cases[] = {
        {"complete", {2, 10, 1, 20, 0xA, 11, 0, 0, 0x5, u'T', u'i', 0}, 0, true, 2, u"Ti"},
        {"title without its end", {1, 10, 1, 20, 0x1, u'A', u'B'}, 1, true, 1, u"AB"},
        {"no title", {1, 10, 1, 20, 0x1}, 0, true, 1, u""},
        {"count larger than the records", {3, 10, 1, 20, 0xA, 11, 0, 0, 0x5, 12}, 0, true, 2, u""},
        {"cut inside the first record", {1, 10, 1}, 0, false, 0, u""},
        {"no page", {0, u'X', 0}, 0, false, 0, u"X"},
        {"nothing", {}, 1, false, 0, u""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> data = Bytes(c.words);
        // The stray 0x41 is half a UTF-16 unit, so the title row must still give "AB". In the last
        // row this single byte is the whole input, too short for the count word.
        data.insert(data.end(), c.extraBytes, 0x41);
        TroublePages pages;
        EXPECT_EQ(c.ok, ParseTroublePages(data.data(), data.size(), &pages));
        EXPECT_EQ(c.pages, pages.pages.size());
        EXPECT_EQ(c.title, pages.title);
    }
    TroublePages pages;
    std::vector<uint8_t> one = Bytes({1, 10, 2, 20, 0x9});
    ASSERT_TRUE(ParseTroublePages(one.data(), one.size(), &pages));
    EXPECT_EQ(10, pages.pages[0].wTextId);
    EXPECT_EQ(2, pages.pages[0].wPictureCount);
    EXPECT_EQ(20, pages.pages[0].wFirstPicture);
    EXPECT_EQ(0x9, pages.pages[0].wFlags);
    // A null pointer must be refused even when the length claims ten bytes.
    EXPECT_FALSE(ParseTroublePages(nullptr, 10, &pages));
}

// What a person sees of one page.
struct PageView {
    size_t page;
    std::wstring text;
    bool picture;
    std::vector<UINT> frames;
    bool previousEnabled, nextShown, nextEnabled, okShown, closeShown;
    // Low word of the DM_GETDEFID answer; the high word carries the DC_HASDEFID flag.
    int defaultId;
};

// Runs the dialog and, at each step, looks at the page and then presses a button.
class ScriptedPages : public CTroublePageDlg {
  public:
    using CTroublePageDlg::CTroublePageDlg;
    // A press that ends the dialog stops the run, so five presses ending in IDOK give five views.
    // If the list runs out first, one more view is taken and the dialog is closed.
    std::vector<int> presses;  // control ids, one per step
    std::vector<PageView> seen;
    std::wstring caption;

  protected:
    // The base class handles each message first, so the page is already set up when it is looked
    // at. The first look hangs on a posted message, which the modal loop fetches after
    // WM_INITDIALOG has returned.
    INT_PTR DialogProc(UINT msg, WPARAM wParam, LPARAM lParam) override {
        INT_PTR result = CTroublePageDlg::DialogProc(msg, wParam, lParam);
        if (msg == WM_INITDIALOG) PostMessageW(m_hWnd, WM_APP + 7, 0, 0);
        if (msg == WM_APP + 7 && m_hWnd != nullptr && !Pages().pages.empty()) {
            wchar_t text[128] = {};
            GetWindowTextW(m_hWnd, text, 128);
            caption = text;
            seen.push_back({CurrentPage(), ControlText(m_hWnd, IDC_TS_TEXT),
                            IsShown(m_hWnd, IDC_TS_PICTURE), Picture().FrameIds(),
                            IsEnabled(m_hWnd, IDC_TS_PREVIOUS), IsShown(m_hWnd, IDC_TS_NEXT),
                            IsEnabled(m_hWnd, IDC_TS_NEXT), IsShown(m_hWnd, IDOK),
                            IsShown(m_hWnd, IDC_TS_CLOSE),
                            LOWORD(SendMessageW(m_hWnd, DM_GETDEFID, 0, 0))});
            // The current view is already in the list, hence the minus one: view 1 uses
            // presses[0]. With one press, view 2 fails the test 2 <= 1 and closes the dialog.
            if (seen.size() <= presses.size()) {
                // Sent directly, the command reaches the dialog even when the button is disabled;
                // the test of broken resources uses this to press Next on the last page. The call
                // returns after the press is handled, so the page has changed before the next look
                // is posted.
                SendMessageW(m_hWnd, WM_COMMAND, presses[seen.size() - 1], 0);
                // The press may have ended the dialog, and then there is no window to post to.
                if (m_hWnd != nullptr) PostMessageW(m_hWnd, WM_APP + 7, 0, 0);
            } else {
                SendMessageW(m_hWnd, WM_CLOSE, 0, 0);
            }
        }
        return result;
    }
};

HRSRC Pages(HMODULE module, int id) {
    return FindResourceW(module, MAKEINTRESOURCEW(id), RT_RCDATA);
}

TEST(TroublePageDialog, PaperJamPagesStepByStep) {
    UniqueModule res = LoadSampleResources();
    ASSERT_TRUE(res.valid());
    ScriptedPages dialog(res.get(), Pages(res.get(), IDR_TROUBLE_PAPER));
    // From page 0 the presses lead to pages 1, 2, 1 and 2, then OK ends the dialog.
    dialog.presses = {IDC_TS_NEXT, IDC_TS_NEXT, IDC_TS_PREVIOUS, IDC_TS_NEXT, IDOK};
    EXPECT_EQ(IDOK, dialog.DoModal(nullptr));
    EXPECT_EQ(L"Clearing a Paper Jam", dialog.caption);
    ASSERT_EQ(5u, dialog.seen.size());
    const std::vector<UINT> rear = {IDB_TS_PAPER_REAR, IDB_TS_PAPER_REAR_2};
    const std::vector<UINT> pull = {IDB_TS_PAPER_PULL};
    // page, picture, frames, previous, next shown/enabled, ok, close, default
    struct Expect {
        size_t page;
        UINT text;
        bool picture;
        std::vector<UINT> frames;
        bool previous, nextShown, nextEnabled, ok, close;
        int defaultId;
    };
    // The last page swaps Next and Close for OK, which also becomes the default button. Its frames
    // column is a filler, because frames are not compared in a row without a picture.
    const Expect expect[] = {
        {0, IDS_TS_PAPER_1, true, rear, false, true, true, false, true, IDC_TS_NEXT},
        {1, IDS_TS_PAPER_2, true, pull, true, true, true, false, true, IDC_TS_NEXT},
        {2, IDS_TS_PAPER_3, false, pull, true, false, false, true, false, IDOK},
        {1, IDS_TS_PAPER_2, true, pull, true, true, true, false, true, IDC_TS_NEXT},
        {2, IDS_TS_PAPER_3, false, pull, true, false, false, true, false, IDOK},
    };
    for (size_t i = 0; i < dialog.seen.size(); ++i) {
        SCOPED_TRACE(i);
        const PageView& v = dialog.seen[i];
        const Expect& e = expect[i];
        EXPECT_EQ(e.page, v.page);
        EXPECT_EQ(LoadResString(e.text, res.get()), v.text);
        EXPECT_EQ(e.picture, v.picture);
        if (e.picture) {
            EXPECT_EQ(e.frames, v.frames);
        }
        EXPECT_EQ(e.previous, v.previousEnabled);
        EXPECT_EQ(e.nextShown, v.nextShown);
        EXPECT_EQ(e.nextEnabled, v.nextEnabled);
        EXPECT_EQ(e.ok, v.okShown);
        EXPECT_EQ(e.close, v.closeShown);
        EXPECT_EQ(e.defaultId, v.defaultId);
    }
}

TEST(TroublePageDialog, EveryPageOfTheSampleModelLeadsToItsEnd) {
    UniqueModule res = LoadSampleResources();
    ASSERT_TRUE(res.valid());
    for (int id : {IDR_TROUBLE_GENERAL, IDR_TROUBLE_INK, IDR_TROUBLE_PAPER}) {
        SCOPED_TRACE(id);
        ScriptedPages dialog(res.get(), Pages(res.get(), id));
        dialog.presses = {IDC_TS_NEXT, IDC_TS_NEXT, IDOK};
        EXPECT_EQ(IDOK, dialog.DoModal(nullptr));
        ASSERT_EQ(3u, dialog.seen.size());
        EXPECT_FALSE(dialog.caption.empty());
        for (const PageView& v : dialog.seen) {
            EXPECT_FALSE(v.text.empty()) << v.page;
            // The parsed pages can still be read after DoModal has returned, so the record itself
            // supplies the expected picture state and frame count.
            const TroublePage& p = dialog.Pages().pages[v.page];
            EXPECT_EQ(p.wPictureCount != 0, v.picture) << v.page;
            if (v.picture) {
                EXPECT_EQ(p.wPictureCount, v.frames.size()) << v.page;
            }
        }
        EXPECT_TRUE(dialog.seen.back().okShown);
    }
}

TEST(TroublePageDialog, ShowsWhatExistsOfABrokenResource) {
    // A null name gives the test executable, whose own resources hold the broken page data.
    HMODULE self = GetModuleHandleW(nullptr);
    {
        SCOPED_TRACE("missing text and picture");
        ScriptedPages dialog(self, Pages(self, IDR_TEST_PAGES_MISSING));
        dialog.presses = {IDC_TS_NEXT};
        EXPECT_EQ(IDCANCEL, dialog.DoModal(nullptr));
        ASSERT_EQ(2u, dialog.seen.size());
        EXPECT_EQ(L"Missing Parts", dialog.caption);
        EXPECT_EQ(L"", dialog.seen[0].text);
        EXPECT_TRUE(dialog.seen[0].picture);
        EXPECT_EQ(std::vector<UINT>{IDB_TEST_PICTURE}, dialog.seen[0].frames);
        EXPECT_EQ(L"Test page text.", dialog.seen[1].text);
        EXPECT_FALSE(dialog.seen[1].picture);
        EXPECT_TRUE(dialog.seen[1].okShown);
    }
    {
        SCOPED_TRACE("fewer records than pages, no title");
        ScriptedPages dialog(self, Pages(self, IDR_TEST_PAGES_SHORT));
        // There are two records, so the first Next leads to page 1 and the second leaves it there:
        // the views are pages 0, 1 and 1.
        dialog.presses = {IDC_TS_NEXT, IDC_TS_NEXT};
        EXPECT_EQ(IDCANCEL, dialog.DoModal(nullptr));
        ASSERT_EQ(3u, dialog.seen.size());
        EXPECT_EQ(2u, dialog.Pages().pages.size());
        EXPECT_EQ(1u, dialog.seen[2].page);  // no page beyond the last record
        EXPECT_FALSE(dialog.seen[1].nextEnabled);
    }
    // The cast gives both list elements the type HRSRC; a bare nullptr would stop the braced list
    // from deducing one type. Neither resource yields a page, so DoModal reports -1.
    for (HRSRC none : {Pages(self, IDR_TEST_PAGES_EMPTY), static_cast<HRSRC>(nullptr)}) {
        ScriptedPages dialog(self, none);
        EXPECT_EQ(-1, dialog.DoModal(nullptr));
    }
    EXPECT_EQ(-1, RunTroublePages(self, nullptr, nullptr));
}

}  // namespace
