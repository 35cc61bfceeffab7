/*
 * Keeps one process-wide pointer to the installed context and gives readers a usable object even
 * when none is installed. The pointer is atomic, but the context behind it is neither copied nor
 * owned here.
 */
#include "config/library_context.h"

#include <atomic>

namespace {

// Returns strings by reference, so the empty string is a member that lives as long as the object.
class CEmptyContext : public ILibraryContext {
  public:
    HMODULE ResModule() const override { return nullptr; }
    const std::wstring& PrinterName() const override { return m_strEmpty; }
    const std::wstring& DriverName() const override { return m_strEmpty; }
    const std::wstring& PortName() const override { return m_strEmpty; }
    const std::wstring& ModelID() const override { return m_strEmpty; }
    const std::wstring& DatFileName() const override { return m_strEmpty; }
    const std::wstring& UtilityDllName() const override { return m_strEmpty; }
    int SetupUtility() const override { return 0; }

  private:
    std::wstring m_strEmpty;
};

// Constant-initialised, so that an installer running during static construction finds it.
std::atomic<const ILibraryContext*> g_pContext{nullptr};

}  // namespace

const ILibraryContext& LibraryContext() {
    const ILibraryContext* context = g_pContext.load();
    if (context != nullptr) return *context;
    // Built on first need and kept until exit, so the returned reference does not dangle.
    static const CEmptyContext s_Empty;
    return s_Empty;
}

void SetLibraryContext(const ILibraryContext* context) {
    g_pContext = context;
}
