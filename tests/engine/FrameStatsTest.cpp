// The window's frame figures: the first frame carries the loading and stays out of the work
// per frame and its percentile; a run of one frame says only that.
#include <gtest/gtest.h>

#include "engine/platform/FrameStats.h"

using engine::FrameStats;

TEST(FrameStats, TheFirstFrameIsLeftOutOfTheWorkFigures) {
    FrameStats stats;
    EXPECT_EQ(stats.Summary(), "window frames: 0");
    stats.FrameDrawn(2.5);  // the loading
    EXPECT_GT(stats.FirstFrameSeconds(), 0);
    EXPECT_EQ(stats.Summary(), "window frames: 1");
    for (int i = 0; i < 19; ++i) stats.FrameDrawn(0.004);
    stats.FrameDrawn(0.010);  // one slow frame among twenty: the 95th percentile is the slow one
    EXPECT_EQ(stats.Frames(), 21);
    const std::string line = stats.Summary();
    EXPECT_NE(line.find("window frames: 20 in "), std::string::npos) << line;
    EXPECT_NE(line.find("work per frame 4.30 ms (95 % under 10.00 ms)"), std::string::npos) << line;
}
