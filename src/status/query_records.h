// Records that other programs pass to the ink and capability queries, in the exact 64-bit
// layouts those programs were built against. Plain C++: no platform header.
#pragma once

#include <cstddef>
#include <cstdint>

#pragma pack(push, 1)

// Printer capabilities, level 1.
struct VroSpecRecord {
    uint32_t dwTimeOut;
    char16_t szKvwVer[16];
    char16_t szDriver[260];
    uint8_t bySupportCsic;
    uint8_t byIInum;
    uint8_t byMaintenanceTankNum;
    uint8_t byReserved;
};

// One ink slot of the static ink record, level 1.
struct StaticInkEntry {
    char16_t szName[20];
    uint32_t dwColorCode;
};

struct IcStatus {
    char16_t szName[20];
    uint32_t dwColorCode;
    uint8_t byRemain;
    uint8_t byCondition;
    uint8_t byGenuine;
    uint8_t byCapacity;
};

// Ink status header, level 1. The arrays belong to the caller.
struct InkStatusHeader {
    uint8_t byValid;
    uint8_t byPad0[3];
    uint32_t dwInkArraySize;
    IcStatus* pInk;
    uint8_t byTag1F[10];
    uint8_t byPad1[2];
    uint32_t dwTankArraySize;
    uint8_t* pTank;
};

struct IcStatusEx {
    uint8_t byGenuine;
    uint8_t byPad0;
    char16_t Logo[20];
    char16_t szName[20];
    uint8_t byPad1[2];
    uint32_t dwColorCode;
    uint8_t byYear;
    uint8_t byMonth;
    uint8_t byPad2[2];
};

struct InkStatusExHeader {
    int32_t nValid;
    uint32_t dwArraySize;
    IcStatusEx* pInk;
};

#pragma pack(pop)

static_assert(sizeof(VroSpecRecord) == 560 && offsetof(VroSpecRecord, szKvwVer) == 4 &&
                  offsetof(VroSpecRecord, szDriver) == 36 &&
                  offsetof(VroSpecRecord, bySupportCsic) == 556,
              "capability record layout");
static_assert(sizeof(StaticInkEntry) == 44, "static ink entry layout");
static_assert(sizeof(IcStatus) == 48 && offsetof(IcStatus, byRemain) == 44, "IcStatus layout");
static_assert(sizeof(InkStatusHeader) == 40 && offsetof(InkStatusHeader, pInk) == 8 &&
                  offsetof(InkStatusHeader, byTag1F) == 16 &&
                  offsetof(InkStatusHeader, dwTankArraySize) == 28 &&
                  offsetof(InkStatusHeader, pTank) == 32,
              "ink status header layout");
static_assert(sizeof(IcStatusEx) == 92 && offsetof(IcStatusEx, Logo) == 2 &&
                  offsetof(IcStatusEx, szName) == 42 && offsetof(IcStatusEx, dwColorCode) == 84 &&
                  offsetof(IcStatusEx, byYear) == 88,
              "IcStatusEx layout");
static_assert(sizeof(InkStatusExHeader) == 16 && offsetof(InkStatusExHeader, pInk) == 8,
              "extended header layout");

inline constexpr uint32_t kQueryLevel = 1;
inline constexpr uint32_t kQueryInkSlots = 4;
inline constexpr uint32_t kStaticInkSize = kQueryInkSlots * sizeof(StaticInkEntry);  // 176
inline constexpr uint32_t kInkArraySize = kQueryInkSlots * sizeof(IcStatus);         // 192
inline constexpr uint32_t kInkArrayExSize = kQueryInkSlots * sizeof(IcStatusEx);     // 368
inline constexpr uint32_t kTankEntrySize = 2;
inline constexpr int32_t kSpecTimeOut = 20;

// Result codes of the queries.
enum QueryResult : int {
    kQueryOk = 0,
    kQueryNullPointer = -50,
    kQueryEmptyName = -51,
    kQueryNoDriver = -52,
    kQueryNoModelID = -54,
    kQueryModelRefusedEx = -55,
    kQueryNoDataFile = -56,
    kQueryBufferSmall = -57,
    kQueryBadLevel = -58,
    kQueryNoLibrary = -60,
    kQueryNoChannel = -61,
    kQueryNoColorName = -68,
    kQueryNoInstallData = -69,
    kQueryNoResource = -71,
    kQueryGuardBusy = -72,
    kQueryFault = -99,
};

// Copies text into a fixed field, cut to fit; the last position of the field is always 0.
template <size_t N, typename Text>
void CopyField(char16_t (&field)[N], const Text& text) {
    size_t i = 0;
    for (; i + 1 < N && i < text.size(); ++i) field[i] = static_cast<char16_t>(text[i]);
    for (; i < N; ++i) field[i] = 0;
}
