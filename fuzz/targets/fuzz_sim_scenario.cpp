// Scenario files of the printer simulator: user-written text, parsed and then played.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "scenario_parser.h"
#include "sim_engine.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    Scenario scenario = ScenarioParser::Parse(text);
    if (!scenario.errors.empty()) return 0;
    // A usable scenario also plays without harm, through the two-call size protocol.
    std::vector<SimPrinter> printers = scenario.printers;
    SimEngine engine;
    // The scenario is moved into the engine here, so the loop below works from the copy of its
    // printers taken beforehand.
    engine.Load(std::move(scenario));
    engine.Initialize();
    for (const SimPrinter& printer : printers) {
        int size = 0;
        engine.GetDeviceID(1, printer.name.c_str(), nullptr, &size);
        // A zero or negative reported size counts as 0, and one byte is added, so the buffer is
        // never empty: a reported 20 gives 21.
        std::vector<char> id(static_cast<size_t>(size > 0 ? size : 0) + 1);
        size = static_cast<int>(id.size());
        engine.GetDeviceID(1, printer.name.c_str(), id.data(), &size);
        for (const auto& channel : printer.channels) {
            const int handle = engine.OpenChannel(1, printer.name.c_str(), channel.dwChannel);
            if (handle <= 0) continue;
            for (int poll = 0; poll < 3; ++poll) {
                size = 0;
                // Only -4 together with a positive size counts as an answer to the size query; any
                // other outcome skips this poll.
                if (engine.GetStatus(handle, nullptr, &size) != -4 || size <= 0) continue;
                std::vector<uint8_t> reply(static_cast<size_t>(size));
                int got = size;
                // The call gets its own variable for the length, so size still holds the buffer's
                // capacity when the result is compared with it.
                if (engine.GetStatus(handle, reply.data(), &got) > size) __builtin_trap();
            }
            const uint8_t command[] = {'i', 'i', 2, 0, 1, 1};
            engine.Send(handle, command, sizeof(command));
            uint8_t buffer[64];
            int got = sizeof(buffer);
            engine.Receive(handle, buffer, &got);
            engine.CloseChannel(handle);
        }
    }
    engine.Release();
    return 0;
}
