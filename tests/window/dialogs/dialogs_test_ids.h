// Resources of the dialog test programs.
#pragma once

#define IDR_TEST_PAGES_SHORT 601    // count 3, two records, no title
#define IDR_TEST_PAGES_MISSING 602  // a missing text and a missing second picture
#define IDR_TEST_PAGES_EMPTY 603    // count 0
#define IDB_TEST_PICTURE 610
#define IDS_TEST_TEXT 620
