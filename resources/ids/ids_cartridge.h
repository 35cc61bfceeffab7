// Cartridge checks: the cartridge information dialog, the check's wait window, the logo
// warnings, their strings and the ink icons.
#pragma once

#define IDD_INK_INFO 106   // cartridge information
#define IDD_CSIC_WAIT 107  // wait window of a cartridge check
#define IDD_CSIC_WARN 132  // logo warning, default layout
#define IDD_CSIC_WARN2 133
#define IDD_CSIC_WARN3 134
#define IDD_CSIC_WARN4 135

// Cartridge information cells: per row date, name, colour, logo; the ink icon in front.
#define IDC_INKINFO_DATE1 30615
#define IDC_INKINFO_NAME1 30616
#define IDC_INKINFO_COLOR1 30618
#define IDC_INKINFO_LOGO1 30619
#define IDC_INKINFO_DATE2 30620
#define IDC_INKINFO_NAME2 30621
#define IDC_INKINFO_COLOR2 30623
#define IDC_INKINFO_LOGO2 30624
#define IDC_INKINFO_DATE3 30625
#define IDC_INKINFO_NAME3 30626
#define IDC_INKINFO_COLOR3 30628
#define IDC_INKINFO_LOGO3 30629
#define IDC_INKINFO_DATE4 30630
#define IDC_INKINFO_NAME4 30631
#define IDC_INKINFO_COLOR4 30633
#define IDC_INKINFO_LOGO4 30634
#define IDC_INKINFO_ICON1 420
#define IDC_INKINFO_ICON2 421
#define IDC_INKINFO_ICON3 422
#define IDC_INKINFO_ICON4 423

// Wait window and warnings.
#define IDC_CSIC_WAIT_TEXT 1070
#define IDC_CSIC_WARN_ICON 1320
#define IDC_CSIC_WARN_TEXT1 1321  // heading
#define IDC_CSIC_WARN_TEXT2 1322  // the cartridges concerned
#define IDC_CSIC_WARN_TEXT3 1323
#define IDC_CSIC_WARN_TEXT4 1324
#define IDC_CSIC_WARN_TEXT5 1325

#define IDS_INKINFO_NONE 30690      // a cell without a value
#define IDS_INKINFO_DATE 30691      // production date: %d year, %d month
#define IDS_INKINFO_GENUINE 30692   // logo judged genuine
#define IDS_INKINFO_AT 30696        // replaces "@" in a cartridge name
#define IDS_INKINFO_BLACK_BASE 30780  // + n: colour name of black entry n
#define IDS_INKINFO_COLOR_BASE 30800  // + n: colour name of colour entry n
#define IDS_CSIC_WARN_HEAD 33000
#define IDS_CSIC_WARN_RISK 33002
#define IDS_CSIC_WARN_QUESTION 33003
#define IDS_CSIC_WARN_ORDER 33004

// Ink icons by ink colour.
#define IDI_INK_BLACK 779
#define IDI_INK_PHOTO_BLACK 780
#define IDI_INK_CYAN 781
#define IDI_INK_MAGENTA 782
#define IDI_INK_LIGHT_CYAN 783
#define IDI_INK_LIGHT_MAGENTA 784
#define IDI_INK_YELLOW 785
#define IDI_INK_GREY 786
#define IDI_INK_RED 787
#define IDI_INK_BLUE 788
#define IDI_INK_ORANGE 789
#define IDI_INK_GREEN 790
#define IDI_INK_LIGHT_GREY 791
