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
    UniqueModule m_module;
    PFN_Int m_fault = nullptr;
    PFN_Int m_add = nullptr;
};
}  // namespace

TEST_F(GuardedCallTest, FaultInForeignModuleBecomesResultAndProcessGoesOn) {
    EXPECT_EQ(GuardedCall([&] { return m_add(41); }, -99), 42);
    for (int i = 0; i < 200; ++i) {
        ASSERT_EQ(GuardedCall([&] { return m_fault(i); }, -99), -99);
    }
    EXPECT_EQ(GuardedCall([&] { return m_add(1); }, -99), 2);
}

TEST_F(GuardedCallTest, NestedAndConcurrentGuardsStayApart) {
    int inner = 0;
    EXPECT_EQ(GuardedCall(
                  [&] {
                      inner = GuardedCall([&] { return m_fault(0); }, -99);
                      return m_add(6);
                  },
                  -99),
              7);
    EXPECT_EQ(inner, -99);
    int results[2] = {};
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
