// A firmware-API controller building its whole tree over one coherent
// simulated adapter through the real firmware API: drives, SES-2 and SAF-TE enclosures, an expander behind SMP, the
// controller's phys and its connector map with interleaved lanes, the
// battery and the error-tunable profile. Variations of that adapter show
// the build's edge cases; the phy counters, SMP framing and battery
// derivation are shown on the same adapter.
#include "RaidLib/commands/SmpCommand.h"
#include "core/attributes/Attribute.h"
#include "fsaapi/context/FsaContext.h"
#include "fsaapi/handles/FsaHandleTable.h"
#include "schema/enclosures/Expander.h"
#include "transport/commands/SMPCommand.h"
#include "RaidModel/Implementation/Qor/objects/controller/QorAdapter.h"
#include "RaidModel/Implementation/Qor/objects/controller/fsa/QorAdapterChildBuilder.h"
#include "RaidModel/Implementation/Qor/objects/enclosures/fsa/QorEnclosure.h"
#include "RaidModel/Implementation/Qor/objects/physical/QorPhysicalDeviceAttach.h"
#include "RaidModel/Implementation/Qor/objects/physical/QorSASConnector.h"
#include "RaidModel/Implementation/Qor/objects/enclosures/QorSES2EnclosureDevice.h"
#include "RaidModel/Implementation/Qor/objects/physical/fsa/QorSASPhy.h"
#include "RaidModel/Interface/records/enclosures/ExpanderInfo.h"
#include "RaidModel/Interface/objects/physical/HardDrive.h"
#include "RaidModel/Interface/objects/logical/LogicalDrive.h"
#include "RaidModel/Interface/records/physical/SASLaneInfo.h"
#include "tests/RaidModel/Implementation/Qor/FirmwareTreeWorld.h"
#include "simulator/aac/services/AacAdapterSettingsCache.h"
#include "simulator/aac/services/AacAdapterSettingsTuning.h"
#include "simulator/aac/services/AacBattery.h"
#include "simulator/aac/physical/AacConnectorMap.h"
#include "simulator/aac/physical/AacDedicatedFibSas.h"
#include "simulator/aac/services/AacPauseService.h"
#include "simulator/aac/AacRawSrb.h"
#include "simulator/aac/physical/AacSasPhyCounters.h"
#include "tests/support/scripted/ScriptedFramework.h"
#include "simulator/kernel/SimBytes.h"
#include "simulator/drives/SimDisk.h"
#include "simulator/scsi/StorageModel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr uint32_t KindSes2 = 80;
constexpr uint32_t NotGiven = 0x7FFFFFFF;

std::vector<unsigned char> sesPage(uint8_t code, size_t length)
{
    std::vector<unsigned char> bytes(length, 0);
    bytes[0] = code;
    bytes[2] = static_cast<unsigned char>((length - 4) >> 8);
    bytes[3] = static_cast<unsigned char>(length - 4);
    return bytes;
}

