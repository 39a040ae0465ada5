// The split-mirror sibling test over attribute sets of two logical drives
// and their controller.
#include "schema/controllers/ArrayControllerVocabulary.h"
#include "schema/logical/LogicalDriveVocabulary.h"
#include "tests/support/rigs/SchemaTree.h"

#include <gtest/gtest.h>

#include <map>

using namespace SchemaTest;

namespace {

namespace Drive = Interface::StorageMod::LogicalDrive;
namespace Controller = Interface::StorageMod::ArrayController;

using Attributes = std::map<std::string, std::string>;

// Two halves of a split RAID 0 pair: crossed signatures, one size and
// one layout.
Attributes half(const char* own, const char* other)
{
    return {{Drive::ATTR_NAME_SIGNATURE, own},
            {Drive::ATTR_NAME_SIGNATURE_OTHER, other},
            {Drive::ATTR_NAME_RAID, Drive::ATTR_VALUE_RAID_0},
            {Drive::ATTR_NAME_TOTAL_BLOCKS, "1000"},
            {Drive::ATTR_NAME_STRIPE_SIZE, "256"},
            {Drive::ATTR_NAME_SECTORS, "32"},
            {Drive::ATTR_NAME_ARRAY_ACCELERATOR, "ATTR_VALUE_ARRAY_ACCELERATOR_ENABLED"},
            {Drive::ATTR_NAME_DATA_OFFSET, "0"}};
}

Attributes with(Attributes base, const Attributes& changes)
{
    for (const auto& change : changes) {
        if (change.second.empty())
            base.erase(change.first);
        else
            base[change.first] = change.second;
    }
    return base;
}

Common::shared_ptr<Schema::LogicalDrive> driveWith(unsigned short number, const Attributes& attributes)
{
    auto drive = logicalDrive(number);
    for (const auto& attribute : attributes)
        drive->Receive(Core::Attribute(attribute.first, attribute.second));
    return drive;
}

const Attributes NoSettings;
const Attributes NWay{{Controller::ATTR_NAME_NWAY_MIRRORING_ENABLED, Controller::ATTR_VALUE_NWAY_MIRRORING_ENABLED_TRUE}};
const Attributes Encryption{{Controller::ATTR_NAME_ENCRYPTION_ENABLED, Controller::ATTR_VALUE_ENCRYPTION_ENABLED_TRUE}};

const Attributes Encrypted{{Drive::ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION, Drive::ATTR_VALUE_LOGICAL_DRIVE_ENCRYPTION_ON},
                           {Drive::ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION_KEYWAIT, "F"},
                           {Drive::ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION_REKEY_WAIT, "F"},
                           {Drive::ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION_REKEY_RUNNING, "F"},
                           {Drive::ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION_ENCODE_WAITING, "F"},
                           {Drive::ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION_ENCODE_RUNNING, "F"}};

Attributes encryptedHalf(const char* own, const char* other, const Attributes& extra = {})
{
    Attributes attributes = half(own, other);
    for (const auto& a : Encrypted)
        attributes[a.first] = a.second;
    return with(attributes, extra);
}

TEST(SplitMirrorSibling, DecidedFromTheAttributesOfBothHalves)
{
    struct Case {
        const char* what;
        Attributes controller;
        unsigned short otherNumber;
        Attributes a;
        Attributes b;
        bool siblings;
    };
    const std::string raid1 = Drive::ATTR_VALUE_RAID_1;
    const std::string raid5 = "ATTR_VALUE_RAID_5";
    const Case cases[] = {
        {"two RAID 0 halves", NoSettings, 2, half("S1", "S2"), half("S2", "S1"), true},
        {"the same number", NoSettings, 1, half("S1", "S2"), half("S2", "S1"), false},
        {"differing encryption without controller encryption", NoSettings, 2,
         with(half("S1", "S2"), {{Drive::ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION, "X"}}), half("S2", "S1"), true},
        {"signatures crossed one way only", NoSettings, 2, half("S1", "S2"), half("S2", "S3"), false},
        {"no other-signature on this half", NoSettings, 2, with(half("S1", "S2"), {{Drive::ATTR_NAME_SIGNATURE_OTHER, ""}}),
         half("S2", "S1"), false},
        {"RAID 0 of 1000 and RAID 1 of 2000 under n-way mirroring", NWay, 2, half("S1", "S2"),
         with(half("S2", "S1"), {{Drive::ATTR_NAME_RAID, raid1}, {Drive::ATTR_NAME_TOTAL_BLOCKS, "2000"}}), true},
        {"the mirror on this side under n-way mirroring", NWay, 2,
         with(half("S1", "S2"), {{Drive::ATTR_NAME_RAID, "ATTR_VALUE_RAID_10"}, {Drive::ATTR_NAME_TOTAL_BLOCKS, "2000"}}),
         half("S2", "S1"), true},
        {"RAID 0 and RAID 1 without n-way mirroring", NoSettings, 2, half("S1", "S2"),
         with(half("S2", "S1"), {{Drive::ATTR_NAME_RAID, raid1}, {Drive::ATTR_NAME_TOTAL_BLOCKS, "2000"}}), false},
        {"two RAID 5 halves", NWay, 2, with(half("S1", "S2"), {{Drive::ATTR_NAME_RAID, raid5}}),
         with(half("S2", "S1"), {{Drive::ATTR_NAME_RAID, raid5}}), false},
        {"two mirrors", NWay, 2, with(half("S1", "S2"), {{Drive::ATTR_NAME_RAID, raid1}}),
         with(half("S2", "S1"), {{Drive::ATTR_NAME_RAID, raid1}}), false},
        {"other sizes", NoSettings, 2, half("S1", "S2"), with(half("S2", "S1"), {{Drive::ATTR_NAME_TOTAL_BLOCKS, "999"}}),
         false},
        {"a data offset on one half only", NoSettings, 2, half("S1", "S2"),
         with(half("S2", "S1"), {{Drive::ATTR_NAME_DATA_OFFSET, ""}}), false},
        {"other stripe sizes", NoSettings, 2, half("S1", "S2"), with(half("S2", "S1"), {{Drive::ATTR_NAME_STRIPE_SIZE, "128"}}),
         false},
        {"both encrypted alike, volatile keys on neither", Encryption, 2, encryptedHalf("S1", "S2"),
         encryptedHalf("S2", "S1"), true},
        {"volatile keys on one half only", Encryption, 2, encryptedHalf("S1", "S2"),
         encryptedHalf("S2", "S1", {{Drive::ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION_DATA_KEYS_VOLATILE, "T"}}), false},
        {"volatile keys on both alike", Encryption, 2,
         encryptedHalf("S1", "S2", {{Drive::ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION_DATA_KEYS_VOLATILE, "T"}}),
         encryptedHalf("S2", "S1", {{Drive::ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION_DATA_KEYS_VOLATILE, "T"}}), true},
        {"a rekey waiting on one half", Encryption, 2, encryptedHalf("S1", "S2"),
         encryptedHalf("S2", "S1", {{Drive::ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION_REKEY_WAIT, "T"}}), false},
        {"encryption on one half only", Encryption, 2, encryptedHalf("S1", "S2"), half("S2", "S1"), false},
        {"neither half names its encryption", Encryption, 2, half("S1", "S2"), half("S2", "S1"), false},
    };
    for (const Case& c : cases) {
        auto ac = controller("K");
        for (const auto& setting : c.controller)
            ac->Receive(Core::Attribute(setting.first, setting.second));
        auto a = driveWith(1, c.a);
        auto b = driveWith(c.otherNumber, c.b);
        EXPECT_EQ(c.siblings, a->isSplitMirrorSibling(DevicePtr(ac), *b)) << c.what;
    }
    // A drive is never its own sibling.
    auto self = driveWith(1, half("S1", "S1"));
    EXPECT_FALSE(self->isSplitMirrorSibling(DevicePtr(controller("K")), *self));
}

} // namespace
