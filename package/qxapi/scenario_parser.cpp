/*
 * Turns scenario text into a Scenario in one pass over its lines. A section header sets m_section
 * and, for printers, statuses and commands, appends an empty object; the key lines after it fill
 * the newest object through back(). A faulty line is recorded and skipped, so one run can report
 * several mistakes. Checks that need the whole text, such as duplicate names or sections without
 * replies, wait for Finish.
 */
#include "scenario_parser.h"

#include "status_reply_builder.h"

using simtext::EqualsNoCase;
using simtext::ParseInteger;
using simtext::SplitWords;
using simtext::Trim;

namespace {

// Bounds the error list for badly broken input: from the 21st mistake on, messages are dropped,
// but the list is not empty and so still marks the scenario as unusable.
constexpr size_t kMaxErrors = 20;

// A '#' at the start or after a blank begins a comment, unless it is inside quoted text.
std::string_view StripComment(std::string_view line) {
    // Example: in name = "Lab #1" # spare, the first '#' is inside quotes and stays, and the
    // second cuts the line. In COM#1 the '#' follows a letter and stays too.
    bool quoted = false;
    for (size_t i = 0; i < line.size(); ++i) {
        char c = line[i];
        // Inside quotes a backslash also takes the next character, so \" does not end the quoted
        // text.
        if (quoted && c == '\\') {
            ++i;
        } else if (c == '"') {
            quoted = !quoted;
        } else if (!quoted && c == '#' && (i == 0 || line[i - 1] == ' ' || line[i - 1] == '\t')) {
            return line.substr(0, i);
        }
    }
    return line;
}

// Plain text, or quoted text with escapes when it starts with '"'.
bool ParseText(std::string_view value, std::string& out, std::string& error) {
    // An empty value is accepted as empty text, so "port =" counts in Finish as no port given.
    if (!value.empty() && value.front() == '"') return simtext::ParseByteString(value, out, error);
    out = std::string(value);
    return true;
}

bool ParsePlay(std::string_view value, PlayMode& play) {
    if (EqualsNoCase(value, "hold"))
        play = PlayMode::Hold;
    else if (EqualsNoCase(value, "cycle"))
        play = PlayMode::Cycle;
    else
        return false;
    return true;
}

// "127.a.b.c:port": the agent must be on this machine.
bool ParsePrintServer(std::string_view value, PrintServerAddress& out) {
    // Splits at the last colon; an earlier one stays in the host and makes its number check fail.
    size_t colon = value.rfind(':');
    if (colon == std::string_view::npos) return false;
    std::string_view host = value.substr(0, colon);
    int64_t port = 0;
    if (!ParseInteger(value.substr(colon + 1), 1, 65535, port)) return false;
    int parts = 0;
    size_t start = 0;
    for (;;) {
        size_t dot = host.find('.', start);
        std::string_view part =
            host.substr(start, dot == std::string_view::npos ? dot : dot - start);
        int64_t number = 0;
        // An empty part, as in "127..0.1", and a part of more than three characters are refused
        // before the range counts.
        if (part.empty() || part.size() > 3 || !ParseInteger(part, 0, 255, number)) return false;
        if (parts == 0 && number != 127) return false;
        ++parts;
        if (dot == std::string_view::npos) break;
        start = dot + 1;
    }
    // Catches too few and too many parts: "127.1" stops at 2, and "127.0.0.1.5" reaches 5.
    if (parts != 4) return false;
    // Written only after the checks have passed, so a bad line leaves an earlier address
    // unchanged.
    out.host = std::string(host);
    out.port = static_cast<uint16_t>(port);
    return true;
}

}  // namespace

Scenario ScenarioParser::Parse(std::string_view text) {
    Scenario scenario;
    ScenarioParser parser(scenario);
    size_t start = 0;
    // With <= the text after the last line feed is parsed as a line of its own, even when it is
    // empty. For "a\nb" the lines start at 0 and 2, then start becomes 4, which is past the size
    // of 3, and the loop ends.
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        ++parser.m_line;
        parser.ParseLine(text.substr(start, end - start));
        start = end + 1;
    }
    // Must follow the loop, as a printer's channels may be listed on lines after the first ones
    // that name it.
    parser.Finish();
    return scenario;
}

// Takes the line as an argument because Finish reports at the line where a section began, when
// m_line already stands at the end of the text.
void ScenarioParser::ErrorAt(int line, const std::string& message) {
    if (m_scenario.errors.size() < kMaxErrors)
        m_scenario.errors.push_back("line " + std::to_string(line) + ": " + message);
}

