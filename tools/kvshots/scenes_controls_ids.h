// Numbers of the controls scene's test dialog.
#pragma once

#define IDD_KVSHOTS_CONTROLS 160
#define IDC_SHOT_TANK_FIRST 1601   // six tank meters: full, half, low, empty, unknown, disabled
#define IDC_SHOT_BAR_FIRST 1611    // five bar meters
#define IDC_SHOT_TRACK 1621
#define IDC_SHOT_TRACK_VALUE 1622
#define IDC_SHOT_GAUGE_FIRST 1631  // four gauge placeholders
