// Stand-in of the tray program K_VTRAY1.EXE: reads its options (command line and /FU command
// file), records them and ends. The command file stays: a Run value names it at every logon.
#include <windows.h>

#include "standin.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    std::vector<StandinOption> options = StandinOptionsWithFile(nullptr);
    AppendStandinRecord(L"K_VTRAY1", StandinArguments(), options);
    return 0;
}
