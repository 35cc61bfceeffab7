// Marks of the ink meter and icons of the gauge. Each mark comes in four sizes, largest first
// (number + 0, 4, 8, 12); the mask of a mark is its number + 2.
#pragma once

#define IDB_MARK_WARNING 15000
#define IDB_MARK_ERROR 15001
#define IDB_MARK_WARNING_MASK 15002
#define IDB_MARK_ERROR_MASK 15003
#define IDB_MARK_WARNING_24 15004
#define IDB_MARK_ERROR_24 15005
#define IDB_MARK_WARNING_24_MASK 15006
#define IDB_MARK_ERROR_24_MASK 15007
#define IDB_MARK_WARNING_16 15008
#define IDB_MARK_ERROR_16 15009
#define IDB_MARK_WARNING_16_MASK 15010
#define IDB_MARK_ERROR_16_MASK 15011
#define IDB_MARK_WARNING_12 15012
#define IDB_MARK_ERROR_12 15013
#define IDB_MARK_WARNING_12_MASK 15014
#define IDB_MARK_ERROR_12_MASK 15015

#define IDI_GAUGE_LOW 15110  // gauge: ink low
#define IDI_GAUGE_OUT 15111  // gauge: ink out
