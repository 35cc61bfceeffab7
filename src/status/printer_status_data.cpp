/*
 * Gives each field of a status record its starting value, for new and reused records alike. The
 * fields have no initializers of their own, so a new one must be set in Init too.
 */
#include "status/printer_status_data.h"

PrinterStatusData::PrinterStatusData() {
    Init();
}

void PrinterStatusData::Init() {
    // One placeholder instead of an empty list, because FirstCode would read an empty list as 0,
    // not as 0xFF.
    Status.assign(1, kNoCode);
    Error.assign(1, kNoCode);
    InkLevelCount = 0;
    Ink.fill(0);
    InkCodeCount = 0;
    InkCode.fill(0);
    InkConditionBits = 0;
    WarningBits = 0;
    WarningCount = 0;
    Warning.clear();
    Reserved8.fill(0);
    Reserved16 = -1;
    ReplyCode = 0xFF;
    Cancel = 0;
    Tag19Value = 0;
    Tag19Data.fill(0);
    Reserved32 = {0, 0, 0, 2, 0, 0};
    LogoResult = -1;
    RcCode = -1;
    Tag1FCount = 0;
    Tag1FData.fill(0xFF);
    InkExtra.fill(0xFF);
    MaintenanceTankCount = 0;
    MaintenanceTankLevel.fill(0xFF);
}