class QorAdapterWholeTreeTest : public QorTest::FirmwareTreeWorld {
protected:
    void SetUp() override
    {
        FirmwareTreeWorld::SetUp();
        tuning.reset(new Sim::AacErrorTuning(*adapter));
        router.adopt({31, 32, 33});
        tuning->activeProfile = 2;
        model().maxPorts = 4;
        model().sasPorts = 4;
        model().options2 |= 1u << 8;                  // connector map
        model().options3 |= (1u << 19) | (1u << 30); // SMP pass-through, error tunables
        for (uint32_t phy = 0; phy < 4; ++phy) {
            Sim::AacSasPhyCounters::Record record{};
            record[20] = static_cast<unsigned char>(phy); // phy identifier
            record[40] = static_cast<unsigned char>(phy + 1); // an error counter
            phys.set(phy, record);
        }
        expanders.addresses.assign(10, std::vector<unsigned char>{0x50, 0, 0, 0, 0, 0, 0, 0x08});
        expanders.smp = [this](uint32_t expander, const std::vector<unsigned char>& request) {
            std::vector<unsigned char> response(64, 0);
            response[0] = frameType;
            response[1] = answeredFunction.value_or(request.size() > 1 ? request[1] : 0);
            response[2] = functionResult;
            std::memcpy(response.data() + 12, "SIMEXP  ", 8);
            std::memcpy(response.data() + 20, "SIM EXPANDER 24 ", 16);
            std::memcpy(response.data() + 36, "0102", 4);
            smpTargets.push_back(expander);
            response.resize(std::min(response.size(), answerLength));
            return response;
        };
    }
    // The machine of the whole-tree listing.
    void wholeMachine()
    {
        for (uint32_t n = 0; n < 3; ++n)
            addDevice(0, n, 0);
        addDevice(0, 5, 1);
        addDevice(0, 8, 13);
        addDevice(0, 9, 13);
        addDevice(1, 0, 0);
        addDevice(1, 6, 3);
        addDevice(1, 7, 13); // matches no processor
        // Two SES-2 processors of one enclosure (one logical id) and a
        // SAF-TE processor whose slot 0 holds the drive at bus 1, target 0.
        for (uint32_t target : {8u, 9u}) {
            Sim::AacEnclosureProcessor& p = addProcessor(0, target, KindSes2);
            p.diagnosticPages[0x00] = {0x00, 0, 0, 2, 0x00, 0x01};
            p.diagnosticPages[0x01] = sesPage(0x01, 48);
            const unsigned char logicalId[8] = {0x50, 0x0A, 0, 0, 0, 0, 0, 0x11};
            std::memcpy(p.diagnosticPages[0x01].data() + 12, logicalId, 8);
            std::memcpy(p.diagnosticPages[0x01].data() + 28, "SIM BACKPLANE   ", 16);
        }
        Sim::AacEnclosureProcessor& safte = addProcessor(1, 6, 0);
        Sim::putLe32(safte.config.data(), 12, 2);  // device slots
        Sim::putLe32(safte.config.data(), 32, 1);  // bus
        Sim::putLe32(safte.config.data(), 36, 6);  // target
        safte.allStatus.assign(908, 0);
        Sim::putLe32(safte.allStatus.data(), 112, 0);      // slot 0: SCSI id 0
        Sim::putLe32(safte.allStatus.data(), 112 + 44, 3); // slot 1: SCSI id 3, empty
        // Two connectors; their lanes listed interleaved; the last lane's
        // phy is not one of the controller's.
        map->connectors = {{0, 1, "CN0"}, {1, 1, "CN1"}};
        map->lanes = {{0, 0, 0, 0, {}}, {0, 1, 0, 2, {}}, {0, 0, 1, 1, {}}, {0, 1, 1, 7, {}}};
        // The battery: present, charge known, reconditioned, capacities.
        std::vector<unsigned char>& basic = battery.answer(Sim::AacBattery::Basic, 24);
        basic[0] = 1, basic[1] = 1, basic[2] = 1;
        Sim::putLe16(basic.data(), 16, 1100);
        Sim::putLe16(basic.data(), 18, 900);
        Sim::putLe16(basic.data(), 22, 0x1 | 0x2 | 0x4 | 0x200 | 0x400);
    }
    Ret build()
    {
        Ret ret(0);
        controller->buildChildren(ret);
        return ret;
    }
    QorPhysicalDeviceAttach* attachmentAt(uint32_t bus, uint32_t target)
    {
        for (RaidObject* channel : controller->getChildren())
            if (channel->isInstanceOf("Channel") && channel->getAddr().getChannelID() == bus)
                for (RaidObject* device : channel->getChildren())
                    if (device->getAddr().getDeviceID() == target)
                        return static_cast<QorPhysicalDeviceAttach*>(device->getAttachment());
        return nullptr;
    }

    // An SES-2 enclosure device with enclosure number 2 on connector 1,
    // on a channel of its own.
    QorSES2EnclosureDevice* frameworkEnclosure()
    {
        auto* channel = new Channel(controller.get(), 3, CHANNEL_TYPE_SCSI, static_cast<EnumSpeed>(400));
        controller->addChild(channel);
        addProcessor(3, 4, KindSes2);
        auto* enclosure = new QorSES2EnclosureDevice(controller.get(), channel, 4, 0);
        channel->addChild(enclosure);
        enclosure->setEnclosureID(2);
        enclosure->setConnectorID(1);
        return enclosure;
    }

    Sim::AacSasPhyCounters phys{*adapter};
    Sim::AacSasExpanders expanders{*adapter};
    Sim::AacConnectorMap map{*adapter};
    Sim::AacBattery battery{*adapter};
    std::unique_ptr<Sim::AacErrorTuning> tuning;
    uint8_t frameType = 0x41;
    std::optional<uint8_t> answeredFunction;
    uint8_t functionResult = 0;
    // The bytes of each SMP answer that arrive.
    size_t answerLength = 64;
    std::vector<uint32_t> smpTargets;
};

