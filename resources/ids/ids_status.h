// Status titles and messages, one pair per row of the status tables, and the ink status link.
#pragma once

// Titles
#define IDS_TITLE_PRINTING 3501
#define IDS_TITLE_BUSY 3502
#define IDS_TITLE_READY 3504
#define IDS_TITLE_PRINTER_ERROR 3506
#define IDS_TITLE_PRINT_STOPPED 3507
#define IDS_TITLE_PAPER_JAM 3510
#define IDS_TITLE_PAPER_OUT 3512
#define IDS_TITLE_GENERAL_ERROR 3514
#define IDS_TITLE_CLEANING 3523
#define IDS_TITLE_INK_OUT 3524
#define IDS_TITLE_IN_USE 3525
#define IDS_TITLE_INK_SETUP 3526
#define IDS_TITLE_NOT_AVAILABLE 3527
#define IDS_TITLE_COMM_ERROR 3528
#define IDS_TITLE_UNKNOWN 3529
#define IDS_TITLE_UNKNOWN_NETWORK 3530
#define IDS_TITLE_PAPER_MISMATCH 3531
#define IDS_TITLE_SERVICE 3532
#define IDS_TITLE_CARTRIDGE_MISSING 3533
#define IDS_TITLE_CARTRIDGE_REPLACE 3536
#define IDS_TITLE_WASTE_INK 3541
#define IDS_TITLE_POWER_OFF 3554
#define IDS_TITLE_INK_LOW 3555
#define IDS_TITLE_OFFLINE 3582
#define IDS_TITLE_CARTRIDGE_UNKNOWN 3597

// Messages; those marked "list" take the cartridges concerned as their one argument.
#define IDS_MSG_NOT_AVAILABLE 2001
#define IDS_MSG_COMM_ERROR 2002
#define IDS_MSG_UNKNOWN 2101
#define IDS_MSG_UNKNOWN_NETWORK 2102
#define IDS_MSG_PRINTING 3001
#define IDS_MSG_BUSY 3002
#define IDS_MSG_READY 3004
#define IDS_MSG_PRINTER_ERROR 3006
#define IDS_MSG_PRINT_STOPPED 3007
#define IDS_MSG_PAPER_JAM 3010
#define IDS_MSG_PAPER_OUT 3012
#define IDS_MSG_GENERAL_ERROR 3014
#define IDS_MSG_CLEANING 3023
#define IDS_MSG_INK_OUT 3024          // list
#define IDS_MSG_IN_USE 3025
#define IDS_MSG_INK_SETUP 3026        // list
#define IDS_MSG_PAPER_MISMATCH 3027
#define IDS_MSG_SERVICE 3028
#define IDS_MSG_CARTRIDGE_MISSING 3029  // list
#define IDS_MSG_CARTRIDGE_REPLACE 3032  // list
#define IDS_MSG_WASTE_INK 3036
#define IDS_MSG_POWER_OFF 3050
#define IDS_MSG_INK_LOW 3051            // list
#define IDS_MSG_INK_VERY_LOW 3052       // list
#define IDS_MSG_OFFLINE 3079
#define IDS_MSG_CARTRIDGE_UNKNOWN 3103  // list

// Link to the ink status page: its format takes the slot count and four level texts; the
// header format takes the model code and the country number.
#define IDS_INKSTATUSURL 31086
#define IDS_INKSTATUSURL_HEADER 31087
