/*
 * Decides from the library level and file name whether the communication library line is shown,
 * and builds its text from the version strings. The two decisions are made separately from the
 * same inputs.
 */
#include "window/version_rules.h"

#include <cwctype>

namespace {
// Compares the whole name without regard to case, so a name with a folder in front does not match.
bool SameFile(const std::wstring& a, const wchar_t* b) {
    size_t i = 0;
    for (; i < a.size() && b[i] != 0; ++i) {
        if (std::towupper(a[i]) != std::towupper(b[i])) return false;
    }
    return i == a.size() && b[i] == 0;
}
}  // namespace

bool IsReceiverLibrary(const std::wstring& file) {
    return SameFile(file, L"QXAPI3.DLL");
}

bool IsBaseLibrary(const std::wstring& file) {
    return SameFile(file, L"QXAPI.DLL");
}

QxApiVersionShown QxApiVersionText(const QxApiVersionInputs& in) {
    bool gen3 = SameFile(in.file, L"QXAPI3.DLL");
    bool gen4 = SameFile(in.file, L"QXAPI4.DLL");
    // Whether the line is shown at all, and whether that is decided already.
    bool decided = false;
    bool show = false;
    // A level of 0 leaves the choice to the file name; any other level overrides it here.
    if (in.level == 3 || (in.level == 0 && gen3)) {
        decided = true;
        show = false;
    } else if (in.level == 1 || in.level == 2 || (in.level == 0 && !gen4)) {
        decided = true;
        show = true;
    } else if (in.level >= 4 || (in.level == 0 && gen4)) {
        decided = true;
        show = in.wagentType == 0 || !in.addNetworkName.empty();
    }

    const std::wstring* generation = nullptr;
    if (in.level >= 4 || gen4) {
        generation = &in.gen4;
    } else if (in.level == 2 || SameFile(in.file, L"QXAPI2.DLL")) {
        generation = &in.gen2;
    }
    std::wstring text;
    if (generation == nullptr) {
        text = in.base;
    } else if (!generation->empty() && !in.base.empty() && !in.addNetworkName.empty()) {
        // Generation "4.1" and base "2.3" give "4.1 / 2.3" with a network name, and just "4.1"
        // without one.
        text = *generation + L" / " + in.base;
    } else if (!generation->empty()) {
        text = *generation;
    } else if (!in.addNetworkName.empty()) {
        text = in.base;
    }
    // Only a negative level gets here undecided.
    if (!decided) show = !text.empty();
    return {show, text};
}