TEST_F(QorAdapterWholeTreeTest, OneAdapterBuildsItsWholeTree)
{
    wholeMachine();
    open();
    const Ret ret = build();
    EXPECT_EQ(tree(), "QorSASChannel ch=0\n"
                      "  QorHardDrive ch=0 dev=0\n    Chunk\n"
                      "  QorHardDrive ch=0 dev=1\n    Chunk\n"
                      "  QorHardDrive ch=0 dev=2\n    Chunk\n"
                      "  QorTapeDrive ch=0 dev=5\n"
                      "  QorSES2EnclosureDevice ch=0 dev=8\n"
                      "  QorSES2EnclosureDevice ch=0 dev=9\n"
                      "QorSATAChannel ch=1\n"
                      "  QorHardDrive ch=1 dev=0\n    Chunk\n"
                      "  QorEnclosure ch=1 dev=6\n"
                      "    SafteConfig\n    SafteStatus\n    SafteSlot\n    SafteSlot\n"
                      "  QorOtherDevice ch=1 dev=7\n"
                      "QorSASPhy phy=0\nQorSASPhy phy=1\nQorSASPhy phy=2\nQorSASPhy phy=3\n"
                      "QorSASConnector\n  QorSASLaneInfo\n  QorSASLaneInfo\n"
                      "QorSASConnector\n  QorSASLaneInfo\n  QorSASLaneInfo\n")
        << errors();
    EXPECT_EQ(ret.ReturnCode, 0) << errors();

    // Both SES-2 processors give one key and share enclosure number 0; each
    // got its expander record from the manufacturer information.
    ASSERT_EQ(controller->getSES2EnclosureDeviceCount(), 2u);
    for (unsigned long i = 0; i < 2; ++i) {
        SES2EnclosureDevice* enclosure = controller->getSES2EnclosureDevice(i);
        EXPECT_EQ(enclosure->getEnclosureID(), 0u);
        const std::vector<_Expander_Info*> list = enclosure->getExpanderListInfo();
        ASSERT_EQ(list.size(), 1u);
        EXPECT_EQ(list[0]->expanderNumber, 8 + i);
        EXPECT_EQ(list[0]->deviceNumber, 8 + i);
        EXPECT_STREQ(list[0]->vendorIdentification, "SIMEXP  ");
        EXPECT_STREQ(list[0]->productIdentification, "SIM EXPANDER 24 ");
        EXPECT_STREQ(list[0]->productRevisionLevel, "0102");
        EXPECT_EQ(list[0]->sasAddress[0], 0x50);
        EXPECT_EQ(list[0]->sasAddress[7], 0x08);
    }
    EXPECT_EQ(smpTargets, (std::vector<uint32_t>{8, 9}));

    // The SAF-TE slot of the drive it holds; the processor is index 2.
    QorPhysicalDeviceAttach* slotted = attachmentAt(1, 0);
    ASSERT_NE(slotted, nullptr);
    EXPECT_EQ(slotted->fsaSlotNum, 0u);
    EXPECT_EQ(slotted->fsaSafteSlotNum, 0u);
    EXPECT_EQ(slotted->fsaEnclosureId, 2u);
    EXPECT_NE(errors().find("Could not find a SES-2 enclosure to match device type 13."), std::string::npos);

    // Lanes belong to the connector their entry names; the lane on phy 7
    // has no phy and the error names its index.
    ASSERT_NE(controller->getSASConnector(1), nullptr);
    for (unsigned c = 0; c < 2; ++c) {
        SASConnector* connector = controller->getSASConnector(c);
        ASSERT_EQ(connector->getLaneCount(), 2u);
        EXPECT_EQ(connector->getSASLaneInfo(0)->getPhyID(), c == 0 ? 0u : 2u);
        EXPECT_EQ(connector->getSASLaneInfo(1)->getPhyID(), c == 0 ? 1u : 7u);
    }
    EXPECT_EQ(controller->getConnectorCount(), 2u);
    EXPECT_NE(errors().find("Could not find SASPhy object for laneIndex: 3"), std::string::npos);
    EXPECT_EQ(controller->getControllerSASPhys().size(), 4u);

    EXPECT_EQ(controller->getBatStatus(), 9);
    EXPECT_EQ(controller->getBatFullCapacity(), 1100);
    EXPECT_EQ(controller->getBatRemainingCapacity(), 900);
    EXPECT_FALSE(controller->getBatReconditionRequired());
    EXPECT_EQ(static_cast<int>(controller->getErrorTunableProfile()), 2);
    EXPECT_GT(router.routed(Sim::AacContainerRouter::EnclosureManagement), 0u);
    EXPECT_GT(router.routed(33), 0u);

    // A rebuild gives the same tree, without stale phys or connectors.
    const std::string first = tree();
    EXPECT_EQ(build().ReturnCode, 0);
    EXPECT_EQ(tree(), first);
    EXPECT_EQ(controller->getControllerSASPhys().size(), 4u);
}

