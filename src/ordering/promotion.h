// The ordering service's promotion, offered once per printer and user; the answer is kept in
// the printer's per-user key ("QB_GetBanner", "QB_ShowPromotionDlg").
#pragma once

#include <windows.h>

// PrKvPromoMsgDlg: 1 the offer is accepted (now or earlier), 2 otherwise.
int KvPromoMsgDlg(HINSTANCE hInst, const wchar_t* printerName);

// Form of "PromotionDlg" 99 for a region (nation code, -1 none): 2 for the regions that check
// cartridges every time with the plain warning, else 1.
int PromotionFormForRegion(int region);
