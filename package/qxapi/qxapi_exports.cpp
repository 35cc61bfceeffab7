// The exports of the stand-in QXAPI.DLL: argument text for the call log, then the simulator.
#include <cstdio>
#include <string>
#include <type_traits>

#include "sim_host.h"
#include "udp_exchange.h"

namespace {

// Text beyond 511 characters is cut and still terminated, so a very long name costs the log line
// the fields after it, not the call.
std::string Format(const char* format, ...) {
    char text[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof(text), format, args);
    va_end(args);
    return text;
}

// Tells only whether a pointer was given, which is what decides between a size probe and a real
// read.
const char* Pointer(const void* p) {
    return p ? "set" : "null";
}
std::string SizeText(const int* size) {
    return size ? std::to_string(*size) : "null";
}
std::string NameText(const char* name) {
    return name ? "\"" + std::string(name) + "\"" : "null";
}
std::string SizeAfter(const int* size) {
    return "size=" + SizeText(size);
}

// Null data or a length of 0 or less gives no text; the test also keeps a negative length from
// turning into a huge size_t.
std::string DataText(const void* data, int length) {
    return data && length > 0 ? " data=" + simtext::HexDump(data, static_cast<size_t>(length), 32)
                              : "";
}

SimHost& Host() {
    return SimHost::Instance();
}

// How long QXSend waits for a print server's agent to answer.
constexpr uint32_t kAgentWaitMs = 1500;

// Print-server mode: the sent bytes go to the agent, and its answer waits for QXReceive.
// Runs outside the simulator's lock, so other calls go on meanwhile.
void ForwardToAgent(int handle, const PrintServerAddress& agent, const void* data, int length) {
    const std::string where = agent.host + ":" + std::to_string(agent.port);
    ByteString answer;
    // SimEngine::Send has already refused null data and negative lengths, so the cast of length
    // below keeps its value.
    int result =
        UdpExchange(agent.host, agent.port,
                    ByteString(static_cast<const char*>(data), static_cast<size_t>(length)),
                    kAgentWaitMs, answer);
    // A failed exchange is only logged. QXSend has its result by then, and with nothing delivered
    // a later QXReceive finds no answer from this send.
    if (result != 0) {
        Host().Log("print server " + where + ": " +
                   (result == kUdpNoAnswer ? "no answer" : "send failed") +
                   " (handle=" + std::to_string(handle) + ")");
        return;
    }
    Host().Deliver(handle, answer,
                   "print server " + where + ": answer for handle=" + std::to_string(handle) +
                       ", length=" + std::to_string(answer.size()) +
                       DataText(answer.data(), static_cast<int>(answer.size())));
}

}  // namespace

