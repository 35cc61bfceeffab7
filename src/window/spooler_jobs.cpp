#include "window/spooler_jobs.h"

#include <winspool.h>

#include "config/printer_handle.h"

namespace {
class CSpoolerJobs : public ISpoolerJobs {
  public:
    bool Open(const std::wstring& printerName) override {
        PRINTER_DEFAULTSW access{nullptr, nullptr, PRINTER_ACCESS_USE | PRINTER_ACCESS_ADMINISTER};
        HANDLE printer = nullptr;
        if (!OpenPrinterW(const_cast<wchar_t*>(printerName.c_str()), &printer, &access))
            return false;
        m_hPrinter.reset(printer);
        return true;
    }

    std::vector<DWORD> JobIds() override {
        std::vector<DWORD> ids;
        if (!m_hPrinter) return ids;
        DWORD count = 0;
        const std::vector<BYTE> data =
            FetchSpoolerData([&](BYTE* buffer, DWORD size, DWORD* needed) {
                return EnumJobsW(m_hPrinter.get(), 0, 0xFFFF, 1, buffer, size, needed, &count);
            });
        if (data.size() < static_cast<size_t>(count) * sizeof(JOB_INFO_1W)) return ids;
        const auto* jobs = reinterpret_cast<const JOB_INFO_1W*>(data.data());
        for (DWORD i = 0; i < count; ++i) ids.push_back(jobs[i].JobId);
        return ids;
    }

    bool DeleteJob(DWORD jobId) override {
        return m_hPrinter && SetJobW(m_hPrinter.get(), jobId, 0, nullptr, JOB_CONTROL_DELETE);
    }

    void Close() override { m_hPrinter.reset(); }

  private:
    UniquePrinter m_hPrinter;
};

CSpoolerJobs g_Spooler;
ISpoolerJobs* g_pJobs = nullptr;
}  // namespace

ISpoolerJobs& SpoolerJobs() {
    return g_pJobs != nullptr ? *g_pJobs : g_Spooler;
}

ISpoolerJobs* SetSpoolerJobsForTest(ISpoolerJobs* jobs) {
    ISpoolerJobs* previous = g_pJobs;
    g_pJobs = jobs;
    return previous;
}
