// Which communication library version the version dialog shows, and how: the rules by library
// level and file name, kept free of the platform.
#pragma once

#include <string>

struct QxApiVersionInputs {
    int level = 0;                // the driver's "QXAPI_VERSION"
    std::wstring file;            // "QXAPI32" of the driver key, or "QXAPI.DLL"
    int wagentType = 0;           // driver key "WAgentType"
    std::wstring addNetworkName;  // driver key "ADDNETWORK_NAME"
    std::wstring base;            // "QXAPIVersion", or "Version" when that is empty
    std::wstring gen4;            // "QXAPI4Version"
    std::wstring gen2;            // "QXAPI2Version"
};

struct QxApiVersionShown {
    bool show;
    std::wstring text;  // without the "Ver. " prefix
};

QxApiVersionShown QxApiVersionText(const QxApiVersionInputs& in);
// The receiving component's version is shown only for this file.
bool IsReceiverLibrary(const std::wstring& file);
// The notice is shown only for this file when it lacks "QXGetEnvInfo".
bool IsBaseLibrary(const std::wstring& file);
