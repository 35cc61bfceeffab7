/*
 * Sets up the simulated printer and the library state that query tests start from, and lets a test
 * change the model data or hold the library's guard.
 */
#include "query_test_env.h"

#include <windows.h>

#include "interface/module_state.h"

QueryPrinter::QueryPrinter(const std::string& model, const std::string& channels,
                           const std::string& extra)
    : QueryPrinter(std::wstring(), model, channels, extra) {}

QueryPrinter::QueryPrinter(const std::wstring& driverName, const std::string& model,
                           const std::string& channels, const std::string& extra)
    : m_printer(std::make_unique<ScopedPrinter>(L"KV Test", driverName)) {
    // As after loading: the library's own module serves strings until a query lends one.
    Globals().hResInstance = GetModuleHandleW(nullptr);
    // The scenario needs the printer's name, so without a printer there is none, and Sim() must
    // not be used before Ready() has returned true.
    if (m_printer->Added()) {
        m_sim = std::make_unique<SimScenario>(
            PrinterScenario(m_printer->Name(), model, channels, extra));
    }
}

// Narrows unit by unit without a code page, which is right for plain ASCII names.
std::string QueryPrinter::AnsiName() const {
    return std::string(m_printer->Name().begin(), m_printer->Name().end());
}

void OwnDriverQueryPrinter::SetModelValue(const wchar_t* key, int value) const {
    EXPECT_TRUE(WritePrivateProfileStringW(L"KV-1000", key, std::to_wstring(value).c_str(),
                                           ModelDataFile().c_str()));
}

// The mutex is owned from its creation, provided that no one else had already created it.
ForeignGuard::ForeignGuard() : m_hMutex(CreateMutexW(nullptr, TRUE, L"VROPIC_MUTEX_QXAPI")) {}

ForeignGuard::~ForeignGuard() {
    // Runs before the member closes the handle, and must happen on the thread that created the
    // guard.
    if (m_hMutex) ReleaseMutex(m_hMutex.get());
}
