/*
 * Gives a simulator test its own scenario and log files, named after the running test, and leads
 * the simulator to them through two environment variables that are set once both paths are known.
 */
#include "sim_test_files.h"

#include <gtest/gtest.h>

#include "config/win_handles.h"
#include "support/test_support.h"

std::wstring PackageModulePath(const wchar_t* file) {
    std::string unixPath(KV_PACKAGE_DIR);
    // Wine shows the Unix root directory as drive Z:.
    std::wstring path = L"Z:";
    for (char c : unixPath) path.push_back(c == '/' ? L'\\' : static_cast<wchar_t>(c));
    return path + L"\\" + file;
}

namespace {

void WriteText(const std::wstring& path, const std::string& text) {
    UniqueFile file(CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    ASSERT_TRUE(file.valid());
    DWORD written = 0;
    ASSERT_TRUE(
        WriteFile(file.get(), text.data(), static_cast<DWORD>(text.size()), &written, nullptr));
}

std::wstring TestFileStem() {
    const testing::TestInfo* info = testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "_" + info->name();
    return TestBinDir() + L"qxsim_" + std::wstring(name.begin(), name.end());
}

}  // namespace

SimFiles::SimFiles(const std::string& scenario)
    : m_scenario(TestFileStem() + L".txt"), m_log(TestFileStem() + L".log") {
    // A log left by an interrupted run would otherwise mix with this test's calls.
    DeleteFileW(m_log.c_str());
    Rewrite(scenario);
    SetEnvironmentVariableW(L"QXSIM_SCENARIO", m_scenario.c_str());
    SetEnvironmentVariableW(L"QXSIM_LOG", m_log.c_str());
}

SimFiles::~SimFiles() {
    DeleteFileW(m_scenario.c_str());
    DeleteFileW(m_log.c_str());
}

void SimFiles::Rewrite(const std::string& scenario) {
    std::string text = scenario;
    // m_size is the size last written, padding included. After a 40-byte file, another 40-byte
    // scenario is written as 42 bytes, the extra line being a comment to the parser.
    if (text.size() == m_size) text += "#\n";
    m_size = text.size();
    WriteText(m_scenario, text);
}

std::string SimFiles::Log() const {
    return ReadFileBytes(m_log);
}
