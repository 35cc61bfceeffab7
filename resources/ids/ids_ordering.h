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
