// The simulated library behind the exports: printers and channels of the scenario, open
// handles, status playback and command replies. Not locked and never waits: the module glue
// serialises calls and does the waiting. Plain C++.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "scenario.h"

// Results of the simulator's own failures (the library leaves these values open).
constexpr int kSimBadArgument = -1;  // null pointer or unknown name type
constexpr int kSimNoPrinter = -2;    // no printer of that name or port
constexpr int kSimNoChannel = -3;    // the printer does not list the channel
constexpr int kSimBadHandle = -5;    // no such open handle
constexpr int kSimCancelled = -11;   // a hanging call ended by QXReceiveCancel or QXRelease
constexpr int kSimNoScenario = -20;  // the scenario file is missing or has errors

// What one call does besides its normal work, from the scenario's call rules.
struct CallPlan {
    bool inject = false;
    int result = 0;
    uint32_t delayMs = 0;
    bool hang = false;
    bool fault = false;
    bool hasSize = false;
    int size = 0;
};

class SimEngine {
  public:
    // A new scenario: playback and rule positions start again; open handles stay.
    void Load(Scenario scenario);
    const Scenario& scenario() const { return m_scenario; }

    // Takes the next call rule of the operation.
    CallPlan PlanCall(SimOp op);

    int Initialize();
    int Release();
    int GetAvailableChannel(int nameType, const char* name, void* buffer, int* size);
    int GetDeviceID(int nameType, const char* name, char* buffer, int* size);
    int OpenChannel(int nameType, const char* name, uint32_t channel);
    int CloseChannel(int handle);
    int GetStatus(int handle, void* buffer, int* size);
    // On channel 4 of a printer behind a print server the bytes are not matched against the
    // command rules: *forward names the agent they go to (port 0 otherwise).
    int Send(int handle, const void* data, int length, PrintServerAddress* forward = nullptr);
    // Queues the print server's answer for QXReceive on the handle; false for an unknown one.
    bool QueueReply(int handle, const ByteString& reply);
    // Never waits: kQxTimeout when no reply is queued.
    int Receive(int handle, void* buffer, int* size);
    int ReceiveCancel(int handle);
    int GetEnvInfo(void* buffer, int* size);

    int InstallAgent();
    int StartAgent(int start);
    int CheckAgent(int* state);
    int UninstallAgent();

    // Counts QXReceiveCancel and QXRelease calls; a waiting call ends when it changes.
    uint32_t cancelCount() const { return m_cancelCount; }

  private:
    struct OpenChannelState {
        int nameType = 0;
        std::string name;
        uint32_t channel = 0;
        std::deque<ByteString> replies;
    };
    struct RulePosition {
        size_t index = 0;
        int used = 0;
    };

    const SimPrinter* FindPrinter(int nameType, const char* name) const;
    // Printer of an open handle, or null with the error result in `result`.
    const SimPrinter* PrinterOf(int handle, OpenChannelState** state, int& result);
    static const StatusEntry& Play(const std::vector<StatusEntry>& entries, PlayMode play,
                                   size_t& cursor);

    Scenario m_scenario;
    int m_nUsers = 0;  // QXInitialize calls not yet released
    RulePosition m_rulePositions[kSimOpCount];
    // Playback position per (printer index, 0 status / 1 command, channel or rule index).
    using CursorKey = std::tuple<size_t, int, uint64_t>;
    CursorKey KeyOf(const SimPrinter& printer, int kind, uint64_t id) const;
    std::map<CursorKey, size_t> m_cursors;
    std::map<int, OpenChannelState> m_handles;
    int m_nextHandle = 1;
    int m_agentState = kAgentRunning;
    uint32_t m_cancelCount = 0;
};
