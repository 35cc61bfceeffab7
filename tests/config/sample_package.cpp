/*
 * Sets up and takes down what the configuration tests work on: the installed sample package,
 * temporary printers, a private current-user hive and private copies of the sample driver. The
 * scoped objects acquire their resource in the constructor, note whether that worked, and release
 * in the destructor only what needs releasing. Package, printer and driver work goes through
 * CPackageInstaller objects created on the spot from the same package folder. Driver files are
 * read with retries and replaced by renaming, because other processes may be using the driver
 * directory at the same time.
 */
#include "sample_package.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "package_installer.h"
#include "support/test_support.h"

namespace {

std::wstring PackageDir() {
    return TestBinDir() + L"..\\driver-package";
}

}  // namespace

// Only success is remembered, so a failed install is tried again at the next call. The error text
// is written on failure only.
bool EnsureSamplePackage(std::wstring* error) {
    static bool installed = false;
    if (installed) return true;
    CPackageInstaller installer(PackageDir());
    installed = installer.Install();
    if (!installed) *error = installer.LastError();
    return installed;
}

// The counter is raised before use: in process 4242 the prefix "KV Test" gives "KV Test 4242-1",
// then "KV Test 4242-2".
std::wstring UniqueName(const std::wstring& prefix) {
    static unsigned counter = 0;
    return prefix + L" " + std::to_wstring(GetCurrentProcessId()) + L"-" +
           std::to_wstring(++counter);
}

// Failure does not throw: the name is set in any case and Added() stays false, so a test has to
// check it.
ScopedPrinter::ScopedPrinter(const std::wstring& prefix, const std::wstring& driverName)
    : m_strName(UniqueName(prefix)) {
    std::wstring error;
    if (!EnsureSamplePackage(&error)) return;
    m_bAdded = CPackageInstaller(PackageDir())
                   .AddPackagePrinter(m_strName, L"LPT1:",
                                      driverName.empty() ? kSampleDriverName : driverName);
}

ScopedPrinter::~ScopedPrinter() {
    Remove();
}

// Clearing the flag lets a test remove the printer early without the destructor trying again.
void ScopedPrinter::Remove() {
    if (m_bAdded) CPackageInstaller(PackageDir()).RemovePackagePrinter(m_strName);
    m_bAdded = false;
}

ScopedUserHive::ScopedUserHive() : m_strKey(L"Software\\KVTestHive\\" + UniqueName(L"hive")) {
    RegCreateKeyExW(HKEY_CURRENT_USER, m_strKey.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                    m_hKey.put(), nullptr);
    // The private key was opened under the real HKEY_CURRENT_USER, so it must exist before the
    // redirection starts. If it could not be created, nothing is redirected and the destructor
    // returns at once.
    if (m_hKey) RegOverridePredefKey(HKEY_CURRENT_USER, m_hKey.get());
}

