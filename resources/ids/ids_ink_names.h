// Cartridge names by slot: set A in status messages, set B in the cartridge dialogs, set C in
// ordering. Sets A and B are followed directly by the cartridge type text.
#pragma once

#define IDS_INK_A_CYAN 4150
#define IDS_INK_A_YELLOW 4151
#define IDS_INK_A_MAGENTA 4152
#define IDS_INK_A_BLACK 4153

#define IDS_INK_B_CYAN 30665
#define IDS_INK_B_YELLOW 30666
#define IDS_INK_B_MAGENTA 30667
#define IDS_INK_B_BLACK 30668

#define IDS_INK_NONE 31398
#define IDS_INK_C_CYAN 31400
#define IDS_INK_C_YELLOW 31401
#define IDS_INK_C_MAGENTA 31402
#define IDS_INK_C_BLACK 31403
