// Stand-in of the launcher K_VLNCH1.EXE: reads its options (command line and /FU parameter
// file), records them and deletes the parameter file, which a started launcher owns.
#include <windows.h>

#include "standin.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    std::wstring file;
    std::vector<StandinOption> options = StandinOptionsWithFile(&file);
    AppendStandinRecord(L"K_VLNCH1", StandinArguments(), options);
    if (!file.empty()) DeleteFileW(file.c_str());
    return 0;
}
