/*
 * Builds complete controller trees in memory, which the listing test prints and compares with
 * golden text, so a changed figure that a listing shows needs its golden file changed too. Each
 * builder starts with a controller hung below the given System, then adds channels, drives,
 * logical drives and connectors below it. The order follows the pointers: a channel must exist
 * before its drives, and drives and a logical drive before the extents that join them. Objects are
 * made with new and handed to the tree by addChild; nothing here deletes them.
 */
#include "tests/frontend/ListingWorlds.h"

#include "RaidModel/Interface/objects/physical/Channel.h"
#include "RaidModel/Interface/objects/logical/Chunk.h"
#include "RaidModel/Interface/objects/enclosures/Enclosure.h"
#include "RaidModel/Interface/objects/physical/HardDrive.h"
#include "RaidModel/Interface/objects/physical/SASConnector.h"
#include "RaidModel/Interface/records/physical/SASLaneInfo.h"
#include "RaidModel/Interface/records/physical/SASPhy.h"
#include "RaidModel/Interface/objects/enclosures/SES2EnclosureDevice.h"
#include "RaidModel/Interface/records/enclosures/SafteConfig.h"
#include "RaidModel/Interface/objects/enclosures/SafteItems.h"
#include "RaidModel/Interface/objects/physical/TapeDrive.h"

#include <string>

