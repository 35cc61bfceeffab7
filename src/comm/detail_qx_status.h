// The status window's poller: loops until stopped, checks the printer model until it first
// matches, follows whether a job prints, publishes each reply in the printer's target key and
// posts the result to the window.
#pragma once

#include <atomic>
#include <string>

#include "comm/qx_stat_channel.h"

class CDetailQxStatus : public CQxStatChannel {
  public:
    CDetailQxStatus(int nameType, const wchar_t* name);
    ~CDetailQxStatus() override;

    // 1 kept; 0 while the thread runs. The map file is "K_VMAP_" + suffix with '\' as '/'.
    int Initialize(const std::wstring& printerName, const std::wstring& portName,
                   const std::wstring& modelID, const std::wstring& mapNameSuffix);
    // 1 the device ID names the model; -1 it names none; -2 it names another.
    int CheckModelIDFromQXAPI();
    // Registry mode: 1 the target key holds a reply, else -1. Printer mode: 1 published;
    // 0 no status or no target key; -1 read failed; -2 not available now or no memory.
    int GetPrinterStatus() override;
    // Every status channel of the binding's table.
    uint32_t EnumChannel(int index) override;

    // The stored "ComStatus" as a result: 0 -> -1, 1 -> 1, 3 -> -2, 4 -> -3, 5 -> -4, else 0.
    int ComStatusResult() const;

    void SetReadFromRegistry(bool on) { m_bReadFromRegistry = on ? 1 : 0; }
    bool ReadFromRegistry() const { return m_bReadFromRegistry.load() != 0; }
    void SetPeriods(int localSeconds, int networkSeconds) {
        m_nLocalPeriod = localSeconds;
        m_nNetworkPeriod = networkSeconds;
    }
    int LocalPeriod() const { return m_nLocalPeriod; }
    int NetworkPeriod() const { return m_nNetworkPeriod; }
    uint32_t CurrentChannel() const { return IsSelected() ? SelectedEntry().dwChannel : 0; }
    uint16_t CurrentMode() const { return IsSelected() ? SelectedEntry().wMode : 0; }
    const std::wstring& MapFileName() const { return m_strMapFileName; }

  protected:
    void QxStatusThreadMain() override;

  private:
    // One pass of the loop; returns the number of 1000 ms sleeps before the next.
    int RunCycle(bool* modelConfirmed);
    bool IsPrinting() const;
    // The printer's target key path (by port name when the printer name is empty).
    std::wstring TargetKeyPath(bool create) const;

    std::wstring m_strModelID;
    std::wstring m_strPrinterName;
    std::wstring m_strPortName;
    std::wstring m_strMapFileName;
    std::atomic<LONG> m_bReadFromRegistry{0};
    int m_nLocalPeriod = 5;
    int m_nNetworkPeriod = 30;
};
