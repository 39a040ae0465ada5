// Key texts, identities and rediscovery of the volume-side classes:
// storage volumes and their disk extents, mirror and parity groups, and
// drives the operating system reaches directly.
#include "core/module/KAVUModVocabulary.h"
#include "schema/volumes/DiskExtent.h"
#include "schema/volumes/DiskExtentVocabulary.h"
#include "schema/logical/MirrorGroup.h"
#include "schema/logical/MirrorGroupVocabulary.h"
#include "schema/drives/NonBrisnelPhysicalDrive.h"
#include "schema/logical/ParityGroup.h"
#include "schema/logical/ParityGroupVocabulary.h"
#include "schema/volumes/StorageVolume.h"
#include "schema/volumes/StorageVolumeDeviceVocabulary.h"
#include "tests/schema/DeviceHandles.h"
#include "tests/schema/IdentityTables.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <vector>

using namespace SchemaTest;

namespace {

namespace Volume = Interface::StorageMod::StorageVolume;
namespace Extent = Interface::StorageMod::DiskExtent;
using Interface::KAVUMod::Device::ATTR_NAME_TYPE;

Common::shared_ptr<Schema::StorageVolume> volume(const std::string& id, const std::string& serial = "S",
                                                 const std::string& handle = "volume-handle")
{
    return make<Schema::StorageVolume>(handle, id, "MODEL", serial);
}

Common::list<unsigned short> drives(std::initializer_list<unsigned short> numbers)
{
    Common::list<unsigned short> list;
    for (unsigned short n : numbers)
        list.push_back(n);
    return list;
}

std::vector<unsigned short> listed(const Common::list<unsigned short>& list)
{
    return std::vector<unsigned short>(list.begin(), list.end());
}

TEST(StorageVolumeIdentity, IdentifierGivenElseSerialElseHandleChecksum)
{
    DevicePtr root = newRoot();
    auto ac = attach(root, controller("K"));
    const std::string handle = "a\r\nb";
    const uLong crc = crc32(0L, reinterpret_cast<const Bytef*>(handle.data()), static_cast<uInt>(handle.size()));
    expectKeys({
        {"identifier given", attach(ac, volume("600508B1")), "AC:K,SV:600508B1"},
        {"serial with blanks", attach(ac, volume("", " SN 42 ")), "AC:K,SV:VSN_SN 42"},
        {"serial of blanks", attach(ac, volume("", "   ")), "AC:K,SV:VSN_"},
        {"no serial", attach(ac, volume("", "", handle)), "AC:K,SV:CHK_" + std::to_string(crc)},
    });
    auto bySerial = volume("", " SN 42 ");
    EXPECT_EQ("", bySerial->getValueFor(Volume::ATTR_NAME_VOLUME_UNIQUE_IDENTIFIER));
    EXPECT_EQ(" SN 42 ", bySerial->getValueFor(Volume::ATTR_NAME_VOLUME_SERIAL_NUMBER));
    EXPECT_EQ("MODEL", bySerial->getValueFor(Volume::ATTR_NAME_VOLUME_MODEL));
    expectIdentities({
        {"same identifier, other serial", volume("X", "1"), volume("X", "2"), true},
        {"checksums of other handles", volume("", "", "h1"), volume("", "", "h2"), false},
        {"checksums of one handle", volume("", "", "h1"), volume("", "", "h1"), true},
    });
}

TEST(DiskExtentIdentity, PublishedInFullAndKeyedBelowItsVolume)
{
    DevicePtr root = newRoot();
    auto ac = attach(root, controller("K"));
    auto sv = attach(ac, volume("V1"));
    auto offline = attach(sv, make<Schema::DiskExtent>(2, 2048, 409600, ""));
    EXPECT_EQ("2", offline->getValueFor(Extent::ATTR_NAME_DISK_EXTENT_NUMBER));
    EXPECT_EQ("2048", offline->getValueFor(Extent::ATTR_NAME_DISK_EXTENT_OFFSET));
    EXPECT_EQ("409600", offline->getValueFor(Extent::ATTR_NAME_DISK_EXTENT_SIZE));
    EXPECT_EQ("Offline", offline->getValueFor(Extent::ATTR_NAME_DISK_EXTENT_MOUNT_POINT));
    auto large = make<Schema::DiskExtent>(1, 6442450944ull, 0, "/data");
    EXPECT_EQ("6442450944", large->getValueFor(Extent::ATTR_NAME_DISK_EXTENT_OFFSET));
    EXPECT_EQ("0", large->getValueFor(Extent::ATTR_NAME_DISK_EXTENT_SIZE));
    EXPECT_EQ("/data", large->getValueFor(Extent::ATTR_NAME_DISK_EXTENT_MOUNT_POINT));

    auto lookalike = controller("L");
    lookalike->Receive(Core::Attribute(Extent::ATTR_NAME_DISK_EXTENT_NUMBER, "2"));
    expectKeys({
        {"below its volume", offline, "AC:K,SV:V1,DE:2"},
        {"no volume above", make<Schema::DiskExtent>(3, 0, 0, ""), ",DE:3"},
    });
    expectIdentities({
        {"same number, other layout", make<Schema::DiskExtent>(2, 0, 1, "/a"), offline, true},
        {"other number", make<Schema::DiskExtent>(3, 2048, 409600, ""), offline, false},
        {"other class carrying the number", lookalike, offline, false},
    });
}

TEST(GroupIdentity, GroupsAreKnownByTypeAndNumberWithinTheirLogicalDrive)
{
    DevicePtr root = newRoot();
    auto ac = attach(root, controller("K"));
    auto ld = attach(ac, logicalDrive(1));
    auto mirror = attach(ld, make<Schema::MirrorGroup>(0, drives({3, 4})));
    auto parity = attach(ld, make<Schema::ParityGroup>(1, drives({4, 5, 5})));
    EXPECT_EQ("0", mirror->getValueFor(Interface::StorageMod::MirrorGroup::ATTR_NAME_MIRROR_GROUP_NUMBER));
    EXPECT_EQ((std::vector<unsigned short>{4, 5, 5}), listed(parity->groupList()));
    expectKeys({
        {"mirror group", mirror, "AC:K,LD:1,MG:0"},
        {"parity group", parity, "AC:K,LD:1,PG:1"},
        {"empty parity group", attach(ld, make<Schema::ParityGroup>(2, drives({}))), "AC:K,LD:1,PG:2"},
    });

    auto lookalike = controller("L");
    lookalike->Receive(Core::Attribute(ATTR_NAME_TYPE, Interface::StorageMod::ParityGroup::ATTR_VALUE_TYPE_PARITY_GROUP));
    lookalike->Receive(Core::Attribute(Interface::StorageMod::ParityGroup::ATTR_NAME_PARITY_GROUP_NUMBER, "1"));
    expectIdentities({
        {"other drives", make<Schema::ParityGroup>(1, drives({9})), parity, true},
        {"other class with the type and number", lookalike, parity, true},
        {"mirror and parity group of one number", make<Schema::MirrorGroup>(1, drives({})), parity, false},
        {"other number", make<Schema::MirrorGroup>(1, drives({3, 4})), mirror, false},
    });

    // Rediscovery keeps one node per number with the new drive list.
    ld->receive(DevicePtr(make<Schema::MirrorGroup>(0, drives({3, 5}))));
    ld->receive(DevicePtr(make<Schema::ParityGroup>(1, drives({4, 7}))));
    EXPECT_EQ(3, std::distance(ld->beginChild(), ld->endChild()));
    EXPECT_EQ((std::vector<unsigned short>{3, 5}), listed(mirror->groupList()));
    EXPECT_EQ((std::vector<unsigned short>{4, 7}), listed(parity->groupList()));
}

Common::shared_ptr<Schema::NonBrisnelPhysicalDrive> direct(const std::string& id, const std::string& handle)
{
    auto drive = make<Schema::NonBrisnelPhysicalDrive>(handle, "nvme-handle");
    drive->SetUniqueID(id);
    return drive;
}

TEST(DirectDriveIdentity, KnownByUniqueIdentifierAndNeverSharingAKey)
{
    const std::string h1 = deviceHandle("A1", 0, "SCSI:0:1:0");
    const std::string h2 = deviceHandle("A1", 0, "SCSI:0:2:0");
    expectKeys({{"identified", direct("5000C500A1", h1), "NONBRPD:5000C500A1"}});
    // Drives whose identity could not be read stay apart by their place.
    EXPECT_NE(direct("", h1)->toString(), direct("", h2)->toString());
    EXPECT_NE("NONBRPD:", direct("", h1)->toString());
    expectIdentities({
        {"same identifier, other handles", direct("W", h1), direct("W", h2), true},
        {"other identifier", direct("W", h1), direct("X", h1), false},
        {"no identifier, other places", direct("", h1), direct("", h2), false},
        {"no identifier, one place", direct("", h1), direct("", h1), true},
        {"volume with the same key text", direct("W", h1), volume("W"), false},
    });
    auto original = direct("W", h1);
    EXPECT_EQ(*original, *original->clone());
    EXPECT_EQ(original->toString(), original->clone()->toString());
}

TEST(DirectDriveIdentity, RediscoveryLeavesOnlyTheNewAttributesAndTheNewHandles)
{
    DevicePtr root = newRoot();
    auto hba = attach(root, make<Schema::HostBusAdapter>("hba"));
    auto existing = direct("W", deviceHandle("A1", 0, "SCSI:0:1:0", "/dev/sg1"));
    existing->Receive(Core::Attribute("ATTR_NAME_EXTENDED_INFO", "old"));
    attach(hba, existing);
    auto newer = direct("W", deviceHandle("A1", 0, "SCSI:0:1:0", "/dev/sg7"));
    newer->Receive(Core::Attribute("ATTR_NAME_MODEL", "M2"));
    hba->receive(DevicePtr(newer));
    EXPECT_EQ(1, std::distance(hba->beginChild(), hba->endChild()));
    EXPECT_FALSE(existing->hasAttribute("ATTR_NAME_EXTENDED_INFO"));
    EXPECT_EQ("M2", existing->getValueFor("ATTR_NAME_MODEL"));
    // The drive found again through another node is reached there.
    EXPECT_EQ("/dev/sg7", Core::SysMod::handleField(existing->handle(), Core::SysMod::HandleField::NodePath));
}

} // namespace
