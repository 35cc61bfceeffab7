// Ink ordering: the purchase question, the purchase address prefix and the promotion dialogs.
#pragma once

#define IDS_BUYINKMSG 31080
#define IDS_INKORDERURL_PREFIX 31085
#define IDS_BUYINKCAPTION 31090

// First promotion form: offer with accept, decline and "do not ask again".
#define IDD_KVPROMO 17600
#define IDC_PROMO_ACCEPT 17601
#define IDC_PROMO_DECLINE 17602
#define IDC_PROMO_NOMORE 17603
#define IDC_PROMO_TEXT1 17604
#define IDC_PROMO_TEXT2 17605
#define IDC_PROMO_TEXT3 17606
#define IDC_PROMO_TEXT4 17607
#define IDS_PROMO_TEXT1 17610
#define IDS_PROMO_TEXT2 17611
#define IDS_PROMO_TEXT3 17612
#define IDS_PROMO_TEXT4 17613
#define IDS_PROMO_NOMORE 17614
#define IDS_PROMO_ACCEPT 17615
#define IDS_PROMO_DECLINE 17616
#define IDS_PROMO_CAPTION 17617

// Second form, first step: an introduction with a button that goes on.
#define IDD_KVPROMO2_1 17620
#define IDC_PROMO2_GOON 17621
#define IDS_PROMO2_1_TEXT2 17630
#define IDS_PROMO2_1_TEXT3 17631
#define IDS_PROMO2_1_GOON 17632

// Second form, second step: the terms must be ticked before accepting or declining.
#define IDD_KVPROMO2_2 17640
#define IDC_PROMO2_AGREE 17641
#define IDS_PROMO2_2_TEXT1 17650
#define IDS_PROMO2_2_TEXT2 17651
#define IDS_PROMO2_2_TEXT3 17652
#define IDS_PROMO2_2_AGREE 17653
#define IDS_PROMO2_2_ACCEPT 17654
#define IDS_PROMO2_2_DECLINE 17655

// Package pop-up of the tray side: the printer's remaining ink on four gauges and an offer to
// order ink.
#define IDD_PACKAGE_POPUP 17660
#define IDC_PKG_TITLE 17661
#define IDC_PKG_PRINTER 17662
#define IDC_PKG_GAUGE1 17663  // to 17666, one per ink slot
#define IDC_PKG_INK1 17667    // to 17670, the ink's name
#define IDC_PKG_LEVEL1 17671  // to 17674, the ink's level
#define IDC_PKG_TEXT 17675
#define IDC_PKG_ORDER 17676
#define IDC_PKG_NOLEVELS 17677
#define IDS_PKG_TITLE 17680
#define IDS_PKG_PRINTER 17681
#define IDS_PKG_TEXT 17682
#define IDS_PKG_LEVEL 17683
#define IDS_PKG_LEVEL_LOW 17684
#define IDS_PKG_EMPTY 17685
#define IDS_PKG_UNKNOWN 17686
#define IDS_PKG_REPLACE 17687
#define IDS_PKG_CHECK 17688
#define IDS_PKG_INK 17689
