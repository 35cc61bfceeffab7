// Ink band: four ink meters with their names, the warning and error marks of the status record
// turned into meter commands, the non-genuine cartridge notice and the detail layout.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "window/view_base.h"

class CInkTankView : public CViewBase {
  public:
    static constexpr int kMeters = 4;
    // Meter commands (WM_USER, wParam) the view sends.
    static constexpr int kCmdTankInit = 21;
    static constexpr int kCmdTankLevel = 22;
    static constexpr int kCmdTankWarning = 23;
    static constexpr int kCmdTankError = 24;
    static constexpr int kCmdTankGreyed = 25;
    static constexpr int kCmdBackground = 26;
    static constexpr int kBlockWords = 70;

    // The meter's colour index for a cartridge code; unknown codes draw a grey tank.
    static int32_t ColorIndexOfCode(uint16_t code);

    bool Initialize(HWND dialog, HMODULE module, const ViewFiles& files) override;
    void End() override;
    void GetSize(int* width, int* height) const override;
    void SetState(int state) override;
    void SetViewStatus(const CPrinterStatus* status, const CProgressInfo* info) override;
    // Slot 13: colours of the four meters from the cartridge codes.
    virtual void SetInkColors(const std::array<uint16_t, kMeters>& codes);
    // Slot 14: names of the four labels from the cartridge codes.
    virtual void SetInkNames(const std::array<uint16_t, kMeters>& codes);

    void SetPrinterName(const std::wstring& name) { m_strPrinter = name; }
    void ChangeTankCsicRemain(int black, int color);
    void SetInkNonGenuineStr(const CPrinterStatus& status);
    bool IsDetailCsicGrp() const { return m_bDetailCsicGrp; }
    bool IsMeterHidden(int index) const { return m_bHidden[static_cast<size_t>(index)]; }

  protected:
    const std::vector<int>& Controls() const override;
    int MarkerId() const override;
    bool IsControlShown(int id) const override;
    bool IsControlEnabled(int id) const override;

  private:
    bool IsLarge() const { return m_nState == 2; }
    void Send(int index, int command, const int32_t* block) const;
    void ClearMeters(const wchar_t* reason);
    void SendMarks(uint32_t bits, bool error) const;

    std::wstring m_strPrinter;
    int m_nInkColorNum = 4;
    std::array<uint16_t, kMeters> m_Codes{};
    std::array<int32_t, kMeters> m_Levels{};
    std::array<bool, kMeters> m_bHidden{};
    bool m_bHaveInk = false;
    bool m_bEnded = false;
    int32_t m_nStatusNo = 0;
    bool m_bDetailCsicGrp = false;
    int m_nLargeHeight = 0;
    int m_nSmallHeight = 0;
};
