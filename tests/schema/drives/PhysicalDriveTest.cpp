// The physical drive: published drive types, taking over a rediscovered
// drive, and the identify-reply code maps.
#include "core/module/KAVUModVocabulary.h"
#include "schema/enclosures/Phy.h"
#include "schema/drives/PhysicalDriveVocabulary.h"
#include "tests/support/rigs/SchemaTree.h"

#include <gtest/gtest.h>

#include <functional>
#include <iterator>

using namespace SchemaTest;
using Schema::PhysicalDrive;
using namespace Interface::StorageMod::PhysicalDrive;
using Interface::KAVUMod::Device::ATTR_NAME_TYPE;

namespace {

TEST(PhysicalDriveAttributes, TheDriveTypeCodeIsKeptAndPublishedByItsTable)
{
    struct Case {
        unsigned code;
        const char* published; // null: no drive-type attribute
    };
    // Codes 5 and 6 share the texts of 0 and 1, so the published text alone does not tell which
    // code a drive holds. Code 9 has no text: the drive keeps the code but publishes no drive
    // type.
    const Case cases[] = {
        {0, ATTR_VALUE_DRIVE_TYPE_DATA},        {1, ATTR_VALUE_DRIVE_TYPE_SPARE},
        {2, ATTR_VALUE_DRIVE_TYPE_UNASSIGNED},  {3, ATTR_VALUE_DRIVE_TYPE_HBA_MODE},
        {4, ATTR_VALUE_DRIVE_TYPE_HBA_MODE_PENDING}, {5, ATTR_VALUE_DRIVE_TYPE_DATA},
        {6, ATTR_VALUE_DRIVE_TYPE_SPARE},       {7, ATTR_VALUE_DRIVE_TYPE_4KN},
        {9, nullptr},
    };
    for (const Case& c : cases) {
        const auto type = static_cast<PhysicalDrive::EnDriveType>(c.code);
        // 260 does not fit in a byte, so a drive number cut to eight bits would show up as 4.
        auto d = drive(260, type);
        EXPECT_EQ(type, d->driveType()) << c.code;
        EXPECT_EQ(260, d->physicalDriveNumber()) << c.code;
        EXPECT_EQ("260", d->getValueFor(ATTR_NAME_DEVICE_NUMBER)) << c.code;
        EXPECT_EQ(ATTR_VALUE_TYPE_PHYSICAL_DRIVE, d->getValueFor(ATTR_NAME_TYPE)) << c.code;
        EXPECT_EQ(c.published != nullptr, d->hasAttribute(ATTR_NAME_DRIVE_TYPE)) << c.code;
        // The guard is needed because comparing a null pointer with a std::string is undefined.
        if (c.published != nullptr) {
            EXPECT_EQ(c.published, d->getValueFor(ATTR_NAME_DRIVE_TYPE)) << c.code;
        }
    }
    // A 4K-native drive has a device type of its own, while its drive type comes from the same
    // table as code 7.
    Schema::PhysicalDrive4KN native("h", 3, PhysicalDrive::NATIVE_4K_DRIVE);
    EXPECT_EQ(ATTR_VALUE_TYPE_PHYSICAL_DRIVE4KN, native.getValueFor(ATTR_NAME_TYPE));
    EXPECT_EQ(ATTR_VALUE_DRIVE_TYPE_4KN, native.getValueFor(ATTR_NAME_DRIVE_TYPE));
}

TEST(PhysicalDriveAttributes, ARediscoveredDriveBringsItsTypeAndAttributes)
{
    DevicePtr root = newRoot();
    auto ac = attach(root, controller("1"));
    auto existing = attach(ac, drive(2, PhysicalDrive::SPARE_DRIVE));
    existing->Receive(Core::Attribute("ATTR_NAME_STALE", "x"));
    // False means the drive was merged into the existing one and not added. The spare becomes a
    // data drive in the same object, so the pointer held in existing sees the change.
    EXPECT_FALSE(ac->receive(DevicePtr(drive(2, PhysicalDrive::BARE_ARRAY_DATA_DRIVE))));
    EXPECT_EQ(PhysicalDrive::BARE_ARRAY_DATA_DRIVE, existing->driveType());
    EXPECT_FALSE(existing->hasAttribute("ATTR_NAME_STALE"));
    EXPECT_EQ(ATTR_VALUE_DRIVE_TYPE_DATA, existing->getValueFor(ATTR_NAME_DRIVE_TYPE));
    // The newer drive had no parent when it was received, yet the ID still carries the
    // controller's part after the attributes are replaced.
    EXPECT_EQ("AC:1,PD:2", existing->getValueFor(Interface::KAVUMod::Device::ATTR_NAME_UNIQUE_ID));
}

// A rediscovered drive or phy finds its twin among siblings of every kind,
// a 4K-native drive and copies included, and never one of another number.
TEST(PhysicalDriveAttributes, ARediscoveredDriveOrPhyMergesIntoItsTwinAmongMixedSiblings)
{
    DevicePtr root = newRoot();
    auto ac = attach(root, controller("1"));
    // The phy and the 4K-native drive share number 3 on purpose: a search by number alone would
    // stop at the phy, which comes first, when looking for drive 3.
    auto phy3 = attach(ac, make<Schema::Phy>(3));
    auto drive2 = attach(ac, drive(2));
    auto native3 = attach(ac, make<Schema::PhysicalDrive4KN>("h", 3, PhysicalDrive::NATIVE_4K_DRIVE));
    struct Case {
        const char* what;
        DevicePtr found;
        DevicePtr expected; // null: no twin
    };
    // Looks up a probe that is not itself a child and turns the end iterator into a null pointer,
    // so that "no twin" can be compared like any other result.
    const auto twinOf = [&](const DevicePtr& probe) {
        const auto it = ac->findDevice(ac->beginChild(), ac->endChild(), probe);
        return it == ac->endChild() ? DevicePtr() : *it;
    };
    // The lookups run while this table is built, and they leave the children as they are, so the
    // order of the rows does not matter. A plain drive and a 4K-native drive of the same number
    // count as twins in both directions, but a phy and a drive never do.
    const Case cases[] = {
        {"drive 3: the 4K-native drive", twinOf(drive(3)), native3},
        {"a 4K-native drive 2: drive 2", twinOf(make<Schema::PhysicalDrive4KN>("h", 2, PhysicalDrive::NATIVE_4K_DRIVE)),
         drive2},
        {"a copy of drive 2: drive 2", twinOf(drive2->clone()), drive2},
        {"phy 3: the phy, not a drive", twinOf(make<Schema::Phy>(3)), phy3},
        {"drive 4: none", twinOf(drive(4)), DevicePtr()},
        {"phy 2: none", twinOf(make<Schema::Phy>(2)), DevicePtr()},
    };
    // Compares addresses, not contents: the lookup must return the very child that was attached,
    // and an equal copy would fail.
    for (const Case& c : cases)
        EXPECT_EQ(c.expected.get(), c.found.get()) << c.what;

    // A copied parent's children are still found by number.
    const DevicePtr copy = ac->clone();
    const auto it = copy->findDevice(copy->beginChild(), copy->endChild(), drive(2));
    // Ends the test if nothing was found, since the next lines dereference the iterator.
    ASSERT_NE(copy->endChild(), it);
    EXPECT_EQ("2", (*it)->getValueFor(ATTR_NAME_DEVICE_NUMBER));
    EXPECT_EQ(ATTR_VALUE_TYPE_PHYSICAL_DRIVE, (*it)->getValueFor(ATTR_NAME_TYPE));
    // The copy must also merge a rediscovered phy. It still has three children afterwards (phy 3,
    // drive 2 and the 4K-native drive 3), where a failed match would have left four.
    EXPECT_FALSE(copy->receive(DevicePtr(make<Schema::Phy>(3))));
    EXPECT_EQ(3, std::distance(copy->beginChild(), copy->endChild()));
}

// Builds an identify reply with the three bytes that decide the extended interface type: the
// device type at 120, the RPM at 116 and the extra flags at 1222. The size sets which of them the
// reply holds: 1000 bytes end before the flags, and 100 bytes end before the other two as well.
Common::copy_ptr<_PHYSICAL_DRIVE_STATUS> identifyWith(std::size_t size, uint8_t deviceType, uint8_t rpm,
                                                      uint8_t extraFlags)
{
    return replyWith<_PHYSICAL_DRIVE_STATUS>(size, {{120, deviceType}, {116, rpm}, {1222, extraFlags}});
}

TEST(PhysicalDriveCodeMaps, CodesGiveTheirTextsAndUnknownCodesTheDefault)
{
    struct Case {
        const char* map;
        std::function<std::string()> text;
        std::string expected;
    };
    // For the extended interface type, device types 1 and 3 are SATA, 2 and 4 SAS. Either an RPM
    // of 1 or flag 0x20 makes them SSDs, so RPM 2 with 0xDF, every bit but 0x20, stays plain SAS.
    // A parallel drive stays parallel even at RPM 1. Without the flags the type still comes from
    // the earlier bytes, but without the device type it is unknown. The failure codes have gaps:
    // 0x2B and 0x37 have texts, 0x2C and 0x39 do not.
    const Case cases[] = {
        {"interface 0", [] { return PhysicalDrive::interfaceType(0); }, ATTR_VALUE_INTERFACE_PARALLEL},
        {"interface 8", [] { return PhysicalDrive::interfaceType(8); }, ATTR_VALUE_INTERFACE_SMP},
        {"interface 9", [] { return PhysicalDrive::interfaceType(9); }, ATTR_VALUE_INTERFACE_UNKNOWN},
        {"interface 0xFF", [] { return PhysicalDrive::interfaceType(0xFF); }, ATTR_VALUE_INTERFACE_PHY_NOT_CONNECTED},
        {"SATA spinning", [] { return PhysicalDrive::interfaceTypeEx(identifyWith(2560, 1, 0, 0)); },
         ATTR_VALUE_INTERFACE_SATA},
        {"SATA, RPM 1", [] { return PhysicalDrive::interfaceTypeEx(identifyWith(2560, 1, 1, 0)); },
         ATTR_VALUE_INTERFACE_SATA_SSD},
        {"SAS logical, flag 0x20", [] { return PhysicalDrive::interfaceTypeEx(identifyWith(2560, 4, 0, 0x20)); },
         ATTR_VALUE_INTERFACE_SAS_SSD},
        {"SATA logical, RPM 1", [] { return PhysicalDrive::interfaceTypeEx(identifyWith(2560, 3, 1, 0)); },
         ATTR_VALUE_INTERFACE_SATA_SSD},
        {"parallel, RPM 1", [] { return PhysicalDrive::interfaceTypeEx(identifyWith(2560, 0, 1, 0)); },
         ATTR_VALUE_INTERFACE_PARALLEL},
        {"SAS, other flags", [] { return PhysicalDrive::interfaceTypeEx(identifyWith(2560, 2, 2, 0xDF)); },
         ATTR_VALUE_INTERFACE_SAS},
        {"reply ending before the flags", [] { return PhysicalDrive::interfaceTypeEx(identifyWith(1000, 2, 0, 0x20)); },
         ATTR_VALUE_INTERFACE_SAS},
        {"reply ending before the device type", [] { return PhysicalDrive::interfaceTypeEx(identifyWith(100, 2, 0, 0)); },
         ATTR_VALUE_INTERFACE_UNKNOWN},
        {"maximum 8", [] { return PhysicalDrive::maximumLinkRate(8); }, ATTR_VALUE_MAXIMUM_LINK_RATE_1_5_GBPS},
        {"maximum 12", [] { return PhysicalDrive::maximumLinkRate(12); }, ATTR_VALUE_MAXIMUM_LINK_RATE_UNKNOWN},
        {"negotiated 5", [] { return PhysicalDrive::negotiatedLinkRate(5); }, ATTR_VALUE_NEGOTIATED_LINK_RATE_UNKNOWN},
        {"negotiated 3", [] { return PhysicalDrive::negotiatedLinkRate(3); },
         ATTR_VALUE_NEGOTIATED_LINK_RATE_SATA_SPIN_UP_HOLD},
        {"negotiated 11", [] { return PhysicalDrive::negotiatedLinkRate(11); },
         ATTR_VALUE_NEGOTIATED_LINK_RATE_12_0_GBPS},
        {"failure 0x00", [] { return PhysicalDrive::lastFailureReason(0x00); }, ATTR_VALUE_LAST_FAILURE_REASON_NO_FAILURE},
        {"failure 0x2B", [] { return PhysicalDrive::lastFailureReason(0x2B); },
         ATTR_VALUE_LAST_FAILURE_REASON_WRITE_RETRIES_FAILED},
        {"failure 0x2C", [] { return PhysicalDrive::lastFailureReason(0x2C); }, ATTR_VALUE_LAST_FAILURE_REASON_UNKNOWN},
        {"failure 0x37", [] { return PhysicalDrive::lastFailureReason(0x37); },
         ATTR_VALUE_LAST_FAILURE_REASON_SMART_ERROR_REPORTED},
        {"failure 0x39", [] { return PhysicalDrive::lastFailureReason(0x39); }, ATTR_VALUE_LAST_FAILURE_REASON_UNKNOWN},
        {"failure 0x42", [] { return PhysicalDrive::lastFailureReason(0x42); },
         ATTR_VALUE_LAST_FAILURE_REASON_UNEXPECTED_REPLACEMENT},
        {"failure 0x43", [] { return PhysicalDrive::lastFailureReason(0x43); }, ATTR_VALUE_LAST_FAILURE_REASON_UNKNOWN},
        {"failure 0x83", [] { return PhysicalDrive::lastFailureReason(0x83); },
         ATTR_VALUE_LAST_FAILURE_REASON_OFFLINE_ERASE_COMPLETE},
        {"failure 0x84", [] { return PhysicalDrive::lastFailureReason(0x84); }, ATTR_VALUE_LAST_FAILURE_REASON_UNKNOWN},
        {"shingled", [] { return PhysicalDrive::shingledMagneticRecordingSupport(identifyWith(2560, 1, 0, 0xFF)); },
         ATTR_VALUE_SHINGLED_MAGNETIC_RECORDING_SUPPORT_NONE},
    };
    // The map is called here, row by row, and the row's label tells which code failed.
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, c.text()) << c.map;
}

} // namespace