void ScenarioParser::ParseLine(std::string_view line) {
    // The comment goes first and the blanks before it second, so that "[printer] # first" ends in
    // ']' as StartSection requires.
    line = Trim(StripComment(line));
    if (line.empty()) return;
    if (line.front() == '[') {
        StartSection(line);
        return;
    }
    // Only the first '=' separates, so a value may hold more of them: "QXSend = -5 times=2" has
    // the key QXSend and the value "-5 times=2".
    size_t eq = line.find('=');
    if (eq == std::string_view::npos) {
        Error("expected [section] or key = value");
        return;
    }
    std::string_view key = Trim(line.substr(0, eq));
    if (key.empty()) {
        Error("missing key before '='");
        return;
    }
    SetValue(key, Trim(line.substr(eq + 1)));
}

void ScenarioParser::StartSection(std::string_view header) {
    // Reset before any check, so that the keys below a bad header are reported as outside a
    // section instead of changing the previous object.
    m_section = Section::None;
    // A lone "[" fails here too, so the header has at least two characters when size() - 2 is
    // computed below.
    if (header.back() != ']') {
        Error("section header without ']'");
        return;
    }
    std::vector<std::string_view> words = SplitWords(header.substr(1, header.size() - 2));
    std::string name = words.empty() ? std::string() : simtext::ToLower(words[0]);
    bool needsPrinter = name == "status" || name == "command";
    // Status and command sections belong to the latest printer, and back() on an empty list would
    // be undefined.
    if (needsPrinter && m_scenario.printers.empty()) {
        Error("[" + name + "] must follow a [printer] section");
        return;
    }
    // Handled before the one-word check below because this header has a second word, the channel.
    if (name == "status") {
        int64_t channel = 0;
        if (words.size() != 2 || !ParseInteger(words[1], 0, 0xFFFFFFFF, channel)) {
            Error("[status CHANNEL] needs one channel number");
            return;
        }
        StatusPlayback playback;
        playback.channel = static_cast<uint32_t>(channel);
        playback.line = m_line;
        // A second section for the same channel is kept as well; SimEngine::GetStatus then uses
        // the last one.
        m_scenario.printers.back().statuses.push_back(playback);
        m_section = Section::Status;
        return;
    }
    // Also catches "[]", which has no words at all.
    if (words.size() != 1) {
        Error("unknown section \"" + std::string(header) + "\"");
        return;
    }
    if (name == "printer") {
        m_scenario.printers.emplace_back();
        m_scenario.printers.back().line = m_line;
        m_section = Section::Printer;
    } else if (name == "command") {
        m_scenario.printers.back().commands.emplace_back();
        m_scenario.printers.back().commands.back().line = m_line;
        m_section = Section::Command;
    } else if (name == "calls") {
        // Needs no printer and may appear more than once: rules are added to the ones already
        // there.
        m_section = Section::Calls;
    } else if (name == "wagent") {
        m_section = Section::Agent;
    } else {
        Error("unknown section \"" + std::string(header) + "\"");
    }
}

void ScenarioParser::SetValue(std::string_view key, std::string_view value) {
    // Keys are compared in lower case. Call names go on as written, since SimOpFromName ignores
    // case itself and the error message then shows the user's spelling.
    std::string lowerKey = simtext::ToLower(key);
    switch (m_section) {
        case Section::None:
            Error("\"" + std::string(key) + "\" outside a valid section");
            return;
        case Section::Printer:
            SetPrinterValue(lowerKey, value);
            return;
        case Section::Status:
            SetStatusValue(lowerKey, value);
            return;
        case Section::Command:
            SetCommandValue(lowerKey, value);
            return;
        case Section::Calls:
            SetCallRule(key, value);
            return;
        case Section::Agent: {
            // Takes any 32-bit number, not just the three named states, so a test can make
            // CheckWAgent report an unexpected one.
            int64_t state = 0;
            if (lowerKey != "state")
                Error("unknown key \"" + lowerKey + "\" in [wagent]");
            else if (!ParseInteger(value, INT32_MIN, INT32_MAX, state))
                Error("bad state number");
            else
                m_scenario.agentState = static_cast<int>(state);
            return;
        }
    }
}

