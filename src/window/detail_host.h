// What the views need of the status window's controller. The controller implements it; a test
// host can stand in for it.
#pragma once

#include <string>

class IDetailHost {
  public:
    virtual ~IDetailHost() = default;
    // The printer the window shows; empty when the port names it.
    virtual std::wstring PrinterName() const = 0;
    virtual std::wstring PortName() const = 0;
    // The printer's key under the current user.
    virtual std::wstring PrinterKey() const = 0;
    // Closes the cartridge information dialog when it is open.
    virtual void CloseCartridgeInfo() = 0;
};
