// Status-window test host: template 102 with its views, driven by a status record and a job
// record given by the caller, without the controller. Used by the view tests and the
// screenshot scenes.
#pragma once

#include <windows.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "status/printer_status.h"
#include "window/base/modeless_dialog.h"
#include "window/detail_host.h"
#include "window/dialog_view.h"
#include "window/progress_info.h"

// One ink of a status reply: cartridge code and level byte (0..100, or 0xFD..0xFF).
struct HostInk {
    uint8_t code;
    uint8_t level;
};

// A status reply as the printer would send it (binary form), decoded on the direct status channel,
// or a status number forced by the caller (forcedNo != 0, no reply).
struct HostStatus {
    uint8_t state = 0x04;
    int error = -1;  // -1: none
    std::vector<uint8_t> warnings;
    std::vector<HostInk> inks;
    int32_t logo = -1;  // -1: not reported
    int32_t forcedNo = 0;
};

std::vector<uint8_t> BuildBinaryReply(const HostStatus& status);
std::unique_ptr<CPrinterStatus> MakeHostStatus(const HostStatus& status);
// A job record: document, counters, progress, remaining seconds (-1: none), media names.
PMJobRecord MakeHostJob(uint32_t jobId, const std::wstring& document, int page, int copy, int done,
                        int total, int remainSeconds, bool paused = false);

class CStatusHost : public CModelessDialog, public IDetailHost {
  public:
    CStatusHost(HMODULE resModule, std::wstring printer, std::wstring port,
                std::wstring datFile = {}, std::wstring modelId = {});
    ~CStatusHost() override;

    // Creates the window without a loop of its own (tests pump messages themselves).
    bool Create();
    // Refreshes the views and switches to the type; the window is shown unless the type hides
    // it.
    void Apply(const CPrinterStatus* status, const CProgressInfo* job, int type);

    CDialogView& View() { return m_View; }
    HWND Window() const { return m_hWnd; }
    bool Initialised() const { return m_bInitialised; }
    int CloseCalls() const { return m_nCloseCalls; }

    std::wstring PrinterName() const override { return m_strPrinter; }
    std::wstring PortName() const override { return m_strPort; }
    std::wstring PrinterKey() const override { return m_strPrinterKey; }
    void CloseCartridgeInfo() override { ++m_nCloseCalls; }
    void SetPrinterKey(const std::wstring& key) { m_strPrinterKey = key; }

  protected:
    INT_PTR DialogProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
    BOOL OnInitDialog() override;

  private:
    CDialogView m_View;
    std::wstring m_strPrinter;
    std::wstring m_strPort;
    std::wstring m_strDatFile;
    std::wstring m_strModelId;
    std::wstring m_strPrinterKey;
    bool m_bInitialised = false;
    int m_nCloseCalls = 0;
};
