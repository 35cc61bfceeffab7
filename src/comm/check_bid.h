// Which generation of the communication library a driver uses, and what that generation
// allows: shared printers and status monitoring.
#pragma once

#include <string>

class CCheckBid {
  public:
    CCheckBid(const std::wstring& driverName, const std::wstring& printerName);

    int Generation() const { return m_nGeneration; }
    // 1 when the request router marks a shared printer.
    static int IsShared();
    // 1 when the status agent of this generation allows monitoring.
    int IsMonitoringAllowed() const;

  private:
    int JudgementBiDirectionalModule() const;

    int m_nGeneration = 1;
    std::wstring m_strDriverName;
    std::wstring m_strPrinterName;
};