extern "C" {

// Configure comes before Run on every call, repeated ones included. Like the other exports, this
// one gives Run the operation, a lambda for the argument text and a lambda that does the work on
// the engine and may fill in a detail text.
int QXInitialize() {
    Host().Configure();
    return Host().Run(
        SimOp::QXInitialize, [] { return std::string(); },
        [](SimEngine& e, std::string&) { return e.Initialize(); });
}

int QXRelease() {
    return Host().Run(
        SimOp::QXRelease, [] { return std::string(); },
        [](SimEngine& e, std::string&) { return e.Release(); });
}

int QXGetAvailableChannel(int nameType, const char* name, void* buffer, int* size) {
    return Host().Run(
        SimOp::QXGetAvailableChannel,
        [&] {
            // Shows size as it is on entry, while the detail text below shows it after the engine
            // has run. For a 20-character device ID, a probe through QXGetDeviceID logs size=0
            // here and size=21 there, the NUL included.
            return Format("type=%d, name=%s, buffer=%s, size=%s", nameType, NameText(name).c_str(),
                          Pointer(buffer), SizeText(size).c_str());
        },
        [=](SimEngine& e, std::string& detail) {
            // The engine call must come before SizeAfter, which reads the value the engine has
            // just written through size.
            int result = e.GetAvailableChannel(nameType, name, buffer, size);
            detail = SizeAfter(size);
            return result;
        },
        0, size);
}

int QXGetDeviceID(int nameType, const char* name, char* buffer, int* size) {
    return Host().Run(
        SimOp::QXGetDeviceID,
        [&] {
            return Format("type=%d, name=%s, buffer=%s, size=%s", nameType, NameText(name).c_str(),
                          Pointer(buffer), SizeText(size).c_str());
        },
        [=](SimEngine& e, std::string& detail) {
            int result = e.GetDeviceID(nameType, name, buffer, size);
            detail = SizeAfter(size);
            return result;
        },
        0, size);
}

int QXOpenChannel(int nameType, const char* name, uint32_t channel) {
    return Host().Run(
        SimOp::QXOpenChannel,
        [&] {
            // The channel is logged in hex with a 0x prefix, the notation a scenario file can use,
            // such as 0x10000005.
            return Format("type=%d, name=%s, channel=%#x", nameType, NameText(name).c_str(),
                          channel);
        },
        [=](SimEngine& e, std::string&) { return e.OpenChannel(nameType, name, channel); });
}

int QXCloseChannel(int handle) {
    return Host().Run(
        SimOp::QXCloseChannel, [&] { return Format("handle=%d", handle); },
        [=](SimEngine& e, std::string&) { return e.CloseChannel(handle); });
}

int QXGetStatus(int handle, void* buffer, int* size) {
    return Host().Run(
        SimOp::QXGetStatus,
        [&] {
            return Format("handle=%d, buffer=%s, size=%s", handle, Pointer(buffer),
                          SizeText(size).c_str());
        },
        [=](SimEngine& e, std::string& detail) {
            // For a "no status" or busy entry the engine sets size to 0, so the detail then reads
            // size=0 and the result tells the two apart.
            int result = e.GetStatus(handle, buffer, size);
            detail = SizeAfter(size);
            return result;
        },
        0, size);
}

// Works in two steps: the engine checks the call and fills agent if the bytes belong to a print
// server, then the exchange runs after Run has returned. The caller gets the engine's result
// either way, so a silent agent delays the return but does not change it.
int QXSend(int handle, const void* data, int length) {
    PrintServerAddress agent;
    int result = Host().Run(
        SimOp::QXSend,
        [&] { return Format("handle=%d, length=%d", handle, length) + DataText(data, length); },
        [&](SimEngine& e, std::string& detail) {
            // The lambda captures by reference so that the address written here is still there
            // after Run. The port stays 0 when there is nothing to forward.
            int sent = e.Send(handle, data, length, &agent);
            if (agent.port != 0) detail = "forwarded to print server";
            return sent;
        });
    if (result >= 0 && agent.port != 0) {
        // No exception may leave through the C interface, whose callers may not be C++.
        try {
            ForwardToAgent(handle, agent, data, length);
        } catch (...) {
            // Out of memory: nothing is queued, and the receive times out.
        }
    }
    return result;
}

int QXReceive(int handle, void* buffer, int* size, uint32_t timeoutMs) {
    return Host().Run(
        SimOp::QXReceive,
        [&] {
            return Format("handle=%d, buffer=%s, size=%s, timeout=%u", handle, Pointer(buffer),
                          SizeText(size).c_str(), timeoutMs);
        },
        [=](SimEngine& e, std::string& detail) {
            // The engine does not wait: with an empty queue it returns kQxTimeout at once. The
            // caller's timeout goes to Run as the argument after this lambda.
            int result = e.Receive(handle, buffer, size);
            detail = SizeAfter(size);
            // A positive result is the number of bytes copied, so it is also the length to dump. A
            // size probe returns a negative code and logs the size alone.
            if (result > 0 && buffer) detail += DataText(buffer, result);
            return result;
        },
        timeoutMs);
}

int QXReceiveCancel(int handle) {
    return Host().Run(
        SimOp::QXReceiveCancel, [&] { return Format("handle=%d", handle); },
        [=](SimEngine& e, std::string&) { return e.ReceiveCancel(handle); });
}

// Accepts any option for any handle: neither the handle nor the value is looked at, and nothing is
// stored.
int QXSetOption(int handle, int option, void* value, int size) {
    return Host().Run(
        SimOp::QXSetOption,
        [&] {
            return Format("handle=%d, option=%d, value=%s, size=%d", handle, option, Pointer(value),
                          size);
        },
        [](SimEngine&, std::string&) { return kQxOk; });
}

int QXGetOption(int handle, int option, void* value, int* size) {
    return Host().Run(
        SimOp::QXGetOption,
        [&] {
            return Format("handle=%d, option=%d, value=%s, size=%s", handle, option, Pointer(value),
                          SizeText(size).c_str());
        },
        [=](SimEngine&, std::string&) {
            // Each option reads as empty: size becomes 0 and value is left untouched. The handle
            // is not checked either, so only a null size fails.
            if (!size) return kSimBadArgument;
            *size = 0;
            // The lambda's return type is deduced, so its two returns must have the same type; the
            // cast provides that.
            return static_cast<int>(kQxOk);
        });
}

int QXGetEnvInfo(void* buffer, int* size) {
    return Host().Run(
        SimOp::QXGetEnvInfo,
        [&] { return Format("buffer=%s, size=%s", Pointer(buffer), SizeText(size).c_str()); },
        [=](SimEngine& e, std::string& detail) {
            // A null size comes back as kSimBadArgument, and SizeText then logs it as "null"
            // instead of reading through it.
            int result = e.GetEnvInfo(buffer, size);
            detail = SizeAfter(size);
            return result;
        });
}

}  // extern "C"

// The exports must keep the signatures the callers bind to.
static_assert(std::is_same_v<decltype(&QXInitialize), PFN_QXInitialize>);
// These compare whole function types, so a changed parameter or return type stops the build
// instead of breaking callers at run time.
static_assert(std::is_same_v<decltype(&QXRelease), PFN_QXRelease>);
static_assert(std::is_same_v<decltype(&QXGetAvailableChannel), PFN_QXGetAvailableChannel>);
static_assert(std::is_same_v<decltype(&QXGetDeviceID), PFN_QXGetDeviceID>);
static_assert(std::is_same_v<decltype(&QXOpenChannel), PFN_QXOpenChannel>);
static_assert(std::is_same_v<decltype(&QXCloseChannel), PFN_QXCloseChannel>);
static_assert(std::is_same_v<decltype(&QXGetStatus), PFN_QXGetStatus>);
static_assert(std::is_same_v<decltype(&QXSend), PFN_QXSend>);
static_assert(std::is_same_v<decltype(&QXReceive), PFN_QXReceive>);
static_assert(std::is_same_v<decltype(&QXReceiveCancel), PFN_QXReceiveCancel>);
static_assert(std::is_same_v<decltype(&QXSetOption), PFN_QXSetOption>);
static_assert(std::is_same_v<decltype(&QXGetOption), PFN_QXGetOption>);
static_assert(std::is_same_v<decltype(&QXGetEnvInfo), PFN_QXGetEnvInfo>);
