// The printer status check of the cartridge checks: one status read from the printer's status
// channel, decoded into a status object whose RC code and logo-check word the checks judge.
// With kCheckCartridges the check also judges each slot's logo: from the logo-check word, or,
// when the status carries none, from the cartridge chips.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "cartridge/csic_reply.h"
#include "status/printer_status.h"

class CsicStatusCheck {
  public:
    // Modes of CheckPrnStatus.
    static constexpr int kStatusOnly = 0;
    static constexpr int kCheckCartridges = 1;

    // Results besides 0.
    static constexpr int kErrPrinterName = -51;  // empty printer name
    static constexpr int kErrNotBound = -60;     // the communication library is not enabled
    static constexpr int kErrNoChannel = -61;    // no status channel could be selected or opened
    static constexpr int kErrNoStatus = -63;     // no status reply could be read or decoded

    CsicStatusCheck() = default;
    CsicStatusCheck(const CsicStatusCheck&) = delete;
    CsicStatusCheck& operator=(const CsicStatusCheck&) = delete;

    // 0 when a status was read and decoded, else one of the codes above.
    int CheckPrnStatus(const std::wstring& printerName, int mode);

    // The decoded status of the last successful check (null before one).
    const CPrinterStatus* PrinterStatus() const { return m_pStatus.get(); }
    // RC code and logo-check word of that status; -1 when not reported.
    int32_t RcCode() const;
    int32_t LogoResult() const;
    // The status channel it was read from.
    uint32_t Channel() const { return m_dwChannel; }
    bool IsNetwork() const { return (m_wMode & 0x8000) != 0; }

    // kCheckCartridges only: true when the cartridges could be judged (from the status or the
    // chips); then GenuineValue(slot) is 1 for a logo error and 0 for none.
    bool HasChipInfo() const { return m_bChipInfo; }
    int GenuineValue(int slot) const;
    // Chip data read for the judgement (all unknown when the status word was used).
    const std::array<CsicCartridgeInfo, kCsicSlots>& Records() const { return m_Records; }

  private:
    int ReadStatus(const std::wstring& printerName);
    void JudgeCartridges(const std::wstring& printerName);

    std::unique_ptr<CPrinterStatus> m_pStatus;
    uint32_t m_dwChannel = 0;
    uint16_t m_wMode = 0;
    bool m_bChipInfo = false;
    std::array<int, kCsicSlots> m_LogoFlags{};
    std::array<CsicCartridgeInfo, kCsicSlots> m_Records{};
};
