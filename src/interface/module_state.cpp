#include "interface/module_state.h"

#include "config/library_context.h"

namespace {
// Right after the trace switch, before any other static object of the library.
LibraryGlobals g_Globals __attribute__((init_priority(102)));
}  // namespace

LibraryGlobals& Globals() {
    return g_Globals;
}

namespace {

// The lower layers' view of the module state.
class CGlobalsContext : public ILibraryContext {
  public:
    CGlobalsContext() { SetLibraryContext(this); }
    ~CGlobalsContext() override { SetLibraryContext(nullptr); }
    HMODULE ResModule() const override { return g_Globals.hResInstance; }
    const std::wstring& PrinterName() const override { return g_Globals.BaseInfo.PrinterName(); }
    const std::wstring& DriverName() const override { return g_Globals.BaseInfo.DriverName(); }
    const std::wstring& PortName() const override { return g_Globals.BaseInfo.PortName(); }
    const std::wstring& ModelID() const override { return g_Globals.BaseInfo.ModelID(); }
    const std::wstring& DatFileName() const override { return g_Globals.BaseInfo.DatFileName(); }
    const std::wstring& UtilityDllName() const override {
        return g_Globals.BaseInfo.UtilityDllName();
    }
    int SetupUtility() const override { return g_Globals.State.nSetupUtility; }
};

// Installed together with the state it reads.
const CGlobalsContext g_Context __attribute__((init_priority(102)));

}  // namespace