// A stripe over the first two drives of the whole machine lies on those
// drives: one chunk pair per member on the drive itself, no placeholder,
// and its cache settings and dedicated spares read without error.
TEST_F(QorAdapterWholeTreeTest, ALogicalDriveLiesOnItsMemberDrives)
{
    wholeMachine();
    addLogicalDrive(0, 3, {0, 1}, 40000);
    open();
    build();
    const std::string listing = tree();
    EXPECT_EQ(listing.find("ch=65535"), std::string::npos) << listing;
    EXPECT_NE(listing.find("  QorHardDrive ch=0 dev=0\n    Chunk\n    QorChunk\n"
                           "  QorHardDrive ch=0 dev=1\n    Chunk\n    QorChunk\n"),
              std::string::npos)
        << listing;
    EXPECT_NE(listing.find("QorBasicLogicalDrive ld=0\n  QorChunk\n  QorChunk\nQorSASPhy"), std::string::npos) << listing;
    EXPECT_EQ(errors().find("FsaContainerGetCache"), std::string::npos) << errors();
    EXPECT_EQ(errors().find("FSA_FF_GETFAILOVER"), std::string::npos) << errors();

    RaidObjectList drives;
    controller->getChildren(drives, "QorBasicLogicalDrive", false, true);
    ASSERT_EQ(drives.size(), 1u);
    auto* drive = static_cast<LogicalDrive*>(*drives.begin());
    EXPECT_EQ(static_cast<int>(drive->getState()), static_cast<int>(LD_STATE_OPTIMAL));
    ASSERT_EQ(drive->getHardDriveVector().size(), 2u);
    for (unsigned m = 0; m < 2; ++m) {
        HardDrive* member = drive->getHardDriveVector()[m];
        EXPECT_EQ(member->getAddr().getChannelID(), 0u);
        EXPECT_EQ(member->getAddr().getDeviceID(), m);
        EXPECT_EQ(member->blockSize, 512u);
    }
}

TEST_F(QorAdapterWholeTreeTest, AnEmptyAdapterEndsWithItsChannelsPhysAndConnectors)
{
    model().options3 &= ~(1u << 30);
    map->connectors = {{0, 1, "CN0"}};
    map->lanes = {{0, 0, 0, 1, {}}};
    open();
    Ret ret(0);
    ret.ReturnCode = 77; // stays as the caller passed it
    controller->buildChildren(ret);
    EXPECT_EQ(tree(), "QorSASChannel ch=0\nQorSATAChannel ch=1\n"
                      "QorSASPhy phy=0\nQorSASPhy phy=1\nQorSASPhy phy=2\nQorSASPhy phy=3\n"
                      "QorSASConnector\n  QorSASLaneInfo\n")
        << errors();
    EXPECT_EQ(ret.ReturnCode, 77);
    // Without a battery the record reads as none: status 3.
    EXPECT_EQ(controller->getBatStatus(), 3);
}

// A map whose counts announce more entries than its size holds is refused
// whole: no connector and no lane is built from it.
TEST_F(QorAdapterWholeTreeTest, AConnectorMapAnnouncingEntriesBeyondItsSizeIsRefused)
{
    map->connectors = {{0, 1, "CN0"}};
    map->lanes = {{0, 0, 0, 1, {}}};
    open();
    FSA_GENERAL_INFO2 info = controller->getGeneralInfo();
    // The map as the firmware API keeps it, cut after its connector entry:
    // the lane its counts announce lies beyond its size.
    FSAAPI_CONTEXT* context = UtilGetContextFromHandle(controller->getAdapterHandle());
    ASSERT_NE(context, nullptr);
    const uint32_t whole = context->m_connectorMapLength;
    context->m_connectorMapLength = 8 + 12;
    Ret ret(0);
    controller->initConnectionMap(&info, ret);
    EXPECT_EQ(ret.ReturnCode, -2);
    EXPECT_EQ(ret.SignedReturnValue, 20);
    EXPECT_EQ(controller->getConnectorCount(), 0u);
    RaidObjectList connectors;
    controller->getChildren(connectors, "SASConnector", true, true);
    EXPECT_TRUE(connectors.empty());
    EXPECT_NE(errors().find("connector map entries beyond the map's size"), std::string::npos) << errors();

    // The whole map is read.
    context->m_connectorMapLength = whole;
    Ret read(0);
    controller->initConnectionMap(&info, read);
    EXPECT_EQ(read.ReturnCode, 0) << errors();
    EXPECT_EQ(controller->getConnectorCount(), 1u);
}

