// What a scenario file describes: printers with channels, status playback and command replies,
// rules for individual calls, and the status agent's state. Plain C++.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "byte_text.h"
#include "comm/qx_api_defs.h"

// Every simulated entry point; call rules and the call log use these names.
enum class SimOp : int {
    QXInitialize,
    QXRelease,
    QXGetAvailableChannel,
    QXGetDeviceID,
    QXOpenChannel,
    QXCloseChannel,
    QXGetStatus,
    QXSend,
    QXReceive,
    QXReceiveCancel,
    QXSetOption,
    QXGetOption,
    QXGetEnvInfo,
    InstallWAgent,
    StartWAgent,
    CheckWAgent,
    UninstallWAgent,
    Count,
};
constexpr int kSimOpCount = static_cast<int>(SimOp::Count);

const char* SimOpName(SimOp op);
bool SimOpFromName(std::string_view name, SimOp& op);

enum class PlayMode { Hold, Cycle };

// One status reply in playback order: bytes, or "no status" (0), or "not available now" (-17).
struct StatusEntry {
    enum class Kind { Reply, NoStatus, Busy };
    Kind kind = Kind::Reply;
    ByteString bytes;
};

struct StatusPlayback {
    uint32_t channel = 0;
    PlayMode play = PlayMode::Hold;
    std::vector<StatusEntry> entries;
    int line = 0;
};

// Replies queued for QXReceive when QXSend sends bytes that begin with the prefix.
struct CommandRule {
    ByteString prefix;
    PlayMode play = PlayMode::Hold;
    std::vector<StatusEntry> replies;  // Kind::Reply, or Kind::NoStatus for "no reply"
    int line = 0;
};

// A print server's SNMP agent: what is sent on channel 4 goes there over UDP. Loopback only.
constexpr uint32_t kPrintServerChannel = 4;
struct PrintServerAddress {
    std::string host;  // dotted IPv4 address in 127.0.0.0/8
    uint16_t port = 0;
};

struct SimPrinter {
    std::string name;  // printer name (name type 1)
    std::string port;  // port name (name type 0)
    std::string deviceId;
    std::vector<QxChannelEntry> channels;
    std::vector<StatusPlayback> statuses;
    std::vector<CommandRule> commands;
    PrintServerAddress printServer;  // port 0: no print server
    int line = 0;
};

// What one call does instead of (or before) its normal work.
struct CallRule {
    bool inject = false;  // return `result` without doing the work
    int result = 0;
    uint32_t delayMs = 0;
    bool hang = false;
    bool fault = false;
    bool hasSize = false;  // an injected result also writes `size` through the size argument
    int size = 0;
    int times = 0;  // calls this rule covers; 0 = all further calls
    int line = 0;
};

// Status agent states reported by CheckWAgent.
constexpr int kAgentNotInstalled = -1;
constexpr int kAgentStopped = 0;
constexpr int kAgentRunning = 1;

struct Scenario {
    std::vector<SimPrinter> printers;
    std::vector<CallRule> rules[kSimOpCount];
    int agentState = kAgentRunning;
    std::vector<std::string> errors;  // "line N: ..."; a scenario with errors is not used
};
