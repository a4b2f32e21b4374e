/*
 * Checks the starting values of a collision set, the ordering of ids in a pair, and the state
 * before any system exists.
 */
#include "collision/CollisionSystem.h"

#include <gtest/gtest.h>

using namespace vtl::collision;

namespace {

TEST(CollisionSystem, RecordsStartAsTheUserSeesThem)
{
    const CollisionSet set;
    EXPECT_EQ(set.id, 0u);
    EXPECT_EQ(set.name, "new collision set");
    EXPECT_TRUE(set.active);
    EXPECT_EQ(set.nearMiss, 0.0f);
    EXPECT_TRUE(set.groups[0].empty() && set.groups[1].empty());

    // The smaller id comes first whichever way round they are given, so (9, 4) and (4, 9) name the
    // same pair.
    const struct {
        unsigned a, b, first, second;
    } pairs[] = {{9, 4, 4, 9}, {4, 9, 4, 9}, {4, 4, 4, 4}};
    for (const auto& p : pairs) {
        const CollisionPair pair(p.a, p.b, -0.002);
        EXPECT_EQ(pair.first, p.first);
        EXPECT_EQ(pair.second, p.second);
        EXPECT_DOUBLE_EQ(pair.distance, -0.002);
    }
}

TEST(CollisionSystem, NoInstanceBeforeOneIsMade)
{
    // This holds only while nothing earlier in the same process has made a system.
    EXPECT_EQ(CollisionSystem::Get(), nullptr);
}

} // namespace
