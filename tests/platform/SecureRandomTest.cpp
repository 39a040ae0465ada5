// The seam's secure random source: the operating system's pool on Linux,
// scripted bytes and then a fixed stream in the simulated kernel.
#include "platform/Kernel.h"
#include "platform/LinuxKernel.h"
#include "simulator/kernel/SimKernel.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace {

TEST(SecureRandom, TheOperatingSystemsPoolFillsTheWholeBuffer)
{
    Platform::LinuxKernel real;
    std::array<unsigned char, 4096> first{}, second{};
    ASSERT_TRUE(real.secureRandom(first.data(), first.size()));
    ASSERT_TRUE(real.secureRandom(second.data(), second.size()));
    EXPECT_NE(first, second);
    // A zero length asks for nothing.
    EXPECT_TRUE(real.secureRandom(nullptr, 0));
    EXPECT_FALSE(real.secureRandom(nullptr, 1));
}

TEST(SecureRandom, TheSimulatedSourceServesItsScriptThenItsOwnStream)
{
    Sim::Environment sim;
    sim->scriptRandomBytes({1, 2});
    sim->scriptRandomBytes({3});
    std::array<unsigned char, 5> drawn{};
    ASSERT_TRUE(Platform::current().secureRandom(drawn.data(), drawn.size()));
    EXPECT_EQ(1, drawn[0]);
    EXPECT_EQ(2, drawn[1]);
    EXPECT_EQ(3, drawn[2]);
    EXPECT_EQ(5u, sim->randomBytesDrawn());

    sim->failRandom(true);
    drawn.fill(0xAA);
    EXPECT_FALSE(Platform::current().secureRandom(drawn.data(), drawn.size()));
    EXPECT_EQ((std::array<unsigned char, 5>{}), drawn);
    sim->failRandom(false);
    EXPECT_TRUE(Platform::current().secureRandom(drawn.data(), drawn.size()));
}

} // namespace
