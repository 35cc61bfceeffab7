// Stand-in of the smart-ordering module. The library only tests that the module named by the
// install data is present; the ordering program then gets the smart command text.
#include <windows.h>

extern "C" __declspec(dllexport) int SmrtGetVersion() {
    return 1;
}
