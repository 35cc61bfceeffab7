// The status window's controller: opens template 102 for one printer, runs its status thread,
// command channels, progress meter and watchdog, decides the dialog type from the printer's
// state and its jobs, plays the status sound, remembers its place and closes cleanly.
#pragma once

#include <windows.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "comm/detail_qx_status.h"
#include "comm/qx_cmd_chnl.h"
#include "config/win_handles.h"
#include "status/printer_status.h"
#include "status/status_info.h"
#include "window/base/modeless_dialog.h"
#include "window/detail_comm_notice.h"
#include "window/detail_context.h"
#include "window/detail_host.h"
#include "window/detail_progress_state.h"
#include "window/detail_sound_player.h"
#include "window/detail_sound_rule.h"
#include "window/detail_wait_dialogs.h"
#include "window/dialog_view.h"
#include "window/progress_info.h"
#include "window/progress_meter.h"
#include "window/watch_dog.h"

class CInkOrder;
class IDetailWaitDialogs;

class CDetail : public CModelessDialog, public IDetailHost {
  public:
    static constexpr UINT kTemplate = 102;
    static constexpr UINT_PTR kProgressTimer = 9;
    static constexpr UINT_PTR kWaitTimer = 10;
    static constexpr UINT_PTR kGraceTimer = 11;
    static constexpr UINT_PTR kCommandTimer = 12;
    // A printer command without a reply in this time no longer holds the buttons.
    static constexpr UINT kCommandReplyTimeoutMs = 20000;
    static constexpr int32_t kWatchDogPeriod = 45;

    CDetail(HMODULE resModule, DetailContext context);
    ~CDetail() override;

    // Runs the window to its end: 1 closed by OK, 2 closed otherwise (also when the driver key
    // is missing), -1 when the dialog could not be created.
    INT_PTR DoModal(const std::wstring& printerName, const std::wstring& portName,
                    const std::wstring& modelId, const std::wstring& datFile, int reserved,
                    int viewType, const void* requestData, DWORD requestSize);

    // Called by the watchdog's thread: asks the open status window for a status update.
    static void EmergencyProc();
    // The window of the controller that is open in this process, or null.
    static HWND ActiveWindow() { return s_hActive.load(); }

    // IDetailHost
    std::wstring PrinterName() const override { return m_strPrinterName; }
    std::wstring PortName() const override { return m_strPortName; }
    std::wstring PrinterKey() const override { return m_strPrinterKey; }
    void CloseCartridgeInfo() override;

    int CurrentDialogType() const { return m_DialogView.GetDialogType(); }
    int MainButtonType() const { return m_DialogView.GetMainButtonType(); }
    int SubButtonType() const { return m_DialogView.GetSubButtonType(); }

  protected:
    BOOL OnInitDialog() override;
    INT_PTR DialogProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

  private:
    // Lifecycle (detail.cpp)
    bool InitQxapiObject();
    bool ForwardToOtherWindow(int check, HWND other);
    bool StartWorkers();
    void SetupSystemMenu();
    void SetupIcon();
    void SetupLinks();
    void SetupPeriods();
    void StartGracePeriod();
    void EndProc();
    // Ends the dialog and the loop with the code; during initialisation the loop destroys the
    // window itself.
    void Close(INT_PTR code);
    bool IsCloseItemEnabled() const;
    void OnSize(WPARAM kind);
    void OnCommand(WORD id);
    INT_PTR OnCtlColor(UINT msg, HDC dc, HWND control);
    void OnUserDetail();
    void OnQxSendRev(WPARAM channel, LPARAM result);
    void OnTimer(UINT_PTR id);

    // Status (detail_status.cpp)
    void UpdateStatus(int reason, int result);
    void StatusProc(int reason, int result);
    int GetStatus(int result);
    bool SetDefStatus();
    int CheckDialogCondition();
    void SetSoundStatus();
    void DecidePopupAndSound(int notifyNo, int* popup, int* sound) const;
    bool IsStatusError() const;
    void ForceStatus(int statusNo, bool threadChannel);
    int ForcedForError(int error) const;
    void ShowCommNotices();
    void EndGrace();
    void PopupInkOrder();
    void CancelPrintingData(int type);

