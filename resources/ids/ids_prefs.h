// Monitoring preferences, the agent wait dialog and the entry-icon dialog.
#pragma once

// Templates
#define IDD_VRO_ENV 100     // preferences
#define IDD_VRO_ENV2 101    // preferences with the ordering switches
#define IDD_WAIT_AGENT 111  // status agent switch in progress
#define IDD_ENTRY_ICON 145  // "show the tray icon?"

// Controls of the preferences
#define IDC_PREF_HELP 9
#define IDC_NTFY_LIST 200
#define IDC_SOUND_LABEL 201
#define IDC_SOUND_CHECK 202
#define IDC_NTFY_DEFAULT 203
#define IDC_TRAY_STYLE_LABEL 204
#define IDC_TRAY_PICTURES 205
#define IDC_TRAY_CHECK 206
#define IDC_TRAY_PREVIEW 207
#define IDC_SHARED_CHECK 208
#define IDC_NTFY_GROUP 220
#define IDC_TRAY_GROUP 221
#define IDC_TRAY_PREVIEW_LABEL 222
#define IDC_IO_POPUP_CHECK 31036
#define IDC_BANNER_CHECK 31037
#define IDC_PACKAGE_CHECK 31038
// Wait dialog text
#define IDC_WAIT_TEXT 222
// Entry-icon dialog
#define IDC_ENTRY_ANIMATION 245
#define IDC_ENTRY_TEXT 246

// Tray pictures (tools/make_prefs_media.py): 500 no icon, 501-503 the three icon styles
#define IDB_TRAY_NONE 500
#define IDB_TRAY_STYLE1 501
#define IDB_TRAY_STYLE2 502
#define IDB_TRAY_STYLE3 503

// Strings
#define IDS_BANNER_CHECK 250
#define IDS_ENTRY_TEXT 247
#define IDS_PACKAGE_CHECK 260
#define IDS_TRAY_STYLE 611
#define IDS_SOUND_LABEL 612
#define IDS_NTFY_ON 613
#define IDS_NTFY_OFF 614
#define IDS_NTFY_COL_EVENT 615
#define IDS_NTFY_COL_STATE 616
#define IDS_TRAY_STYLE_NAME1 620  // names of the styles in list 205, one per picture 501-503
#define IDS_NTFY_COUNT 1000       // number of notification items, decimal
#define IDS_NTFY_ITEM_FIRST 1001  // item k takes string 1001 + k
#define IDS_PREF_CAPTION 1360
#define IDS_WAIT_AGENT 3003
