/*
 * Draws an ink meter from its state block into a device context. Draw clears the mark and text
 * results of the previous painting, fills the background and chooses between nothing, several
 * bars, a tank or one bar by the style word. Both bar drawings share DrawBar and DrawPercentStrip,
 * while the tank takes its place from a computed layout. MarkSize must run before DrawMark, since
 * it leaves the bitmap to load in m_nMarkSource. The mark and the rectangles actually used go back
 * into the state.
 */
#include "window/controls/ink_meter_painter.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "config/win_handles.h"
#include "window/base/dpi_scale.h"

namespace {

// Height at 96 dots per inch; Px scales it before use.
constexpr int kPercentStrip = 15;
constexpr COLORREF kTankOutline = 0x9B9B9B;
constexpr COLORREF kWhite = 0xFFFFFF;
constexpr COLORREF kGreyedBackground = 0xC8C8C8;
// Tank view: viewing angle, tilt and depth of the box.
constexpr double kViewAngle = std::numbers::pi / 3;
constexpr double kTilt = std::numbers::pi / 8;
constexpr double kDepthRatio = 0.2;

// FillRect leaves out the right column and bottom row of rc, so callers that want them filled add
// 1.
void Fill(HDC dc, const RECT& rc, COLORREF colour) {
    UniqueGdiObject brush(::CreateSolidBrush(colour));
    ::FillRect(dc, &rc, static_cast<HBRUSH>(brush.get()));
}

RECT ToRect(const InkRect& r) {
    return RECT{r.left, r.top, r.right, r.bottom};
}

// Integer arithmetic rounds each channel down: 255 at 80 percent gives 204.
COLORREF Shade(COLORREF c, int percent) {
    return RGB(GetRValue(c) * percent / 100, GetGValue(c) * percent / 100,
               GetBValue(c) * percent / 100);
}

void Polygon4(HDC dc, POINT a, POINT b, POINT c, POINT d, COLORREF fill, COLORREF edge, int line) {
    UniqueGdiObject brush(::CreateSolidBrush(fill));
    UniqueGdiObject pen(::CreatePen(PS_SOLID, line, edge));
    // The selectors are declared after the brush and pen and so are destroyed first; GDI objects
    // must not be deleted while still selected.
    ScopedSelect selBrush(dc, brush.get());
    ScopedSelect selPen(dc, pen.get());
    const POINT pts[] = {a, b, c, d};
    ::Polygon(dc, pts, 4);
}

}  // namespace

CInkMeterPainter::CInkMeterPainter(InkMeterState& state, HDC dc, int width, int height, int dpi)
    : m_State(state), m_hDc(dc), m_nWidth(width), m_nHeight(height), m_nDpi(EffectiveDpi(dpi)) {}

int CInkMeterPainter::Px(int value) const {
    return ScaleForDpi(value, m_nDpi);
}

// Takes four consecutive words from word on, in the order left, top, right, bottom.
void CInkMeterPainter::StoreRect(int word, const InkRect& rc) {
    m_State.words[word] = rc.left;
    m_State.words[word + 1] = rc.top;
    m_State.words[word + 2] = rc.right;
    m_State.words[word + 3] = rc.bottom;
}

