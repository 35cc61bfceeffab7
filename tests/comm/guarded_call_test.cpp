/*
 * Calls functions of a separately loaded module through GuardedCall and checks that a hardware
 * fault turns into the given fallback value while the process goes on. The fixture loads the
 * module and looks up one faulting and one harmless function; other exports are looked up by the
 * tests that need them. The harmless function is called again after the faults to show that the
 * guard still works. Further tests cover faults the module handles itself and C++ exceptions, both
 * of which the guard has to leave alone.
 */
#include <gtest/gtest.h>

#include <thread>

#include "comm/guarded_call.h"
#include "config/win_handles.h"
#include "support/test_support.h"

namespace {
using PFN_Int = int (*)(int);

class GuardedCallTest : public ::testing::Test {
  protected:
    void SetUp() override {
        m_module.reset(LoadLibraryW((TestBinDir() + L"faulting_module.dll").c_str()));
        ASSERT_TRUE(m_module);
        m_fault = reinterpret_cast<PFN_Int>(
            reinterpret_cast<void*>(GetProcAddress(m_module.get(), "FaultNow")));
        m_add = reinterpret_cast<PFN_Int>(
            reinterpret_cast<void*>(GetProcAddress(m_module.get(), "AddOne")));
        ASSERT_NE(m_fault, nullptr);
        ASSERT_NE(m_add, nullptr);
    }
    // Owns the module. The function pointers below are valid only while it stays loaded.
    UniqueModule m_module;
    PFN_Int m_fault = nullptr;
    PFN_Int m_add = nullptr;
};
}  // namespace

TEST_F(GuardedCallTest, FaultInForeignModuleBecomesResultAndProcessGoesOn) {
    EXPECT_EQ(GuardedCall([&] { return m_add(41); }, -99), 42);
    // Many faults in a row show that each one leaves the guard ready for the next.
    for (int i = 0; i < 200; ++i) {
        ASSERT_EQ(GuardedCall([&] { return m_fault(i); }, -99), -99);
    }
    EXPECT_EQ(GuardedCall([&] { return m_add(1); }, -99), 2);
}

TEST_F(GuardedCallTest, NestedAndConcurrentGuardsStayApart) {
    int inner = 0;
    // The inner fault ends only the inner guard: the outer function goes on and returns 6 + 1 = 7.
    EXPECT_EQ(GuardedCall(
                  [&] {
                      inner = GuardedCall([&] { return m_fault(0); }, -99);
                      return m_add(6);
                  },
                  -99),
              7);
    EXPECT_EQ(inner, -99);
    int results[2] = {};
    // Each thread adds to its own element, and both are joined before the results are read, so no
    // lock is needed. The expected sums are 100 times -1 and 100 times 0 + 1.
    std::thread a([&] {
        for (int i = 0; i < 100; ++i) results[0] += GuardedCall([&] { return m_fault(i); }, -1);
    });
    std::thread b([&] {
        for (int i = 0; i < 100; ++i) results[1] += GuardedCall([&] { return m_add(0); }, -1);
    });
    a.join();
    b.join();
    EXPECT_EQ(results[0], -100);
    EXPECT_EQ(results[1], 100);
}

TEST_F(GuardedCallTest, EveryHardwareFaultBecomesResult) {
    const char* kinds[] = {"FaultNow", "DivideNow", "IllegalNow", "PrivilegedNow"};
    for (const char* kind : kinds) {
        const auto fn = reinterpret_cast<PFN_Int>(
            reinterpret_cast<void*>(GetProcAddress(m_module.get(), kind)));
        ASSERT_NE(fn, nullptr) << kind;
        for (int i = 0; i < 3; ++i) {
            unsigned long code = 0;
            struct Ctx {
                PFN_Int fn;
                int result;
            } ctx{fn, 0};
            // The lambda captures nothing, so it can be passed as a plain function pointer; the
            // function and its result travel through ctx. The argument 1 matters, because
            // IllegalNow and PrivilegedNow fault only for values from 0 up.
            EXPECT_FALSE(guarded_call_detail::RunGuarded(
                [](void* p) {
                    auto* c = static_cast<Ctx*>(p);
                    c->result = c->fn(1);
                },
                &ctx, &code))
                << kind;
            EXPECT_NE(code, 0u) << kind;
            EXPECT_EQ(GuardedCall([&] { return fn(1); }, -99), -99) << kind;
        }
    }
    EXPECT_EQ(GuardedCall([&] { return m_add(1); }, -99), 2);
}

TEST_F(GuardedCallTest, FaultTheModuleHandlesItselfStaysWithTheModule) {
    const auto handled = reinterpret_cast<PFN_Int>(
        reinterpret_cast<void*>(GetProcAddress(m_module.get(), "HandledFaultNow")));
    ASSERT_NE(handled, nullptr);
    // The module's own handler returns i + 100. A guard that stepped in first would give -99.
    for (int i = 0; i < 50; ++i) ASSERT_EQ(GuardedCall([&] { return handled(i); }, -99), i + 100);
}

TEST(GuardedCall, OtherExceptionsAreNotSwallowed) {
    // A C++ exception thrown through the guard still reaches its handler.
    bool caught = false;
    try {
        GuardedCall([]() -> int { throw 5; }, -99);
    } catch (int) {
        caught = true;
    }
    EXPECT_TRUE(caught);
}
