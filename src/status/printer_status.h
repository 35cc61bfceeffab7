// A decoded status reply together with the status-table rows chosen for it: what every status
// consumer reads. Plain C++ so that it builds natively alongside the decoders.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "status/printer_status_data.h"
#include "status/status_class_info.h"

class CPrinterStatus {
  public:
    // A null pStatusBuff (or a null info) gives an undecoded object with a fresh record.
    explicit CPrinterStatus(const StatusClassInfo* pStatusClassInfo);
    virtual ~CPrinterStatus() = default;
    CPrinterStatus(const CPrinterStatus&) = default;
    CPrinterStatus& operator=(const CPrinterStatus&) = default;

    enum InkInfoKind : int {
        kInkRaw = 0,
        kInkLetters = 1,  // 0xFE "r", 0xFF "n", 0xFD "i"
        kInkExtra = 2,
        kInkState = 3,
        kInkCodes = 4,
    };
    // One byte per ink slot 0 to 3; 1 on success, 0 for another kind or a null output.
    int GetInkInfo(int kind, uint8_t* out) const;
    // 1 when the warnings report slot 0 to 4 low (0x10 + slot or 0x30 + slot).
    int IsInkLow(int slot) const;
    // Copies the trouble-dialog values when out is not null; returns the kind.
    int32_t GetTroubleDialogInfo(TroubleDialogInfo* out) const;

    // The status message; for ink messages its argument lists the cartridges concerned, one
    // per line (names of the printer in the printer information record). Returns its length.
    int GetStatusSubMessage(std::wstring* message) const;
    // The link to the ink status page with the first four levels; with header set and a
    // header format in the resource module, the model and country part goes first. Empty
    // when the resource module has no link format.
    std::wstring GetInkStatusURL(bool header) const;

    bool IsDecoded() const { return m_bDecoded != 0; }
    const PrinterStatusData& StatusData() const { return m_StatusData; }
    const std::array<int32_t, kStatusInfoColumns>& StatusInfo() const { return m_StatusInfo; }
    const std::array<int32_t, kPictureColumns>& Picture() const { return m_Picture; }
    int32_t RealStatusNo() const { return m_StatusInfo[kColRealStatusNo]; }
    int32_t SimpleStatusNo() const { return m_StatusInfo[kColSimpleStatusNo]; }
    int32_t NotifyNo() const { return m_StatusInfo[kColNotifyNo]; }
    uint32_t ResetMark() const { return m_dwResetMark; }

  private:
    static constexpr int kInkInfoSlots = 4;

    int32_t m_bDecoded = 0;
    PrinterStatusData m_StatusData;
    std::array<int32_t, kStatusInfoColumns> m_StatusInfo{};
    std::array<int32_t, kPictureColumns> m_Picture{};
    TroubleDialogInfo m_TsInfo;
    uint32_t m_dwResetMark = 0;
};