void ScenarioParser::SetPrinterValue(const std::string& key, std::string_view value) {
    // Fetched again for each line, because adding a printer can move the elements of the vector.
    // The list is not empty here, as m_section becomes Printer only after one was added.
    SimPrinter& printer = m_scenario.printers.back();
    std::string error;
    if (key == "name" || key == "port" || key == "device_id") {
        std::string& target = key == "name"   ? printer.name
                              : key == "port" ? printer.port
                                              : printer.deviceId;
        // The three texts reach callers or comparisons as C strings, where a NUL inside would cut
        // them short; hence the second check. A repeated key replaces the earlier text.
        if (!ParseText(value, target, error))
            Error(key + ": " + error);
        else if (target.find('\0') != std::string::npos)
            Error(key + ": must not hold NUL");
        return;
    }
    if (key == "channel") {
        std::vector<std::string_view> words = SplitWords(value);
        int64_t number = 0;
        int64_t mode = 0;
        if (words.size() != 2 || !ParseInteger(words[0], 0, 0xFFFFFFFF, number) ||
            !ParseInteger(words[1], 0, 0xFFFF, mode)) {
            Error("channel = NUMBER MODE expected (e.g. 0x10000005 0x0007)");
            return;
        }
        // The order of the lines is kept, and GetAvailableChannel returns the entries in that
        // order.
        printer.channels.push_back(
            QxChannelEntry{static_cast<uint32_t>(number), static_cast<uint16_t>(mode), 0});
        return;
    }
    if (key == "print_server") {
        if (!ParsePrintServer(value, printer.printServer))
            Error("print_server = 127.x.x.x:PORT expected (loopback only)");
        return;
    }
    Error("unknown key \"" + key + "\" in [printer] (name port device_id channel print_server)");
}

void ScenarioParser::SetStatusValue(const std::string& key, std::string_view value) {
    StatusPlayback& playback = m_scenario.printers.back().statuses.back();
    if (key == "play") {
        if (!ParsePlay(value, playback.play)) Error("play = hold or cycle expected");
        return;
    }
    if (key != "reply") {
        Error("unknown key \"" + key + "\" in [status] (reply play)");
        return;
    }
    std::vector<std::string_view> words = SplitWords(value);
    std::string form = words.empty() ? std::string() : simtext::ToLower(words[0]);
    // The words after the form. An empty value has no first word to skip, and begin() + 1 would
    // then point past the end.
    std::vector<std::string_view> items(words.empty() ? words.end() : words.begin() + 1,
                                        words.end());
    StatusEntry entry;
    std::string error;
    bool ok = true;
    if (form == "ascii") {
        ok = StatusReplyBuilder::BuildAscii(items, entry.bytes, error);
    } else if (form == "binary") {
        ok = StatusReplyBuilder::BuildBinary(items, entry.bytes, error);
    } else if (form == "hex") {
        // Passes on the raw text after "hex" rather than the split words, so that ParseByteString
        // sees the blanks and quotes as written. The value is trimmed, so the form is its first
        // three characters.
        ok = simtext::ParseByteString(value.substr(3), entry.bytes, error);
    } else if ((form == "none" || form == "busy") && items.empty()) {
        // Reached only without further words; "none 5" falls through to the error below.
        entry.kind = form == "none" ? StatusEntry::Kind::NoStatus : StatusEntry::Kind::Busy;
    } else {
        Error("reply = ascii FIELDS, binary FIELDS, hex BYTES, none or busy expected");
        return;
    }
    // A bad reply is not stored. If it was the section's only one, Finish adds its own error about
    // the missing reply.
    if (!ok)
        Error("reply: " + error);
    else
        playback.entries.push_back(entry);
}

void ScenarioParser::SetCommandValue(const std::string& key, std::string_view value) {
    CommandRule& rule = m_scenario.printers.back().commands.back();
    std::string error;
    if (key == "prefix") {
        if (!simtext::ParseByteString(value, rule.prefix, error)) Error("prefix: " + error);
    } else if (key == "play") {
        if (!ParsePlay(value, rule.play)) Error("play = hold or cycle expected");
    } else if (key == "reply") {
        StatusEntry reply;
        // The bare word means that nothing is queued for this send, yet the entry still takes its
        // turn in the playback.
        if (EqualsNoCase(value, "none"))
            reply.kind = StatusEntry::Kind::NoStatus;
        else if (!simtext::ParseByteString(value, reply.bytes, error)) {
            Error("reply: " + error);
            return;
        }
        rule.replies.push_back(reply);
    } else {
        Error("unknown key \"" + key + "\" in [command] (prefix reply play)");
    }
}

