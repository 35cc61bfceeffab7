// Trouble-shooting pages: RCDATA IDR_TROUBLE_PAGES_BASE + page, their texts and pictures
// (drawn by resources/tools/make_dialog_media.py).
#pragma once

#define IDR_TROUBLE_PAGES_BASE 11010
#define IDR_TROUBLE_GENERAL 11010  // page 0: paper out, cover open, other errors
#define IDR_TROUBLE_INK 11011    // page 1: ink and cartridge problems
#define IDR_TROUBLE_PAPER 11012  // page 2: paper jam

#define IDS_TS_INK_1 11101
#define IDS_TS_INK_2 11102
#define IDS_TS_INK_3 11103
#define IDS_TS_PAPER_1 11111
#define IDS_TS_PAPER_2 11112
#define IDS_TS_PAPER_3 11113
#define IDS_TS_GENERAL_1 11121
#define IDS_TS_GENERAL_2 11122
#define IDS_TS_GENERAL_3 11123

// Pictures of 160 x 120 pixels; a page animates count pictures from its first one.
#define IDB_TS_INK_OPEN 11201
#define IDB_TS_INK_OPEN_2 11202
#define IDB_TS_INK_INSERT 11203
#define IDB_TS_PAPER_REAR 11211
#define IDB_TS_PAPER_REAR_2 11212
#define IDB_TS_PAPER_PULL 11213
#define IDB_TS_LOAD_PAPER 11221
#define IDB_TS_LOAD_PAPER_2 11222
#define IDB_TS_COVER_OPEN 11223
#define IDB_TS_COVER_OPEN_2 11224

// Page flags
#define TS_PAGE_OK 0x1
#define TS_PAGE_NEXT 0x2
#define TS_PAGE_PREVIOUS 0x4
#define TS_PAGE_CLOSE 0x8