void CInkMeterPainter::Draw() {
    // Cleared before anything is drawn, so that a style without mark or percentage does not leave
    // the values of an earlier painting behind.
    m_State.words[INKW_MARK_BITMAP] = 0;
    m_State.words[INKW_MARK_SIZE] = 0;
    StoreRect(INKW_TEXT_RECT, {});
    StoreRect(INKW_MARK_RECT, {});
    Fill(m_hDc, RECT{0, 0, m_nWidth, m_nHeight},
         static_cast<COLORREF>(m_State.words[INKW_BACKGROUND]));

    const int32_t style = m_State.words[INKW_STYLE];
    switch (InkDrawingOf(style)) {
        case InkDrawing::Nothing:
            return;
        case InkDrawing::MultiValue:
            DrawMultiValue();
            return;
        case InkDrawing::Tank:
            DrawTank();
            return;
        case InkDrawing::Bar:
            break;
    }
    const COLORREF ink = InkFillColour(m_State, ::GetSysColor(COLOR_BTNFACE));
    const bool hatched = style == INKCMD_BAR_ERROR || style == INKCMD_SINGLE_ERROR;
    // The value's place depends on the layout kind: 0 reads word 1, 3 reads the word that the kind
    // word numbers, and the others read the meter's own position.
    const int valueWord = InkLayoutKind(style, m_State.words[INKW_KIND]) == 0 ? 1
                          : InkLayoutKind(style, m_State.words[INKW_KIND]) == 3
                              ? m_State.words[INKW_KIND]
                              : InkOwnValueWord(m_State);
    // The kind word and position are data, so a place outside the value words counts as level 0
    // instead of showing some unrelated word as a level.
    const int level = valueWord >= INKW_VALUE_FIRST && valueWord <= INKW_VALUE_LAST
                          ? m_State.words[valueWord]
                          : 0;
    InkRect area{0, 0, m_nWidth, m_nHeight};
    const int stripHeight = Px(kPercentStrip);
    // The strip is left out unless more than its own height remains for the bar: at 96 dots per
    // inch the meter must be higher than 30 pixels.
    if (InkDrawsPercent(m_State) && m_nHeight > 2 * stripHeight) {
        const bool alternative = m_State.words[INKW_MARK_PLACEMENT] == 1;
        InkRect strip = area;
        if (alternative) {
            strip.bottom = stripHeight;
            area.top = stripHeight + 1;
        } else {
            // One row of background stays between bar and strip: with height 60 and strip 15 the
            // strip starts at 45 and the bar's exclusive bottom is 44.
            strip.top = m_nHeight - stripHeight;
            area.bottom = strip.top - 1;
        }
        DrawBar(area, level, ink, hatched);
        DrawPercentStrip(strip, !alternative);
        return;
    }
    DrawBar(area, level, ink, hatched);
}

void CInkMeterPainter::DrawBar(const InkRect& area, int level, COLORREF ink, bool hatched) {
    // The geometry counts from the area's own corner, so area.left and area.top are added to its
    // values below.
    const InkBarGeometry g = ComputeInkBar(area.Width(), area.Height(), level);
    if (area.Empty()) return;
    const int cap = g.bevel * 3 / 2;
    // The cap: a narrower block on top, like the head of a cartridge.
    const int capInset = area.Width() / 4;
    // A quarter is cut off on each side, so a bar 40 pixels wide has a cap from 10 to 30.
    RECT capRc{area.left + capInset, area.top, area.right - capInset, area.top + cap};
    Fill(m_hDc, capRc, ::GetSysColor(COLOR_BTNFACE));
    ::DrawEdge(m_hDc, &capRc, BDR_RAISEDOUTER, BF_RECT);
    RECT body{area.left, area.top + cap, area.right, area.bottom};
    Fill(m_hDc, body, ::GetSysColor(COLOR_WINDOW));
    RECT fill{area.left + g.bevel, area.top + g.fillTop, area.right - g.bevel,
              area.top + g.fillBottom};
    // In a very narrow bar the two bevels meet and no room is left for ink.
    if (fill.right > fill.left) {
        UniqueGdiObject brush(hatched ? ::CreateHatchBrush(HS_BDIAGONAL, ink)
                                      : ::CreateSolidBrush(ink));
        // A hatch brush paints the gaps between its lines in the background colour, which
        // therefore has to match the empty body.
        if (hatched) ::SetBkColor(m_hDc, ::GetSysColor(COLOR_WINDOW));
        ::FillRect(m_hDc, &fill, static_cast<HBRUSH>(brush.get()));
    }
    // Three-dimensional edges in the system button colours, bevel pixels thick.
    for (int i = 0; i < std::max(1, g.bevel / 2); ++i) {
        // Each pass draws one pixel further in. A bevel of 6 gives three rings, the outermost with
        // the outer edge style; a bevel of 0 or 1 still gives one.
        RECT edge{body.left + i, body.top + i, body.right - i, body.bottom - i};
        ::DrawEdge(m_hDc, &edge, i == 0 ? BDR_SUNKENOUTER : BDR_SUNKENINNER, BF_RECT);
    }
}