    // Job actions and printer commands (detail_commands.cpp)
    void OnMainButton();
    void OnSubButton();
    void OnPrnStopBtn();
    void OnPrnPauseBtn();
    void OnOfflineCancel();
    void OnVersionMenu();
    void CancelCurrentJob();
    // False when it was not queued: no channel, or another command is still outstanding.
    bool QueuePrinterCommand(const uint8_t* bytes, int length);
    void EndCommandPending(bool timedOut);

    // Trouble-shooting, help and links (detail_links.cpp)
    void OnTroubleShootBtn();
    int RunTroubleUtility(int kind, uint16_t windowParam);
    void OnTipBtn();
    void OnInkTankViewCtrlBtn();
    void OnHelpBtn();
    void OnSupportBtn();
    void OnServiceCallBtn();
    void OnInkOrderBtn();
    void PopupInkMonitor();

    // Cartridge information and check (detail_cartridge.cpp)
    void SetupCartridgeWait();
    void OnCartridgeInfo();
    void UpdateCartridgeInfoIcons();

    // Progress and requests (detail_progress.cpp)
    void OnProgressIFStatus(WPARAM source, LPARAM jobId);
    void ProgressTimer();
    void OnProgressIFWait(DWORD jobId);
    bool HandleRequest(const void* data, size_t size);
    DWORD CurrentJobId();
    void ClearInkOrderDisable();

    DetailContext m_Context;
    CDetailWaitDialogs m_OwnWaitDialogs;
    IDetailWaitDialogs* m_pWaitDialogs;
    HWND m_hHelpWnd = nullptr;
    bool m_bThreadEnd = false;
    bool m_bEndProcDone = false;
    bool m_bInInit = false;
    CStatusInfo m_StatusInfo;
    std::unique_ptr<CPrinterStatus> m_pPrinterStatus;
    CDialogView m_DialogView;
    std::unique_ptr<CDetailQxStatus> m_pQxStatus;
    std::unique_ptr<CQxCmdChnl> m_pCmdChnl;
    std::unique_ptr<CQxCmdChnl> m_pCsicRemainChnl;
    std::unique_ptr<CQxCmdChnl> m_pResetCmdChnl;
    bool m_bSavePos = false;
    bool m_bAutoMode = false;
    bool m_bMoving = false;
    bool m_bWaitTimer = false;
    DWORD m_dwPendingWaitJob = 0;
    HWND m_hWaitDlg = nullptr;
    CProgressMeter m_ProgressMeter;
    CProgressInfo m_ProgressInfo;
    CDetailProgressState m_ProgressState;
    std::wstring m_strSupportLink;
    int m_nSupportKind = 0;
    CWatchDog m_WatchDog;
    HMODULE m_hResModule;
    int m_iDialogType = VRO_DLGTYPE_DETAIL;
    const uint8_t* m_pRequestData = nullptr;
    size_t m_nRequestSize = 0;
    bool m_bUseProgressTimer = false;
    bool m_TimerFlag = false;
    std::wstring m_strPrinterKey;
    bool m_bUsePort = false;
    std::wstring m_strPrinterName;
    std::wstring m_strModelId;
    std::wstring m_strPortName;
    std::wstring m_strDatFile;
    std::unique_ptr<CDetailSoundPlayer> m_pSoundPlayer;
    CDetailSoundRule m_SoundRule;
    int m_iEnableGetStatusErr = -1;
    CCommErrorNotice m_CommNotice;
    bool m_bGraceTimer = false;
    bool m_bGraceOver = true;
    bool m_bDispWaitDlg = false;
    bool m_bTroubleShooting = false;
    bool m_bResetPending = false;
    bool m_bOtherNotified = false;
    bool m_bCommandPending = false;
    bool m_bVersionOpen = false;
    bool m_bIcJpInitialized = false;
    UniqueGdiObject m_hHighlightBrush;
    UniqueHandle m_hTableSection;
    UniqueIcon m_hIconSmall;
    UniqueIcon m_hIconBig;
    std::unique_ptr<CInkOrder> m_pInkOrder;

    static std::atomic<HWND> s_hActive;
};