void ScenarioParser::SetCallRule(std::string_view key, std::string_view value) {
    SimOp op;
    if (!SimOpFromName(key, op)) {
        Error("unknown call \"" + std::string(key) + "\"");
        return;
    }
    // Collects the words in any order. For "QXGetStatus = -4 size=64 times=2" it ends with inject
    // set, result -4, size 64 and times 2, so two calls are answered that way before the next rule
    // applies.
    CallRule rule;
    rule.line = m_line;
    bool pass = false;
    for (std::string_view word : SplitWords(value)) {
        int64_t number = 0;
        if (EqualsNoCase(word, "pass")) {
            pass = true;
        } else if (EqualsNoCase(word, "hang")) {
            rule.hang = true;
        } else if (EqualsNoCase(word, "fault")) {
            rule.fault = true;
        } else if (word.size() > 6 && EqualsNoCase(word.substr(0, 6), "delay=")) {
            // The length test above requires something after the '=', so a bare "delay=" ends up
            // as an unknown item.
            if (!ParseInteger(word.substr(6), 0, 600000, number)) {
                Error("delay=MS expects 0 to 600000");
                return;
            }
            rule.delayMs = static_cast<uint32_t>(number);
        } else if (word.size() > 5 && EqualsNoCase(word.substr(0, 5), "size=")) {
            if (!ParseInteger(word.substr(5), INT32_MIN, INT32_MAX, number)) {
                Error("size=N expects a number");
                return;
            }
            rule.hasSize = true;
            rule.size = static_cast<int>(number);
        } else if (word.size() > 6 && EqualsNoCase(word.substr(0, 6), "times=")) {
            // Zero is refused because a stored 0 means that the rule has no limit.
            if (!ParseInteger(word.substr(6), 1, INT32_MAX, number)) {
                Error("times=N expects a count of 1 or more");
                return;
            }
            rule.times = static_cast<int>(number);
        } else if (ParseInteger(word, INT32_MIN, INT32_MAX, number)) {
            // A bare number is the result to return. If there are several, the last one counts.
            rule.inject = true;
            rule.result = static_cast<int>(number);
        } else {
            Error("unknown call rule item \"" + std::string(word) +
                  "\" (RESULT size=N pass delay=MS hang fault times=N)");
            return;
        }
    }
    // Refuses rules without effect, such as "times=3" or "delay=0" alone. A rule that lets calls
    // through has to say so: "pass times=2" followed by a rule "-5" makes the third call the first
    // to fail.
    if (!pass && !rule.inject && !rule.hang && !rule.fault && rule.delayMs == 0) {
        Error("call rule does nothing (RESULT size=N pass delay=MS hang fault times=N)");
        return;
    }
    // The size is written only along with an injected result, so "hang size=4" would silently lose
    // it.
    if (rule.hasSize && !rule.inject) {
        Error("size=N goes with an injected result");
        return;
    }
    if (pass && rule.inject) {
        Error("call rule has both pass and a result");
        return;
    }
    // Rules for one call apply in file order. One without times= covers all further calls, so
    // rules after it are not reached.
    m_scenario.rules[static_cast<int>(op)].push_back(rule);
}

void ScenarioParser::Finish() {
    for (size_t i = 0; i < m_scenario.printers.size(); ++i) {
        const SimPrinter& printer = m_scenario.printers[i];
        if (printer.name.empty() && printer.port.empty())
            ErrorAt(printer.line, "printer has neither name nor port");
        // Compares each pair once and reports it at the later printer. Names are compared with
        // names and ports with ports, ignoring case as FindPrinter does, which would find only the
        // first of two equal ones.
        for (size_t j = 0; j < i; ++j) {
            const SimPrinter& other = m_scenario.printers[j];
            if ((!printer.name.empty() && EqualsNoCase(printer.name, other.name)) ||
                (!printer.port.empty() && EqualsNoCase(printer.port, other.port)))
                ErrorAt(printer.line, "printer name or port used twice");
        }
        for (const StatusPlayback& playback : printer.statuses) {
            // OpenChannel refuses channels that are not in the list, so a status section for one
            // could not be played.
            bool listed = false;
            for (const QxChannelEntry& entry : printer.channels)
                listed = listed || entry.dwChannel == playback.channel;
            if (!listed) ErrorAt(playback.line, "status channel is not in the printer's list");
            // SimEngine::Play takes the last entry by size() - 1 and depends on this check; an
            // empty list would make it read out of range.
            if (playback.entries.empty()) ErrorAt(playback.line, "status section has no reply");
        }
        for (const CommandRule& rule : printer.commands) {
            // An empty prefix would match whatever is sent.
            if (rule.prefix.empty()) ErrorAt(rule.line, "command section has no prefix");
            // Send plays these through SimEngine::Play as well, so the list must not be empty.
            if (rule.replies.empty()) ErrorAt(rule.line, "command section has no reply");
        }
    }
}
