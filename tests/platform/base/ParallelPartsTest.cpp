#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <vector>

#include "platform/base/ParallelParts.h"

using General::PartsFor;
using General::RunInParts;

TEST(ParallelParts, CutsAJobIntoOnePartForEachShareUpToTheCoresAndTheMost) {
    EXPECT_EQ(PartsFor(0, 100), 1u);
    EXPECT_EQ(PartsFor(99, 100), 1u);
    EXPECT_EQ(PartsFor(250, 100, 2), 2u);
    EXPECT_EQ(PartsFor(1'000'000, 100, 1), 1u);
    EXPECT_EQ(PartsFor(10, 0, 1), 1u) << "a share of none is taken as one";
    EXPECT_LE(PartsFor(1'000'000, 1), 8u);
}

// Every item is worked on exactly once, by the part whose slice holds it, whatever the count
// and the number of parts.
TEST(ParallelParts, WorksOnEveryItemOnceInSlicesThatFollowEachOther) {
    const struct {
        size_t count;
        size_t parts;
    } cases[] = {{0, 1}, {1, 1}, {1, 3}, {7, 3}, {10'000, 8}, {9, 9}};
    for (const auto& [count, parts] : cases) {
        SCOPED_TRACE(testing::Message() << count << " items in " << parts << " parts");
        std::vector<std::atomic<int>> seen(count);
        std::vector<std::pair<size_t, size_t>> slices(parts);
        RunInParts(parts, count, [&](size_t part, size_t begin, size_t end) {
            slices[part] = {begin, end};
            for (size_t i = begin; i < end; ++i) ++seen[i];
        });
        for (size_t i = 0; i < count; ++i) ASSERT_EQ(seen[i], 1) << "item " << i;
        EXPECT_EQ(slices.front().first, 0u);
        EXPECT_EQ(slices.back().second, count);
        for (size_t part = 1; part < parts; ++part)
            EXPECT_EQ(slices[part].first, slices[part - 1].second);
    }
}

// A part that fails does not end the program from its thread: the caller gets the exception
// once the other parts have done their work.
TEST(ParallelParts, GivesAPartsExceptionToTheCallerAfterTheOtherPartsHaveEnded) {
    std::atomic<int> done = 0;
    EXPECT_THROW(RunInParts(4, 400,
                            [&](size_t part, size_t begin, size_t end) {
                                if (part == 2) throw std::runtime_error("part 2");
                                done += static_cast<int>(end - begin);
                            }),
                 std::runtime_error);
    EXPECT_EQ(done, 300);
}
