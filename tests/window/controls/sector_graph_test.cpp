// The gauge: created over its placeholder, its class held only while it lives, and what it
// draws for values, threshold and states.
#include <gtest/gtest.h>

#include "control_test_env.h"
#include "window/controls/ink_meter_defs.h"
#include "window/controls/sector_graph.h"

namespace {

constexpr int kWidth = 200, kHeight = 100;

// A window class belongs to the module that registered it, so the lookup needs that module's
// handle. It is found from the address of WndProc, and the unchanged reference count means there
// is no handle to release.
bool GaugeClassRegistered() {
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof wc;
    HMODULE own = nullptr;
    ::GetModuleHandleExA(
        GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
        reinterpret_cast<LPCSTR>(&CSectorGraph::WndProc), &own);
    return ::GetClassInfoExA(own, kSectorGraphClassName, &wc) != FALSE;
}

class SectorGraphTest : public ::testing::Test {
  protected:
    void SetUp() override {
        placeholder = ::CreateWindowExA(
            0, "STATIC", "", WS_CHILD | WS_VISIBLE, 20, 30, kWidth, kHeight, parent.Hwnd(),
            reinterpret_cast<HMENU>(kSectorGraphPlaceholder), nullptr, nullptr);
        ASSERT_NE(nullptr, placeholder);
    }
    // The canvas has the gauge's own size, so x and y are gauge coordinates. Results are COLORREFs
    // in 0x00BBGGRR order: 0x00FFFF is red plus green, hence yellow.
    COLORREF Sample(CSectorGraph& gauge, int x, int y) {
        CCanvas canvas(kWidth, kHeight, 0x123456);
        canvas.Print(gauge.Window());
        return canvas.At(x, y);
    }

    // Built before SetUp and destroyed after the test body, so the parent window outlives the
    // gauges declared in a test.
    CTestParent parent;
    HWND placeholder = nullptr;
};

TEST_F(SectorGraphTest, TakesThePlaceholdersPlaceAndHoldsItsClass) {
    EXPECT_FALSE(GaugeClassRegistered());
    {
        CSectorGraph gauge(ResourceModule());
        ASSERT_TRUE(gauge.Create(parent.Hwnd()));
        EXPECT_TRUE(GaugeClassRegistered());
        EXPECT_FALSE(::IsWindowVisible(placeholder));
        // The screen rectangle is mapped to the parent's client area, where the placeholder was
        // created at (20, 30).
        RECT rc;
        ::GetWindowRect(gauge.Window(), &rc);
        ::MapWindowPoints(HWND_DESKTOP, parent.Hwnd(), reinterpret_cast<POINT*>(&rc), 2);
        EXPECT_EQ(20, rc.left);
        EXPECT_EQ(30, rc.top);
        EXPECT_EQ(kWidth, rc.right - rc.left);
        EXPECT_EQ(kHeight, rc.bottom - rc.top);
        EXPECT_EQ(parent.Hwnd(), ::GetParent(gauge.Window()));
    }
    EXPECT_FALSE(GaugeClassRegistered()) << "unregistered with the gauge";

    // No child has the id 4711, so Create fails, and a failed Create must not leave the class
    // registered either.
    CSectorGraph missing(ResourceModule());
    EXPECT_FALSE(missing.Create(parent.Hwnd(), 4711));
    EXPECT_FALSE(GaugeClassRegistered());
}

TEST_F(SectorGraphTest, ValuesThresholdAndStates) {
    CSectorGraph gauge(ResourceModule());
    ASSERT_TRUE(gauge.Create(parent.Hwnd()));
    // Centre (100, 88), half-axes 70 x 80: a point high on the left and one on the right.
    const int leftX = 50, rightX = 150, y = 50;
    gauge.SetValue(100);
    EXPECT_EQ(0x00FF00u, Sample(gauge, leftX, y)) << "remaining part";
    EXPECT_EQ(0x00FF00u, Sample(gauge, rightX, y));
    // 30 percent sweeps 54 of the 180 degrees, counted from the left end. The left point lies at
    // about 34 degrees and is filled; the right one, at about 146, is not.
    gauge.SetValue(30);
    EXPECT_EQ(0x00FF00u, Sample(gauge, leftX, y));
    EXPECT_EQ(0xFFFFFFu, Sample(gauge, rightX, y)) << "the used part stays white";
    // The comparison is inclusive: a value equal to the threshold already changes the colour.
    gauge.SetThreshold(30);
    EXPECT_EQ(0x00FFFFu, Sample(gauge, leftX, y)) << "the threshold reached: yellow";
    gauge.SetValue(1);
    EXPECT_EQ(0xFFFFFFu, Sample(gauge, leftX + 10, y + 30)) << "1 counts as empty";
    gauge.SetValue(150);
    EXPECT_EQ(100, gauge.Value());
    gauge.SetState(CSectorGraph::Unknown);
    EXPECT_EQ(0x999999u, Sample(gauge, leftX, y));
    gauge.SetState(42);
    EXPECT_EQ(CSectorGraph::Normal, gauge.GetState()) << "unknown states draw the level";

    gauge.SetThreshold(0);
    gauge.SetState(CSectorGraph::Out);
    CCanvas canvas(kWidth, kHeight, 0x123456);
    canvas.Print(gauge.Window());
    EXPECT_GT(canvas.Count(RGB(215, 35, 35)), 50) << "icon 15111 in the middle";
    EXPECT_EQ(0, canvas.Count(0x123456)) << "opaque";
}

}  // namespace
