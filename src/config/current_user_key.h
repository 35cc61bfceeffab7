// Finds or creates the per-user target key of a printer (by port name when the printer name
// is empty) and has a new one seeded by the model's "PrnDll" module.
#pragma once

#include <string>

struct CurrentUserKeyResult {
    // 0 found or created and seeded; otherwise the failing step's code (the target-key
    // search or creation code, or the seeding module's result).
    int nResult = 1;
    std::wstring strKeyPath;  // empty when neither found nor created
    bool bCreated = false;    // a new target key was made by this call
};

CurrentUserKeyResult ResolveCurrentUserKey(const std::wstring& printerName,
                                           const std::wstring& portName,
                                           const std::wstring& modelID,
                                           const std::wstring& driverName);

// A new target key whose model names no usable "PrnDll" module stays unseeded.
inline constexpr int kSeedingNotAvailable = -1;
