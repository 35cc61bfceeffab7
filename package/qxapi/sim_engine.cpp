/*
 * Answers the simulated calls from the loaded scenario and keeps what changes between them: user
 * count, open handles, playback cursors, rule positions and agent state. A handle stores the
 * printer's name and the channel, not a pointer, so the printer is looked up again on use. Send
 * queues replies on the handle and Receive takes them off. PlanCall only reports what a rule asks
 * for; carrying it out is up to the caller. Nothing here takes a lock, so calls must be serialized
 * outside.
 */
#include "sim_engine.h"

#include <cstring>

namespace {

constexpr const char kEnvInfo[] = "KV QXAPI simulator 1.0";

// Two-call size protocol: -4 with the needed size when the buffer is absent or small.
int CopySized(const void* data, size_t length, void* buffer, int* size, int okResult) {
    if (!size) return kSimBadArgument;
    int needed = static_cast<int>(length);
    // Data of length 0 succeeds even without a buffer. A 20-character device ID needs 21 bytes:
    // called with size 10, this sets size to 21 and returns -4, and a second call with 21 gets the
    // text.
    if (needed > 0 && (!buffer || *size < needed)) {
        *size = needed;
        return kQxSizeNeeded;
    }
    // Skipped for length 0, when both pointers may be null, which memcpy does not allow.
    if (needed > 0) std::memcpy(buffer, data, length);
    *size = needed;
    return okResult;
}

}  // namespace

void SimEngine::Load(Scenario scenario) {
    m_scenario = std::move(scenario);
    // Rule positions and cursors are indexes into the old scenario and mean nothing in the new
    // one. Open handles and their queued replies stay.
    for (RulePosition& position : m_rulePositions) position = RulePosition{};
    m_cursors.clear();
    m_agentState = m_scenario.agentState;
}

// Uses up one call of the current rule each time, so it must be called exactly once per simulated
// call.
CallPlan SimEngine::PlanCall(SimOp op) {
    CallPlan plan;
    int index = static_cast<int>(op);
    if (index < 0 || index >= kSimOpCount) return plan;
    const std::vector<CallRule>& rules = m_scenario.rules[index];
    RulePosition& position = m_rulePositions[index];
    // With no rules, or when they are used up, the default plan stands and the call does its
    // normal work.
    if (position.index >= rules.size()) return plan;
    const CallRule& rule = rules[position.index];
    // With times=2 the first call sets used to 1 and the second reaches 2, which moves on to the
    // next rule. That second call is still covered, because rule was bound before the move. With
    // times 0 the position stays for good.
    if (rule.times > 0 && ++position.used >= rule.times) {
        ++position.index;
        position.used = 0;
    }
    plan.inject = rule.inject;
    plan.result = rule.result;
    plan.delayMs = rule.delayMs;
    plan.hang = rule.hang;
    plan.fault = rule.fault;
    plan.hasSize = rule.hasSize;
    plan.size = rule.size;
    return plan;
}

SimEngine::CursorKey SimEngine::KeyOf(const SimPrinter& printer, int kind, uint64_t id) const {
    // The printer must be an element of m_scenario.printers, as its index is computed from its
    // address. The kind keeps channel numbers (0) and command indexes (1) from sharing a cursor.
    return CursorKey(static_cast<size_t>(&printer - m_scenario.printers.data()), kind, id);
}

const SimPrinter* SimEngine::FindPrinter(int nameType, const char* name) const {
    if (!name || !*name) return nullptr;
    for (const SimPrinter& printer : m_scenario.printers) {
        // Types other than printer search the port names, so callers check nameType first.
        const std::string& key = nameType == kQxNamePrinter ? printer.name : printer.port;
        if (!key.empty() && simtext::EqualsNoCase(key, name)) return &printer;
    }
    return nullptr;
}

const SimPrinter* SimEngine::PrinterOf(int handle, OpenChannelState** state, int& result) {
    auto it = m_handles.find(handle);
    if (it == m_handles.end()) {
        result = kSimBadHandle;
        return nullptr;
    }
    *state = &it->second;
    // A scenario loaded after the open may lack this printer. The handle then stays open, and
    // calls through it get kSimNoPrinter.
    const SimPrinter* printer = FindPrinter(it->second.nameType, it->second.name.c_str());
    result = printer ? static_cast<int>(kQxOk) : kSimNoPrinter;
    return printer;
}

