/*
 * Checks the rules behind the progress meter as plain functions, with no job, window or server:
 * which wait bit is handled first, how many bytes a remote setting carries, which transport suits
 * a printer, and how a server name is cut off. The tests work from tables of inputs and expected
 * results, share no state and can run in any order.
 */
#include <gtest/gtest.h>

#include "window/progress_rules.h"

namespace {

TEST(ProgressRules, WaitReasonPriority) {
    // Priority does not follow the numeric value: 0x1 wins over 0x4000, but 0x100 wins over 0x20.
    // Most rows set two bits and so fix the order of that pair.
    const struct {
        uint32_t word, want;
    } cases[] = {
        {0, 0},
        {0x1 | 0x4000 | 0x20, 0x1},
        {0x8000 | 0x4000, 0x4000},
        {0x8000 | 0x40, 0x8000},
        {0x80 | 0x100, 0x80},
        {0x20 | 0x100, 0x100},
        {0x20 | 0x20000, 0x20},
        {0x10 | 0x20000, 0x20000},
        {0x10 | 0x200, 0x10},
        {0x8 | 0x400, 0x8},
        {0x2 | 0x4 | 0x2000, 0x2},
        {0x4 | 0x2000, 0x4},
        {0x2000 | 0x800, 0x2000},
        {0x800 | 0x1000000, 0x800},
        {0x80000000, 0x80000000},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.want, SelectWaitReason(c.word)) << std::hex << c.word;
    }
}

TEST(ProgressRules, RemoteDataSizes) {
    EXPECT_EQ(8u, RemoteSetJobInfoSize(103));
    for (uint32_t kind : {104u, 200u, 201u, 202u, 203u}) EXPECT_EQ(4u, RemoteSetJobInfoSize(kind));
    // Size 0 marks kinds whose data is not sent remotely; the dummy block of 15 bytes goes
    // instead.
    for (uint32_t kind : {3u, 4u, 22u, 23u, 101u, 102u, 204u}) {
        EXPECT_EQ(0u, RemoteSetJobInfoSize(kind));
    }
    EXPECT_EQ(15u, kKvmaDummyDataSize);
}

TEST(ProgressRules, TransportChoice) {
    // Unchanged, these inputs lead to the named pipe, so a row with another result shows the
    // effect of its own change.
    ProgressTransportInputs base;
    base.strPrinter = L"\\\\SRV\\Printer";
    base.strDataType = L"NT EMF 1.008";
    base.dwMajorVersion = 6;
    base.bDespoolSettingFound = true;
    base.dwDespoolSetting = 1;
    base.strComputer = L"HOST";

    const struct {
        const char* what;
        // The lambdas capture nothing, which lets them convert to this plain function pointer.
        void (*change)(ProgressTransportInputs&);
        ProgressTransport want;
    } cases[] = {
        {"shared, EMF, despooled", [](ProgressTransportInputs&) {}, ProgressTransport::NamedPipe},
        {"server is this computer", [](ProgressTransportInputs& i) { i.strComputer = L"srv"; },
         ProgressTransport::LocalRpc},
        {"local printer", [](ProgressTransportInputs& i) { i.strPrinter = L"Printer"; },
         ProgressTransport::Local},
        {"no printer part", [](ProgressTransportInputs& i) { i.strPrinter = L"\\\\SRV\\"; },
         ProgressTransport::Local},
        {"raw data", [](ProgressTransportInputs& i) { i.strDataType = L"RAW"; },
         ProgressTransport::Local},
        {"not NT", [](ProgressTransportInputs& i) { i.bPlatformNT = false; },
         ProgressTransport::Local},
        {"despool off", [](ProgressTransportInputs& i) { i.dwDespoolSetting = 0; },
         ProgressTransport::Local},
        {"despool value absent", [](ProgressTransportInputs& i) { i.bDespoolSettingFound = false; },
         ProgressTransport::Local},
        {"old system despools always",
         [](ProgressTransportInputs& i) {
             i.bDespoolSettingFound = false;
             // With version 6 a missing despool value means local, with version 5 it does not
             // matter.
             i.dwMajorVersion = 5;
         },
         ProgressTransport::NamedPipe},
    };
    for (const auto& c : cases) {
        ProgressTransportInputs in = base;
        c.change(in);
        ProgressTransportChoice choice = ChooseProgressTransport(in);
        EXPECT_EQ(c.want, choice.kind) << c.what;
        // A local choice has no server to compare.
        if (c.want != ProgressTransport::Local) {
            EXPECT_EQ(L"SRV", choice.strServer) << c.what;
        }
    }
}

TEST(ProgressRules, StripServerName) {
    EXPECT_EQ(L"Printer", StripServerName(L"\\\\SRV\\Printer"));
    EXPECT_EQ(L"Printer", StripServerName(L"Printer"));
    // With nothing after the server part, the name comes back unchanged.
    EXPECT_EQ(L"\\\\SRV\\", StripServerName(L"\\\\SRV\\"));
}

}  // namespace
