// The dialogs a waiting print job may need before it continues: the cartridge check wait
// dialog, the double-sided printing dialog and the black-ink save judgment. The status window
// calls them through this interface; each default answers "not shown" (0), which lets the job
// go on as if the dialog had been passed.
#pragma once

#include <windows.h>

#include <string>

#include "cartridge/csic_wait_context.h"

class CProgressMeter;

class IDetailWaitDialogs {
  public:
    virtual ~IDetailWaitDialogs() = default;

    // 1 reset the cartridge replacement, 2 cancel the job, 0 not shown.
    virtual int RunCartridgeWait(HWND /*owner*/, const std::wstring& /*printer*/,
                                 const std::wstring& /*infoFile*/, CProgressMeter* /*meter*/) {
        return 0;
    }
    // reason: 2 or 4. 2 the user cancelled, 0 not shown.
    virtual int RunDoubleSided(HWND /*owner*/, DWORD /*reason*/, CProgressMeter* /*meter*/,
                               bool /*byPrinterName*/, const std::wstring& /*name*/,
                               DWORD /*jobId*/) {
        return 0;
    }
    // The answer handed to the meter's ink-save command.
    virtual int RunInkSaveJudgment(HWND /*owner*/, CProgressMeter* /*meter*/) { return 0; }
};

// The library's own dialogs on the status window's resource module, used when the starter
// gives none. The cartridge check wait answers "not shown" until the window has passed it the
// printer's region and key.
class CDetailWaitDialogs : public IDetailWaitDialogs {
  public:
    explicit CDetailWaitDialogs(HMODULE resModule) : m_hResModule(resModule) {}
    // What the cartridge check needs besides the printer and the data file: region, the
    // printer's key for the last check's date, the warning's help file.
    void SetCartridgeWait(const CsicWaitContext& context);
    int RunCartridgeWait(HWND owner, const std::wstring& printer, const std::wstring& infoFile,
                         CProgressMeter* meter) override;
    int RunDoubleSided(HWND owner, DWORD reason, CProgressMeter* meter, bool byPrinterName,
                       const std::wstring& name, DWORD jobId) override;
    int RunInkSaveJudgment(HWND owner, CProgressMeter* meter) override;

    // The wait's answer for the check window's result: IDOK 1 (go on, the printer gets the
    // reset), IDCANCEL 2 (cancel the job), anything else 0 (an error or an odd close: the job
    // goes on without the reset).
    static int CartridgeWaitAnswer(INT_PTR result);

  private:
    HMODULE m_hResModule;
    CsicWaitContext m_CartridgeWait;
    bool m_bCartridgeWait = false;
};
