// Tape drives, ports, phys and remote volumes: key texts, identities,
// clones and typed dispatch.
#include "core/module/KAVUModVocabulary.h"
#include "core/devicemodel/VisitorDevice.h"
#include "schema/enclosures/DriveCage.h"
#include "schema/enclosures/Phy.h"
#include "schema/enclosures/PhyVocabulary.h"
#include "schema/controllers/Port.h"
#include "schema/volumes/RemoteVolume.h"
#include "schema/volumes/RemoteVolumeVocabulary.h"
#include "schema/drives/TapeDrive.h"
#include "schema/drives/TapeDriveVocabulary.h"
#include "tests/schema/IdentityTables.h"

#include <gtest/gtest.h>

using namespace SchemaTest;
using Interface::KAVUMod::Device::ATTR_NAME_TYPE;

namespace {

namespace Remote = Interface::StorageMod::RemoteVolume;

Common::shared_ptr<Schema::RemoteVolume> remote(const char* identifier, const char* number)
{
    auto volume = make<Schema::RemoteVolume>();
    if (identifier != nullptr)
        volume->Receive(Core::Attribute(Remote::ATTR_NAME_VOLUME_UNIQUE_IDENTIFIER, identifier));
    if (number != nullptr)
        volume->Receive(Core::Attribute(Remote::ATTR_NAME_VOLUME_NUMBER, number));
    return volume;
}

Common::shared_ptr<Schema::DriveCage> cage() { return make<Schema::DriveCage>(1, 2, "1I", PhysicalDriveMap(16)); }

TEST(TapeDriveDevice, KeyedByTheStorageSystemAndNumber)
{
    DevicePtr root = newRoot();
    auto ac = attach(root, controller("K"));
    auto direct = attach(ac, make<Schema::TapeDrive>("tape-a", 9));
    auto inCage = attach(attach(ac, cage()), make<Schema::TapeDrive>("tape-b", 10));
    expectKeys({
        {"below the controller", direct, "AC:K,TD:9"},
        {"below a cage of the controller", inCage, "AC:K,TD:10"},
        {"not in a tree", make<Schema::TapeDrive>("tape-c", 3), ",TD:3"},
    });
    expectIdentities({
        {"same number, other handle", make<Schema::TapeDrive>("h1", 9), make<Schema::TapeDrive>("h2", 9), true},
        {"9 and 10", make<Schema::TapeDrive>("h", 9), make<Schema::TapeDrive>("h", 10), false},
        {"a phy of that number", make<Schema::Phy>(9), make<Schema::TapeDrive>("h", 9), false},
    });
    EXPECT_EQ("9", direct->getValueFor(Interface::StorageMod::TapeDrive::ATTR_NAME_DEVICE_NUMBER));
    EXPECT_EQ(Interface::StorageMod::TapeDrive::ATTR_VALUE_TYPE_TAPE_DRIVE, direct->getValueFor(ATTR_NAME_TYPE));

    auto widest = make<Schema::TapeDrive>("tape-handle", 65535);
    const DevicePtr copy = widest->clone();
    auto* tape = dynamic_cast<Schema::TapeDrive*>(copy.get());
    ASSERT_NE(nullptr, tape);
    EXPECT_EQ(65535, tape->tapeDriveNumber());
    EXPECT_EQ("tape-handle", tape->handle());
    EXPECT_EQ("65535", copy->getValueFor(Interface::StorageMod::TapeDrive::ATTR_NAME_DEVICE_NUMBER));
}

TEST(PortDevice, KeyedBelowItsController)
{
    DevicePtr root = newRoot();
    auto first = attach(root, controller("K"));
    auto second = attach(root, controller("L"));
    auto port0 = attach(first, make<Schema::Port>("controller-handle", 0));
    auto port1 = attach(first, make<Schema::Port>("controller-handle", 1));
    auto otherPort0 = attach(second, make<Schema::Port>("controller-handle", 0));
    expectKeys({
        {"port 2 in the tree", attach(first, make<Schema::Port>("h", 2)), "AC:K,Port:2"},
        {"not in a tree", make<Schema::Port>("h", 2), "xxx"},
    });
    expectIdentities({
        {"ports 0 and 1 of one controller", port0, port1, false},
        {"port 0 of two controllers", port0, otherPort0, false},
        {"a new port 0 against the placed one", port0, make<Schema::Port>("h", 0), true},
        {"a new port 1 against placed port 0", port0, make<Schema::Port>("h", 1), false},
        {"two new ports of one number", make<Schema::Port>("h", 4), make<Schema::Port>("h", 4), true},
        {"two new ports of two numbers", make<Schema::Port>("h", 4), make<Schema::Port>("h", 5), false},
    });
    const DevicePtr copy = port1->clone();
    auto* cloned = dynamic_cast<Schema::Port*>(copy.get());
    ASSERT_NE(nullptr, cloned);
    EXPECT_EQ(1, cloned->portNumber());
}

TEST(PortDevice, RediscoveryKeepsTheExistingNodes)
{
    DevicePtr root = newRoot();
    auto ac = attach(root, controller("K"));
    auto port0 = attach(ac, make<Schema::Port>("controller-handle", 0));
    auto port1 = attach(ac, make<Schema::Port>("controller-handle", 1));

    auto again = make<Schema::Port>("controller-handle", 1);
    again->Receive(Core::Attribute("ATTR_NAME_PORT_NAME", "2I"));
    ac->receive(DevicePtr(again));
    ac->receive(DevicePtr(make<Schema::Port>("controller-handle", 0)));

    std::vector<Core::Device*> children;
    for (auto child = ac->beginChild(); child != ac->endChild(); ++child)
        children.push_back(child->get());
    EXPECT_EQ((std::vector<Core::Device*>{port0.get(), port1.get()}), children);
    EXPECT_EQ("2I", port1->getValueFor("ATTR_NAME_PORT_NAME"));
    EXPECT_FALSE(again->hasParent());
}

TEST(PhyDevice, KeyedBelowItsParentByIndex)
{
    DevicePtr root = newRoot();
    auto ac = attach(root, controller("K"));
    auto pd = attach(ac, drive(3));
    auto phy0 = attach(pd, make<Schema::Phy>(0));
    expectKeys({
        {"phy 0 below a drive", phy0, pd->toString() + ",PY:0"},
        {"not in a tree", make<Schema::Phy>(7), ",PY:7"},
    });
    expectIdentities({
        {"index 5 below two parents", attach(attach(ac, drive(4)), make<Schema::Phy>(5)),
         attach(attach(ac, drive(5)), make<Schema::Phy>(5)), true},
        {"indices 5 and 6", make<Schema::Phy>(5), make<Schema::Phy>(6), false},
        {"a tape drive of that number", make<Schema::TapeDrive>("h", 5), make<Schema::Phy>(5), false},
    });
    // Small and large indices alike, twice each: the number is typed and a
    // second phy of an index reads the same.
    for (unsigned short index : {0, 7, 63, 64, 1000, 7}) {
        const Core::AttributeValue number =
            make<Schema::Phy>(index)->getPublicValueFor(Interface::StorageMod::Phy::ATTR_NAME_PHY_NUMBER);
        EXPECT_TRUE(number.holds<unsigned short>()) << index;
        EXPECT_EQ(std::to_string(index), number.text());
        EXPECT_EQ(index, number.get<unsigned short>());
    }
    auto phy7 = make<Schema::Phy>(7);
    const DevicePtr copy = phy7->clone();
    auto* cloned = dynamic_cast<Schema::Phy*>(copy.get());
    ASSERT_NE(nullptr, cloned);
    EXPECT_EQ(7, cloned->phyIndex());
    EXPECT_TRUE(copy->getPublicValueFor(Interface::StorageMod::Phy::ATTR_NAME_PHY_NUMBER).holds<unsigned short>());
}

TEST(RemoteVolumeDevice, KeyedByItsAttributes)
{
    DevicePtr root = newRoot();
    auto under = attach(attach(root, controller("K")), remote("X", "3"));
    auto bare = remote(nullptr, nullptr);
    expectKeys({
        {"identifier and number", remote("X", "3"), "RV:X,V:3"},
        {"number only", remote(nullptr, "3"), "RV:,V:3"},
        {"identifier only", remote("X", nullptr), "RV:X"},
        {"neither", bare, "RV:"},
        {"no prefix of the controller", under, "RV:X,V:3"},
    });
    expectIdentities({
        {"same identifier and number under two controllers", under,
         attach(attach(root, controller("L")), remote("X", "3")), true},
        {"other number", remote("X", "3"), remote("X", "4"), false},
        {"two volumes without identifier and number", remote(nullptr, nullptr), remote(nullptr, nullptr), false},
        {"a volume without them against itself", bare, bare, true},
        {"a volume without them against one with a number", remote(nullptr, "3"), bare, false},
    });

    auto volume = remote("X", "3");
    const DevicePtr copy = volume->clone();
    EXPECT_EQ("RV:X,V:3", copy->toString());
    volume->Receive(Core::Attribute(Remote::ATTR_NAME_VOLUME_NUMBER, "5"));
    EXPECT_EQ("RV:X,V:5", volume->toString());
    EXPECT_FALSE(*copy == *volume);
    EXPECT_EQ(Remote::ATTR_VALUE_TYPE_REMOTE_VOLUME, copy->getValueFor(ATTR_NAME_TYPE));
}

class PortAndTapeVisitor : public Core::VisitorDevice, public Schema::VisitorPort, public Schema::VisitorTapeDrive {
public:
    Core::OperationReturn visit(Schema::Port& port) override
    {
        seen.push_back("port " + std::to_string(port.portNumber()));
        return Core::OperationReturn();
    }
    Core::OperationReturn visit(Schema::TapeDrive& tape) override
    {
        seen.push_back("tape " + std::to_string(tape.tapeDriveNumber()));
        return Core::OperationReturn();
    }
    using Core::VisitorDevice::visit;
    std::vector<std::string> seen;
};

TEST(PeripheryDispatch, OnlyTheClassesAVisitorKnowsAreReached)
{
    PortAndTapeVisitor visitor;
    EXPECT_TRUE(make<Schema::Port>("h", 2)->performImpl(visitor));
    EXPECT_TRUE(make<Schema::TapeDrive>("h", 9)->performImpl(visitor));
    const Core::OperationReturn phy = make<Schema::Phy>(1)->performImpl(visitor);
    const Core::OperationReturn volume = make<Schema::RemoteVolume>()->performImpl(visitor);
    using Interface::KAVUMod::OperationReturn::ATTR_NAME_STATUS;
    using Interface::KAVUMod::OperationReturn::ATTR_VALUE_STATUS_PERFORM_NOT_REACHABLE;
    EXPECT_EQ(ATTR_VALUE_STATUS_PERFORM_NOT_REACHABLE, phy.getValueFor(ATTR_NAME_STATUS));
    EXPECT_EQ(ATTR_VALUE_STATUS_PERFORM_NOT_REACHABLE, volume.getValueFor(ATTR_NAME_STATUS));
    EXPECT_EQ((std::vector<std::string>{"port 2", "tape 9"}), visitor.seen);
}

} // namespace
