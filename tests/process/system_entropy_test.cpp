// The desktop's entropy: a request larger than the system gives at once is filled whole.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>

#include "entropy.hpp"

TEST(SystemEntropy, FillsARequestLargerThanOneOfTheSystemsWhole) {
    // getentropy gives at most 256 bytes a call; the seed of a generator may ask for more.
    std::array<unsigned char, 1000> first{};
    std::array<unsigned char, 1000> second{};
    ASSERT_EQ(system_entropy(first.data(), first.size()), 0);
    ASSERT_EQ(system_entropy(second.data(), second.size()), 0);
    // Each of the last bytes is zero with a chance of 1 in 256; all of the last 200 only by a fault.
    EXPECT_TRUE(std::any_of(first.end() - 200, first.end(), [](unsigned char byte) { return byte != 0; }));
    EXPECT_NE(first, second);
}
