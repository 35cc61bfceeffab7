// Target keys: one per-user key per monitored printer, "P" + 16 digits under the local list
// (matched by printer name) or the network list (matched by port name).
#pragma once

#include <string>

// 0 found (full key path in keyPath); 1 not found; 4 list key missing.
int GetTargetPrnKey(const std::wstring& name, bool network, std::wstring* keyPath);

// 0 created; 2 a value write failed; 3 key creation failed; 4 list key not created;
// 5 path too long for a 260-character buffer; 6 path formatting failed.
int CreateTargetPrnKey(const std::wstring& name, bool network, std::wstring* keyPath);

// Deletes targets whose printer is gone (after marking them "Setting" = 255) and network
// targets without a name. 0 done; -1 local list key missing.
int CleanStaleTargets();
