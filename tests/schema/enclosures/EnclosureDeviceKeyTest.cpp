// Key texts and identities of the enclosure-side classes: enclosure
// processors, storage enclosures, drive cages, expanders and external
// array controllers.
#include "schema/enclosures/DriveCage.h"
#include "schema/enclosures/Expander.h"
#include "schema/controllers/ExternalArrayController.h"
#include "schema/enclosures/SEP.h"
#include "schema/enclosures/SEPVocabulary.h"
#include "schema/enclosures/StorageEnclosure.h"
#include "tests/schema/DeviceHandles.h"
#include "tests/schema/IdentityTables.h"

#include <gtest/gtest.h>

using namespace SchemaTest;

namespace {

using Schema::DriveCage;
using Schema::StorageEnclosure;

// Takes bus, target and port, which together name a cage. The installed drives are optional
// because they play no part in its identity; tests that look at them pass their own map.
Common::shared_ptr<DriveCage> cage(unsigned char bus, unsigned char target, const std::string& port,
                                   const PhysicalDriveMap& installed = PhysicalDriveMap(16))
{
    return make<DriveCage>(bus, target, port, installed);
}

// The identifier comes first here, although the constructor takes box, serial, identifier and a
// last number, fixed at 0. A test that needs another last number, such as the 9 read back through
// nonDiskDriveNumber(), calls make itself.
Common::shared_ptr<StorageEnclosure> enclosure(const std::string& id, unsigned char box = 1,
                                               const std::string& serial = "SN1")
{
    return make<StorageEnclosure>(box, serial, id, 0);
}

// Key text and identity use different parts of the handle. The text takes the BMIC index, while
// equality compares adapter and address. So h7 and otherAddress both print index 7 yet are two
// devices, while h7 and other7 have indexes 7 and 8 and are one.
TEST(HandleKeyedDevices, KeyedByStorageSystemAndBmicIndexKnownByHandle)
{
    DevicePtr root = newRoot();
    auto ac = attach(root, controller("K"));
    auto hba = attach(root, make<Schema::HostBusAdapter>("hba"));
    hba->Receive(Core::Attribute("ATTR_NAME_WWN_PORT", "H"));
    auto box = attach(ac, enclosure("U"));
    const std::string h7 = deviceHandle("A1", 7, "CISS:0000000000000007");
    // The parent part is the storage system's key, not the direct parent's: the SEP attached to
    // box becomes AC:K,S:9 with no trace of the enclosure. Index 0 is a real index and prints as
    // E:0. With no storage system above, the comma stays, giving ,S:7.
    expectKeys({
        {"SEP below a controller", attach(ac, make<Schema::SEP>(h7)), "AC:K,S:7"},
        {"SEP below an enclosure", attach(box, make<Schema::SEP>(deviceHandle("A1", 9, "x"))), "AC:K,S:9"},
        {"expander index 0", attach(ac, make<Schema::Expander>(deviceHandle("A1", 0, "e"))), "AC:K,E:0"},
        {"expander below an adapter", attach(hba, make<Schema::Expander>(deviceHandle("A1", 3, "e"))), "HBA:H,E:3"},
        {"external controller", attach(ac, make<Schema::ExternalArrayController>(deviceHandle("A1", 5, "x"))),
         "AC:K,EAC:5"},
        {"no storage system", make<Schema::SEP>(h7), ",S:7"},
    });
    EXPECT_EQ("7", make<Schema::SEP>(h7)->getValueFor(Interface::StorageMod::SEP::ATTR_NAME_DEVICE_NUMBER));

    // Same adapter key and address: the same device, whatever else differs.
    const std::string other7 = deviceHandle("A1", 8, "CISS:0000000000000007", "/dev/sg9");
    // This handle and the next keep index 7 and change one identity field each, so a false match
    // can be traced to that field.
    const std::string otherAddress = deviceHandle("A1", 7, "CISS:0000000000000008");
    const std::string otherAdapter = deviceHandle("A2", 7, "CISS:0000000000000007");
    expectIdentities({
        {"SEP, other free fields", make<Schema::SEP>(h7), make<Schema::SEP>(other7), true},
        {"SEP, other address", make<Schema::SEP>(h7), make<Schema::SEP>(otherAddress), false},
        {"SEP, other adapter", make<Schema::SEP>(h7), make<Schema::SEP>(otherAdapter), false},
        {"expander, other free fields", make<Schema::Expander>(h7), make<Schema::Expander>(other7), true},
        {"expander, same index other address", make<Schema::Expander>(h7), make<Schema::Expander>(otherAddress),
         false},
        {"external controller, other free fields", make<Schema::ExternalArrayController>(h7),
         make<Schema::ExternalArrayController>(other7), true},
        {"external controller, same index other device", make<Schema::ExternalArrayController>(h7),
         make<Schema::ExternalArrayController>(otherAdapter), false},
        {"expander and SEP of one handle", make<Schema::SEP>(h7), make<Schema::Expander>(h7), false},
    });
}

// Neither adapter has received a port name, so only the handle can tell them apart, in the key
// text as well as in the comparison. The two handles differ in nothing but the adapter path.
TEST(HandleKeyedDevices, AdaptersWithoutIdentityAreKeptApartByTheirHandles)
{
    auto first = make<Schema::HostBusAdapter>(deviceHandle("/sys/devices/pci0000:00/0000:00:05.0", 0, ""));
    auto second = make<Schema::HostBusAdapter>(deviceHandle("/sys/devices/pci0000:00/0000:00:06.0", 0, ""));
    EXPECT_NE(first->toString(), second->toString());
    EXPECT_FALSE(*second == *first);
    EXPECT_TRUE(*make<Schema::HostBusAdapter>(deviceHandle("/sys/devices/pci0000:00/0000:00:05.0", 0, "")) == *first);
}

// The two expanders agree in adapter and address and differ only in node path, so the second must
// be matched to the first instead of becoming a second child.
TEST(HandleKeyedDevices, RediscoveredExpanderKeepsItsOwnHandle)
{
    DevicePtr root = newRoot();
    auto ac = attach(root, controller("K"));
    auto expander = attach(ac, make<Schema::Expander>(deviceHandle("A1", 4, "e", "/dev/sg1")));
    ac->receive(DevicePtr(make<Schema::Expander>(deviceHandle("A1", 4, "e", "/dev/sg2"))));
    // A fatal check, because the next line dereferences the first child and must not run on an
    // empty list.
    ASSERT_EQ(1, std::distance(ac->beginChild(), ac->endChild()));
    EXPECT_EQ(expander.get(), ac->beginChild()->get());
    EXPECT_EQ("/dev/sg1", Core::SysMod::handleField(expander->handle(), Core::SysMod::HandleField::NodePath));
}

// The key text sets off bus, target and port with colons. An empty port keeps its colon, as in
// DC:2:0: for bus 2, target 0.
TEST(DriveCageIdentity, LocationAndPortNameTheCage)
{
    DevicePtr root = newRoot();
    auto ac = attach(root, controller("K"));
    auto box = attach(ac, enclosure("U"));
    expectKeys({
        {"bus 0 target 3 port 1A", attach(box, cage(0, 3, "1A")), "AC:K,DC:0:3:1A"},
        {"empty port", attach(box, cage(2, 0, "")), "AC:K,DC:2:0:"},
    });
    // Without separators these pairs would share a key text.
    EXPECT_NE(attach(box, cage(1, 12, "A"))->toString(), attach(box, cage(11, 2, "A"))->toString());
    // Here the boundary moves between target and port: 1, 1, 2A and 1, 12, A would both run
    // together as 112A.
    EXPECT_NE(attach(box, cage(1, 1, "2A"))->toString(), attach(box, cage(1, 12, "A"))->toString());
    // Ports are compared exactly, without trimming, so 1 and 1 followed by a blank are two cages.
    expectIdentities({
        {"other installed drives", cage(1, 2, "1A", mapOf(16, {1})), cage(1, 2, "1A", mapOf(16, {2})), true},
        {"port of other length", cage(1, 2, "1"), cage(1, 2, "1 "), false},
        {"other target", cage(1, 2, "1A"), cage(1, 3, "1A"), false},
        {"an enclosure", cage(1, 2, "1A"), enclosure("U"), false},
    });
}

// Since the map takes no part in matching, the second cage is recognised as the first. Its map
// must then be carried over, or the tree would go on showing the old drives.
TEST(DriveCageIdentity, RediscoveryTakesTheNewInstalledDrives)
{
    DevicePtr root = newRoot();
    auto ac = attach(root, controller("K"));
    auto existing = attach(ac, cage(1, 2, "1A", mapOf(16, {1})));
    ac->receive(DevicePtr(cage(1, 2, "1A", mapOf(16, {1, 5}))));
    EXPECT_EQ(1, std::distance(ac->beginChild(), ac->endChild()));
    EXPECT_EQ(mapOf(16, {1, 5}), existing->installedDriveList());
}

TEST(StorageEnclosureIdentity, KnownByUniqueIdentifier)
{
    DevicePtr root = newRoot();
    auto ac = attach(root, controller("K"));
    auto hba = attach(root, make<Schema::HostBusAdapter>("hba"));
    hba->Receive(Core::Attribute("ATTR_NAME_WWN_PORT", "H"));
    expectKeys({
        {"below a controller", attach(ac, enclosure("U")), "AC:K,SE:U"},
        {"below an adapter", attach(hba, enclosure("U")), "HBA:H,SE:U"},
    });
    // Box 0 is a real value and is published as the text 0; an empty serial number reads back as
    // empty text.
    auto plain = enclosure("U", 0, "");
    EXPECT_EQ("0", plain->getValueFor("ATTR_NAME_BOX"));
    EXPECT_EQ("", plain->getValueFor("ATTR_NAME_SERIAL_NUMBER"));
    expectIdentities({
        {"other box and serial", enclosure("U", 1, "A"), enclosure("U", 2, "B"), true},
        {"trailing blank", enclosure("U"), enclosure("U "), false},
    });
}

TEST(StorageEnclosureIdentity, RediscoveryReplacesLocationsAndProcessorButKeepsDriveHandles)
{
    DevicePtr root = newRoot();
    auto ac = attach(root, controller("K"));
    auto existing = enclosure("U");
    // The same location added twice counts twice, so the list keeps duplicates. After the
    // rediscovery a size of 2 rules out appending, which would give 4, and the values 1 and 3 rule
    // out that the old list stayed.
    existing->AddDriveCageLocation({2, 0});
    existing->AddDriveCageLocation({2, 0});
    ASSERT_EQ(2u, existing->driveCageLocationList().size());
    existing->driveHandleList.push_back("drive-1");
    attach(ac, existing);

    auto newer = make<StorageEnclosure>(3, "SN", "U", 9);
    newer->AddDriveCageLocation({1, 0});
    newer->AddDriveCageLocation({3, 0});
    newer->sepDevice = DevicePtr(make<Schema::SEP>(deviceHandle("A1", 1, "s")));
    // The newer enclosure is filled in completely before this call, because the hand-over to the
    // existing one happens inside it.
    ac->receive(DevicePtr(newer));

    ASSERT_EQ(2u, existing->driveCageLocationList().size());
    auto it = existing->driveCageLocationList().begin();
    EXPECT_EQ(1, it->first);
    EXPECT_EQ(3, (++it)->first);
    EXPECT_EQ(9, existing->nonDiskDriveNumber());
    EXPECT_EQ(newer->sepDevice.get(), existing->sepDevice.get());
    ASSERT_EQ(1u, existing->driveHandleList.size());
    EXPECT_EQ("3", existing->getValueFor("ATTR_NAME_BOX"));
}

TEST(SEPFeatures, ZoningAndStaticModesFollowProductAndRevision)
{
    namespace Sep = Interface::StorageMod::SEP;
    struct Case {
        const char* product;
        const char* revision; // nullptr: not published
        bool zoning;
        bool staticModes;
    };
    // Products match with their blank padding to 16 characters: VX-ENCL-ZN20 without its four
    // blanks has no zoning even at 4.0. Revisions compare as decimal numbers, so 3.1 counts as
    // 3.10 and passes while 3.09 fails. Blanks around 3.5 do no harm; a missing or non-numeric
    // revision gives neither feature.
    const Case cases[] = {
        {"VX-ENCL-ZN20    ", "3.10", true, false},
        {"VX-ENCL-ZN20    ", "3.1", true, false},
        {"VX-ENCL-ZN20    ", "3.09", false, false},
        {"VX-ENCL-ZN10    ", " 3.5 ", true, false},
        {"VX-ENCL-ZN20", "4.0", false, false},
        {"VX-ENCL-ZN20    ", nullptr, false, false},
        {"VX-ENCL-ZN20    ", "rev", false, false},
        {"VX-BLADE-SASMOD ", "2", false, true},
        {"VX-ENCL-SZ2     ", "2.00", false, true},
        {"VX-ENCL-SZ2     ", "1.99", false, false},
    };
    for (const Case& c : cases) {
        auto sep = make<Schema::SEP>(deviceHandle("A1", 1, "s"));
        sep->Receive(Core::Attribute(Sep::ATTR_NAME_PRODUCT_ID, c.product));
        if (c.revision != nullptr)
            sep->Receive(Core::Attribute(Sep::ATTR_NAME_FIRMWARE_REVISION, c.revision));
        // The null check is needed for the message too: streaming a null char pointer is undefined
        // behaviour.
        EXPECT_EQ(c.zoning, sep->SupportSEPZoning()) << c.product << " " << (c.revision ? c.revision : "-");
        EXPECT_EQ(c.staticModes, sep->SupportsStaticZoningModes()) << c.product << " " << (c.revision ? c.revision : "-");
    }
    EXPECT_EQ(Sep::ATTR_VALUE_SEP_TYPE_SSP, Schema::SEP::sepType(3));
    EXPECT_EQ(Sep::ATTR_VALUE_SEP_TYPE_DIRECT_I2C, Schema::SEP::sepType(4));
    // Codes without a type of their own fall back to the simple type. The cast prints a failing
    // code as a number, not as a character.
    for (unsigned char code : {0, 5, 255})
        EXPECT_EQ(Sep::ATTR_VALUE_SEP_TYPE_SIMPLE, Schema::SEP::sepType(code)) << int(code);
}

} // namespace
