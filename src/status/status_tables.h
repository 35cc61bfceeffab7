// The fixed tables that map a decoded status to a status number and a status number to what
// the window shows, plays and offers. Plain C++ so that the lookups build natively.
#pragma once

#include <cstdint>

#include "status/printer_status_data.h"
#include "status/status_class_info.h"

// Status numbers that code outside the tables relies on.
enum StatusNo : int32_t {
    kStatusReady = 1,
    kStatusPaperJam = 6,
    kStatusInkSetup = 19,
    kStatusInkLow = 20,
    kStatusCommError = 21,
    kStatusCommError2 = 22,
    kStatusOffline = 59,
    kStatusComStatusKept = 16,  // forced while the tray program keeps "ComStatus" 3
    kStatusDefault = -1,        // the default row of a format
};

// Reply formats of the status channels.
enum ReplyFormat : int32_t {
    kFormatNone = 0,
    kFormatBdc = 1,  // "@BDC ST" and "@BDC ST2" replies
    kFormatHbm = 2,  // tagged "hbm" replies
};

// Button types (string numbers of the resource module).
enum ButtonType : int32_t {
    kButtonDefault = 1600,
    kButtonStop = 1601,
    kButtonDischargePaper = 1605,
    kButtonOfflineCancel = 1614,
};

constexpr int kStatusInkSlots = 4;

// 0 for channels not in the status channel list.
int32_t ReplyFormatOfChannel(uint32_t channel);

// Warning code 0x10 + n sets 0x1 << 4n, 0x30 + n sets 0x2 << 4n (n = 0 to 7).
uint32_t WarningBitOf(uint8_t warningCode);
uint32_t WarningBitsOf(const PrinterStatusData& record);
// Level 0 sets 0x1 << 4n, 0xFE 0x2 << 4n, 0xFF 0x4 << 4n, 0xFD 0x8 << 4n for slots 0 to 3.
uint32_t InkConditionBitsOf(const PrinterStatusData& record);

// The warning code the status code table matches: 0 without warnings, else the first code
// whose high nibble is 2, else 4, else 3, else 1, else the first code.
uint8_t ChooseWarningCode(const PrinterStatusData& record);

struct StatusCodeMatch {
    int nRow = -1;  // -1 when no row matched
    int32_t nStatusNo = 0;
};
// First row of the status code table that matches the record.
StatusCodeMatch MatchStatusCode(const PrinterStatusData& record);

// Status-information rows: the index of the first row with this format and number, scanning up
// to and including the last row (format 0, number -1); -1 when none.
int FindStatusInfoRow(int32_t format, int32_t statusNo);
int StatusInfoRowCount();
const int32_t* StatusInfoRow(int index);  // null outside the table

// The first picture row of that type; null when none.
const int32_t* FindPictureRow(int32_t type);

// Outcome of walking an "hbm" reply.
enum class HbmResult {
    kRefused,   // not an "hbm" reply, a record cut short, or an end record (type 0xFF)
    kNoStatus,  // walked to the end without a status record
    kStatus,    // *statusNo holds the last status record's value
};
// From offset 3, records [type][length][data]: type 0xFE carries the status number (little
// endian, at most 4 bytes used), 0xFF ends the reply without a status, others are skipped.
HbmResult WalkHbmReply(const uint8_t* buffer, int length, int32_t* statusNo);

// Messages that list the cartridges concerned, one per line.
bool HasInkSubMessage(int32_t messageID);
// Whether slot n (0 to 3) is listed in that message, by its condition and warning bits.
bool IsInkSubMessageSlot(int32_t messageID, uint32_t conditionBits, uint32_t warningBits, int slot);