const StatusEntry& SimEngine::Play(const std::vector<StatusEntry>& entries, PlayMode play,
                                   size_t& cursor) {
    // Needs at least one entry. With three entries, Hold plays 0, 1, 2, 2 and Cycle plays 0, 1, 2,
    // 0.
    const StatusEntry& entry = entries[cursor < entries.size() ? cursor : entries.size() - 1];
    if (cursor + 1 < entries.size())
        ++cursor;
    else if (play == PlayMode::Cycle)
        cursor = 0;
    else
        cursor = entries.size() - 1;
    return entry;
}

int SimEngine::Initialize() {
    ++m_nUsers;
    return kQxOk;
}

int SimEngine::Release() {
    // Several bindings of one process share the module: the last release closes the handles.
    if (m_nUsers > 0) --m_nUsers;
    // Dropping the handles also drops the replies queued on them.
    if (m_nUsers == 0) m_handles.clear();
    ++m_cancelCount;
    return kQxOk;
}

int SimEngine::GetAvailableChannel(int nameType, const char* name, void* buffer, int* size) {
    if (!name || !size || (nameType != kQxNamePrinter && nameType != kQxNamePort))
        return kSimBadArgument;
    const SimPrinter* printer = FindPrinter(nameType, name);
    if (!printer) return kSimNoPrinter;
    const std::vector<QxChannelEntry>& channels = printer->channels;
    // The size counts bytes, while the result is the number of channels.
    return CopySized(channels.data(), channels.size() * sizeof(QxChannelEntry), buffer, size,
                     static_cast<int>(channels.size()));
}

int SimEngine::GetDeviceID(int nameType, const char* name, char* buffer, int* size) {
    if (!name || !size || (nameType != kQxNamePrinter && nameType != kQxNamePort))
        return kSimBadArgument;
    const SimPrinter* printer = FindPrinter(nameType, name);
    if (!printer) return kSimNoPrinter;
    // The size includes the closing NUL, but the result is kQxOk and not a length.
    return CopySized(printer->deviceId.c_str(), printer->deviceId.size() + 1, buffer, size, kQxOk);
}

int SimEngine::OpenChannel(int nameType, const char* name, uint32_t channel) {
    if (!name || (nameType != kQxNamePrinter && nameType != kQxNamePort)) return kSimBadArgument;
    const SimPrinter* printer = FindPrinter(nameType, name);
    if (!printer) return kSimNoPrinter;
    bool listed = false;
    for (const QxChannelEntry& entry : printer->channels)
        listed = listed || entry.dwChannel == channel;
    // Tested before a handle number is taken, so a refused open uses none up.
    if (!listed) return kSimNoChannel;
    if (m_nextHandle <= 0) m_nextHandle = 1;  // handles stay > 0 after wrapping
    int handle = m_nextHandle++;
    OpenChannelState& state = m_handles[handle];
    state.nameType = nameType;
    state.name = name;
    state.channel = channel;
    return handle;
}

int SimEngine::CloseChannel(int handle) {
    // Replies still queued go with the handle; closing it a second time gives kSimBadHandle.
    return m_handles.erase(handle) ? static_cast<int>(kQxOk) : kSimBadHandle;
}

int SimEngine::GetStatus(int handle, void* buffer, int* size) {
    if (!size) return kSimBadArgument;
    OpenChannelState* state = nullptr;
    int result = kQxOk;
    const SimPrinter* printer = PrinterOf(handle, &state, result);
    if (!printer) return result;
    const StatusPlayback* playback = nullptr;
    // There is no break, so the last section for the channel wins.
    for (const StatusPlayback& candidate : printer->statuses)
        if (candidate.channel == state->channel) playback = &candidate;
    if (!playback) {
        *size = 0;
        return kQxOk;
    }
    // A probe without buffer must not use up the entry that the second call reads.
    size_t& cursor = m_cursors[KeyOf(*printer, 0, state->channel)];
    // Play advances this copy, and the stored cursor takes it over only when the entry has been
    // delivered.
    size_t probe = cursor;
    const StatusEntry& entry = Play(playback->entries, playback->play, probe);
    // These entries have no bytes to fetch with a second call, so they are used up at once.
    if (entry.kind != StatusEntry::Kind::Reply) {
        cursor = probe;
        *size = 0;
        return entry.kind == StatusEntry::Kind::Busy ? kQxNotAvailableNow : kQxOk;
    }
    result = CopySized(entry.bytes.data(), entry.bytes.size(), buffer, size,
                       static_cast<int>(entry.bytes.size()));
    // With a 30-byte entry, a probe returns -4 and leaves the cursor; the next call with 30 bytes
    // of room gets the same entry and moves on.
    if (result != kQxSizeNeeded) cursor = probe;
    return result;
}