// Each connector's four host-bus-adapter values come from the array of
// general information that holds them, connector k at index k: one array
// set per connector (the identity bytes before them all ones) shows which
// value each array feeds, for the connector and for its lane.
TEST_F(QorAdapterWholeTreeTest, EachConnectorValueIsReadFromItsOwnArray)
{
    map->connectors = {{0, 1, "CN0"}, {1, 1, "CN1"}, {2, 1, "CN2"}, {3, 1, "CN3"}};
    map->lanes = {{0, 0, 0, 0, {}}, {0, 1, 0, 1, {}}, {0, 2, 0, 2, {}}, {0, 3, 0, 3, {}}};
    open();
    FSA_GENERAL_INFO2 info = controller->getGeneralInfo();
    info.dynProp7C = ~0ull;
    for (uint8_t(*array)[8] : {&info.dynNibblesC0, &info.dynNibblesC4, &info.dynNibblesC8, &info.dynNibblesCC})
        std::memset(*array, 0, sizeof *array);
    info.dynNibblesC4[0] = 0xF; // RAID-capable lanes
    info.dynNibblesC0[1] = 0xF; // HBA-capable lanes
    info.dynNibblesC8[2] = 0xF; // lanes not in HBA mode
    info.dynNibblesCC[3] = 0xF; // lanes changing mode
    Ret ret(0);
    controller->initConnectionMap(&info, ret);
    ASSERT_EQ(ret.ReturnCode, 0) << errors();

    struct Expected {
        bool raid, hba, transit;
        int mode; // 1: HBA mode, 0: not
    } const expected[] = {{true, false, false, 1}, {false, true, false, 1}, {false, false, false, 0},
                          {false, false, true, 1}};
    RaidObjectList connectors;
    controller->getChildren(connectors, "SASConnector", true, true);
    ASSERT_EQ(connectors.size(), 4u);
    for (RaidObject* object : connectors) {
        auto* connector = static_cast<SASConnector*>(object);
        const uint32_t k = connector->getConnectorID();
        ASSERT_LT(k, 4u);
        SCOPED_TRACE("connector " + std::to_string(k));
        const Expected& e = expected[k];
        EXPECT_EQ(connector->isRAIDCapable(), e.raid);
        EXPECT_EQ(connector->isHBACapable(), e.hba);
        EXPECT_EQ(connector->isTransitMode(), e.transit);
        EXPECT_EQ(static_cast<int>(connector->getFunctionalMode()), e.mode);
        SASLaneInfo* lane = connector->getSASLaneInfo(0);
        ASSERT_NE(lane, nullptr);
        EXPECT_EQ(lane->isLaneRAIDCapable(), e.raid);
        EXPECT_EQ(lane->isLaneHBACapable(), e.hba);
        EXPECT_EQ(lane->isLaneTransitMode(), e.transit);
    }
}

// With the SSD cache supported the build's cache-pool phase reads the
// background coherency-check status from the cache drives built (none
// here: no check); without it the status is not touched.
TEST_F(QorAdapterWholeTreeTest, TheCachePoolPhaseReadsTheCoherencyCheckStatus)
{
    open();
    build();
    for (const int supported : {1, 0}) {
        controller->setFeature(static_cast<FeatureEnum>(270), supported);
        controller->setIsBackgroundCoherencyCheckStatus(2);
        Ret ret(0);
        QorAdapterChildBuilder(*controller, ret).readCachePoolState();
        EXPECT_EQ(controller->getIsBackgroundCoherencyCheckStatus(), supported != 0 ? 0 : 2) << supported;
        EXPECT_EQ(ret.ReturnCode, 0);
    }
}

TEST_F(QorAdapterWholeTreeTest, AVirtualSgpioEnclosureGetsNoSmpRequest)
{
    Sim::AacProbedDevice device;
    device.target = 8;
    device.peripheral = 13;
    device.inquiry = "SIMVEND virtual sgpio   ";
    buses.add(device);
    Sim::AacEnclosureProcessor& p = addProcessor(0, 8, KindSes2);
    p.diagnosticPages[0x00] = {0x00, 0, 0, 2, 0x00, 0x01};
    p.diagnosticPages[0x01] = sesPage(0x01, 48);
    std::memcpy(p.diagnosticPages[0x01].data() + 28, "virtual sgpio   ", 16);
    open();
    build();
    ASSERT_EQ(controller->getSES2EnclosureDeviceCount(), 1u);
    EXPECT_TRUE(controller->getSES2EnclosureDevice(0)->getExpanderListInfo().empty());
    EXPECT_TRUE(smpTargets.empty());
}

TEST_F(QorAdapterWholeTreeTest, PhyCountersAreReadAndClearedByList)
{
    open();
    build();
    // Reading with reset leaves the counters the phys saw.
    EXPECT_EQ(controller->updateControllerSASPhyErrorLogInfo().ReturnCode, 0);
    EXPECT_EQ(phys.record(1)[40], 0) << "read with reset";

    // A list with a logical-drive address and a phy address: only the
    // logical-drive address comes back.
    AddrCollection list;
    Addr drive = controller->getAddr();
    drive.setLogicalDriveID(3);
    Addr phy = controller->getAddr();
    phy.setSASPhyID(2);
    list.addAddr(drive);
    list.addAddr(phy);
    EXPECT_EQ(controller->clearControllerSASPhyErrorLogInfo(&list).ReturnCode, 0);
    ASSERT_EQ(list.getAddrCount(), 1u);
    EXPECT_EQ(list.getAddr(0).getLogicalDriveID(), 3u);

    // Without a list every phy is cleared; the ones refused come back.
    phys.setClearStatus(5);
    AddrCollection failed;
    const Ret all = controller->clearControllerSASPhyErrorLogInfo(&failed);
    EXPECT_EQ(all.ReturnCode, -5);
    ASSERT_EQ(failed.getAddrCount(), 4u);
    EXPECT_EQ(failed.getAddr(3).getSASPhyID(), 3u);
    EXPECT_NE(errors().find("FsaClearAdapterSasPhyInfo() failed for Phy ID: 3"), std::string::npos);
}

