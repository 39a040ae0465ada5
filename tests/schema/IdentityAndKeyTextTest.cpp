// Key texts and identities of every device class, from small trees.
#include "core/module/KAVUModVocabulary.h"
#include "schema/controllers/FailedArrayControllerVocabulary.h"
#include "schema/controllers/HostBusAdapterVocabulary.h"
#include "schema/logical/LogicalDriveVocabulary.h"
#include "schema/drives/PhysicalDriveVocabulary.h"
#include "tests/schema/IdentityTables.h"

#include <gtest/gtest.h>

using namespace SchemaTest;
using Schema::PhysicalDrive;

namespace {

namespace Hba = Interface::StorageMod::HostBusAdapter;
using Interface::KAVUMod::Device::ATTR_NAME_TYPE;

Common::shared_ptr<Schema::HostBusAdapter> adapter(std::initializer_list<std::pair<const char*, const char*>> attributes)
{
    auto hba = make<Schema::HostBusAdapter>("hba-handle");
    for (const auto& attribute : attributes)
        hba->Receive(Core::Attribute(attribute.first, attribute.second));
    return hba;
}

Common::shared_ptr<Schema::HostBusAdapter> adapterWithSasAddresses(std::initializer_list<const char*> addresses)
{
    auto hba = make<Schema::HostBusAdapter>("hba-handle");
    Common::list<Core::AttributeValue> list;
    for (const char* address : addresses)
        list.push_back(Core::AttributeValue(address));
    hba->Receive(Core::Attribute(Hba::ATTR_NAME_SAS_ADDRESS, Core::AttributeValue(list)));
    return hba;
}

TEST(ArrayControllerIdentity, KeyedByItsKey)
{
    expectKeys({{"root form", controller("123"), "AC:123"}});
    expectIdentities({
        {"same key", controller("123", "h1"), controller("123", "h2", 64, 256), true},
        {"longer key", controller("12"), controller("123"), false},
        {"failed controller with that key", controller("123"), make<Schema::FailedArrayController>("123"), false},
    });
}

TEST(FailedArrayControllerIdentity, KeyedByItsKeyTextUnchanged)
{
    auto failed = make<Schema::FailedArrayController>("123");
    expectKeys({{"root form", failed, "FAC:123"}});
    EXPECT_EQ(1, std::distance(failed->beginAttribute(), failed->endAttribute()));
    EXPECT_EQ(Interface::StorageMod::FailedArrayController::ATTR_VALUE_TYPE_FAILED_ARRAY_CONTROLLER,
              failed->getValueFor(ATTR_NAME_TYPE));
    expectIdentities({
        {"same key", make<Schema::FailedArrayController>("123"), failed, true},
        {"12 and 012", make<Schema::FailedArrayController>("12"), make<Schema::FailedArrayController>("012"), false},
        {"array controller with that key", make<Schema::FailedArrayController>("123"), controller("123"), false},
    });
}

TEST(HostBusAdapterIdentity, KeyedByTheFirstIdentifyingAttribute)
{
    expectKeys({
        {"PCI without device", adapter({{Hba::ATTR_NAME_PCI_DOMAIN, "0"}, {Hba::ATTR_NAME_PCI_BUS, "5"},
                                        {Hba::ATTR_NAME_PCI_FUNCTION, "1"}}), "HBA:0_5_1"},
        {"PCI complete", adapter({{Hba::ATTR_NAME_PCI_DOMAIN, "0"}, {Hba::ATTR_NAME_PCI_BUS, "5"},
                                  {Hba::ATTR_NAME_PCI_DEVICE, "0"}, {Hba::ATTR_NAME_PCI_FUNCTION, "1"}}), "HBA:0_5_0_1"},
        {"WWN port before SAS address", adapter({{Hba::ATTR_NAME_WWN_PORT, "W1"}, {Hba::ATTR_NAME_SAS_ADDRESS, "S"}}),
         "HBA:W1"},
        {"first SAS address", adapterWithSasAddresses({"5000A", "5000B"}), "HBA:5000A"},
        {"empty SAS address list", adapterWithSasAddresses({}), "HBA:"},
        {"SAS address not a list", adapter({{Hba::ATTR_NAME_SAS_ADDRESS, "5000A"}}), "HBA:"},
        {"WWN port before PCI", adapter({{Hba::ATTR_NAME_PCI_BUS, "5"}, {Hba::ATTR_NAME_WWN_PORT, "W"}}), "HBA:W"},
        {"device ID", adapter({{Hba::ATTR_NAME_DEVICE_ID, "D"}, {Hba::ATTR_NAME_MARKETING_NAME, "M"}}), "HBA:D"},
        {"subsystem ID", adapter({{Hba::ATTR_NAME_SUBSYSTEM_ID, "S"}, {Hba::ATTR_NAME_MARKETING_NAME, "M"}}), "HBA:S"},
        {"marketing name", adapter({{Hba::ATTR_NAME_MARKETING_NAME, "M"}}), "HBA:M"},
        {"nothing", adapter({}), "HBA::Fallthru:hba-handle"},
    });
    expectIdentities({
        {"same PCI location", adapter({{Hba::ATTR_NAME_PCI_BUS, "5"}}), adapter({{Hba::ATTR_NAME_PCI_BUS, "5"}}), true},
        {"other PCI location", adapter({{Hba::ATTR_NAME_PCI_BUS, "5"}}), adapter({{Hba::ATTR_NAME_PCI_BUS, "6"}}), false},
        {"both without identity", adapter({}), adapter({}), true},
        {"controller with the same text", adapter({}), controller(":Fallthru:"), false},
    });
}

TEST(PhysicalDriveIdentity, KeyedByStorageSystemAndNumber)
{
    DevicePtr root = newRoot();
    auto ac = attach(root, controller("123"));
    auto hba = attach(root, adapter({{Hba::ATTR_NAME_WWN_PORT, "W1"}}));
    auto acBelowHba = attach(hba, controller("77"));
    auto failed = attach(root, make<Schema::FailedArrayController>("9"));
    auto arrayBelowAc = attach(ac, array(0, mapOf(16, {1})));
    expectKeys({
        {"below a controller", attach(ac, drive(5)), "AC:123,PD:5"},
        {"below an adapter", attach(hba, drive(7)), "HBA:W1,PD:7"},
        {"controller nearer than adapter", attach(acBelowHba, drive(2)), "AC:77,PD:2"},
        {"below a failed controller", attach(failed, drive(1)), "FAC:9,PD:1"},
        {"below an array", attach(arrayBelowAc, drive(3)), "AC:123,PD:3"},
        {"4K native", attach(ac, make<Schema::PhysicalDrive4KN>("h", 8, PhysicalDrive::NATIVE_4K_DRIVE)),
         "AC:123,PD:8"},
        {"no storage system", drive(4), ",PD:4"},
    });
    expectIdentities({
        {"same number, other type", drive(5, PhysicalDrive::SPARE_DRIVE), drive(5), true},
        {"other number", drive(5), drive(6), false},
        {"4K native and plain", drive(8), make<Schema::PhysicalDrive4KN>("h", 8, PhysicalDrive::NATIVE_4K_DRIVE),
         true},
        {"logical drive of that number", drive(5), logicalDrive(5), false},
    });
}

TEST(ArrayIdentity, KeyedByNumberKnownByDataDrives)
{
    DevicePtr root = newRoot();
    auto ac = attach(root, controller("123"));
    const LogicalDriveMap lds01 = mapOf<LogicalDriveMap>(4, {0, 1});
    const LogicalDriveMap lds2 = mapOf<LogicalDriveMap>(4, {2});
    expectKeys({
        {"array 0", attach(ac, array(0, mapOf(16, {1}))), "AC:123,A:0"},
        {"array 12", attach(ac, array(12, mapOf(16, {2}))), "AC:123,A:12"},
    });
    expectIdentities({
        {"equal data maps, other numbers and drives", array(1, mapOf(16, {1, 2}), lds01),
         array(4, mapOf(16, {1, 2}), lds2), true},
        {"equal empty data maps", array(1, mapOf(16, {})), array(2, mapOf(16, {})), true},
        {"same logical drives, one data drive shared", array(1, mapOf(16, {1, 2}), lds01),
         array(1, mapOf(16, {2, 3}), lds01), true},
        {"same logical drives, no data drive shared", array(1, mapOf(16, {1}), lds01),
         array(1, mapOf(16, {2}), lds01), false},
        {"other logical drives, data drives overlapping", array(1, mapOf(16, {1, 2}), lds01),
         array(1, mapOf(16, {2, 3}), lds2), false},
        {"data maps of other sizes, shared drive in common prefix", array(1, mapOf(16, {1}), lds01),
         array(1, mapOf(17, {1, 130}), lds01), true},
        {"data maps of other sizes, shared drive beyond the shorter", array(1, mapOf(17, {130}), lds01),
         array(1, mapOf(16, {}), lds01), false},
        {"a physical drive", array(1, mapOf(16, {1})), drive(1), false},
    });
}

TEST(LogicalDriveIdentity, KeyedByNumberText)
{
    DevicePtr root = newRoot();
    auto ac = attach(root, controller("123"));
    auto inArray = attach(ac, array(0, mapOf(16, {1})));
    auto sevenByText = logicalDrive(1);
    sevenByText->Receive(Core::Attribute(Interface::StorageMod::LogicalDrive::ATTR_NAME_DRIVE_NUMBER, "007"));
    expectKeys({
        {"below an array", attach(inArray, logicalDrive(3)), "AC:123,LD:3"},
        {"below the controller", attach(ac, logicalDrive(4)), "AC:123,LD:4"},
    });
    EXPECT_EQ(7, sevenByText->logicalDriveNumber());
    expectIdentities({
        {"same number", logicalDrive(2), logicalDrive(2), true},
        {"other number", logicalDrive(2), logicalDrive(3), false},
        {"007 and 7", logicalDrive(7), sevenByText, false},
        {"physical drive of that number", logicalDrive(2), drive(2), false},
    });
}

} // namespace
