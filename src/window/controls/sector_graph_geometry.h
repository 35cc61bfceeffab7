// The gauge's geometry without a window: the half ellipse fitted to the rectangle and the
// angle of a value on it.
#pragma once

struct GaugeLayout {
    int cx = 0, cy = 0;  // centre: middle of the rectangle, height / 8 above its bottom
    int rx = 0, ry = 0;  // half-axes: 35 % of the width, 80 % of the height
};
GaugeLayout ComputeGaugeLayout(int left, int top, int right, int bottom);

// Degrees of the half circle covered by value (0..100) from the left end; 0 when the value
// counts as empty (its angle v * 3.6 - 180 at or below -176.4).
double GaugeSweepDegrees(int value);

struct GaugePoint {
    int x, y;
};
// The point at sweep degrees from the left end, at fraction of the half-axes.
GaugePoint GaugePointAt(const GaugeLayout& g, double sweepDegrees, double fraction);

// The filled part takes the below-threshold colour once the threshold reaches the value.
bool GaugeBelowThreshold(int value, int threshold);