namespace FrontendTest {

// The id sets all that tells one drive from another: its slot, serial number, WWN and phy address.
// Ids must be unique within a controller for these to differ.
HardDrive* addDrive(Adapter* controller, Channel* channel, unsigned long id, unsigned long long blocks,
                    int state)
{
    char vendor[] = "VENDR";
    char model[] = "DISK 1200";
    char firmware[] = "A1B2";
    // The blanks around the serial number are deliberate parts of the value: id 1 gives "  SN0001
    // ".
    std::string serial = "  SN000" + std::to_string(id) + " ";
    char fru[] = "";
    auto* drive = new HardDrive(controller, channel, id, blocks, static_cast<EnumPhysicalDeviceState>(state),
                                vendor, model, &serial[0], firmware, false,
                                static_cast<EnumHardDriveCacheMode>(1), true, true, false, fru, true);
    // The id goes into the bits from 24 up, so id 1 gives 0x01C50050 and the lower 24 bits stay
    // the same for every drive.
    drive->setWwn0(0x00C50050ULL + (id << 24));
    drive->setWwn1(0x12AB0000ULL);
    drive->blockSize = 512;
    drive->setInterfaceType(CHANNEL_TYPE_SAS);
    drive->setNegotiatedSpeed(static_cast<EnumSpeed>(403));
    drive->setEnclosureID(0);
    drive->setSlotID(id);
    drive->setConnectorIDVec(0);
    channel->addChild(drive);
    // Fifteen fixed digits and the id make a 16-digit address only for ids 0 to 9; a two-digit id
    // would make it 17 long.
    std::string address = "5000C5000000000" + std::to_string(id);
    drive->addChild(new SASPhy(0, address.c_str(), 0, 8, 0, "500605B000000001", 8, 0, {},
                               SAS_LINK_12_GBPS, {}, {}, {}, {}, 0, false, 0, {}, 0, 0, 0, 0, 0));
    return drive;
}

// An extent of `drive` at a group position of `logical`, below both.
void addSegment(HardDrive* drive, LogicalDrive* logical, unsigned long long start,
                unsigned long long count, unsigned long group, unsigned long position,
                unsigned long groupSize, int state)
{
    // Two separate chunks with equal values, one for each parent, so the extent is found from the
    // logical drive as well as from the hard drive. A later change to one does not reach the
    // other.
    logical->addChild(new Chunk(drive, logical, start, count, CHUNK_TYPE_LOGICAL_MEMBER, group,
                                static_cast<EnumChunkState>(state), position, groupSize));
    drive->addChild(new Chunk(drive, logical, start, count, CHUNK_TYPE_LOGICAL_MEMBER, group,
                              static_cast<EnumChunkState>(state), position, groupSize));
}

// Makes one lane for each listed device, numbered by its place in the list and not by the device's
// id. An empty list gives a connector without lanes.
SASConnector* addConnector(Adapter* controller, unsigned id, const char* name, unsigned channel,
                           std::initializer_list<unsigned> devices)
{
    auto* connector = new SASConnector();
    connector->setConnectorID(id);
    connector->setConnectorName(name);
    connector->setSASaddress("500605B000000100");
    connector->setConnectorLocation("Internal");
    controller->addChild(connector);
    unsigned lane = 0;
    for (unsigned device : devices) {
        auto* info = new SASLaneInfo();
        info->setChannelID(channel);
        info->setDeviceID(device);
        info->setLaneID(lane);
        info->setPhyID(lane);
        info->setSASaddress("500605B000000100");
        // The same lane object is registered twice, as a lane and as a child, so it can be reached
        // by either route; the phy below is likewise both a child and the lane's own phy.
        connector->addLane(info);
        connector->addChild(info);
        if (lane == 0) {
            auto* phy = new SASPhy(lane, "500605B000000100", 0, 8, 3, "5000C50000000000", 8, 0, {},
                                   SAS_LINK_12_GBPS, {}, {}, {}, {}, 0, false, 0, {}, 0, 0, 0, 0, 0);
            info->addChild(phy);
            info->setSASPhy(phy);
        }
        ++lane;
    }
    return connector;
}

// Sets what both families share; `second` goes to the adapter and also picks the device name and
// the high temperature threshold (97, else 103). Features beyond the common ones are switched on
// by the builders afterwards.
TestAdapter* newController(System& system, unsigned long id, bool second)
{
    auto* controller = new TestAdapter(id, second);
    char version[] = "7.5-0";
    controller->setBiosVersion(version);
    controller->setFirmwareVersion(version);
    controller->setDriverVersion("1.2-1");
    controller->setFirmwareBootVersion(version);
    controller->setBuildNumbers(32118, 32118, 50983, 32118);
    controller->setDeviceVendor("Morvane");
    controller->setDeviceName(second ? "Model 2100-8i" : "Model 8805");
    controller->setControllerWWN("50000d1e00aabb00");
    controller->setHostBusType(3);
    controller->setHostBusSpeed(8000);
    controller->setHostBusLinkWidth(8);
    controller->setPhysicalSlot(4);
    controller->setHeatSensorTemperature(45);
    controller->setHeatSensorThresholdHi(second ? 97 : 103);
    controller->setHeatSensorThresholdDead(102);
    controller->setHeatSensorThresholdWarning(92);
    controller->setHeatSensorThresholdMaxContinous(87);
    controller->installedMemory = 1073741824;
    controller->cacheMemory = 1073741824;
    for (int f : {0, 1, 3, 4, 27, 47, 306})
        controller->setFeature(static_cast<FeatureEnum>(f), 1);
    system.addChild(controller);
    return controller;
}

// Covers a controller without arrays: the logical drives get a null array and take their extents
// straight from the drives. The controller has id 0 here, while the listing test's command line
// names it 1.
void buildFirstFamilyController(System& system)
{
    TestAdapter* controller = newController(system, 0, false);
    controller->setAlarm(1);
    controller->setBatStatus(5);
    controller->setBatFullCapacity(1000);
    controller->setBatRemainingCapacity(800);
    controller->setBatCurrentDraw(20);
    controller->setPmStayAwakeMainEnabled(true);
    controller->setPmStayAwakeStart(570);
    controller->setPmStayAwakeStop(1439);
    controller->setPmStayAwakeDays(0x41);
    controller->setFeature(featCopyBack, 1);
    controller->setCopyBackEnabled(true);

    auto* sas = new SASChannel(controller, 0, static_cast<EnumSpeed>(403));
    controller->addChild(sas);
    HardDrive* first = addDrive(controller, sas, 0, 2097152, 1);
    HardDrive* second = addDrive(controller, sas, 1, 2097152, 1);
    HardDrive* third = addDrive(controller, sas, 2, 4194304, 1);
    HardDrive* spare = addDrive(controller, sas, 3, 4194304, 4);
    spare->setSpareTypeProperty(SPARE_GLOBAL);
    HardDrive* failed = addDrive(controller, sas, 4, 2097152, 2);
    // Replaces the enclosure 0 that addDrive has set with the largest signed 32-bit number, for
    // this drive alone.
    failed->setEnclosureID(2147483647);
    failed->getConnectorIDVec();

    auto* mirror = new TestLogicalDrive(controller, nullptr, 0, 2, 1, 1048576, 1048576);
    mirror->setName("mirror");
    mirror->uniqueID = 0xCAFE12;
    mirror->readCacheSetting = LD_CACHE_ON;
    mirror->writeCacheSetting = LD_CACHE_ON_PROTECTED;
    controller->addChild(mirror);
    // The mirror takes blocks 0 to 1048575 of both drives, which is half of each; the later extent
    // on `first` has to start behind it.
    addSegment(first, mirror, 0, 1048576, 0, 0, 2);
    addSegment(second, mirror, 0, 1048576, 0, 1, 2);

    auto* stripe = new TestLogicalDrive(controller, nullptr, 1, 1, 0, 2097152, 0);
    stripe->setName("scratch");
    stripe->subState = LD_SUBSTATE_UNINITIALIZED;
    stripe->stripeSize = static_cast<EnumStripeSize>(256);
    controller->addChild(stripe);
    addSegment(third, stripe, 0, 2097152, 0, 0, 1);

    auto* degraded = new TestLogicalDrive(controller, nullptr, 2, 3, 5, 2097152, 1048576);
    degraded->setName("parity");
    degraded->stripeSize = static_cast<EnumStripeSize>(128);
    degraded->pmEnabled = true;
    degraded->pmStandbyTimer = 45;
    degraded->pmOffTimer = 120;
    degraded->pmVerifyTimer = 150;
    degraded->pmState = LD_PM_ACTIVE;
    controller->addChild(degraded);
    // Group positions 0 and 2 of 3 are filled and position 1 is left out, which leaves this
    // logical drive a member short. The extents start where earlier ones end: at 1048576 behind
    // the mirror on `first`, filling that drive, and at 2097152 behind the stripe on `third`,
    // where 1048576 blocks stay free. The size fits three members with one for parity: 2 x 1048576
    // = 2097152.
    addSegment(first, degraded, 1048576, 1048576, 0, 0, 3);
    addSegment(third, degraded, 2097152, 1048576, 0, 2, 3);

    controller->setFeature(featTB3Supported, 1);
    // This logical drive gets no extents, so it has no chunk below it, unlike the three before it.
    auto* cache = new TestLogicalDrive(controller, nullptr, 3, 2, 0, 409600, 0);
    cache->setName("ssdcache");
    cache->isTembra = true;
    cache->stripeSize = static_cast<EnumStripeSize>(64);
    cache->TembraWCNoBattery = 2;
    controller->addChild(cache);

    // The lanes reach drives 0 to 3 only, so the failed drive 4 is on no connector's lane; CN1 has
    // no lanes at all.
    addConnector(controller, 0, "CN0", 0, {0, 1, 2, 3});
    addConnector(controller, 1, "CN1", 1, {});

    auto* scsi = new SCSIChannel(controller, 1, 7, static_cast<EnumSpeed>(7));
    controller->addChild(scsi);
    char text[] = "SAFTE";
    char model[] = "BACKPLANE";
    auto* enclosure = new Enclosure(controller, scsi, 8, text, model, text, text,
                                    PD_STATE_READY, text);
    enclosure->setDeviceType(DEVICE_TYPE_SAFTE_ENCLOSURE);
    scsi->addChild(enclosure);
    auto* config = new SafteConfig();
    // The count matches the single fan made below; change the two together.
    config->setFanCount(1);
    enclosure->addChild(config);
    new SafteFan(enclosure, SafteFan::OK, 0);
}

// Here the space is organised in arrays, so array ids, names and sizes have to agree across the
// drives, the arrays and the logical drive.
void buildSecondFamilyController(System& system)
{
    TestAdapter* controller = newController(system, 0, true);
    controller->setQueue(0);
    controller->setPciAddress("0:3:0:0");
    auto* sas = new SASChannel(controller, 0, static_cast<EnumSpeed>(403));
    controller->addChild(sas);
    HardDrive* first = addDrive(controller, sas, 0, 2097152, 1);
    HardDrive* second = addDrive(controller, sas, 1, 2097152, 1);
    HardDrive* spare = addDrive(controller, sas, 2, 2097152, 4);
    spare->setSpareTypeProperty(SPARE_DEDICATED);
    // The spare carries the array's id as well, and the connector name must match the CN0 added
    // further down.
    for (HardDrive* drive : {first, second, spare}) {
        drive->arrayID = 0;
        drive->setConnectorName("CN0");
    }

    auto* array = new TestArray(controller, 0, 4194304);
    array->arrayName = "A";
    array->status = "Ok";
    array->interfaceType = "sas";
    // The total is the two data drives, 2 x 2097152 = 4194304 blocks, without the spare. The
    // mirror uses 2 x 1048576 of them, which leaves the 2097152 unused.
    array->totalSize = 4194304;
    array->unUsedSpace = 2097152;
    array->blockSize = "512";
    array->arrayType = "Data";
    array->spareRebuildMode = "Dedicated";
    array->spareHardDrives.push_back(spare);
    // Each array is registered both as a child and through addArray, so that it is found in the
    // tree and in the adapter's own array list.
    controller->addChild(array);
    controller->addArray(array);
    // An array of size 0 with no drives, spares or logical drives, for the listing of an array
    // that holds nothing.
    auto* cacheArray = new TestArray(controller, 1, 0);
    cacheArray->arrayType = "cache";
    controller->addChild(cacheArray);
    controller->addArray(cacheArray);

    auto* mirror = new TestLogicalDrive(controller, array, 0, 2, 1, 1048576, 1048576);
    mirror->setName("mirror");
    mirror->arrayID = 0;
    mirror->driveType = "Data";
    mirror->fullStripeSize = 256;
    // The logical drive hangs below the controller, not below its array; the link to the array is
    // the constructor argument and arrayID.
    controller->addChild(mirror);
    addSegment(first, mirror, 0, 1048576, 0, 0, 2);
    addSegment(second, mirror, 0, 1048576, 0, 1, 2);
    // A third chunk for each extent, this time below the array and naming the mirror it belongs
    // to. Positions must equal those given to addSegment: 0 for `first`, 1 for `second`.
    for (HardDrive* drive : {first, second})
        array->addChild(new Chunk(drive, array, mirror, 0, 1048576, CHUNK_TYPE_LOGICAL_MEMBER, 0,
                                  CHUNK_STATE_PRESENT, drive == first ? 0 : 1, 2));

    char vendor[] = "ENCL";
    char model[] = "Backplane 8";
    char serial[] = "ES01";
    char firmware[] = "0100";
    char fru[] = "";
    auto* ses = new SES2EnclosureDevice(controller, sas, 9, vendor, model, serial, firmware,
                                        PD_STATE_READY, fru);
    ses->setDeviceType(DEVICE_TYPE_ENCLOSURE_SERVICES);
    ses->setEnclosureID(1);
    ses->setConnectorID(0);
    sas->addChild(ses);
    // Lanes lead to the three drives only; the enclosure device 9 and the tape drive 6 share their
    // channel but have no lane.
    addConnector(controller, 0, "CN0", 0, {0, 1, 2});

    auto* tape = new TapeDrive(controller, sas, 6, "TAPE", "LTO-8", "T1", "1.0", "F");
    tape->setDeviceType(DEVICE_TYPE_TAPE);
    tape->setStatusText("Ready");
    sas->addChild(tape);
}

// A second-family controller with no arrays or logical drives, only one raw drive, so the LD and
// AR sections are listed with nothing to show. The mode is set in two places, as a feature and
// through setMode, and the drive is marked raw besides its state.
void buildHbaModeController(System& system)
{
    TestAdapter* controller = newController(system, 0, true);
    controller->setFeature(featHBAMode, 1);
    controller->setMode(2);
    auto* sas = new SASChannel(controller, 0, static_cast<EnumSpeed>(403));
    controller->addChild(sas);
    HardDrive* raw = addDrive(controller, sas, 0, 2097152, 11);
    raw->rawDevice = true;
    addConnector(controller, 0, "CN0", 0, {0});
}

} // namespace FrontendTest
