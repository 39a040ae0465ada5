#include "tests/support/rigs/ControllerProfile.h"
#include "transport/bmic/BmicSenseRecords.h"

#include <gtest/gtest.h>

namespace {

using EncryptionBootStatus =
    SenseEncryptionClass<SenseControllerCommand<SenseEncryptionBootStatusTrait>, SenseEncryptionBootStatusTrait, 8>;

TEST(SenseRecords, AnEncryptionStatusSenseAlwaysCarriesItsSubCommand)
{
    Sim::Environment sim;
    InfoTest::ControllerTree tree(sim.kernel());
    tree.rig.controller->setBlock(0x1E, std::vector<uint8_t>(512, 0));
    EncryptionBootStatus sense;
    sense.parameter = 0x1234;
    ASSERT_TRUE(sense(*tree.controller));
    const auto request = tree.rig.controller->requests().back();
    EXPECT_EQ(0x1E, request.opcode);
    EXPECT_EQ(8u, request.parameter);
    EXPECT_EQ(512u, request.length);
}

TEST(SenseRecords, TheCacheSubReadsShareTheLearnedSizeOfTheirCode)
{
    Sim::Environment sim;
    InfoTest::ControllerTree tree(sim.kernel());
    tree.rig.controller->setBlock(0xC1, std::vector<uint8_t>(1024, 0));
    SenseControllerCacheRamInfo first;
    ASSERT_TRUE(first(*tree.controller));
    EXPECT_EQ(512u, tree.controller->readSizeFromCacheFor(0xC1));
    tree.controller->WriteSizeToCacheFor(0xC1, 700);
    SenseControllerCacheRamInfo second;
    ASSERT_TRUE(second(*tree.controller));
    const auto requests = tree.rig.controller->requests();
    ASSERT_EQ(2u, requests.size()); // never probed
    EXPECT_EQ(0x30000u, requests[0].parameter);
    EXPECT_EQ(1, requests[0].driveIndex);
    EXPECT_EQ(512u, requests[0].length);
    EXPECT_EQ(700u, requests[1].length);
    EXPECT_EQ(700u, second.payload.size());
    EXPECT_EQ(0x30000u, second.parameter);
}

TEST(SenseRecords, PowerAndBoardPowerReadTheirDefaultSizes)
{
    Sim::Environment sim;
    InfoTest::ControllerTree tree(sim.kernel());
    tree.rig.controller->setBlock(0xEE, std::vector<uint8_t>(12, 0));
    tree.rig.controller->setBlock(0xED, std::vector<uint8_t>(4, 0));
    GetPowerMode power;
    GetTotalBoardPower board;
    ASSERT_TRUE(power(*tree.controller));
    ASSERT_TRUE(board(*tree.controller));
    const auto requests = tree.rig.controller->requests();
    ASSERT_EQ(2u, requests.size());
    EXPECT_EQ(12u, requests[0].length);
    EXPECT_EQ(4u, requests[1].length);
}

} // namespace