int SimEngine::Send(int handle, const void* data, int length, PrintServerAddress* forward) {
    // Cleared before the checks, so the caller can rely on port 0 after an error.
    if (forward) *forward = PrintServerAddress{};
    if (!data || length < 0) return kSimBadArgument;
    OpenChannelState* state = nullptr;
    int result = kQxOk;
    const SimPrinter* printer = PrinterOf(handle, &state, result);
    if (!printer) return result;
    // Comes before the command rules, which therefore do not apply to this channel of a printer
    // with a print server.
    if (printer->printServer.port != 0 && state->channel == kPrintServerChannel) {
        if (forward) *forward = printer->printServer;
        return length;
    }
    std::string_view sent(static_cast<const char*>(data), static_cast<size_t>(length));
    const CommandRule* best = nullptr;
    size_t bestIndex = 0;
    for (size_t i = 0; i < printer->commands.size(); ++i) {
        const CommandRule& rule = printer->commands[i];
        // The longest matching prefix wins, and the first of equal length: with "AB" and "ABC",
        // sending "ABCD" picks "ABC". substr stops at the end of the data, so a short send does
        // not match a longer prefix.
        if (sent.substr(0, rule.prefix.size()) == rule.prefix &&
            (!best || rule.prefix.size() > best->prefix.size())) {
            best = &rule;
            bestIndex = i;
        }
    }
    if (best) {
        // Kept per printer and rule, not per handle, so two handles on one printer advance the
        // same playback.
        size_t& cursor = m_cursors[KeyOf(*printer, 1, bestIndex)];
        const StatusEntry& reply = Play(best->replies, best->play, cursor);
        // A "no reply" entry has moved the cursor but queues nothing.
        if (reply.kind == StatusEntry::Kind::Reply) state->replies.push_back(reply.bytes);
    }
    return length;
}

bool SimEngine::QueueReply(int handle, const ByteString& reply) {
    auto it = m_handles.find(handle);
    // The handle may have been closed while the answer was on its way.
    if (it == m_handles.end()) return false;
    it->second.replies.push_back(reply);
    return true;
}

int SimEngine::Receive(int handle, void* buffer, int* size) {
    if (!size) return kSimBadArgument;
    auto it = m_handles.find(handle);
    if (it == m_handles.end()) return kSimBadHandle;
    std::deque<ByteString>& replies = it->second.replies;
    if (replies.empty()) return kQxTimeout;
    const ByteString& reply = replies.front();
    int result =
        CopySized(reply.data(), reply.size(), buffer, size, static_cast<int>(reply.size()));
    // Removed only after a successful copy, so a probe or a small buffer leaves the reply for the
    // next call. An empty reply gives 0 and is removed too.
    if (result >= 0) replies.pop_front();
    return result;
}

int SimEngine::ReceiveCancel(int handle) {
    // Counted even for an unknown handle; Release raises the same counter.
    ++m_cancelCount;
    return m_handles.count(handle) ? static_cast<int>(kQxOk) : kSimBadHandle;
}

int SimEngine::GetEnvInfo(void* buffer, int* size) {
    // sizeof counts the closing NUL, so the text arrives terminated.
    return CopySized(kEnvInfo, sizeof(kEnvInfo), buffer, size, kQxOk);
}

int SimEngine::InstallAgent() {
    // Installing again leaves a stopped or running agent as it is.
    if (m_agentState == kAgentNotInstalled) m_agentState = kAgentStopped;
    return 0;
}

int SimEngine::StartAgent(int start) {
    // An agent that is not installed can be neither started nor stopped.
    if (m_agentState == kAgentNotInstalled) return -1;
    m_agentState = start ? kAgentRunning : kAgentStopped;
    return 0;
}

int SimEngine::CheckAgent(int* state) {
    if (!state) return kSimBadArgument;
    *state = m_agentState;
    return 0;
}

int SimEngine::UninstallAgent() {
    // Works from any state, running included, and also succeeds when nothing is installed.
    m_agentState = kAgentNotInstalled;
    return 0;
}
