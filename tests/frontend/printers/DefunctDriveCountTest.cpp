// The controller section's count of defunct disk drives: failed hard
// drives only, never the back end's placeholder for rejected members.
#include "tests/frontend/ListingWorlds.h"

#include "RaidModel/Interface/objects/physical/Channel.h"
#include "RaidModel/Interface/objects/physical/HardDrive.h"
#include "frontend/arguments/ArgumentHelpers.h"
#include "frontend/printers/ControllerPrinter.h"
#include "frontend/printers/DefunctDrives.h"
#include "frontend/printers/PrintLines.h"
#include "frontend/settings/Globals.h"

#include <gtest/gtest.h>

using namespace FrontendTest;

namespace {

constexpr int Online = 0;
constexpr int Failed = 2;

class DefunctDriveCount : public testing::Test {
protected:
    void SetUp() override { Frontend::resetSettings(); }
    SASChannel* channel(unsigned long id)
    {
        auto* made = new SASChannel(controller, id, static_cast<EnumSpeed>(403));
        controller->addChild(made);
        return made;
    }
    std::string countLine()
    {
        const std::string text = listing([&] { printAdapter(controller); });
        const std::string label = formattedLabel(1, "Defunct Disk Drive Count") + ": ";
        const std::size_t at = text.find(label);
        return at == std::string::npos ? "(none)" : text.substr(at + label.size(), text.find('\n', at) - at - label.size());
    }
    TestSystem system{{}};
    TestAdapter* controller = newController(system, 0, false);
};

} // namespace

TEST_F(DefunctDriveCount, CountsFailedDrivesAndNotTheRejectedMembersPlaceholder)
{
    SASChannel* bus = channel(0);
    addDrive(controller, bus, 1, 1172123568ull, Online);
    addDrive(controller, bus, 3, 1172123568ull, Failed);
    addDrive(controller, bus, 4, 1172123568ull, Failed);
    EXPECT_EQ(countLine(), "2");

    // The placeholder the back end keeps for rejected members: a failed
    // hard drive at channel 0xFFFF, device 0xFFFFFFFF.
    HardDrive* placeholder = addDrive(controller, channel(0xFFFF), 0xFFFFFFFFul, 0, Failed);
    EXPECT_TRUE(isRejectedMemberPlaceholder(placeholder));
    EXPECT_EQ(countLine(), "2");
}

TEST_F(DefunctDriveCount, TheRuleForEachKindOfDevice)
{
    struct Case {
        unsigned long channel;
        unsigned long device;
        int state;
        bool defunct;
    };
    const Case cases[] = {
        {0, 5, Failed, true},
        {0, 5, Online, false},
        {0, 255, Failed, false},          // not counted by its device id
        {0, 0x100FF, Failed, false},      // 255 in the low 16 bits
        {0, 0x10005, Failed, true},       // a LUN above a real target
        {0xFFFF, 0xFFFFFFFFul, Failed, false},
        {0xFFFF, 7, Failed, false},
        {2, 0xFFFF, Failed, false},
    };
    for (const Case& c : cases) {
        HardDrive* drive = addDrive(controller, channel(c.channel), c.device, 1172123568ull, c.state);
        EXPECT_EQ(isDefunctDiskDrive(drive), c.defunct) << c.channel << "," << c.device << " state " << c.state;
    }
    EXPECT_FALSE(isDefunctDiskDrive(nullptr));
    EXPECT_FALSE(isRejectedMemberPlaceholder(nullptr));
}
