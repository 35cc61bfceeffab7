/*
 * Looks for the resource module in two stages. The driver's interface module is loaded and asked
 * first; if it gives no existing file, the model data file's language list is read, a section is
 * chosen and its file name is tested on disk. Each stage reports failure as an empty string or a
 * code, so GetResPath simply moves on or returns 0. The data file is read again on each call.
 */
#include "config/res_path.h"

#include <windows.h>

#include <vector>

#include "config/driver_files.h"
#include "config/driver_paths.h"
#include "config/language_section.h"
#include "config/lmw_interface.h"
#include "config/module_loader.h"
#include "config/model_data_file.h"
#include "config/trace_scope.h"
#include "config/win_handles.h"

namespace {

// ReadSection delivers the lines in one string separated by zeros, which is split here with empty
// pieces skipped: "ab", zero, "cd", zero gives the two lines "ab" and "cd". A last line without a
// zero is kept too.
std::vector<LanguageEntry> ReadLanguageList(const std::wstring& datFile) {
    std::wstring text;
    CModelDataFile(datFile, datkeys::kLanguageSection).ReadSection(&text);
    std::vector<std::wstring> lines;
    for (size_t start = 0; start < text.size();) {
        size_t end = text.find(L'\0', start);
        if (end == std::wstring::npos) end = text.size();
        if (end > start) lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return ParseLanguageList(lines);
}

// Keeps the final slash so that a file name can be appended directly: "C:\d\m.dat" gives "C:\d\".
// A path without a slash gives an empty folder.
std::wstring Folder(const std::wstring& path) {
    const size_t slash = path.find_last_of(L"\\/");
    return slash == std::wstring::npos ? std::wstring() : path.substr(0, slash + 1);
}

// 0 accepted, kResDllEmpty when the section names no file, kResDllNotFound otherwise.
int TrySection(const std::wstring& datFile, const std::wstring& section, std::wstring* fileName) {
    if (section.empty()) return kResDllNotFound;
    const std::wstring name = CModelDataFile(datFile, section).ReadString(datkeys::kResDll);
    if (name.empty()) return kResDllEmpty;
    if (!PathIsExistingFile(Folder(datFile) + name)) return kResDllNotFound;
    *fileName = name;
    return 0;
}

// The interface module's answer, or empty.
std::wstring ResPathFromInterfaceModule(const std::wstring& driverName,
                                        const std::wstring& printerName) {
    TraceScope trace(L"GetResPath : LMWModuleI");
    DriverFiles files;
    // A printer name takes precedence; the driver name is used for the search only when no printer
    // is given.
    const bool found = printerName.empty() ? FindDriverFilesByDriver(driverName, false, &files)
                                           : FindDriverFilesByPrinter(printerName, &files);
    if (!found) return {};
    const std::wstring moduleName = ReadDriverInfoValue(files, kLmwModuleKey);
    if (moduleName.empty()) return {};
    const std::wstring modulePath = GetInstallPath(printerName, driverName) + moduleName;
    if (!PathIsExistingFile(modulePath)) return {};
    UniqueModule module(LoadOutsideModule(modulePath));
    if (!module) return {};
    auto init = ModuleProc<PFN_LMWInitialize>(module.get(), "LMWInitialize");
    auto info = ModuleProc<PFN_LMWGetInformation>(module.get(), "LMWGetInformation");
    auto uninit = ModuleProc<PFN_LMWUnInitialize>(module.get(), "LMWUnInitialize");
    // A module has to export all four functions to be accepted, although only three of them are
    // called here.
    if (!init || !info || !uninit ||
        !ModuleProc<PFN_LMWGetLibraryPath>(module.get(), "LMWGetLibraryPath")) {
        return {};
    }

    // Holds borrowed pointers into driverName and files, which both stay alive until after uninit.
    const LMW_DRIVER_INFO driver{driverName.c_str(), files.strDataFile.c_str()};
    void* context = nullptr;
    // Any result but 1 means there is no context to release, so uninit is skipped.
    if (init(1, &driver, &context) != 1) return {};
    std::wstring result;
    wchar_t buffer[MAX_PATH] = {};
    DWORD size = MAX_PATH;
    if (info(context, kDriverInfoSection, L"VRO3UIRESModuleI", buffer, &size) == 1) {
        // Ends the text even if the module filled the whole buffer, before it is used as a path.
        buffer[MAX_PATH - 1] = L'\0';
        if (PathIsExistingFile(buffer)) result = buffer;
    }
    // Has to run after every successful init and before the return, where the module's owner goes
    // out of scope; an early return added above would skip it.
    uninit(context);
    trace.Write(L"VRO3UIRESModuleI : %ls\n", result.c_str());
    return result;
}

}  // namespace

// Tries the section for the requested language, then the one for the fallback language, then all
// sections in list order, and stops at the first whose file exists. *fileName is written only on
// success.
int LookupResDll(const std::wstring& datFile, uint16_t langId, std::wstring* fileName) {
    const auto entries = ReadLanguageList(datFile);
    if (entries.empty()) return kResDllNotFound;
    if (langId == 0) langId = GetUserDefaultLangID();
    const int first = TrySection(datFile, ChooseLanguageSection(entries, langId), fileName);
    if (first == 0) return 0;
    if (TrySection(datFile, ChooseLanguageSection(entries, kFallbackLangId), fileName) == 0)
        return 0;
    for (const auto& entry : entries) {
        if (TrySection(datFile, entry.strSection, fileName) == 0) return 0;
    }
    // Only the first attempt decides the code: if the requested language's section names no file,
    // the result is kResDllEmpty even when later sections name files that do not exist.
    return first == kResDllEmpty ? kResDllEmpty : kResDllNotFound;
}

std::wstring ReadLanguageString(const std::wstring& datFile, const wchar_t* key) {
    const auto entries = ReadLanguageList(datFile);
    const std::wstring section = ChooseLanguageSection(entries, GetUserDefaultLangID());
    // Unlike LookupResDll, this does not go on to other sections when the chosen one lacks the
    // key.
    if (section.empty()) return {};
    return CModelDataFile(datFile, section).ReadString(key);
}

int GetResPath(std::wstring* path, const std::wstring& driverName, const std::wstring& modelID,
               const std::wstring& printerName) {
    TraceScope trace(L"GetResPath");
    // Cleared first, so a return of 0 always leaves an empty path.
    path->clear();
    std::wstring found = ResPathFromInterfaceModule(driverName, printerName);
    if (!found.empty()) {
        *path = found;
        return 1;
    }
    const std::wstring datFile = FindProfilePath(printerName, driverName, modelID);
    if (datFile.empty()) return 0;
    std::wstring fileName;
    if (LookupResDll(datFile, 0, &fileName) != 0) return 0;
    *path = ModulePathInInstallDir(GetInstallPath(printerName, driverName), fileName);
    trace.Write(L"ResPath : %ls\n", path->c_str());
    return 1;
}