ScopedUserHive::~ScopedUserHive() {
    if (!m_hKey) return;
    // The redirection has to end first, because m_strKey is a path below the real
    // HKEY_CURRENT_USER and would otherwise be looked up inside the private key itself.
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

namespace {

// Written beside and renamed over, so that a reader sees the old or the new file, never a part.
bool WriteWholeFile(const std::wstring& path, const std::string& text) {
    // The temporary file lies in the same folder, so the final move is a rename on one volume. The
    // process id keeps two processes from writing the same temporary file.
    const std::wstring temp = path + L"." + std::to_wstring(GetCurrentProcessId()) + L".new";
    FILE* f = _wfopen(temp.c_str(), L"wb");
    if (f == nullptr) return false;
    const bool written = std::fwrite(text.data(), 1, text.size(), f) == text.size();
    // Buffered data may reach the disk only in fclose, so its result counts as much as that of
    // fwrite.
    const bool closed = std::fclose(f) == 0;
    if (!written || !closed) {
        DeleteFileW(temp.c_str());
        return false;
    }
    return MoveFileExW(temp.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING) != FALSE;
}

// The search goes on behind the inserted text. PrivateDriver replaces the driver name by a longer
// one that begins with it; searching from the same place again would never end.
void ReplaceAll(std::string* text, const std::string& what, const std::string& with) {
    for (size_t at = text->find(what); at != std::string::npos;
         at = text->find(what, at + with.size())) {
        text->replace(at, what.size(), with);
    }
}

std::string Narrow(const std::wstring& text) {
    return std::string(text.begin(), text.end());
}

// Wine's spooler holds a driver's files unshared for a moment whenever a process asks for the
// driver's information; a driver file read empty then is read again.
std::string ReadDriverFile(const std::wstring& path) {
    const DWORD start = GetTickCount();
    std::string bytes = ReadFileBytes(path);
    // A file that is missing or truly empty also ends up here and comes back empty after about a
    // second.
    while (bytes.empty() && GetTickCount() - start < 1000) {
        Sleep(10);
        bytes = ReadFileBytes(path);
    }
    return bytes;
}

}  // namespace

void ReplaceFileLine(const std::wstring& path, const std::string& start, const std::string& with) {
    std::string text = ReadDriverFile(path);
    // The first line has no newline before it and is tested separately. Other lines are searched
    // for together with their preceding newline, so a match in the middle of a line does not
    // count.
    size_t at = text.rfind(start, 0) == 0 ? 0 : text.find("\n" + start);
    if (at != 0 && at != std::string::npos) ++at;
    if (at == std::string::npos) {
        ADD_FAILURE() << "no line starts with \"" << start << "\" in " << Narrow(path);
        return;
    }
    size_t end = text.find('\n', at);
    // The line ending is kept. In "A=1\r\nB=2\r\n", replacing "B=" finds the line at 5 and the
    // newline at 9, steps back to 8 and replaces the three characters "B=2".
    if (end != std::string::npos && end > at && text[end - 1] == '\r') --end;
    text.replace(at, end == std::string::npos ? std::string::npos : end - at, with);
    if (!WriteWholeFile(path, text)) ADD_FAILURE() << "cannot write " << Narrow(path);
}

PrivateDriver::PrivateDriver() : m_strDir(SampleDriverDir()) {
    std::wstring error;
    if (!EnsureSamplePackage(&error)) {
        ADD_FAILURE() << "sample package: " << Narrow(error);
        return;
    }
    static unsigned counter = 0;
    // In process 4242 the first tag is T4242_1, which gives files such as KVDT4242_1.INI.
    const std::wstring tag =
        L"T" + std::to_wstring(GetCurrentProcessId()) + L"_" + std::to_wstring(++counter);
    m_strName = std::wstring(kSampleDriverName) + L" " + tag;
    m_strDataFile = L"KVD" + tag + L".INI";
    m_strSetupFile = L"KVS" + tag + L".INF";
    m_strModelFile = L"KVM" + tag + L".DAT";

    std::string data = ReadDriverFile(m_strDir + L"\\" + kSampleDataFile);
    std::string setup = ReadDriverFile(m_strDir + L"\\KVS1000.INF");
    const std::string model = ReadDriverFile(m_strDir + L"\\KVM1000.DAT");
    // The files form a chain: the data file names the setup file, which names the driver and the
    // model data file. Each link must point to the copy, or the private driver would lead back to
    // the shared sample.
    ReplaceAll(&data, "SADatI=KVS1000.INF", "SADatI=" + Narrow(m_strSetupFile));
    ReplaceAll(&setup, Narrow(kSampleDriverName), Narrow(m_strName));
    ReplaceAll(&setup, "KVM1000.DAT", Narrow(m_strModelFile));
    // ReplaceAll does nothing when its text is absent, so the new names are looked for before
    // anything is written.
    if (data.find(Narrow(m_strSetupFile)) == std::string::npos || model.empty() ||
        setup.find(Narrow(m_strModelFile)) == std::string::npos) {
        ADD_FAILURE() << "the sample's driver files are not as expected";
        return;
    }
    if (!WriteWholeFile(DataFile(), data) || !WriteWholeFile(SetupFile(), setup) ||
        !WriteWholeFile(ModelDataFile(), model)) {
        ADD_FAILURE() << "cannot write the driver copy's files";
        return;
    }
    CPackageInstaller installer(PackageDir());
    // The driver is registered only once its three files are in place.
    m_bReady = installer.RegisterDriverCopy(m_strName, m_strDataFile);
    if (!m_bReady) ADD_FAILURE() << Narrow(installer.LastError());
}

PrivateDriver::~PrivateDriver() {
    // The name is empty only if the constructor stopped before choosing one. After any later
    // failure the clean-up still runs, so partly written copies are deleted too.
    if (m_strName.empty()) return;
    CPackageInstaller(PackageDir()).RemoveDriverCopy(m_strName);
    for (const std::wstring& file : {DataFile(), SetupFile(), ModelDataFile()}) {
        DeleteFileW(file.c_str());
    }
}
