/*
 * Writes the scenario file that drives the simulated printer and reads back the log of calls made
 * to it. The constructor clears the old log, writes the scenario and only then publishes both
 * paths in the environment. Rewrite replaces the scenario during a test, and the destructor
 * deletes both files.
 */
#include "support/sim_scenario.h"

#include "config/win_handles.h"
#include "support/test_support.h"

namespace {

// Cuts each character to one byte, so only ASCII text survives unchanged.
std::string Narrow(const std::wstring& text) {
    return std::string(text.begin(), text.end());
}

// Test names repeat across programs and processes; the process id keeps them apart.
std::wstring FileStem() {
    std::string name = "sim";
    if (const testing::TestInfo* info = testing::UnitTest::GetInstance()->current_test_info()) {
        name = std::string(info->test_suite_name()) + "_" + info->name();
    }
    for (char& c : name) {
        // Parameterised and typed tests have a slash in their names, which would otherwise be
        // taken for a directory.
        if (c == '/' || c == '\\' || c == ':' || c == '*' || c == '?') c = '_';
    }
    return TestBinDir() + L"qxsim_" + std::wstring(name.begin(), name.end()) + L"_" +
           std::to_wstring(GetCurrentProcessId());
}

void WriteAtOnce(const std::wstring& path, const std::string& text) {
    // Written beside the target and then moved over it, so a reader does not meet a half-written
    // scenario. The inner block closes the file before the move, which its share mode of 0 would
    // otherwise block.
    const std::wstring temp = path + L".new";
    {
        UniqueFile file(CreateFileW(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                    FILE_ATTRIBUTE_NORMAL, nullptr));
        ASSERT_TRUE(file.valid()) << Narrow(temp);
        DWORD written = 0;
        ASSERT_TRUE(WriteFile(file.get(), text.data(), static_cast<DWORD>(text.size()), &written,
                              nullptr) &&
                    written == text.size());
    }
    ASSERT_TRUE(MoveFileExW(temp.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING)) << Narrow(path);
}

}  // namespace

SimScenario::SimScenario(const std::string& text) {
    const std::wstring stem = FileStem();
    m_strScenario = stem + L".txt";
    m_strLog = stem + L".log";
    DeleteFileW(m_strLog.c_str());
    Rewrite(text);
    SetEnvironmentVariableW(L"QXSIM_SCENARIO", m_strScenario.c_str());
    SetEnvironmentVariableW(L"QXSIM_LOG", m_strLog.c_str());
}

SimScenario::~SimScenario() {
    DeleteFileW(m_strScenario.c_str());
    DeleteFileW(m_strLog.c_str());
}

void SimScenario::Rewrite(const std::string& text) {
    std::string body = text;
    // Makes the size differ from the previous scenario even when the new text is equally long: 40
    // bytes after 40 become 42 with an added comment line.
    if (body.size() == m_nSize) body += "#\n";
    m_nSize = body.size();
    WriteAtOnce(m_strScenario, body);
}

std::string SimScenario::Log() const {
    return ReadFileBytes(m_strLog);
}

int SimScenario::CountCalls(const std::string& text) const {
    const std::string log = Log();
    int count = 0;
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

// Turns the Unix package path into one on drive Z:, which Wine maps to the file system root by
// default: /opt/pkg and A.DLL give Z:\opt\pkg\A.DLL.
std::wstring PackageModulePath(const wchar_t* file) {
    const std::string unixPath(KV_PACKAGE_DIR);
    std::wstring path = L"Z:";
    for (char c : unixPath) path.push_back(c == '/' ? L'\\' : static_cast<wchar_t>(c));
    return path + L"\\" + file;
}
