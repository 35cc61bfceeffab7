#include "sample_package.h"

#include <cstdio>

#include "package_installer.h"
#include "support/test_support.h"

namespace {

std::wstring PackageDir() {
    return TestBinDir() + L"..\\driver-package";
}

}  // namespace

bool EnsureSamplePackage(std::wstring* error) {
    static bool installed = false;
    if (installed) return true;
    CPackageInstaller installer(PackageDir());
    installed = installer.Install();
    if (!installed) *error = installer.LastError();
    return installed;
}

std::wstring UniqueName(const std::wstring& prefix) {
    static unsigned counter = 0;
    return prefix + L" " + std::to_wstring(GetCurrentProcessId()) + L"-" +
           std::to_wstring(++counter);
}

ScopedPrinter::ScopedPrinter(const std::wstring& prefix) : m_strName(UniqueName(prefix)) {
    std::wstring error;
    if (!EnsureSamplePackage(&error)) return;
    m_bAdded = CPackageInstaller(PackageDir()).AddPackagePrinter(m_strName, L"LPT1:");
}

ScopedPrinter::~ScopedPrinter() {
    Remove();
}

void ScopedPrinter::Remove() {
    if (m_bAdded) CPackageInstaller(PackageDir()).RemovePackagePrinter(m_strName);
    m_bAdded = false;
}

ScopedUserHive::ScopedUserHive() : m_strKey(L"Software\\KVTestHive\\" + UniqueName(L"hive")) {
    RegCreateKeyExW(HKEY_CURRENT_USER, m_strKey.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                    m_hKey.put(), nullptr);
    if (m_hKey) RegOverridePredefKey(HKEY_CURRENT_USER, m_hKey.get());
}

ScopedUserHive::~ScopedUserHive() {
    if (!m_hKey) return;
    RegOverridePredefKey(HKEY_CURRENT_USER, nullptr);
    m_hKey.reset();
    RegDeleteTreeW(HKEY_CURRENT_USER, m_strKey.c_str());
}

std::wstring SampleDriverDir() {
    return CPackageInstaller::DriverDirectory();
}

std::wstring SampleModelDataFile() {
    return SampleDriverDir() + L"\\KVM1000.DAT";
}

SetupFileEdit::SetupFileEdit()
    : m_strPath(SampleDriverDir() + L"\\KVS1000.INF"), m_strOriginal(ReadFileBytes(m_strPath)) {}

SetupFileEdit::~SetupFileEdit() {
    Write(m_strOriginal);
}

void SetupFileEdit::ReplaceLine(const std::string& start, const std::string& with) {
    std::string text = ReadFileBytes(m_strPath);
    const size_t at = text.find(start);
    if (at == std::string::npos) return;
    const size_t end = text.find('\n', at);
    text.replace(at, end == std::string::npos ? std::string::npos : end - at, with);
    Write(text);
}

void SetupFileEdit::Write(const std::string& text) {
    FILE* f = _wfopen(m_strPath.c_str(), L"wb");
    if (f == nullptr) return;
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
}
