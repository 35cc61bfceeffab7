// Per-user defaults of a target key, taken from the model data file and the machine's
// ink-monitor key.
#pragma once

#include <windows.h>

#include <string>

// The seeding step of PrSetRegDefaultValue: the model section's switches and its "Notify"
// items; a "Notify" value that exists is never overwritten. 0 done; 1 target key not
// openable; 4 notification items not written.
int SeedTargetDefaults(const std::wstring& dataFile, const std::wstring& modelID,
                       const std::wstring& targetKey);

// Seeds the target's "IC_JP" subkey from the machine key "software\KORVA\" + model code +
// " IC_JP". 1 already there; 0 seeded; -1 a key could not be opened. envCheck receives
// "EnvCheck" on success.
int CheckIniFlagIC_JP(const std::wstring& targetKey, const std::wstring& modelCode,
                      DWORD* envCheck);
