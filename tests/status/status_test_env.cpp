/*
 * Installs the sample printer for one test and makes the library's global state describe it. The
 * constructor fills the shared printer record, points the global resource instance at the
 * printer's resource module and passes the script and log paths on through environment variables.
 * The destructor puts the instance back, clears the variables and deletes the files. Globals and
 * environment belong to the whole process, so two of these objects must not overlap.
 */
#include "status_test_env.h"

#include <gtest/gtest.h>

#include "interface/module_state.h"
#include "package_installer.h"
#include "support/test_support.h"

namespace {

void WriteText(const std::wstring& path, const std::string& text) {
    UniqueFile file(CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    DWORD written = 0;
    EXPECT_TRUE(file.valid() && WriteFile(file.get(), text.data(), static_cast<DWORD>(text.size()),
                                          &written, nullptr));
}

std::wstring TestFileStem() {
    // gtest returns null here when no test is running, so the environment object has to be created
    // inside a test or its fixture, not as a static.
    const testing::TestInfo* info = testing::UnitTest::GetInstance()->current_test_info();
    const std::string name = std::string(info->test_suite_name()) + "_" + info->name();
    return TestBinDir() + L"kvutl_" + std::wstring(name.begin(), name.end());
}

}  // namespace

std::string Narrow(const std::wstring& text) {
    // A length of -1 makes the size include the closing NUL, so "KV" gives 3 and the string gets 2
    // characters. The second call's NUL lands on the string's own terminator.
    const int size =
        WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<size_t>(size > 0 ? size - 1 : 0), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, out.data(), size, nullptr, nullptr);
    return out;
}

StatusTestEnv::StatusTestEnv()
    : m_Printer(L"KV Status"),
      m_strScript(TestFileStem() + L".txt"),
      m_strLog(TestFileStem() + L".log") {
    EXPECT_TRUE(m_Printer.Added());
    if (!m_Printer.Added()) return;
    CBaseInfo& base = Globals().BaseInfo;
    const int valid = base.SetPrinterInformation(m_Printer.Name().c_str(), kSampleDriverName,
                                                 L"LPT1:", L"KV-1000", nullptr, nullptr, nullptr);
    EXPECT_EQ(valid, 1);
    m_hResModule.reset(LoadLibraryW(base.ResourceName().c_str()));
    EXPECT_TRUE(m_hResModule.valid()) << Narrow(base.ResourceName());
    m_hOldResInstance = Globals().hResInstance;
    Globals().hResInstance = m_hResModule.get();
    // A log left by an earlier run under the same test name would otherwise show up in UtilityLog.
    DeleteFileW(m_strLog.c_str());
    SetEnvironmentVariableW(L"KVUTL_SCRIPT", m_strScript.c_str());
    SetEnvironmentVariableW(L"KVUTL_LOG", m_strLog.c_str());
    m_bReady = valid == 1 && m_hResModule.valid();
}

StatusTestEnv::~StatusTestEnv() {
    // The destructor body runs before the members are destroyed, so the global handle stops
    // referring to the module before m_hResModule releases it.
    Globals().hResInstance = m_hOldResInstance;
    SetEnvironmentVariableW(L"KVUTL_SCRIPT", nullptr);
    SetEnvironmentVariableW(L"KVUTL_LOG", nullptr);
    DeleteFileW(m_strScript.c_str());
    DeleteFileW(m_strLog.c_str());
}

std::string StatusTestEnv::Scenario(unsigned commandMode) const {
    char channel[64];
    // The mode is padded to four hex digits, so 0x12 is written as 0x0012.
    std::snprintf(channel, sizeof(channel), "channel = 0x10000005 0x%04X\n", commandMode);
    return "[printer]\nname = " + Narrow(m_Printer.Name()) +
           "\nport = LPT1:\n"
           "device_id = MFG:Korva;CMD:KVL,BDC;MDL:KV-1000;CLS:PRINTER;DES:Korva KV-1000;\n" +
           channel;
}

void StatusTestEnv::WriteUtilityScript(const std::string& text) const {
    WriteText(m_strScript, text);
}

std::string StatusTestEnv::UtilityLog() const {
    return ReadFileBytes(m_strLog);
}
