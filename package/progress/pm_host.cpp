/*
 * Reads a job script from disk and builds a simulator that appends its log lines to a file. The
 * whole script is parsed first, so a bad one gives null and a log line, not a partial job list.
 */
#include "pm_host.h"

#include <windows.h>

#include <cstdio>
#include <fstream>
#include <mutex>
#include <sstream>

namespace {

std::mutex g_logLock;

void AppendLine(const std::wstring& path, const std::string& line) {
    if (path.empty()) return;
    std::lock_guard<std::mutex> lock(g_logLock);
    // Opening and closing the file for each line leaves every line on disk at once.
    FILE* file = _wfopen(path.c_str(), L"ab");
    if (!file) return;
    std::fputs((line + "\n").c_str(), file);
    std::fclose(file);
}

}  // namespace

std::string Narrow(const wchar_t* text) {
    std::string out;
    for (; text && *text; ++text) out += *text < 0x80 ? static_cast<char>(*text) : '?';
    return out;
}

std::unique_ptr<PmSimulator> LoadPmSimulator(const std::wstring& scriptPath,
                                             const std::wstring& logPath) {
    // The path is captured by value because the simulator keeps this function after the call
    // returns.
    auto log = [logPath](const std::string& line) { AppendLine(logPath, line); };
    std::ifstream in(scriptPath.c_str(), std::ios::binary);
    if (!in) {
        log("error script not found");
        return nullptr;
    }
    std::ostringstream text;
    text << in.rdbuf();
    std::string error;
    std::vector<PmScriptJob> jobs = ParsePmScript(text.str(), &error);
    if (!error.empty()) {
        log("error script " + error);
        return nullptr;
    }
    return std::make_unique<PmSimulator>(std::move(jobs), log);
}
