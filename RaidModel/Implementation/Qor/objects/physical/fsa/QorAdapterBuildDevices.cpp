// The device scan of a firmware-API controller's child building: one
// object per device the firmware reports, on the channel of its bus, with
// its attachment record.
#include "RaidLib/debug/StorDebug.h"
#include "RaidModel/Implementation/Qor/objects/controller/fsa/QorAdapterChildBuilder.h"
#include "RaidModel/Implementation/Qor/objects/physical/fsa/QorCDROMDrive.h"
#include "RaidModel/Implementation/Qor/translations/fsa/QorFsaValueMaps.h"
#include "RaidModel/Implementation/Qor/objects/physical/QorHardDrive.h"
#include "RaidModel/Implementation/Qor/objects/logical/fsa/QorMemberDrives.h"
#include "RaidModel/Implementation/Qor/objects/physical/fsa/QorOtherDevice.h"
#include "RaidModel/Implementation/Qor/objects/physical/QorPhysicalDeviceAttach.h"
#include "RaidModel/Implementation/Qor/objects/physical/QorTapeDrive.h"
#include "RaidModel/Interface/objects/physical/Channel.h"
#include "fsaapi/device/info/FsaStorageDeviceInfo.h"
#include "fsaapi/devicehandles/FsaWalkPlaces.h"
#include "fsaapi/smart/FsaSmartInfo.h"

#include <memory>
#include <new>

namespace {

// Walks the firmware's device list and turns the reported devices into model objects, each under
// the channel that carries its bus number. A pass queries the device after the last one found,
// checks that the walk still moves forward, finds or creates the channel, picks the object class
// from the peripheral type, then adds the device and its attachment record. A DeviceChoice lives
// for one pass and pairs the new object with the text to log if its allocation fails. Real
// channels must be in the builder's channels list before the scan starts, because a bus without
// one gets a placeholder.
struct DeviceChoice {
    PhysicalDevice* device = nullptr;
    const char* failure = nullptr;
    bool smart = false;
};

} // namespace

