// What the layers below the exports may know of the printer the library currently serves and
// of the resource module in use. The export layer owns that state and installs its context at
// load; the lower layers ask here and never include the export layer.
#pragma once

#include <windows.h>

#include <string>

class ILibraryContext {
  public:
    virtual ~ILibraryContext() = default;
    // The resource module of the texts, pictures and trouble-shooting pages.
    virtual HMODULE ResModule() const = 0;
    virtual const std::wstring& PrinterName() const = 0;
    virtual const std::wstring& DriverName() const = 0;
    virtual const std::wstring& PortName() const = 0;
    virtual const std::wstring& ModelID() const = 0;
    // The printer's model data file.
    virtual const std::wstring& DatFileName() const = 0;
    // The printer's utility module with the trouble-shooting entry points.
    virtual const std::wstring& UtilityDllName() const = 0;
    // The model data file's "SetupUtility" switch.
    virtual int SetupUtility() const = 0;
};

// The installed context; without one, empty names, no module and 0.
const ILibraryContext& LibraryContext();
// The context must outlive its use; null goes back to the empty one.
void SetLibraryContext(const ILibraryContext* context);
