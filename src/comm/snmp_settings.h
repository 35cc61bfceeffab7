// Settings of the SNMP requests to print servers, from the current printer's driver data
// ("Software\KORVA\VRO3\Driver\" + driver name): "SnmpCommunity" and "SnmpEnterprise".
// The community is a secret: it is never written to the trace.
#pragma once

#include <string>

inline constexpr char kSnmpDefaultCommunity[] = "zorvex";
inline constexpr unsigned kSnmpDefaultEnterprise = 4242;

struct SnmpSettings {
    std::string strCommunity = kSnmpDefaultCommunity;
    unsigned nEnterprise = kSnmpDefaultEnterprise;
};

// A missing or unusable value (not 1 to 32 printable ASCII letters; an enterprise number
// outside 128 to 16383) gives its default.
SnmpSettings ReadSnmpSettings();
