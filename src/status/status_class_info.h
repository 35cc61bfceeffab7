// What the status tables chose for one reply, handed to the CPrinterStatus constructor.
#pragma once

#include <cstdint>
#include <string>

#include "status/printer_status_data.h"

constexpr int kStatusInfoColumns = 13;
constexpr int kPictureColumns = 6;

// Columns of a status-information row that callers read by number.
enum StatusInfoColumn : int {
    kColFormat = 0,
    kColRealStatusNo = 1,
    kColSimpleStatusNo = 2,
    kColNotifyNo = 3,
    kColTitleID = 4,
    kColMessageID = 5,
    kColPictureType = 6,
    kColUtilityParam = 7,
    kColTssPage = 8,
    kColSoundID = 10,
    kColMainButton = 11,
    kColSubButton = 12,
};

// Trouble-dialog kinds.
enum TroubleDialogKind : int32_t {
    kTroubleNone = 0,
    kTroubleHelpResource = 2,
    kTroubleInkUtility = 3,
    kTroubleInkWindow = 4,
    kTroubleSetupUtility = 5,
    kTroublePaperJamWindow = 6,
};

struct TroubleDialogInfo {
    int32_t dwType = kTroubleNone;
    std::wstring strText;
    void* hResource = nullptr;  // resource handle of the help pages (kind 2)
    uint16_t wWindowParam = 0;  // parameter of the ink replacement window
};

struct StatusClassInfo {
    const PrinterStatusData* pStatusBuff = nullptr;  // null without a usable reply
    const int32_t* pStatusInfo = nullptr;            // kStatusInfoColumns columns
    const int32_t* pPicture = nullptr;               // kPictureColumns columns
    TroubleDialogInfo TsInfo;
    uint32_t dwResetMark = 0;
};
