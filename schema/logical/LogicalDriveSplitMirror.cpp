// The split-mirror sibling test: the two halves of a split mirror carry
// each other's signatures, compatible RAID levels, the same size and the
// same layout, and on a controller with encryption the same encryption
// state.
#include "schema/logical/LogicalDrive.h"

#include "common/text/Conversion.h"
#include "schema/controllers/ArrayControllerVocabulary.h"
#include "schema/logical/LogicalDriveVocabulary.h"

namespace Schema {

namespace {

namespace Drive = Interface::StorageMod::LogicalDrive;
namespace Controller = Interface::StorageMod::ArrayController;

// Both devices have the attribute and the same text for it.
bool equalOn(const Core::Device& a, const Core::Device& b, const char* name)
{
    // An attribute missing from both drives counts as unequal, so a caller that accepts absence on
    // both sides must test for that itself.
    return a.hasAttribute(name) && b.hasAttribute(name) && a.getValueFor(name) == b.getValueFor(name);
}

bool isZero(const Core::Device& drive) { return drive.hasAttributeAndIs(Drive::ATTR_NAME_RAID, Drive::ATTR_VALUE_RAID_0); }

// Level 1 and level 10 are the mirrors recognised here. A drive of some other level is neither
// zero nor mirror and fails the level test of the sibling check.
bool isMirror(const Core::Device& drive)
{
    return drive.hasAttributeAndIs(Drive::ATTR_NAME_RAID, Drive::ATTR_VALUE_RAID_1) ||
           drive.hasAttributeAndIs(Drive::ATTR_NAME_RAID, Drive::ATTR_VALUE_RAID_10);
}

// The total blocks of a drive; under n-way mirroring a mirror counts half.
unsigned long long comparableBlocks(const Core::Device& drive, bool nway)
{
    unsigned long long blocks = Conversion::toNumber<unsigned long long>(drive.getValueFor(Drive::ATTR_NAME_TOTAL_BLOCKS));
    // With n-way mirroring on, a mirror of 2000 blocks compares as 1000 and so matches a RAID 0
    // drive of 1000 blocks.
    if (nway && isMirror(drive))
        blocks >>= 1;
    return blocks;
}

// Each name must be present on both drives with equal text, so adding one here also rejects pairs
// that do not report it.
constexpr const char* LayoutAttributes[] = {
    Drive::ATTR_NAME_STRIPE_SIZE,
    Drive::ATTR_NAME_SECTORS,
    Drive::ATTR_NAME_ARRAY_ACCELERATOR,
    Drive::ATTR_NAME_DATA_OFFSET,
};

constexpr const char* EncryptionStateAttributes[] = {
    Drive::ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION_KEYWAIT,
    Drive::ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION_REKEY_WAIT,
    Drive::ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION_REKEY_RUNNING,
    Drive::ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION_ENCODE_WAITING,
    Drive::ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION_ENCODE_RUNNING,
};

} // namespace

// Runs the tests in turn and leaves at the first that fails. A null controller counts as having
// neither n-way mirroring nor encryption, so then only two RAID 0 drives can pass and encryption
// is not compared.
bool LogicalDrive::isSplitMirrorSibling(Common::shared_ptr<Core::Device> controller, const LogicalDrive& other) const
{
    const LogicalDrive& self = *this;
    // Compared by number, not by address, so a second object for the same drive is rejected too.
    if (logicalDriveNumber() == other.logicalDriveNumber())
        return false;
    // The match must hold both ways: if this drive has signature A and names B, the other must
    // have B and name A.
    if (!self.hasAttribute(Drive::ATTR_NAME_SIGNATURE_OTHER) ||
        !other.hasAttributeAndIs(Drive::ATTR_NAME_SIGNATURE, self.getValueFor(Drive::ATTR_NAME_SIGNATURE_OTHER)) ||
        !self.hasAttribute(Drive::ATTR_NAME_SIGNATURE) ||
        !other.hasAttributeAndIs(Drive::ATTR_NAME_SIGNATURE_OTHER, self.getValueFor(Drive::ATTR_NAME_SIGNATURE)))
        return false;

    const bool nway = controller && controller->hasAttributeAndIs(Controller::ATTR_NAME_NWAY_MIRRORING_ENABLED,
                                                                  Controller::ATTR_VALUE_NWAY_MIRRORING_ENABLED_TRUE);
    // Two mirrors do not pair, even with n-way mirroring; one side has to be RAID 0. The size test
    // below therefore halves at most one of them.
    const bool levels = (isZero(self) && isZero(other)) || (nway && isZero(self) && isMirror(other)) ||
                        (nway && isMirror(self) && isZero(other));
    if (!levels)
        return false;
    if (comparableBlocks(self, nway) != comparableBlocks(other, nway))
        return false;
    for (const char* name : LayoutAttributes) {
        if (!equalOn(self, other, name))
            return false;
    }

    const bool encryption = controller && controller->hasAttributeAndIs(Controller::ATTR_NAME_ENCRYPTION_ENABLED,
                                                                        Controller::ATTR_VALUE_ENCRYPTION_ENABLED_TRUE);
    if (!encryption)
        return true;
    // Needed even when encryption is off for the drives: both must report the same setting, but
    // the state attributes matter only when it is on.
    if (!equalOn(self, other, Drive::ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION))
        return false;
    if (self.hasAttributeAndIs(Drive::ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION, Drive::ATTR_VALUE_LOGICAL_DRIVE_ENCRYPTION_ON)) {
        for (const char* name : EncryptionStateAttributes) {
            if (!equalOn(self, other, name))
                return false;
        }
        // Unlike the state attributes, this one may be absent, provided it is absent from both
        // drives; present on one alone fails in equalOn.
        const char* volatileKeys = Drive::ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION_DATA_KEYS_VOLATILE;
        const bool neither = !self.hasAttribute(volatileKeys) && !other.hasAttribute(volatileKeys);
        if (!neither && !equalOn(self, other, volatileKeys))
            return false;
    }
    return true;
}

} // namespace Schema