void CInkMeterPainter::DrawMultiValue() {
    const int count = m_State.words[INKW_KIND] == 7 ? 6 : 5;
    InkRect area{0, 0, m_nWidth, m_nHeight};
    const int stripHeight = Px(kPercentStrip);
    const bool percent = InkDrawsPercent(m_State) && m_nHeight > 2 * stripHeight;
    InkRect strip{};
    if (percent) {
        strip = {0, m_nHeight - stripHeight, m_nWidth, m_nHeight};
        area.bottom = strip.top - 1;
    }
    const int gap = Px(2);
    // What does not divide evenly stays free on the right: width 100 with five bars and gaps of 2
    // gives 92 / 5 = 18 each, and 2 pixels remain.
    const int each = (area.Width() - gap * (count - 1)) / count;
    for (int i = 0; i < count && each > 0; ++i) {
        const InkRect bar{area.left + i * (each + gap), area.top,
                          area.left + i * (each + gap) + each, area.bottom};
        // All bars share one colour and differ only in level, which comes from word 1 onwards.
        DrawBar(bar, m_State.words[1 + i], InkFillColour(m_State, ::GetSysColor(COLOR_BTNFACE)),
                m_State.words[INKW_STYLE] == INKCMD_MULTI_ERROR);
    }
    if (percent) DrawPercentStrip(strip, true);
}

