/*
 * Fits a half ellipse to a rectangle, turns a value of 0..100 into degrees from its left end, and
 * turns those degrees into pixels.
 */
#include "window/controls/sector_graph_geometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>

GaugeLayout ComputeGaugeLayout(int left, int top, int right, int bottom) {
    const int width = right - left;
    const int height = bottom - top;
    GaugeLayout g;
    g.cx = left + width / 2;
    g.cy = bottom - height / 8;
    g.rx = width * 35 / 100;
    g.ry = height * 80 / 100;
    return g;
}

double GaugeSweepDegrees(int value) {
    const double angle = std::clamp(value, 0, 100) * 3.6 - 180.0;
    // Value 1 gives exactly -176.4 and still counts as empty; 2 gives 3.6 degrees, 50 gives 90 and
    // 100 the full 180.
    if (angle <= -176.4) return 0.0;
    // The full turn of the value's angle, scaled to the half circle.
    return (angle + 180.0) / 2.0;
}

GaugePoint GaugePointAt(const GaugeLayout& g, double sweepDegrees, double fraction) {
    const double theta = (180.0 - sweepDegrees) * std::numbers::pi / 180.0;
    return {g.cx + static_cast<int>(std::lround(std::cos(theta) * g.rx * fraction)),
            g.cy - static_cast<int>(std::lround(std::sin(theta) * g.ry * fraction))};
}

bool GaugeBelowThreshold(int value, int threshold) {
    return threshold >= value;
}
