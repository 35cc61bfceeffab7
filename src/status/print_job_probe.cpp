/*
 * Answers whether a job is queued, through one replaceable function pointer that all callers
 * share.
 */
#include "status/print_job_probe.h"

#include <winspool.h>

#include "config/printer_handle.h"

namespace {

DWORD SpoolerFirstJob(HANDLE printer) {
    DWORD returned = 0;
    const auto buffer = FetchSpoolerData([&](BYTE* data, DWORD size, DWORD* needed) {
        // Starts at job 0 and asks for one job, so the count is 0 or 1 however long the queue is.
        return EnumJobsW(printer, 0, 1, 1, data, size, needed, &returned);
    });
    return buffer.empty() ? 0 : returned;
}

PrintJobEnumerator g_enumerator = nullptr;

}  // namespace

DWORD EnumFirstPrintJob(HANDLE printer) {
    return g_enumerator != nullptr ? g_enumerator(printer) : SpoolerFirstJob(printer);
}

void SetPrintJobEnumerator(PrintJobEnumerator enumerator) {
    g_enumerator = enumerator;
}
