// The cartridge information dialog: asks the printer for the chip data of slots 1 to 4, one
// request after another over a command channel, and shows per slot the production date, the
// cartridge and colour names from the driver data and the logo judgement, with an ink icon in
// front of the row. A failed slot marks only its own row unavailable.
#pragma once

#include <windows.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "cartridge/csic_reply.h"
#include "config/win_handles.h"
#include "window/base/modal_dialog.h"

class CQxCmdChnl;

class CInkInfoDlg : public CModalDialog {
  public:
    static constexpr int kInkIconSize = 16;  // pixels at 96 dots per inch
    // Request states.
    static constexpr int kIdle = 0;
    static constexpr int kWaiting = 1;
    static constexpr int kDone = 2;
    // Modes of CheckLOGOflagErr.
    static constexpr int kAllUnavailable = -1;
    static constexpr int kRowUnavailable = 0;
    static constexpr int kRowFromRecord = 1;

    // The resource module may come later, with DoModal.
    explicit CInkInfoDlg(HINSTANCE resModule = nullptr);
    ~CInkInfoDlg() override;

    using CModalDialog::DoModal;
    // Runs the dialog for the printer; inkCodes (four colour codes) may be null. resModule null
    // keeps the module given before. The dialog's result, -1 when it cannot be shown.
    INT_PTR DoModal(HWND owner, const std::wstring& datFile, const std::wstring& printerName,
                    const uint16_t* inkCodes, HINSTANCE resModule = nullptr);
    // Sets the four row icons once per opening: 1 when they are (or were) set, else 0.
    int SetInkIcon(const uint16_t* inkCodes);
    // Closes the dialog when it is open (the status window leaves its detail type).
    void Close();
    bool IsOpen() const { return m_hWnd != nullptr; }

    // Fills the cells: all rows unavailable, the current row unavailable, or the current row
    // from its record.
    void CheckLOGOflagErr(int mode);

    // Looks one [CSIC] key of the driver data up: 1 with the entry filled, 0 when it has no
    // value. atText replaces the code 0x40 in the decoded text.
    static int GetInfoFileCSICData(const std::wstring& datFile, const wchar_t* keyName,
                                   const std::wstring& atText, CsicDatEntry* result);
    // Icon of an ink colour code; 0 for none.
    static UINT InkIconOfCode(uint16_t code);

    int RequestState() const { return m_nRequestState; }
    int CurrentSlot() const { return m_nSlot; }
    const std::array<CsicCartridgeInfo, kCsicSlots>& Records() const { return m_Records; }

  protected:
    BOOL OnInitDialog() override;
    INT_PTR DialogProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
    void OnCancel() override;

  private:
    bool OpenChannel();
    bool SendRequest();
    void OnQxSendRev(int handle, int length);
    void ReleaseChannel();
    void SetCell(int row, int column, const std::wstring& text);
    void FillRow(int row);

    std::wstring m_strDatFile;
    std::wstring m_strPrinterName;
    std::unique_ptr<CQxCmdChnl> m_pChannel;
    int m_nRequestState = kIdle;
    int m_nSlot = 0;
    std::array<CsicCartridgeInfo, kCsicSlots> m_Records{};
    bool m_bIconsSet = false;
    std::array<uint16_t, kCsicSlots> m_InkCodes{};
    bool m_bHaveInkCodes = false;
    std::array<UniqueIcon, kCsicSlots> m_Icons;
};
