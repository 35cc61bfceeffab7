/*
 * Feeds CDetailProgressState one job record per update, as a timer would, and checks what it would
 * show after each. A null pointer stands for "no job". The state carries over between updates, so
 * every expectation depends on the calls before it in the same test.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "window/detail_progress_state.h"

namespace {

// The maximum of 200 and the remaining time of 42 differ from the 100 and 0 of a completed job, so
// the tests can see them being replaced. A param of 0 makes a record without progress information.
PMJobRecord Job(uint32_t id, uint32_t progress, uint32_t param = 1) {
    PMJobRecord r;
    std::memset(&r, 0, sizeof(r));
    r.dwJobId = id;
    r.dwParam = param;
    r.dwProgress = progress;
    r.dwProgressMax = 200;
    r.dwRemainTime = 42;
    return r;
}

TEST(DetailProgressState, JobRunsEndsAndShowsCompleteOnce) {
    CDetailProgressState state;
    state.Update(nullptr);
    EXPECT_FALSE(state.IsValid());
    EXPECT_TRUE(state.ShowCompletion());

    PMJobRecord job = Job(5, 30);
    ProgressTimerEffects e = state.Update(&job);
    EXPECT_TRUE(state.IsValid());
    EXPECT_TRUE(e.bReloadInkTank);
    EXPECT_EQ(0, e.iInkOrderClear);  // no earlier job
    job = Job(5, 60);
    e = state.Update(&job);
    EXPECT_FALSE(e.bReloadInkTank);
    EXPECT_EQ(60u, state.Record().dwProgress);

    // The job left the meter: shown complete for one update, then cleared.
    state.Update(nullptr);
    EXPECT_TRUE(state.IsValid());
    EXPECT_TRUE(state.JobFinished());
    EXPECT_EQ(100u, state.Record().dwProgress);
    EXPECT_EQ(100u, state.Record().dwProgressMax);
    EXPECT_EQ(1u, state.Record().dwRemainTimeValid);
    EXPECT_EQ(0u, state.Record().dwRemainTime);
    state.Update(nullptr);
    EXPECT_FALSE(state.IsValid());
    EXPECT_FALSE(state.JobFinished());

    // The next job clears the ink-order disable state.
    job = Job(7, 10);
    e = state.Update(&job);
    // 2 is the answer when the earlier job had already left the display; a job that follows
    // directly on a running one gives 1.
    EXPECT_EQ(2, e.iInkOrderClear);
    EXPECT_EQ(7u, state.LastJobId());
}

TEST(DetailProgressState, NextJobWhileOneRunsFinishesTheFirstBeforeTakingIt) {
    CDetailProgressState state;
    state.Update(nullptr);
    PMJobRecord first = Job(5, 30), second = Job(6, 0);
    state.Update(&first);
    ProgressTimerEffects e = state.Update(&second);
    EXPECT_EQ(1, e.iInkOrderClear);
    EXPECT_TRUE(e.bReloadInkTank);
    EXPECT_EQ(5u, state.Record().dwJobId);  // the first, shown complete
    EXPECT_TRUE(state.JobFinished());
    // The new id is noted one update before its record is shown.
    EXPECT_EQ(6u, state.LastJobId());

    e = state.Update(&second);
    EXPECT_EQ(6u, state.Record().dwJobId);
    EXPECT_FALSE(state.JobFinished());
    EXPECT_EQ(0, e.iInkOrderClear);  // already cleared for this job
}

TEST(DetailProgressState, CancelledJobAndRecordsWithoutProgressAreNotShownComplete) {
    CDetailProgressState state;
    state.Update(nullptr);
    PMJobRecord job = Job(5, 30);
    state.Update(&job);
    // Makes the next empty update drop the job at once, without the complete step.
    state.ClearShowCompletion();
    state.Update(nullptr);
    EXPECT_FALSE(state.IsValid());
    EXPECT_FALSE(state.JobFinished());

    // A record without progress information counts as no record.
    state.Update(&job);
    PMJobRecord noProgress = Job(9, 0, 0);
    state.Update(&noProgress);
    // The cancellation counted for one ending only: job 5 was taken up again and is now shown
    // complete.
    EXPECT_TRUE(state.JobFinished());
    EXPECT_EQ(5u, state.Record().dwJobId);
}

}  // namespace
