// The icons the library's windows show carry a frame for each common resolution, and the
// loaders hand them out at the size the resolution asks for.
#include <gtest/gtest.h>

#include <set>

#include "config/win_handles.h"
#include "resource_ids.h"
#include "support/sim_scenario.h"
#include "window/base/scaled_icon.h"

namespace {

// An icon missing from this list is not checked for its frames.
constexpr UINT kShownIcons[] = {IDI_STATUS_WINDOW,   IDI_TROUBLE,           IDI_TIP,
                                IDI_PAUSED,          IDI_ANIM_PAPER,        IDI_ANIM_WARNING,
                                IDI_GAUGE_LOW,       IDI_GAUGE_OUT,         IDI_INK_BLACK,
                                IDI_INK_PHOTO_BLACK, IDI_INK_CYAN,          IDI_INK_MAGENTA,
                                IDI_INK_LIGHT_CYAN,  IDI_INK_LIGHT_MAGENTA, IDI_INK_YELLOW,
                                IDI_INK_GREY,        IDI_INK_RED,           IDI_INK_BLUE,
                                IDI_INK_ORANGE,      IDI_INK_GREEN,         IDI_INK_LIGHT_GREY};

#pragma pack(push, 2)
// Read straight from the resource bytes, so the packing matters: an entry takes 14 bytes, and
// default alignment would pad it to 16 and shift each entry after the first.
struct GroupEntry {
    BYTE width, height, colours, reserved;
    WORD planes, bitCount;
    DWORD bytes;
    WORD id;
};
struct GroupHeader {
    WORD reserved, type, count;
};
#pragma pack(pop)

// The pointer leads into the loaded module: it is not freed and is valid only while the module
// stays loaded. The size is written only when the resource is found.
const BYTE* Resource(HMODULE module, LPCWSTR name, LPCWSTR type, DWORD* size) {
    HRSRC found = FindResourceW(module, name, type);
    if (found == nullptr) return nullptr;
    *size = SizeofResource(module, found);
    return static_cast<const BYTE*>(LockResource(LoadResource(module, found)));
}

// Width of the frame the system picks for size x size from the icon group, or 0.
int FrameWidthFor(HMODULE module, UINT id, int size) {
    DWORD bytes = 0;
    const BYTE* group = Resource(module, MAKEINTRESOURCEW(id), RT_GROUP_ICON, &bytes);
    if (group == nullptr) return 0;
    // The result is the resource number of the best matching RT_ICON, not a position in the group.
    const int frame = LookupIconIdFromDirectoryEx(const_cast<BYTE*>(group), TRUE, size, size, 0);
    const BYTE* image = Resource(module, MAKEINTRESOURCEW(frame), RT_ICON, &bytes);
    // The width is read from a bitmap header, so the frames must be stored as bitmaps and be at
    // least as long as that header.
    if (image == nullptr || bytes < sizeof(BITMAPINFOHEADER)) return 0;
    return reinterpret_cast<const BITMAPINFOHEADER*>(image)->biWidth;
}

// GetIconInfo hands out new bitmaps that the caller must delete. An icon without a colour bitmap
// is measured by its mask, which is just as wide.
int IconWidth(HICON icon) {
    ICONINFO info = {};
    if (icon == nullptr || !GetIconInfo(icon, &info)) return 0;
    BITMAP bitmap = {};
    GetObjectW(info.hbmColor != nullptr ? info.hbmColor : info.hbmMask, sizeof(bitmap), &bitmap);
    if (info.hbmColor != nullptr) DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
    return bitmap.bmWidth;
}

class ScaledIconTest : public testing::Test {
  protected:
    void SetUp() override {
        // Loaded as data, the module gives access to its resources without running any of its
        // code.
        module.reset(LoadLibraryExW(PackageModulePath(L"K_VRES1E.DLL").c_str(), nullptr,
                                    LOAD_LIBRARY_AS_DATAFILE));
        ASSERT_TRUE(module.valid());
    }
    UniqueModule module;
};

TEST_F(ScaledIconTest, EveryShownIconHasAFrameForEachCommonResolution) {
    for (UINT id : kShownIcons) {
        SCOPED_TRACE(testing::Message() << "icon " << id);
        DWORD bytes = 0;
        const BYTE* data = Resource(module.get(), MAKEINTRESOURCEW(id), RT_GROUP_ICON, &bytes);
        ASSERT_NE(nullptr, data);
        const auto* header = reinterpret_cast<const GroupHeader*>(data);
        // Checked before the entries are read: four frames need 6 + 4 * 14 = 62 bytes.
        ASSERT_GE(bytes, sizeof(GroupHeader) + header->count * sizeof(GroupEntry));
        const auto* entries = reinterpret_cast<const GroupEntry*>(header + 1);
        std::set<int> sizes;
        // The set counts a width once, so several colour depths of one size do not matter.
        for (WORD i = 0; i < header->count; ++i) sizes.insert(entries[i].width);
        EXPECT_EQ((std::set<int>{16, 32, 48, 64}), sizes);
        // 32 px designs at 96, 144 and 192 dots per inch, and 16 px ones at 96 and 192, each
        // meet a frame of their own rather than a stretched one.
        for (int size : {16, 32, 48, 64}) EXPECT_EQ(size, FrameWidthFor(module.get(), id, size));
    }
}

TEST_F(ScaledIconTest, LoadsAtTheSizeTheResolutionAsksFor) {
    const struct {
        int designed, dpi, size;
    } cases[] = {
        {32, 96, 32}, {32, 120, 40}, {32, 144, 48}, {32, 192, 64}, {32, 0, 32},  // unknown: 96
        {16, 96, 16}, {16, 144, 24}, {16, 192, 32}, {32, 288, 96},               // beyond 64 px
    };
    // The expected size is designed * dpi / 96: 32 at 120 gives 40, a size without a frame of its
    // own, and 32 at 288 gives 96, above the largest frame.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.designed << " px at " << c.dpi);
        UniqueIcon icon(LoadIconForDpi(module.get(), IDI_TROUBLE, c.designed, c.dpi));
        ASSERT_TRUE(icon.valid());
        EXPECT_EQ(c.size, IconWidth(icon.get()));
    }
    // A size of 0, a null module and an unknown number each give null, with no substitute icon.
    EXPECT_EQ(nullptr, LoadIconOfSize(module.get(), IDI_TROUBLE, 0));
    EXPECT_EQ(nullptr, LoadIconOfSize(nullptr, IDI_TROUBLE, 32));
    EXPECT_EQ(nullptr, LoadIconOfSize(module.get(), 1, 32)) << "no such icon";
}

}  // namespace
