/*
 * Translates the firmware's bus, target and LUN into a hard drive of the model's tree, and creates
 * a failed placeholder under the right channel for a member that has gone. A placeholder carries
 * no special mark: it is recognised later by the same state, size and vendor text it was created
 * with, so creation and test must change together.
 */
#include "RaidModel/Implementation/Qor/objects/logical/fsa/QorMemberDrives.h"

#include "RaidModel/Implementation/Qor/objects/logical/QorDriveAddresses.h"
#include "RaidLib/debug/StorDebug.h"
#include "RaidLib/debug/StorDebugTracer.h"
#include "RaidModel/Implementation/Qor/objects/physical/QorDriveIndex.h"
#include "RaidModel/Interface/objects/controller/Adapter.h"
#include "RaidModel/Interface/objects/physical/Channel.h"
#include "RaidModel/Interface/objects/physical/HardDrive.h"

#include <cstring>
#include <memory>
#include <new>
#include <string>

namespace {

constexpr const char* SourceFile = "RaidModel/Implementation/Qor/QorHelper";
constexpr uint64_t AnyChannel = 0xFFFFFFFFull;
// The vendor text of a stand-in for a member the controller no longer shows.
constexpr const char* MissingVendor = "*MISSING*";

} // namespace

// Target 5 on LUN 2 becomes 131077. The ids stay distinct as long as targets are below 65536.
unsigned long qorFsaDeviceId(uint32_t target, uint32_t lun)
{
    return static_cast<unsigned long>(target) + static_cast<unsigned long>(lun) * 65536ul;
}

HardDrive* getHardDriveFromFsa(Adapter* adapter, const FSA_STORAGE_DEVICE& device)
{
    StorDebugTracer trace(NEXLOR_TYPE_QOR, StorDebugTracer::Operation, "getHardDriveFromFsa()");
    if (adapter == nullptr)
        return nullptr;
    const Addr address =
        qorDeviceAddress(adapter->getAddr().getAdapterID(), device.bus, qorFsaDeviceId(device.target, device.lun));
    RaidObject* found = QorDriveIndex::childAt(adapter, address);
    // The address may belong to another kind of object, so the type is checked before the cast.
    if (found == nullptr || !found->isInstanceOf("HardDrive"))
        return nullptr;
    return static_cast<HardDrive*>(found);
}

HardDrive* addDeadHardDrive(Adapter* adapter, Addr& address)
{
    StorDebugTracer trace(NEXLOR_TYPE_QOR, StorDebugTracer::Operation, "addDeadHardDrive()");
    if (adapter == nullptr)
        return nullptr;
    // Both ids are kept because the caller's address is changed below, while the new drive still
    // needs its original device id.
    const uint64_t origChannelID = address.getChannelID();
    const uint64_t origDeviceID = address.getDeviceID();
    if (address.getChannelID() == AnyChannel)
        address.setChannelID(0);
    // With the device part unset, the lookup below addresses the channel instead of a drive on it.
    address.setDeviceID(Addr::Unset);

    Channel* channel = nullptr;
    RaidObject* found = adapter->getChild(address, true);
    if (found != nullptr && found->isInstanceOf("Channel")) {
        channel = static_cast<Channel*>(found);
    } else {
        channel = new (std::nothrow) Channel(adapter, static_cast<unsigned long>(origChannelID), CHANNEL_TYPE_SCSI,
                                             static_cast<EnumSpeed>(0x7FFFFFFF));
        if (channel == nullptr) {
            QorErrorPrintf(SourceFile, __LINE__,
                           "*** Resource Error: pChannel = new Channel(pAdapter, origChannelID, SCSI, "
                           "SPEED_UNKNOWN); ***");
            return nullptr;
        }
        // The channel joins the tree before the drive is made, and it stays there even if making
        // the drive fails.
        adapter->addChild(channel);
    }

    std::unique_ptr<HardDrive> drive;
    try {
        // The texts are passed as writable local buffers, not as literals.
        std::string vendor = MissingVendor;
        char empty[] = "";
        drive.reset(new HardDrive(adapter, channel, static_cast<unsigned long>(origDeviceID), 0, PD_STATE_FAILED,
                                  vendor.data(), empty, empty, empty, false, static_cast<EnumHardDriveCacheMode>(4), false,
                                  false, false, empty, false));
    } catch (...) {
        // An exception from the constructor is turned into the same null result as any other
        // failure to make the drive.
        drive.reset();
    }
    if (!drive) {
        QorErrorPrintf(SourceFile, __LINE__,
                       "*** Resource Error: pHardDrive = new HardDrive(pAdapter, pChannel, origDeviceID, 0, "
                       "DRIVE_DEAD, \"*MISSING*\"); ***");
        return nullptr;
    }
    // The smart pointer lets go here, so the drive lives on in the channel's children after this
    // function returns.
    HardDrive* placed = drive.release();
    channel->addChild(placed);
    return placed;
}

// All three signs are needed: a real drive that has failed but still reports its size does not
// match. The vendor pointer is checked before it is compared.
bool isDeadHardDrive(const HardDrive* drive)
{
    return drive != nullptr && drive->getState() == PD_STATE_FAILED && drive->getSize() == 0 &&
           drive->getVendor() != nullptr && std::strcmp(drive->getVendor(), MissingVendor) == 0;
}
