// Scenario text for the cartridge tests: a printer whose chips answer per slot.
#pragma once

#include <string>

// A chip reply as the simulator's byte string: the echo, "II:", the items, the terminator.
inline std::string ChipReply(const std::string& items) {
    return "\"@BDC PS\\r\\nII:" + items + "\" 0C";
}

// A genuine chip of the sample data file's cartridges (black 00, colour 00 to 02).
inline std::string GenuineChip(int slot) {
    static const char* const codes[] = {"IC1:1201;IC2:000C;", "IC1:1202;IC2:0021;",
                                        "IC1:1202;IC2:0022;", "IC1:1202;IC2:0023;"};
    return ChipReply("01;PDY:1A;PDM:04;" + std::string(codes[slot]) + "LOG:KORVA;");
}

// The command rule of one slot (1 to 4) with one or more reply lines.
inline std::string SlotRule(int slot, const std::string& replies) {
    return "[command]\nprefix = \"ii\" 02 00 01 0" + std::to_string(slot) + "\n" + replies;
}

inline std::string Reply(const std::string& bytes) {
    return "reply = " + bytes + "\n";
}
