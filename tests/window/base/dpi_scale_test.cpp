// Scaling of sizes designed at 96 dots per inch, and the thread awareness the dialog bases set.
#include <gtest/gtest.h>

#include "dialog_base_test_ids.h"
#include "window/base/dpi_scale.h"
#include "window/base/modal_dialog.h"
#include "window/base/modeless_dialog.h"
#include "window/base/thread_dpi_scope.h"

namespace {

TEST(DpiScale, SizesLinesAndFonts) {
    const struct {
        int value, dpi, scaled, line, font;
    } cases[] = {
        {1, 96, 1, 1, -1},       // the design resolution changes nothing
        {15, 96, 15, 15, -20},   // 15 pt: 20 px
        {15, 144, 23, 23, -30},  // 22.5 rounds up
        {15, 192, 30, 30, -40},  //
        {1, 120, 1, 1, -2},      // 1.25: a line stays one pixel; 1 pt = 1.67 px
        {1, 72, 1, 1, -1},       // 0.75 rounds up; so does a line
        {1, 48, 1, 1, -1},       // 0.5 rounds up to one
        {1, 24, 0, 1, 0},        // a size may vanish, a line does not
        {-3, 144, -5, -5, 5},    // negative offsets scale like positive ones
        {9, 0, 9, 9, -12},       // an unknown resolution counts as 96
        {9, -5, 9, 9, -12},      //
        {12, 144, 18, 18, -24},  // 12 pt at 144 dpi: 24 px
        {4, 192, 8, 8, -11},     // the gauge's needle; 4 pt at 192 dpi: 10.67 px
        {0, 192, 0, 0, 0},       //
        {100000, 480, 500000, 500000, -666667},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.value << " at " << c.dpi);
        EXPECT_EQ(c.scaled, ScaleForDpi(c.value, c.dpi));
        EXPECT_EQ(c.line, ScaleLineForDpi(c.value, c.dpi));
        EXPECT_EQ(c.font, FontHeightForPoints(c.value, c.dpi));
    }
    static_assert(ScaleForDpi(32, 144) == 48, "usable in constant expressions");
}

// Wine and current Windows have the thread-level call; older systems leave the thread alone.
using GetContextFn = HANDLE(WINAPI*)();
using AwarenessFn = int(WINAPI*)(HANDLE);
using EqualFn = BOOL(WINAPI*)(HANDLE, HANDLE);
using SetContextFn = HANDLE(WINAPI*)(HANDLE);
template <typename Fn>
Fn User32(const char* name) {
    return reinterpret_cast<Fn>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"user32.dll"), name)));
}
constexpr int kPerMonitorAware = 2;  // DPI_AWARENESS_PER_MONITOR_AWARE

int CurrentAwareness() {
    auto awareness = User32<AwarenessFn>("GetAwarenessFromDpiAwarenessContext");
    return awareness(CThreadDpiScope::CurrentContext());
}

class ThreadDpiScopeTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (User32<GetContextFn>("GetThreadDpiAwarenessContext") == nullptr ||
            User32<AwarenessFn>("GetAwarenessFromDpiAwarenessContext") == nullptr ||
            User32<SetContextFn>("SetThreadDpiAwarenessContext") == nullptr)
            GTEST_SKIP() << "no thread-level DPI awareness on this system";
        // The thread starts unaware, as in a host that declares nothing (the test's own
        // manifest may declare more).
        auto set = User32<SetContextFn>("SetThreadDpiAwarenessContext");
        m_original = set(reinterpret_cast<HANDLE>(static_cast<LONG_PTR>(-1)));
        ASSERT_NE(nullptr, m_original);
        m_before = CThreadDpiScope::CurrentContext();
        ASSERT_EQ(0, CurrentAwareness()) << "DPI_AWARENESS_UNAWARE";
    }
    void TearDown() override {
        if (m_original != nullptr) User32<SetContextFn>("SetThreadDpiAwarenessContext")(m_original);
    }
    bool BackToStart() const {
        auto equal = User32<EqualFn>("AreDpiAwarenessContextsEqual");
        HANDLE now = CThreadDpiScope::CurrentContext();
        return equal != nullptr ? equal(now, m_before) != FALSE : now == m_before;
    }
    HANDLE m_before = nullptr;
    HANDLE m_original = nullptr;
};

TEST_F(ThreadDpiScopeTest, SetsPerMonitorAndRestoresNested) {
    {
        CThreadDpiScope outer;
        EXPECT_TRUE(outer.IsActive());
        EXPECT_EQ(kPerMonitorAware, CurrentAwareness());
        {
            CThreadDpiScope inner;
            EXPECT_EQ(kPerMonitorAware, CurrentAwareness());
        }
        EXPECT_EQ(kPerMonitorAware, CurrentAwareness()) << "the inner scope gives back the outer's";
    }
    EXPECT_TRUE(BackToStart());
}

// Records the thread's awareness while the dialog is up, then ends itself.
template <typename Base>
class AwarenessProbe : public Base {
  public:
    AwarenessProbe() : Base(IDD_TEST_SANS8, GetModuleHandleW(nullptr)) {}
    BOOL OnInitDialog() override {
        m_awareness = CurrentAwareness();
        PostMessageW(this->GetSafeHwnd(), WM_COMMAND, IDOK, 0);
        return TRUE;
    }
    int m_awareness = -1;
};

TEST_F(ThreadDpiScopeTest, EveryDialogRunsPerMonitorAwareAndGivesTheThreadBack) {
    AwarenessProbe<CModelessDialog> modeless;
    EXPECT_EQ(IDOK, modeless.Run(nullptr));
    EXPECT_EQ(kPerMonitorAware, modeless.m_awareness);
    EXPECT_TRUE(BackToStart());

    AwarenessProbe<CModalDialog> modal;
    EXPECT_EQ(IDOK, modal.Run(nullptr));
    EXPECT_EQ(kPerMonitorAware, modal.m_awareness);
    EXPECT_TRUE(BackToStart());
}

}  // namespace
