/*
 * Checks Random, whose draws come first from a queue set by scriptDraws, in order, and then from
 * the system generator once the queue is empty. The fixture clears the queue after each test so
 * that scripted draws never carry into the next test. arc4random_uniform is expected to take the
 * scripted draw modulo its bound, to use no draw for bound 1 and to return 0 for bound 0.
 */
#include "platform/foundation/Random.h"

#include <gtest/gtest.h>

#include <set>

namespace {

class RandomTest : public ::testing::Test {
protected:
    void TearDown() override { Random::clearScript(); }
};

TEST_F(RandomTest, ScriptedDrawsComeFirstInOrderThenTheSystem)
{
    Random::scriptDraws({430, 0, 0xFFFFFFFFu});
    EXPECT_EQ(Random::arc4random(), 430u);
    EXPECT_EQ(Random::arc4random(), 0u);
    EXPECT_EQ(Random::scriptedDrawsLeft(), 1u);
    EXPECT_EQ(Random::arc4random(), 0xFFFFFFFFu);
    EXPECT_EQ(Random::scriptedDrawsLeft(), 0u);

    // The system generator: 64 draws are not all equal (a chance of 2^-2016 of a false failure).
    std::set<std::uint32_t> seen;
    for (int i = 0; i < 64; ++i)
        seen.insert(Random::arc4random());
    EXPECT_GT(seen.size(), 1u);
}

TEST_F(RandomTest, ScriptReplacesAndClears)
{
    Random::scriptDraws({1, 2, 3});
    // A new script replaces the old one instead of appending to it, so the first draw is 9 and not
    // 1.
    Random::scriptDraws({9});
    EXPECT_EQ(Random::arc4random(), 9u);
    Random::scriptDraws({5, 6});
    // Clearing drops the draws 5 and 6 before any is taken.
    Random::clearScript();
    EXPECT_EQ(Random::scriptedDrawsLeft(), 0u);
}

TEST_F(RandomTest, UniformStaysBelowItsBound)
{
    Random::scriptDraws({1000, 7});
    // 1000 % 567 gives 433, the scripted draw reduced below the bound.
    EXPECT_EQ(Random::arc4random_uniform(567), 1000u % 567);
    // Because bound 1 takes no draw, the following call still receives the scripted 7.
    EXPECT_EQ(Random::arc4random_uniform(1), 0u); // takes no draw
    EXPECT_EQ(Random::arc4random_uniform(430), 7u);

    std::set<std::uint32_t> seen;
    // 2000 unscripted draws must each stay below 5 and together hit all five values.
    for (int i = 0; i < 2000; ++i) {
        const auto v = Random::arc4random_uniform(5);
        ASSERT_LT(v, 5u);
        seen.insert(v);
    }
    EXPECT_EQ(seen.size(), 5u);
    EXPECT_EQ(Random::arc4random_uniform(0), 0u);
}

} // namespace
