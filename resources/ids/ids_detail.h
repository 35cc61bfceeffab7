// Status window controller: the texts of its notices (caption, icon and menu item are the
// window's own, in ids_window.h).
#pragma once

#define IDS_DETAIL_TABLE_UNUSABLE 1202   // the window instance table cannot be used
#define IDS_DETAIL_NO_DRIVER_KEY 1223    // the driver's settings are missing
#define IDS_DETAIL_SUPPORT_FAILED 1225   // the support link could not be opened
#define IDS_DETAIL_NOTICE_RESTART 1233   // "RST_FREPLACE"
#define IDS_DETAIL_NOTICE_IN_USE 1234    // "ERR_QXAPIINUSE"
#define IDS_DETAIL_NOTICE_OTHERS 1235    // "ERR_OTHERS"
#define IDM_DETAIL_VERSION 912           // command of the version menu item
