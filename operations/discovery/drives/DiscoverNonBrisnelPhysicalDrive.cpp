#include "operations/discovery/drives/DiscoverNonBrisnelPhysicalDrive.h"

#include "common/containers/Set.h"
#include "operations/discovery/enclosures/DiscoverStorageEnclosure.h"
#include "operations/discovery/drives/DriveIdentificationVocabulary.h"
#include "operations/discovery/module/LastPassDevice.h"
#include "operations/discovery/module/PublishAttribute.h"
#include "schema/devices/HandleChecksumKey.h"
#include "schema/controllers/HostBusAdapterVocabulary.h"
#include "schema/drives/NonBrisnelPhysicalDrive.h"
#include "transport/adapters/ScsiDevicePlace.h"
#include "transport/handles/DeviceHandle.h"
#include "transport/handles/DeviceHandleFields.h"
#include "transport/devices/DeviceIterators.h"

namespace Operations {

namespace Adapter = Interface::StorageMod::HostBusAdapter;

namespace {

constexpr unsigned char DriveKind = 0;
constexpr unsigned char ExpanderKind = 5;
constexpr unsigned char SepKind = 6;

// What stays with the disk of a storage volume from one pass, mount or boot
// to the next: where its device sits (a SCSI device by its PCI function and
// its address with the host counted from that function's first host, since
// the kernel numbers hosts in probe order; another device by its sysfs
// folder, the volume's folder without the block device's name, which the
// kernel hands out anew at each boot) and the identity its INQUIRY gave.
// The volume's node name and whether it is in use are left out: they move
// with a boot or a mount.
std::string volumeDiskText(const Core::Device& drive, const std::string& volumeHandle)
{
    namespace Identified = Interface::StorageMod::DriveIdentification;
    using namespace Core::SysMod;
    std::string folder = handleField(volumeHandle, HandleField::UniqueKey);
    const std::string::size_type block = folder.rfind("/block/");
    if (block != std::string::npos && folder.find('/', block + 7) == std::string::npos)
        folder.erase(block);
    const std::string place = Interface::SysMod::Discovery::persistentScsiPlace(folder);
    return (place.empty() ? folder : place) + HandleSeparator + drive.getValueFor(Identified::ATTR_NAME_DRIVE_MODEL) +
           HandleSeparator + drive.getValueFor(Identified::ATTR_NAME_SERIAL_NUMBER);
}

// Gives a drive its identifier when its identification left it without
// one: the checksum of `keyText`, what stays with it between passes, so
// that two such drives stay apart and each keeps its identity (and its
// object) from one pass to the next.
void giveKey(Schema::NonBrisnelPhysicalDrive& drive, const std::string& keyText)
{
    if (drive.UniqueID().empty())
        drive.SetUniqueID(Schema::handleChecksumKey(keyText));
}

// A device that did not answer in this pass, before or during its
// identification, gives no drive of this pass's answers (what it told
// before it stopped is not its identity): the drive of the last pass on its
// node and address stays as it was while the kernel knows the unit there as
// that drive, and otherwise there is none until it answers.
void keepLastPassDrive(Core::Device& parent, const std::string& handle)
{
    keepLastPassDevice<Schema::NonBrisnelPhysicalDrive>(parent, handle);
}

// True when the identification read something of who the unit is: a model,
// a serial number or a world wide identifier (a drive built from its
// capacity alone read none, whatever key it was given for where it sits).
bool toldItsIdentity(const Core::Device& drive)
{
    namespace Identified = Interface::StorageMod::DriveIdentification;
    return !drive.getValueFor(Identified::ATTR_NAME_DRIVE_MODEL).empty() ||
           !drive.getValueFor(Identified::ATTR_NAME_SERIAL_NUMBER).empty() ||
           !drive.getValueFor(Identified::ATTR_NAME_WWID).empty();
}

// True for a drive shown as an ATA disk (read through ATA IDENTIFY, or
// through SCSI answers that list the ATA information page).
bool shownAsAtaDisk(const Core::Device& drive)
{
    namespace Identified = Interface::StorageMod::DriveIdentification;
    const std::string interface = drive.getValueFor(Identified::ATTR_NAME_INTERFACE);
    return interface == Identified::ATTR_VALUE_INTERFACE_SATA || interface == Identified::ATTR_VALUE_INTERFACE_SATA_SSD;
}

// How this pass read the unit's identity.
enum class IdentityRead {
    Failed,
    Read,
    // Through SCSI, as a unit that refuses ATA IDENTIFY tells it: its
    // identity read unless the last pass showed it as an ATA disk, whose
    // IDENTIFY failed now (the pages it lists say nothing of that).
    ReadInPlaceOfAta,
};

// A capacity read that failed at once (a unit not ready on this path, a
// READ CAPACITY refused) gives a count of 0: the drive found again keeps
// the size the last pass read of it.
void keepKnownCapacity(Schema::NonBrisnelPhysicalDrive& drive, const Core::Device& last)
{
    namespace Identified = Interface::StorageMod::DriveIdentification;
    const char* const names[] = {Identified::ATTR_NAME_TOTAL_BLOCKS, Identified::ATTR_NAME_MARKETING_BLOCKS};
    if (drive.getValueFor(names[0]) != "0" || last.getValueFor(names[0]).empty() || last.getValueFor(names[0]) == "0")
        return;
    for (const char* name : names)
        publishAttribute(drive, name, last.getValueFor(name));
}

// Hands on the drive this pass built on `handle`, identified as `how`
// tells. A unit whose identity read failed, whatever the failure (a time-out, an abort
// at once, a refusal, a unit not accessible on this path) and whatever
// pages it has, did not become another: it is the drive of the last pass
// while the kernel knows the unit there as that drive, unless it names
// itself as that drive did, or that drive was built without an identity
// and this pass read one. Without one, an accepted drive is what the unit
// told (a disk that never reads otherwise is shown as it reads).
void publish(Core::Device& parent, const std::string& handle, const Common::shared_ptr<Core::Device>& device,
             bool accepted, IdentityRead how, const std::string& keyText)
{
    auto& drive = dynamic_cast<Schema::NonBrisnelPhysicalDrive&>(*device);
    const bool told = accepted && toldItsIdentity(drive);
    giveKey(drive, keyText);
    const Common::shared_ptr<Core::Device> last = lastPassDevice<Schema::NonBrisnelPhysicalDrive>(parent, handle);
    const bool identityRead = told && (how == IdentityRead::Read ||
                                       (how == IdentityRead::ReadInPlaceOfAta && !(last && shownAsAtaDisk(*last))));
    const bool same = last && accepted && *last == drive;
    if (last && !same && !identityRead && (toldItsIdentity(*last) || !told)) {
        parent.receiveAgain(last);
        return;
    }
    if (!accepted)
        return;
    if (same)
        keepKnownCapacity(drive, *last);
    parent.receive(device);
}

// A drive on `handle` identified through SCSI, kept when accepted.
void addScsiDrive(Core::Device& parent, const std::string& handle)
{
    if (unanswered(handle)) {
        keepLastPassDrive(parent, handle);
        return;
    }
    const Common::shared_ptr<Core::Device> drive(new Schema::NonBrisnelPhysicalDrive(handle, handle));
    bool identityRead = false;
    const bool accepted = DiscoverNonBrisnelPhysicalDrive::ReadSASDeviceInfo(drive, false, false, identityRead);
    if (unanswered(handle))
        keepLastPassDrive(parent, handle);
    else
        publish(parent, handle, drive, accepted, identityRead ? IdentityRead::Read : IdentityRead::Failed, handle);
}

} // namespace

Core::FilterReturn DiscoverNonBrisnelPhysicalDriveFilter::applyImpl(Common::shared_ptr<Core::Device>) const
{
    return Core::FilterReturn();
}

Common::shared_ptr<Core::Filter> DiscoverNonBrisnelPhysicalDrive::pFilterImpl() const
{
    return Common::shared_ptr<Core::Filter>(new DiscoverNonBrisnelPhysicalDriveFilter());
}

Core::OperationReturn DiscoverNonBrisnelPhysicalDrive::visit(Schema::HostBusAdapter& adapter)
{
    Core::OperationReturn result;
    const std::string type = adapter.getValueFor(Adapter::ATTR_NAME_ADAPTER_TYPE);
    if (type == Adapter::ATTR_VALUE_ADAPTER_TYPE_NVME)
        return discover(adapter, adapter.handle(), true);
    if (type != Adapter::ATTR_VALUE_ADAPTER_TYPE_CSMI_HBA)
        return discover(adapter, adapter.handle(), false);

    PhysicalDeviceIterator devices(adapter);
    Common::set<std::string> expanders;
    for (auto handle = devices.begin(ExpanderKind); handle != devices.end(ExpanderKind); ++handle)
        expanders.insert(attachmentKey(*handle));
    Common::set<std::string> enclosureExpanders;
    for (auto handle = devices.begin(SepKind); handle != devices.end(SepKind); ++handle) {
        const std::string parent = parentAttachmentKey(*handle);
        if (expanders.count(parent) != 0)
            enclosureExpanders.insert(parent);
    }
    for (auto handle = devices.begin(DriveKind); handle != devices.end(DriveKind); ++handle)
        if (enclosureExpanders.count(parentAttachmentKey(*handle)) == 0)
            addScsiDrive(adapter, *handle);
    return result;
}

Core::OperationReturn DiscoverNonBrisnelPhysicalDrive::visit(Schema::StorageEnclosure& enclosure)
{
    Core::OperationReturn result;
    const Common::list<std::string> handles = enclosure.driveHandleList;
    for (const std::string& handle : handles)
        addScsiDrive(enclosure, handle);
    return result;
}

Core::OperationReturn DiscoverNonBrisnelPhysicalDrive::discover(Core::Device& parent, const std::string& adapterHandle,
                                                                bool nvme)
{
    StorageVolumeIterator volumes(adapterHandle);
    const bool severalNamespaces = nvme && volumes.volumes.size() > 1;
    for (const std::string& volume : volumes.volumes)
        doPublish(parent, volume, nvme, adapterHandle, severalNamespaces);
    return Core::OperationReturn();
}

void DiscoverNonBrisnelPhysicalDrive::doPublish(Core::Device& parent, const std::string& volumeHandle, bool nvme,
                                                const std::string& adapterHandle, bool severalNamespaces)
{
    // A disk that did not answer as its volume was listed is sent nothing:
    // the listing made without its answers names no transport for it.
    if (unanswered(volumeHandle)) {
        keepLastPassDrive(parent, volumeHandle);
        return;
    }
    const std::string transport =
        Core::SysMod::handleField(volumeHandle, Core::SysMod::HandleField::InterfaceType);
    const Identification identification = identificationFor(nvme, transport);
    // A disk that answered no identity read as its volume was listed named
    // no way to reach it: the drive of the last pass, if any, is the one.
    if (identification == Identification::None) {
        keepLastPassDrive(parent, volumeHandle);
        return;
    }
    const std::string nvmeHandle = identification == Identification::Nvme ? adapterHandle : std::string();
    const Common::shared_ptr<Core::Device> drive(new Schema::NonBrisnelPhysicalDrive(volumeHandle, adapterHandle));
    bool accepted = false;
    bool read = true;
    IdentityRead how = IdentityRead::Read;
    switch (identification) {
    case Identification::Nvme: accepted = ReadNVMEDeviceInfo(drive, severalNamespaces); break;
    case Identification::Scsi:
        accepted = ReadSASDeviceInfo(drive, false, false, read);
        how = read ? IdentityRead::Read : IdentityRead::Failed;
        break;
    case Identification::Ata:
        // A SCSI disk behind a plain adapter (virtio, a SAS adapter without
        // CSMI) refuses ATA IDENTIFY: it tells who it is through SCSI.
        if (ReadSATADeviceInfo(drive)) {
            accepted = true;
        } else {
            accepted = transport == "SCSIPT" && ReadSASDeviceInfo(drive, false, false, read);
            how = accepted && read ? IdentityRead::ReadInPlaceOfAta : IdentityRead::Failed;
        }
        break;
    case Identification::None: break;
    }
    if (unanswered(volumeHandle, nvmeHandle))
        keepLastPassDrive(parent, volumeHandle);
    else
        publish(parent, volumeHandle, drive, accepted, how, volumeDiskText(*drive, volumeHandle));
}

} // namespace Operations
