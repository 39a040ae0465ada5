// Finding a device's SCSI generic node: the address text the lookups are
// keyed by, and the node sysfs names for the address.
#include "fsaapi/os/scsi/FauxScsiGeneric.h"
#include "platform/Kernel.h"
#include "simulator/kernel/SimKernel.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

namespace {

TEST(OsScsiGeneric, AddressTextIsEachPartInDecimal)
{
    struct Case {
        FauxScsiAddress address;
        const char* text;
    };
    const Case cases[] = {
        {{3, 1, 0, 0}, "3:1:0:0"},
        {{12, 0, 127, 7}, "12:0:127:7"},
        {{-1, 2, 30, 0}, "-1:2:30:0"},
        {{INT_MAX, INT_MIN, 10, 100}, "2147483647:-2147483648:10:100"},
    };
    for (const Case& c : cases) {
        std::string text = "key ";
        faux_AppendScsiAddress(text, c.address);
        EXPECT_EQ(text, std::string("key ") + c.text);
    }
}

TEST(OsScsiGeneric, NodeNamedBySysfsForTheAddress)
{
    Sim::Environment sim;
    sim->addFile("/sys/class/scsi_device/3:1:0:0/device/generic/dev", "21:4\n");
    sim->addFile("/sys/class/scsi_device/3:1:2:0/device/generic/dev", "garbage\n");
    EXPECT_EQ(faux_FindScsiGenericNode(FauxScsiAddress{3, 1, 0, 0}), Platform::path("/dev/sg4"));
    EXPECT_EQ(faux_FindScsiGenericNode(FauxScsiAddress{3, 1, 2, 0}), "") << "an unreadable device number names no node";
    EXPECT_EQ(faux_FindScsiGenericNode(FauxScsiAddress{3, 1, 1, 0}), "")
        << "without the sysfs attribute the walk of /dev/sgN finds no node";
}

} // namespace
