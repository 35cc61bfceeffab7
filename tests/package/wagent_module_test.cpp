// The built stand-in status agent control library, bound by name.
#include <gtest/gtest.h>

#include <string>

#include "config/win_handles.h"
#include "support/sim_scenario.h"
#include "comm/wagent_defs.h"

namespace {

struct WAgent {
    UniqueModule module;
    PFN_InstallWAgent Install = nullptr;
    PFN_StartWAgent Start = nullptr;
    PFN_CheckWAgent Check = nullptr;
    PFN_UninstallWAgent Uninstall = nullptr;

    // A failed ASSERT returns from this method only, so callers wrap it in ASSERT_NO_FATAL_FAILURE
    // to stop the test as well.
    void Load() {
        module.reset(LoadLibraryW(PackageModulePath(L"KVWAGENT.dll").c_str()));
        ASSERT_TRUE(module.valid());
        // BindExport uses EXPECT, so all missing entries are reported together before the check
        // below ends the load.
        BindExport(module.get(), Install, "InstallWAgent");
        BindExport(module.get(), Start, "StartWAgent");
        BindExport(module.get(), Check, "CheckWAgent");
        BindExport(module.get(), Uninstall, "UninstallWAgent");
        ASSERT_FALSE(testing::Test::HasFailure());  // never call a missing entry
    }
};

const char kPrinter[] = "Korva KV-1000";

TEST(WAgentModule, ScriptedStateChangesWithCallsAndScenario) {
    // The agent starts as not installed. The first three CheckWAgent calls pass through and the
    // fourth returns -7, so adding or removing a Check below shifts the injected result.
    SimScenario files(
        "[wagent]\nstate = -1\n[calls]\nCheckWAgent = pass times=3\n"
        "CheckWAgent = -7 times=1\n");
    WAgent agent;
    ASSERT_NO_FATAL_FAILURE(agent.Load());
    int state = 99;
    ASSERT_EQ(agent.Check(kPrinter, &state), 0);
    EXPECT_EQ(state, -1);
    EXPECT_LT(agent.Start(kPrinter, 1), 0);  // not installed
    EXPECT_EQ(agent.Install(kPrinter), 0);
    ASSERT_EQ(agent.Check(kPrinter, &state), 0);
    EXPECT_EQ(state, 0);
    EXPECT_EQ(agent.Start(kPrinter, 1), 0);
    ASSERT_EQ(agent.Check(kPrinter, &state), 0);
    EXPECT_EQ(state, 1);
    EXPECT_EQ(agent.Check(kPrinter, &state), -7);  // injected
    EXPECT_EQ(agent.Uninstall(kPrinter), 0);
    EXPECT_LT(agent.Install(nullptr), 0);

    // The module stays loaded and must pick up the new file on its next call. The new text has no
    // [calls] section, and its state replaces the one reached through the calls above.
    files.Rewrite("[wagent]\nstate = 2\n");
    ASSERT_EQ(agent.Check(kPrinter, &state), 0);
    EXPECT_EQ(state, 2);
    std::string log = files.Log();
    EXPECT_NE(log.find("StartWAgent(printer=\"Korva KV-1000\", start=1) -> 0"), std::string::npos)
        << log;
    EXPECT_NE(log.find("CheckWAgent(printer=\"Korva KV-1000\") -> 0 state=2"), std::string::npos);
}

TEST(WAgentModule, WithoutAgentSectionTheAgentRuns) {
    // With no [wagent] section the state must be 1, the same value that a successful Start gives
    // in the test above.
    SimScenario files("# no agent section\n");
    WAgent agent;
    ASSERT_NO_FATAL_FAILURE(agent.Load());
    int state = 99;
    ASSERT_EQ(agent.Check(kPrinter, &state), 0);
    EXPECT_EQ(state, 1);
}

}  // namespace