TEST_F(QorAdapterWholeTreeTest, SmpResponsesAreCheckedForFrameTypeAndFunction)
{
    open();
    struct Case {
        uint8_t frameType;
        std::optional<uint8_t> function;
        int ret;
        int status;
    };
    const Case cases[] = {
        {0x41, std::nullopt, 0, 0},
        {0x41, uint8_t{0}, -5, 664},
        {0x40, std::nullopt, -5, 665},
    };
    for (const Case& c : cases) {
        frameType = c.frameType;
        answeredFunction = c.function;
        SmpCommand command;
        command.initSMPCommand(SmpCommand::ReportManufacturerInformation, 4);
        const Ret ret = controller->smpPassThrough(1, 8, command, NotGiven, NotGiven);
        EXPECT_EQ(ret.ReturnCode, c.ret) << int(c.frameType);
        EXPECT_EQ(ret.APIReturnCode, c.status) << int(c.frameType);
    }
    // The response holds what arrived; an accepted answer that stops
    // inside its function's fields fails, a refused function answers with
    // its header alone.
    frameType = 0x41;
    answeredFunction.reset();
    answerLength = 40;
    SmpCommand cut;
    cut.initSMPCommand(SmpCommand::ReportManufacturerInformation, 4);
    const Ret shortAnswer = controller->smpPassThrough(1, 8, cut, NotGiven, NotGiven);
    EXPECT_EQ(shortAnswer.ReturnCode, -5);
    EXPECT_EQ(shortAnswer.APIReturnCode, 5);
    EXPECT_EQ(cut.getResponseData().length, 40u);
    functionResult = 0x10;
    answerLength = 4;
    SmpCommand refused;
    refused.initSMPCommand(SmpCommand::ReportManufacturerInformation, 4);
    EXPECT_EQ(controller->smpPassThrough(1, 8, refused, NotGiven, NotGiven).ReturnCode, 0);
    EXPECT_EQ(refused.getResponseData().length, 4u);
    functionResult = 0;
    answerLength = 64;

    SmpCommand empty;
    const Ret noRequest = controller->smpPassThrough(1, 8, empty, NotGiven, NotGiven);
    EXPECT_EQ(noRequest.ReturnCode, -2);
    EXPECT_EQ(noRequest.SignedReturnValue, 0);
    // Without the feature the buffers are not looked at.
    controller->setFeature(static_cast<FeatureEnum>(290), 0);
    EXPECT_EQ(controller->smpPassThrough(1, 8, empty, NotGiven, NotGiven).ReturnCode, -1);
}

TEST_F(QorAdapterWholeTreeTest, FrameworkSmpNeedsAnEnclosureAndAnExpanderOnItsList)
{
    open();
    controller->setFeature(featBrisnelController, 1);
    SmpCommand command;
    command.initSMPCommand(SmpCommand::ReportManufacturerInformation, 4);
    const Ret unnamed = controller->smpPassThrough(1, 0, command, NotGiven, NotGiven);
    EXPECT_EQ(unnamed.ReturnCode, -5);
    EXPECT_EQ(unnamed.APIReturnCode, 6);
    EXPECT_TRUE(smpTargets.empty());

    // An enclosure with one expander record: index 1 is refused.
    frameworkEnclosure()->addExpander(new _Expander_Info);
    const Ret beyond = controller->smpPassThrough(1, 1, command, 2, 1);
    EXPECT_EQ(beyond.ReturnCode, -2);
    EXPECT_EQ(beyond.SignedReturnValue, 1);
    // Index 0 names a record without a framework device: neither the
    // operation nor a reason, status 0.
    const Ret none = controller->smpPassThrough(1, 0, command, 2, 1);
    EXPECT_EQ(none.ReturnCode, -5);
    EXPECT_EQ(none.APIReturnCode, 0);
}

// A framework expander whose SMP operation answers from a script: it
// keeps the request record it was handed and writes the response header
// and data into it.
class SmpExpander : public Schema::Expander {
public:
    SmpExpander() : Schema::Expander("expander") {}
    static constexpr const char* Operation = "OPERATION_SEND_SMP_COMMAND";
    bool hasOperation(const std::string& name) const override
    {
        return name == Operation ? offered : Schema::Expander::hasOperation(name);
    }
    Common::shared_ptr<Core::DeviceOperation> getOperation(const std::string& name) const override
    {
        if (name != Operation)
            return Schema::Expander::getOperation(name);
        return Common::shared_ptr<Core::DeviceOperation>(new Sim::ScriptedOperation(name));
    }
    Core::OperationReturn perform(Common::shared_ptr<Core::DeviceOperation> operation) override
    {
        // The argument is the request record itself, as the expander's
        // operation takes it.
        Interface::SysMod::Command::SMPRequest* record = nullptr;
        for (auto it = operation->beginArgument(); it != operation->endArgument(); ++it)
            if (it->second.first == "ATTR_NAME_SMP_REQUEST")
                record = it->second.second.template get<Interface::SysMod::Command::SMPRequest*>();
        if (record == nullptr)
            return Core::OperationReturn("ATTR_VALUE_STATUS_ARGUMENT_MISSING");
        Interface::SysMod::Command::SMPRequest& r = *record;
        seen = r;
        seenRequest.assign(r.buffer, r.buffer + r.requestLength);
        r.frameType = 0x41;
        r.functionResult = 0;
        r.responseByte3 = 7;
        if (r.responseLength >= 4)
            std::memcpy(r.buffer, "DATA", 4);
        return Core::OperationReturn(status);
    }

