/*
 * Gives a test its own set-up of the printer simulator: the scenario text goes into a file in the
 * test program's folder, and two environment variables carry the paths of that file and of the
 * call log. The file names contain the process id, which keeps parallel test processes apart,
 * while scenarios alive together in one process would share them. Log and CountCalls read the log
 * afresh on each call, and the destructor deletes both files.
 */
#include "sim_scenario.h"

#include <windows.h>

#include <cstdio>

#include "support/test_support.h"

namespace {
std::string Narrow(const std::wstring& text) {
    return std::string(text.begin(), text.end());
}
void WriteText(const std::wstring& path, const std::string& text) {
    FILE* f = _wfopen(path.c_str(), L"wb");
    if (f == nullptr) return;
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
}
}  // namespace

SimScenario::SimScenario(const std::string& text) {
    const std::wstring base = TestBinDir() + L"sim_" + std::to_wstring(GetCurrentProcessId());
    m_strScenario = base + L".txt";
    m_strLog = base + L".log";
    // Calls logged by an earlier scenario of this process would otherwise be counted again.
    DeleteFileW(m_strLog.c_str());
    WriteText(m_strScenario, text);
    SetEnvironmentVariableW(L"QXSIM_SCENARIO", m_strScenario.c_str());
    SetEnvironmentVariableW(L"QXSIM_LOG", m_strLog.c_str());
}

SimScenario::~SimScenario() {
    DeleteFileW(m_strScenario.c_str());
    DeleteFileW(m_strLog.c_str());
}

void SimScenario::Rewrite(const std::string& text) {
    // The simulator notices a change by time stamp and size.
    Sleep(20);
    // The extra line makes the size differ from the first version even when the text is the same.
    WriteText(m_strScenario, text + "\n# rewritten\n");
}

std::string SimScenario::Log() const {
    return ReadFileBytes(m_strLog);
}

int SimScenario::CountCalls(const std::string& text) const {
    const std::string log = Log();
    int count = 0;
    // Moves on by one character after each hit, so overlapping matches count too: "aa" is found
    // twice in "aaa".
    for (size_t pos = log.find(text); pos != std::string::npos; pos = log.find(text, pos + 1)) {
        ++count;
    }
    return count;
}

std::string PrinterScenario(const std::wstring& printerName, const std::string& model,
                            const std::string& channels, const std::string& extra) {
    return "[printer]\nname = " + Narrow(printerName) +
           "\nport = LPT1:\ndevice_id = MFG:Korva;CMD:KVL,BDC;MDL:" + model + ";CLS:PRINTER;\n" +
           channels + "\n" + extra + "\n";
}
