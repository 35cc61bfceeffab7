// What the monitoring host makes of each poll with the library's own status classes: the
// published reply decoded again, its title and message from the resource module. Shared by
// kvmonitor and the benchmark's long run, so that both measure the same host work.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

class CBaseInfo;
class CStatusInfo;

// What the sibling programs see: the reply published in the printer's target key.
struct PollView {
    int nNotify = 0;
    std::wstring strTitle, strMessage;
    std::vector<int> Inks;
};

// The number a failed read forced: the host polls with iEnableGetStatusErr 0, so "ComStatus"
// tells offline (5) and the state kept by the tray program (3) from a plain communication error.
int ForcedStatusOf(const CBaseInfo& info);

// One interpreter serves the whole run, as in the library's own poll: building one per poll
// re-reads the registry and loads the utility module and the communication library each time.
PollView Describe(const CBaseInfo& info, CStatusInfo& statusInfo, HMODULE resources, DWORD channel,
                  int result, int real);