void CInkMeterPainter::DrawPercentStrip(const InkRect& strip, bool besideMark) {
    InkRect text = strip;
    COLORREF back = kWhite;
    COLORREF fore = ::GetSysColor(COLOR_WINDOWTEXT);
    if (besideMark) {
        int chosen = 0;
        // Limiting the mark to half the strip's width keeps room for the percentage.
        const int size =
            MarkSize(kInkWarningMark, std::min(strip.Height(), strip.Width() / 2), &chosen);
        if (size > 0) {
            const InkRect mark{strip.left, strip.top + (strip.Height() - size) / 2,
                               strip.left + size, strip.top + (strip.Height() - size) / 2 + size};
            // The text gives way only to a mark that was really drawn; if loading fails it keeps
            // the whole strip.
            if (DrawMark(chosen, mark)) text.left = mark.right + Px(1);
        }
    } else {
        back = ::GetSysColor(COLOR_BTNFACE);
    }
    Fill(m_hDc, ToRect(text), back);
    StoreRect(INKW_TEXT_RECT, text);

    const int points = 9;
    UniqueGdiObject font(::CreateFontA(FontHeightForPoints(points, m_nDpi), 0, 0, 0, FW_NORMAL, 0,
                                       0, 0, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                                       CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                                       DEFAULT_PITCH | FF_SWISS, "Arial"));
    ScopedSelect sel(m_hDc, font.get());
    // Enough for the longest 32-bit number (11 characters), the percent sign and the terminator.
    char buf[16];
    wsprintfA(buf, "%d%%", InkPercentLevel(m_State));
    ::SetBkMode(m_hDc, TRANSPARENT);
    ::SetTextColor(m_hDc, fore);
    RECT rc = ToRect(text);
    ::DrawTextA(m_hDc, buf, -1, &rc, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
}

// Returns the scaled width of the mark variant that fits into width, or -1 without a module or a
// fitting variant; chosen is written only on success. Image numbers of the variants lie 4 apart,
// each with its mask 2 above it, so variant 1 is number + 4 with mask number + 6.
int CInkMeterPainter::MarkSize(int number, int width, int* chosen) {
    const HMODULE module =
        reinterpret_cast<HMODULE>(static_cast<uintptr_t>(InkMeterModule(m_State)));
    if (module == nullptr) return -1;
    int sizes[kInkMarkVariants] = {};
    int shown[kInkMarkVariants] = {};
    for (int i = 0; i < kInkMarkVariants; ++i) {
        UniqueGdiObject bmp(::LoadBitmapA(module, MAKEINTRESOURCEA(number + 4 * i)));
        BITMAP info{};
        // A variant that cannot be loaded keeps size 0 in both arrays.
        if (bmp && ::GetObjectA(bmp.get(), sizeof info, &info) == sizeof info) {
            sizes[i] = info.bmWidth;
            shown[i] = Px(info.bmWidth);
        }
    }
    // The variants are sizes at 96 dots per inch: the first whose scaled size fits is shown,
    // drawn from the variant that has that size or is the next larger.
    const int variant = ChooseInkMarkVariant(width, shown);
    if (variant < 0) return -1;
    *chosen = number + 4 * variant;
    // At 144 dots per inch a 16 pixel variant is shown at 24 pixels, so a variant 24 pixels wide
    // is the better source than the chosen one stretched.
    m_nMarkSource = number + 4 * ChooseInkMarkSource(shown[variant], sizes);
    return shown[variant];
}

bool CInkMeterPainter::DrawMark(int number, const InkRect& rc) {
    const HMODULE module =
        reinterpret_cast<HMODULE>(static_cast<uintptr_t>(InkMeterModule(m_State)));
    if (module == nullptr) return false;
    // The bitmap loaded may differ from number, which stays the variant reported in the state.
    const int source = m_nMarkSource != 0 ? m_nMarkSource : number;
    UniqueGdiObject image(::LoadBitmapA(module, MAKEINTRESOURCEA(source)));
    if (!image) return false;
    UniqueGdiObject mask(::LoadBitmapA(module, MAKEINTRESOURCEA(source + 2)));
    UniqueDc src(::CreateCompatibleDC(m_hDc));
    if (!src) return false;
    // The image's dimensions are used for the mask too, so both bitmaps must have the same size.
    BITMAP info{};
    ::GetObjectA(image.get(), sizeof info, &info);
    // Smoothed where the mark is not shown at its own size; mask and image alike.
    const int oldMode = ::SetStretchBltMode(m_hDc, HALFTONE);
    ::SetBrushOrgEx(m_hDc, 0, 0, nullptr);
    // SRCAND with the mask blackens the mark's pixels and keeps the others; SRCPAINT then adds the
    // image, whose black surroundings change nothing. Without a mask SRCCOPY replaces the whole
    // rectangle.
    if (mask) {
        // Mask: black where the mark is; the image is black around it.
        ScopedSelect sel(src.get(), mask.get());
        ::SetBkColor(m_hDc, RGB(255, 255, 255));
        ::SetTextColor(m_hDc, RGB(0, 0, 0));
        ::StretchBlt(m_hDc, rc.left, rc.top, rc.Width(), rc.Height(), src.get(), 0, 0, info.bmWidth,
                     info.bmHeight, SRCAND);
    }
    {
        ScopedSelect sel(src.get(), image.get());
        ::StretchBlt(m_hDc, rc.left, rc.top, rc.Width(), rc.Height(), src.get(), 0, 0, info.bmWidth,
                     info.bmHeight, mask ? SRCPAINT : SRCCOPY);
    }
    ::SetStretchBltMode(m_hDc, oldMode);
    // Reached only after drawing, so after a failed load these words keep the zeros from Draw.
    m_State.words[INKW_MARK_BITMAP] = number;
    m_State.words[INKW_MARK_SIZE] = rc.Width();
    StoreRect(INKW_MARK_RECT, rc);
    return true;
}

void CInkMeterPainter::DrawTank() {
    const int32_t style = m_State.words[INKW_STYLE];
    const bool enabled = m_State.words[INKW_ENABLED] != 0;
    const bool greyed = style == INKCMD_TANK_GREYED;
    COLORREF ink = InkFillColour(m_State, ::GetSysColor(COLOR_BTNFACE));
    COLORREF inside = enabled ? kWhite : ::GetSysColor(COLOR_BTNFACE);
    // Greying applies to enabled meters only; a disabled one has the button face inside and no
    // ink.
    if (greyed && enabled) {
        ink = InkGreyedColour(ink);
        inside = kGreyedBackground;
    }

    const int markNumber = InkTankMark(m_State);
    int chosen = 0;
    int markSize = markNumber != 0 ? MarkSize(markNumber, m_nWidth, &chosen) : -1;
    // The layout takes 0 for no mark, so the -1 of MarkSize is raised to 0.
    const InkTankLayout layout =
        ComputeInkTankLayout(m_nWidth, m_nHeight, std::max(markSize, 0),
                             m_State.words[INKW_MARK_PLACEMENT] == 1, m_nDpi);
    if (markSize > 0) DrawMark(chosen, layout.mark);

    const InkRect& t = layout.tank;
    // Too small for a box with depth; a mark drawn above remains.
    if (t.Width() < 4 || t.Height() < 6) return;
    const double depth = kDepthRatio * t.Width();
    // A tank 40 pixels wide has depth 8, which gives dx = 7 (8 * 0.924) and dy = 7 (8 * 0.866).
    // The minimum of 1 keeps a side and lid on narrow tanks.
    const int dx = std::max(1, static_cast<int>(std::lround(depth * std::cos(kTilt))));
    const int dy = std::max(1, static_cast<int>(std::lround(depth * std::sin(kViewAngle))));
    // Front face and the right side, seen from above and to the right.
    const int fl = t.left, fr = t.right - dx - 1, ft = t.top + dy, fb = t.bottom - 1;
    const int level =
        enabled
            ? std::clamp(InkOwnValueWord(m_State) > 0 ? m_State.words[InkOwnValueWord(m_State)] : 0,
                         0, kInkMaxLevel)
            : 0;
    // Level 0 puts the ink's top at fb and the full level at ft, since y grows downwards.
    const int inkTop = fb - (fb - ft) * level / kInkMaxLevel;

    const int line = ScaleLineForDpi(1, m_nDpi);
    Polygon4(m_hDc, {fl, ft}, {fl + dx, t.top}, {fr + dx, t.top}, {fr, ft}, Shade(inside, 92),
             kTankOutline, line);  // lid
    Polygon4(m_hDc, {fr, ft}, {fr + dx, t.top}, {fr + dx, fb - dy}, {fr, fb}, Shade(inside, 80),
             kTankOutline, line);  // side, empty
    // Drawn in layers: the empty box first, then the ink over it, and the outline last because
    // these fills would cover it.
    Fill(m_hDc, RECT{fl, ft, fr + 1, fb + 1}, inside);
    if (level > 0) {
        Polygon4(m_hDc, {fr, inkTop}, {fr + dx, inkTop - dy}, {fr + dx, fb - dy}, {fr, fb},
                 Shade(ink, 70), Shade(ink, 70), line);  // side, ink
        Fill(m_hDc, RECT{fl, inkTop, fr + 1, fb + 1}, ink);
        // In a full tank the ink's surface would coincide with the lid, so the lid is left as it
        // is.
        if (level < kInkMaxLevel) {
            // The ink's surface, a little lighter.
            const COLORREF surface = RGB((GetRValue(ink) + 255) / 2, (GetGValue(ink) + 255) / 2,
                                         (GetBValue(ink) + 255) / 2);
            Polygon4(m_hDc, {fl, inkTop}, {fl + dx, inkTop - dy}, {fr + dx, inkTop - dy},
                     {fr, inkTop}, surface, Shade(ink, 70), line);
        }
    }
    // Dark outline of the front face and white highlights on its left.
    UniqueGdiObject pen(::CreatePen(PS_SOLID, line, kTankOutline));
    {
        ScopedSelect selPen(m_hDc, pen.get());
        // With the null brush Rectangle draws only its border and leaves the ink inside untouched.
        ScopedSelect selBrush(m_hDc, ::GetStockObject(NULL_BRUSH));
        ::Rectangle(m_hDc, fl, ft, fr + 1, fb + 1);
        ::MoveToEx(m_hDc, fr + dx, t.top, nullptr);
        ::LineTo(m_hDc, fr + dx, fb - dy);
        ::LineTo(m_hDc, fr, fb);
    }
    // The highlight is dropped on narrow fronts, where it would take up much of the face.
    if (fr - fl > Px(8)) {
        UniqueGdiObject white(::CreatePen(PS_SOLID, ScaleLineForDpi(2, m_nDpi), kWhite));
        ScopedSelect selPen(m_hDc, white.get());
        ::MoveToEx(m_hDc, fl + Px(3), ft + Px(3), nullptr);
        ::LineTo(m_hDc, fl + Px(3), fb - Px(2));
    }
}
