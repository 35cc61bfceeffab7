#include "interface/module_state.h"

namespace {
// Right after the trace switch, before any other static object of the library.
LibraryGlobals g_Globals __attribute__((init_priority(102)));
}  // namespace

LibraryGlobals& Globals() {
    return g_Globals;
}
