// Installs the sample driver package into the current Wine prefix and manages its printers.
//   kvinstall install [--package DIR] [--printer NAME --port PORT]
//   kvinstall uninstall [--package DIR] [--printer NAME]
// Uninstall with a printer name removes only that printer; without, the whole package.
#include <windows.h>

#include <cstdio>
#include <string>

#include "package_installer.h"

namespace {

int Usage() {
    fwprintf(stderr,
             L"usage: kvinstall install [--package DIR] [--printer NAME --port PORT]\n"
             L"       kvinstall uninstall [--package DIR] [--printer NAME]\n");
    return 2;
}

int Report(bool ok, const CPackageInstaller& installer) {
    if (ok) return 0;
    fwprintf(stderr, L"kvinstall: %ls\n", installer.LastError().c_str());
    return 1;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc < 2) return Usage();
    const std::wstring command = argv[1];
    std::wstring packageDir = CPackageInstaller::DefaultPackageDir();
    std::wstring printer;
    std::wstring port;
    for (int i = 2; i < argc; ++i) {
        const std::wstring option = argv[i];
        if (i + 1 >= argc) return Usage();
        const wchar_t* value = argv[++i];
        if (option == L"--package") {
            packageDir = value;
        } else if (option == L"--printer") {
            printer = value;
        } else if (option == L"--port") {
            port = value;
        } else {
            return Usage();
        }
    }

    CPackageInstaller installer(packageDir);
    if (command == L"install") {
        if (printer.empty() != port.empty()) return Usage();
        if (!installer.Install()) return Report(false, installer);
        return Report(printer.empty() || installer.AddPackagePrinter(printer, port), installer);
    }
    if (command == L"uninstall") {
        return Report(
            printer.empty() ? installer.Uninstall() : installer.RemovePackagePrinter(printer),
            installer);
    }
    return Usage();
}
