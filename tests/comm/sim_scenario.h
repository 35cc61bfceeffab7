// Per-test scenario and call log of the printer simulator, chosen before the library loads.
#pragma once

#include <string>

class SimScenario {
  public:
    // Writes the scenario text and points the simulator of this process at it.
    explicit SimScenario(const std::string& text);
    ~SimScenario();
    void Rewrite(const std::string& text);
    // Number of call-log lines that contain the text.
    int CountCalls(const std::string& text) const;
    std::string Log() const;

  private:
    std::wstring m_strScenario;
    std::wstring m_strLog;
};

// The common scenario body for one printer: device ID with the model, channels as given.
std::string PrinterScenario(const std::wstring& printerName, const std::string& model,
                            const std::string& channels, const std::string& extra = {});