    bool offered = true;
    std::string status = "ATTR_VALUE_STATUS_SUCCESS";
    Interface::SysMod::Command::SMPRequest seen;
    std::vector<unsigned char> seenRequest;
};

TEST_F(QorAdapterWholeTreeTest, FrameworkSmpTravelsAsARecordToTheExpandersOperation)
{
    open();
    controller->setFeature(featBrisnelController, 1);
    QorSES2EnclosureDevice* enclosure = frameworkEnclosure();
    auto* device = new SmpExpander;
    Common::shared_ptr<Core::Device> expander(device);
    expander->Receive(Core::Attribute("ATTR_NAME_WWID", "500A0B0C0D0E0F10"));
    auto* record = new _Expander_Info;
    record->device = expander;
    enclosure->addExpander(record);

    SmpCommand command;
    command.initSMPCommand(SmpCommand::ReportManufacturerInformation, 4);
    const Ret ret = controller->smpPassThrough(1, 0, command, 2, 1);
    EXPECT_EQ(ret.ReturnCode, 0);
    const unsigned char address[8] = {0x50, 0x0A, 0x0B, 0x0C, 0x0D, 0x0E, 0x0F, 0x10};
    EXPECT_EQ(std::memcmp(device->seen.sasAddress, address, 8), 0);
    EXPECT_EQ(device->seen.frameType, 0x40);
    EXPECT_EQ(device->seen.function, 1);
    const Buffer& response = command.getResponseData();
    EXPECT_EQ(device->seen.requestByte2, static_cast<uint8_t>(response.length & 0xFF));
    // The record's own fields carry the frame's four header bytes; its
    // request bytes are those after them (none here).
    EXPECT_EQ(device->seen.requestLength, 0u);
    EXPECT_EQ(device->seen.responseLength, response.length - 4);
    EXPECT_TRUE(device->seenRequest.empty());
    EXPECT_EQ(response.getByte(0), 0x41);
    EXPECT_EQ(response.getByte(1), 1);
    EXPECT_EQ(response.getByte(3), 7);
    EXPECT_EQ(response.getByte(4), 'D');

    // A DISCOVER of phy 5: the phy identifier, frame byte 9, is request
    // byte 5, where the expander reads it.
    SmpCommand discover;
    ASSERT_TRUE(discover.initSMPCommand(SmpCommand::Discover, 12));
    ASSERT_TRUE(discover.setphyID(5));
    EXPECT_EQ(controller->smpPassThrough(SmpCommand::Discover, 0, discover, 2, 1).ReturnCode, 0);
    EXPECT_EQ(device->seen.function, SmpCommand::Discover);
    EXPECT_EQ(device->seen.requestLength, 8u);
    ASSERT_EQ(device->seenRequest.size(), 8u);
    EXPECT_EQ(device->seenRequest[5], 5);

    // A failed operation: status 6, with the header still copied.
    device->status = "ATTR_VALUE_STATUS_FAILURE";
    device->seen.frameType = 0;
    const Ret failed = controller->smpPassThrough(1, 0, command, 2, 1);
    EXPECT_EQ(failed.ReturnCode, -5);
    EXPECT_EQ(failed.APIReturnCode, 6);
    EXPECT_EQ(command.getResponseData().getByte(3), 7);
}

TEST_F(QorAdapterWholeTreeTest, BatteryStatusFollowsTheRecordsBits)
{
    open();
    struct Case {
        uint16_t mask;
        uint8_t present, flag8, recondition;
        int status;
    };
    // Basic-answer masks: 1 present, 2 the second flag, 4 recondition.
    const Case cases[] = {
        {0x3, 1, 1, 0, 5},       // present and charged: no capacity announced
        {0x1, 0, 0, 0, 4},       // present bit without the capability: not installed
        {0x1, 1, 0, 0, 6},       // the charge flag not announced
        {0x0, 1, 1, 0, 3},       // nothing announced
        {0x7, 1, 1, 1, 9},       // reconditioning
    };
    for (const Case& c : cases) {
        std::vector<unsigned char>& basic = battery.answer(Sim::AacBattery::Basic, 24);
        std::fill(basic.begin(), basic.end(), 0);
        basic[0] = c.present, basic[1] = c.flag8, basic[2] = c.recondition;
        Sim::putLe16(basic.data(), 22, c.mask);
        controller->refreshBatteryState();
        EXPECT_EQ(controller->getBatStatus(), c.status) << std::hex << c.mask;
    }
    // A refused read: status 4.
    battery->failures[Sim::AacBattery::Basic] = 5;
    controller->refreshBatteryState();
    EXPECT_EQ(controller->getBatStatus(), 4);
}

