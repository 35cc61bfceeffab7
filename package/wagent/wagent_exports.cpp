// Stand-in status agent control library. Its state comes from the [wagent] section of the
// simulator's scenario and changes with the calls; call rules and the call log are shared with
// the communication library stand-in.
#include <string>
#include <type_traits>

#include "sim_host.h"
#include "comm/wagent_defs.h"

namespace {

std::string PrinterArg(const char* name) {
    // An empty name appears as printer="" and a missing one as printer=null, so the two can be
    // told apart.
    return name ? "printer=\"" + std::string(name) + "\"" : "printer=null";
}

}  // namespace

extern "C" {

// Each export hands Run an operation code, a function that gives the argument text and one that
// does the work on the engine. Both capture the pointer, not the characters behind it. A null name
// yields kSimBadArgument without touching the agent state.
int InstallWAgent(const char* printerName) {
    return SimHost::Instance().Run(
        SimOp::InstallWAgent, [=] { return PrinterArg(printerName); },
        [=](SimEngine& e, std::string&) {
            return printerName ? e.InstallAgent() : kSimBadArgument;
        });
}

int StartWAgent(const char* printerName, int start) {
    return SimHost::Instance().Run(
        SimOp::StartWAgent,
        [=] { return PrinterArg(printerName) + ", start=" + std::to_string(start); },
        [=](SimEngine& e, std::string&) {
            // start is passed on unchanged; its range is not checked here.
            return printerName ? e.StartAgent(start) : kSimBadArgument;
        });
}

int CheckWAgent(const char* printerName, int* state) {
    return SimHost::Instance().Run(
        SimOp::CheckWAgent, [=] { return PrinterArg(printerName); },
        [=](SimEngine& e, std::string& detail) {
            if (!printerName) return kSimBadArgument;
            int result = e.CheckAgent(state);
            // The detail text must follow CheckAgent, because it reports what the caller's
            // variable holds after that call. With a null state there is nothing to read and
            // detail stays as it was.
            if (state) detail = "state=" + std::to_string(*state);
            return result;
        });
}

int UninstallWAgent(const char* printerName) {
    return SimHost::Instance().Run(
        SimOp::UninstallWAgent, [=] { return PrinterArg(printerName); },
        [=](SimEngine& e, std::string&) {
            return printerName ? e.UninstallAgent() : kSimBadArgument;
        });
}

}  // extern "C"

// is_same demands the identical pointer type, so no implicit conversion can hide a difference
// between an export and its declared type.
static_assert(std::is_same_v<decltype(&InstallWAgent), PFN_InstallWAgent>);
static_assert(std::is_same_v<decltype(&StartWAgent), PFN_StartWAgent>);
static_assert(std::is_same_v<decltype(&CheckWAgent), PFN_CheckWAgent>);
static_assert(std::is_same_v<decltype(&UninstallWAgent), PFN_UninstallWAgent>);