// False means that memory ran out while making a channel, a device object, its SMART buffer or its
// attachment record. The other ways out return true, repeated query failures among them, and keep
// the devices added so far, so true does not prove that the list is complete.
bool QorAdapterChildBuilder::scanDevices()
{
    QorTracePrintf("--- GET PHYSICAL DEVICES ---");
    FSA_HANDLE handle = controller.getAdapterHandle();
    FSA_STORAGE_DEVICE_INFO info{};
    bool first = true;
    unsigned failures = 0;
    // Each step goes on from the place of the device the last one found:
    // a place the walk has been at, or more devices than the adapter can
    // hold, ends it with the devices found so far.
    FsaWalkPlaces places;
    const size_t room = FsaAdapterDeviceRoom(controller.getGeneralInfo());
    for (;;) {
        // The query writes its answer into info, so the place to go on from is copied out first.
        // The copy also restores info.device when the query fails.
        FSA_STORAGE_DEVICE previous = info.device;
        FSA_STATUS status = FsaGetStorageDeviceInfo(handle, 1, first ? nullptr : &previous, &info);
        if (status == FSA_STS_NO_MORE_DEVICES)
            return true;
        if (status != FSA_STS_SUCCESS) {
            // The walk goes on after the device it last reported.
            info.device = previous;
            // The counter is not reset by a success, so it adds up failures over the whole scan.
            // This bounds the loop even if the query from one place keeps failing, since a failed
            // pass asks again from the same place.
            if (++failures >= MaxDeviceQueryFailures) {
                apiError(__LINE__, "FsaGetStorageDeviceInfo() != FSA_STS_NO_MORE_DEVICES", status);
                return true;
            }
            apiError(__LINE__, "Moving to next device.  FsaGetStorageDeviceInfo() != FSA_STS_NO_MORE_DEVICES", status);
            continue;
        }
        // Cleared only after a success: until the first device is found, each query passes a null
        // place and so starts at the beginning of the list.
        first = false;
        // A list that loops back, such as A, B, A, would otherwise keep the walk going and add A a
        // second time.
        if (!places.enter(info.device)) {
            apiError(__LINE__, "FsaGetStorageDeviceInfo() named a device already listed", status);
            return true;
        }
        // The device just entered is already counted, and the test comes before any object is
        // made. With room for 16, a count of 16 goes on, while a count of 17 ends the scan without
        // an object for that device.
        if (places.count() > room) {
            apiError(__LINE__, "FsaGetStorageDeviceInfo() named more devices than the adapter holds", status);
            return true;
        }
        try {
            // The channel of the device's bus, or the placeholder made for
            // it in this scan.
            const uint32_t bus = info.device.bus;
            // Real channels are searched first, and a placeholder is considered only while nothing
            // has matched, so a real channel wins when both carry the same bus number.
            Channel* channel = nullptr;
            for (Channel* known : channels)
                if (known->getChannelID() == bus)
                    channel = known;
            for (Channel* known : placeholders)
                if (channel == nullptr && known->getChannelID() == bus)
                    channel = known;
            if (channel == nullptr) {
                QorTracePrintf("Didn't find real channel object, creating placeholder channel");
                try {
                    channel = new Channel(&controller, bus, CHANNEL_TYPE_SCSI, SPEED_UNSET);
                } catch (const std::bad_alloc&) {
                    resourceError(__LINE__, "pChannel = new Channel(this, pScsi->busNumber, SCSI, SPEED_UNKNOWN) - "
                                            "placeholder Channel");
                    return false;
                }
                controller.addChild(channel);
                // Remembered so that later devices on this bus share the placeholder instead of
                // each getting a channel of their own.
                placeholders.push_back(channel);
            }

            const unsigned long deviceID = qorFsaDeviceId(info.device.target, info.device.lun);
            // The low five bits of the SCSI peripheral byte hold the device type, and the upper
            // three hold the qualifier. For example, 0x6D & 0x1F gives 13, which takes the SES-2
            // branch below.
            const uint32_t type = info.peripheralType & 0x1F;
            const bool removable = (info.ejectableMedia & 0xFF) != 0;
            // The high word is widened before the shift, as shifting a 32-bit value by 32 is
            // undefined. High 2 and low 5 give 8589934597 blocks.
            const uint64_t size = (static_cast<uint64_t>(info.blockCountHigh) << 32) | info.blockCountLow;
            std::unique_ptr<FSA_SMART_DATA> smart;
            DeviceChoice choice;
            // A processor device that matches no enumerated processor.
            auto otherInstead = [&](const char* line, const char* failure, int kind) {
                QorErrorPrintf(SourceFile, __LINE__, "%s", line);
                // Replaces the text set by the enclosure branch, so a failed allocation on the
                // next line is logged as the fallback object and not as the enclosure.
                choice.failure = failure;
                choice.device =
                    new QorOtherDevice(&controller, channel, deviceID, static_cast<EnumPhysicalDeviceType>(kind));
            };
            try {
                if (type == 0 && !removable) {
                    // The text is set before the allocation in each branch, because the bad_alloc
                    // handler below has nothing else to tell it which object was being made.
                    choice.failure = "new QorHardDrive()";
                    choice.device = new QorHardDrive(&controller, channel, deviceID, size);
                    smart.reset(new FSA_SMART_DATA{});
                    // SMART data is optional: on failure the buffer is dropped and the attachment
                    // record gets a null pointer, while the drive itself is still added.
                    if (FsaGetSmartDeviceInfo(handle, 0, &info.device, smart.get()) != FSA_STS_SUCCESS)
                        smart.reset();
                } else if (type == 0) {
                    choice.failure = "new QorOtherDevice() - HARD_DRIVE (removable media)";
                    choice.device = new QorOtherDevice(&controller, channel, deviceID,
                                                       DEVICE_TYPE_HARD_DRIVE);
                } else if (type == 1) {
                    choice.failure = "new QorTapeDrive()";
                    choice.device = new QorTapeDrive(&controller, channel, deviceID);
                } else if (type == 3) {
                    choice.failure = "new QorEnclosure()";
                    // A null result means that no enumerated enclosure matches, and the device is
                    // then kept as a QorOtherDevice rather than lost.
                    choice.device = safteEnclosureFor(info.device, channel, deviceID);
                    if (choice.device == nullptr)
                        otherInstead("Could not find a SAFTE enclosure to match processor device.  Creating new "
                                     "QorOtherDevice.",
                                     "new QorOtherDevice() - Processor device", 3);
                } else if (type == 5) {
                    choice.failure = "new QorCDROMDrive()";
                    choice.device = new QorCDROMDrive(&controller, channel, deviceID);
                } else if (type == 13) {
                    choice.failure = "new QorSES2EnclosureDevice()";
                    choice.device = ses2EnclosureFor(info.device, channel, deviceID);
                    if (choice.device == nullptr)
                        otherInstead("Could not find a SES-2 enclosure to match device type 13.  Creating new "
                                     "QorOtherDevice.",
                                     "new QorOtherDevice() - SES-2", 13);
                } else {
                    choice.failure = "new QorOtherDevice() - unknown device type";
                    choice.device = new QorOtherDevice(
                        &controller, channel, deviceID,
                        static_cast<EnumPhysicalDeviceType>(GetDeviceTypeFromFsa(type)));
                }
            } catch (const std::bad_alloc&) {
                resourceError(__LINE__, choice.failure);
                return false;
            }
            channel->addChild(choice.device);
            try {
                // Both info and the SMART buffer are only lent for this call. The next query
                // overwrites info, and the buffer is freed at the end of the pass, so the record
                // cannot rely on either pointer afterwards.
                new QorPhysicalDeviceAttach(channel, choice.device, &info, smart.get());
            } catch (const std::bad_alloc&) {
                busyError(__LINE__, "QorAdapter::buildChildern() - new QorPhysicalDeviceAttach(pChannel, pDevice, "
                                    "&fsaDeviceInfo, pSmart)");
                return false;
            }
        } catch (...) {
            // Reached by exceptions that the inner handlers do not take, for instance one thrown
            // while a child is being added. The scan ends here, but the build is not reported as
            // failed.
            QorErrorPrintf(SourceFile, __LINE__, "Problem in QorAdapter::buildChildren - FsaGetStorageDeviceInfo");
            return true;
        }
    }
}