TEST_F(QorAdapterWholeTreeTest, EverySpareIsReadAndAFailureIsTheResult)
{
    for (uint32_t n = 0; n < 3; ++n)
        addDevice(0, n, 0);
    auto storage = std::make_shared<Sim::StorageModel>();
    Sim::AacRawSrb srb(*adapter, storage);
    std::vector<std::shared_ptr<Sim::SimDisk>> disks;
    for (uint8_t target = 0; target < 3; ++target) {
        disks.push_back(std::make_shared<Sim::SimDisk>());
        disks.back()->blockCount = 1000;
        storage->attachBtl(0, target, 0, disks.back());
    }
    open();
    build();
    auto reads = [&srb] {
        size_t count = 0;
        for (const Sim::AacRawSrb::Record& r : srb.records())
            count += !r.cdb.empty() && r.cdb[0] == 0x28 ? 1 : 0;
        return count;
    };
    EXPECT_EQ(controller->testAllSpares().ReturnCode, 0);
    EXPECT_EQ(reads(), 0u) << "no spares, nothing read";

    // Every spare is read even when reads fail, and a failure is the
    // result; once the reads succeed the result is 0.
    controller->getHardDrive(0)->setSpareTypeProperty(SPARE_GLOBAL);
    controller->getHardDrive(1)->setSpareTypeProperty(static_cast<EnumSpareType>(2));
    srb.srbStatus = 4;
    const Ret tested = controller->testAllSpares();
    EXPECT_NE(tested.ReturnCode, 0);
    EXPECT_EQ(reads(), 2u);
    srb.srbStatus = 1;
    EXPECT_EQ(controller->testAllSpares().ReturnCode, 0);
    EXPECT_EQ(reads(), 4u);

    // A spare that refuses the read with CHECK CONDITION fails the test,
    // though its SRB ended well.
    disks[1]->blockCount = 0;
    EXPECT_EQ(controller->testAllSpares().ReturnCode, -10);
    EXPECT_EQ(reads(), 6u);
}

TEST_F(QorAdapterWholeTreeTest, ASynchronousRescanLeavesTheControllerRescanning)
{
    Sim::AacPauseService pause(*adapter);
    open();
    EXPECT_EQ(controller->scanForDrives(true).ReturnCode, 0);
    EXPECT_FALSE(controller->getAsyncRescanActive());
    // The asynchronous request paused the adapter for a second; once it
    // runs again a synchronous request succeeds.
    pause.setPaused(false);
    const Ret rescan = controller->scanForDrives(false);
    EXPECT_EQ(rescan.ReturnCode, 0) << errors();
    EXPECT_TRUE(controller->getAsyncRescanActive());
    EXPECT_FALSE(pause.requests().empty());
}

TEST_F(QorAdapterWholeTreeTest, PreservedCachesAndTheirShareOfTheCache)
{
    model().options3 |= 1u << 24; // cache preservation
    model().options2 |= 1u << 16; // dynamic properties: the preserved-cache state is 1
    model().dynamicProperties[8] |= 1u << 4;
    model().dynamicProperties[49] = 2u << 1;
    Sim::AacAdapterStatsAndCache cache(*adapter);
    auto entry = [](uint16_t drive, uint16_t percent, uint32_t pages) {
        std::array<unsigned char, 16> bytes{};
        Sim::putLe16(bytes.data(), 0, drive);
        Sim::putLe16(bytes.data(), 2, percent);
        Sim::putLe32(bytes.data(), 4, pages);
        return std::make_pair(uint32_t{drive}, bytes);
    };
    cache.entries = {entry(3, 10, 50), entry(4, 20, 150)};
    open();
    ASSERT_EQ(controller->getDdrCacheState(), 1);
    struct Case {
        uint32_t format, extra;
        size_t drives;
        uint32_t percentage;
    };
    const Case cases[] = {
        {1, 0, 2, 30},   // version 1: the percentages summed
        {3, 0, 0, 30},   // a version not read: no drives, the share unchanged
        {2, 400, 2, 50}, // version 2: 200 of 400 pages
        {2, 0, 2, 0},    // version 2 naming no pages at all: none preserved
    };
    for (const Case& c : cases) {
        cache.format = c.format;
        cache.extra = c.extra;
        build();
        RaidObjectList drives;
        controller->getChildren(drives, "QorPreservedLogicalDrive", false, true);
        EXPECT_EQ(drives.size(), c.drives) << c.format << "/" << c.extra;
        EXPECT_EQ(controller->getDdrCachePreservedTotalPercentage(), c.percentage) << c.format << "/" << c.extra;
    }
}

} // namespace
