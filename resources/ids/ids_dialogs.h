// Dialogs of a waiting print job and the trouble-shooting pages: the double-sided printing
// dialog (template 105), the black-ink save judgment (template 123) and the page dialog
// (template 103) that shows the trouble-shooting RCDATA pages of ids_trouble.h.
#pragma once

#define IDD_TROUBLE_PAGES 103
#define IDD_DOUBLE_SIDES 105
#define IDD_INKSAVE_JUDGMENT 123

// Trouble-shooting page dialog.
#define IDC_TS_PICTURE 230
#define IDC_TS_TEXT 231
#define IDC_TS_PREVIOUS 232
#define IDC_TS_NEXT 233
#define IDC_TS_CLOSE 234

// Double-sided printing dialog. Stop and continue carry the status window's stop and pause
// numbers.
#define IDC_DBSIDE_TEXT 390
#define IDC_DBSIDE_ANIMATION 391
#define IDC_DBSIDE_RICHEDIT 3999
#define IDC_DBSIDE_STOP 308
#define IDC_DBSIDE_CONTINUE 309
#define IDS_DBSIDE_INSTRUCTION 4000
#define IDB_DBSIDE_ANIMATION 30500

// Black-ink save judgment.
#define IDC_JUDG_ICON 1231
#define IDC_JUDG_TEXT 1232
#define IDC_JUDG_SAVE 1233
#define IDC_JUDG_NOMSG 1234
