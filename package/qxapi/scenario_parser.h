// Reads the line-based scenario text. Every mistake is reported with its line number; a
// scenario with errors is returned with them and is not used. Plain C++: fed user-written
// input, so it is also built natively for fuzzing.
#pragma once

#include <string>
#include <string_view>

#include "scenario.h"

class ScenarioParser {
  public:
    static Scenario Parse(std::string_view text);

  private:
    enum class Section { None, Printer, Status, Command, Calls, Agent };

    explicit ScenarioParser(Scenario& scenario) : m_scenario(scenario) {}
    void ParseLine(std::string_view line);
    void StartSection(std::string_view header);
    void SetValue(std::string_view key, std::string_view value);
    void SetPrinterValue(const std::string& key, std::string_view value);
    void SetStatusValue(const std::string& key, std::string_view value);
    void SetCommandValue(const std::string& key, std::string_view value);
    void SetCallRule(std::string_view key, std::string_view value);
    void Finish();
    void Error(const std::string& message) { ErrorAt(m_line, message); }
    void ErrorAt(int line, const std::string& message);

    Scenario& m_scenario;
    Section m_section = Section::None;
    int m_line = 0;
};
