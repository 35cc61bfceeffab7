// One UDP request and its answer, for the print-server mode: what the library sends on
// channel 4 goes to the print server's SNMP agent, and the agent's answer comes back.
#pragma once

#include <cstdint>
#include <string>

#include "byte_text.h"

// Results besides 0 (answer received).
constexpr int kUdpNoAnswer = -1;  // nothing from the agent within the time-out
constexpr int kUdpFailed = -2;    // socket, address or send failure

// Sends the datagram and waits up to timeoutMs for one that comes from host:port itself;
// datagrams from anywhere else are dropped.
int UdpExchange(const std::string& host, uint16_t port, const ByteString& request,
                uint32_t timeoutMs, ByteString& answer);
