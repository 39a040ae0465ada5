// The run's list of devices that did not answer: each named once, in the
// order first noted, one line each.
#include "common/streams/UnansweredDeviceList.h"
#include "tests/support/ScratchDir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

namespace {

TEST(UnansweredDeviceList, NamesEachDeviceOnceInTheOrderFirstNoted)
{
    TestSupport::ScratchDir scratch;
    Common::noteUnansweredDevice("/dev/sdq");
    Common::noteUnansweredDevice("/dev/mpt2ctl at CSMI:2:5000C50000000001");
    Common::noteUnansweredDevice("/dev/sdq");
    const std::string file = scratch.path("named");
    std::FILE* stream = std::fopen(file.c_str(), "w");
    ASSERT_NE(nullptr, stream);
    Common::nameUnansweredDevices(stream);
    ASSERT_EQ(0, std::fclose(stream));
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ("Device /dev/sdq did not answer.\n"
              "Device /dev/mpt2ctl at CSMI:2:5000C50000000001 did not answer.\n",
              text.str());
}

} // namespace
