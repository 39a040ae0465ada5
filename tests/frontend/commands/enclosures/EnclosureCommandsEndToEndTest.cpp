// The enclosure commands through the entry and the back end on the
// simulated mixed machine, whose firmware-API adapter (controller 2) is
// given an SES-2 enclosure processor on channel 1: SLOTCONFIG reads the
// enclosure the back end built from the processor's pages. As the machine
// has it the adapter has no SMP pass-through, so EXPANDERLIST and SMP are
// refused before any frame; given SMP pass-through and the enclosure's
// expander, EXPANDERLIST, SMP and PHYERRORLOG's expander level reach the
// simulated expander. EXPANDERUPGRADE's WRITE BUFFER chunks reach the
// processor through the adapter's raw pass-through, its CPLD packets
// through enclosure management.
#include "tests/frontend/MixedMachineRun.h"
#include "simulator/aac/physical/AacDedicatedFibSas.h"
#include "simulator/aac/physical/AacSes2Processor.h"
#include "simulator/drives/SimDisk.h"
#include "simulator/enclosures/SimSmpExpander.h"
#include "simulator/machines/devices/DriveHealth.h"
#include "tests/frontend/TextChecks.h"
#include "tests/support/ScratchDir.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <memory>

using FrontendTest::has;
using FrontendTest::occurrences;

namespace FrontendTest {
namespace {

class EnclosureCommandsOnTheMachine : public MixedMachineRun {
protected:
    void SetUp() override
    {
        MixedMachineRun::SetUp();
        ASSERT_FALSE(machine.adapters.empty());
        enclosure = std::make_unique<Sim::AacSes2Processor>(*machine.adapters[0], 1, 0);
    }
    std::unique_ptr<Sim::AacSes2Processor> enclosure;
};

} // namespace

TEST_F(EnclosureCommandsOnTheMachine, SlotConfigShowsTheProcessorsEnclosure)
{
    RunResult slot = run({"SLOTCONFIG", "2", "0", "0"});
    EXPECT_EQ(0, slot.exitCode) << slot.out << slot.err;
    EXPECT_TRUE(has(slot.out, "\n SLOT CONFIGURATION #0:\n =======================\n\n"
                              "   Enclosure ID                   : 0\n"))
        << slot.out;
    EXPECT_TRUE(has(slot.out, "   Vendor                         : SIMVEND\n"
                              "   Model                          : SIMSES ENCLOSURE\n"
                              "   Firmware                       : 0001\n"
                              "   Enclosure Logical Identifier   : 5000C0DE0E500001\n"))
        << slot.out;
    // The mixed machine's drives are stamped with no slot of this enclosure.
    EXPECT_TRUE(has(slot.out, "\nThere is no device in slot# 0 of enclosure# 0.\n")) << slot.out;

    RunResult other = run({"SLOTCONFIG", "2", "1", "MAP"});
    EXPECT_EQ(2, other.exitCode);
    EXPECT_TRUE(has(other.out, "\nThere is no enclosure with id 1.\n")) << other.out;

    // The processor's configuration declares no slots.
    RunResult map = run({"SLOTCONFIG", "2", "0", "MAP"});
    EXPECT_EQ(2, map.exitCode) << map.out;
    EXPECT_TRUE(has(map.out, "\nVeldran could not determine the maximum number of slots from specified enclosure.\n"))
        << map.out;
}

TEST_F(EnclosureCommandsOnTheMachine, ExpanderCommandsNeedSmpPassThrough)
{
    RunResult list = run({"EXPANDERLIST", "2"});
    EXPECT_EQ(1, list.exitCode) << list.out << list.err;
    EXPECT_FALSE(has(list.out, "Expander#")) << list.out;
    RunResult smp = run({"SMP", "2", "ENCLOSURE", "1", "0", "EXPANDER", "0", "RGR"});
    EXPECT_EQ(1, smp.exitCode) << smp.out << smp.err;
    EXPECT_TRUE(has(smp.out + smp.err, "The requested action is not supported")) << smp.out << smp.err;
    RunResult drive = run({"SMP", "2", "ENCLOSURE", "0", "0", "EXPANDER", "0", "RGR"});
    EXPECT_EQ(2, drive.exitCode);
    EXPECT_TRUE(has(drive.out, "The device specified is not an enclosure device.\n\n")) << drive.out;
}

namespace {

// The enclosure's expander, at the processor's target: phys 0 to 3 a wide
// port to the adapter's initiator (the address the drives' port pages
// name), phys 4 to 6 empty, phy 7 vacant, phy 8 the virtual phy of the
// enclosure processor.
constexpr uint64_t ExpanderAddress = 0x5000C0DE0E50003Full;
constexpr uint64_t ProcessorAddress = 0x5000C0DE0E50003Eull;

class ExpanderCommandsOnTheMachine : public EnclosureCommandsOnTheMachine {
protected:
    void SetUp() override
    {
        EnclosureCommandsOnTheMachine::SetUp();
        Sim::AacAdapter& adapter = *machine.adapters[0];
        adapter.model().options3 |= 1u << 19; // SMP pass-through
        expander.sasAddress = Sim::sasAddress(ExpanderAddress);
        expander.product = "SIM EXPANDER 9";
        Sim::Machines::DriveSpec adaptersDrive;
        adaptersDrive.worldWideName = 0x5000C0DE00010000ull;
        const uint64_t initiator = Sim::Machines::attachedInitiatorAddress(adaptersDrive);
        expander.phys.resize(9);
        for (uint8_t phy = 0; phy < 4; ++phy) {
            Sim::SimSmpExpander::Phy& port = expander.phys[phy];
            port.link.deviceType = 1;
            port.link.sasAddress = Sim::sasAddress(initiator);
            port.initiatorFlags = 0x0E; // SSP, STP and SMP initiator
            port.linkRate = 0x0B;
            port.attachedPhy = phy;
            port.counters = {phy + 1u, 0, phy, 0};
        }
        expander.phys[7].vacant = true;
        expander.phys[8].link = {1, 0x08, Sim::sasAddress(ProcessorAddress), true};
        expander.phys[8].linkRate = 0x0B;
        transport = std::make_unique<Sim::AacSasExpanders>(adapter);
        transport->addresses = {std::vector<unsigned char>(expander.sasAddress.begin(), expander.sasAddress.end())};
        transport->smp = [this](uint32_t number, const std::vector<unsigned char>& request) {
            return number == 0 ? expander.answer(request) : std::vector<unsigned char>{};
        };
    }
    // The SMP functions and phys the expander was sent after the listing's
    // own manufacturer request.
    std::vector<std::pair<int, int>> framesAfterListing() const
    {
        std::vector<std::pair<int, int>> sent;
        for (const std::vector<uint8_t>& request : expander.requests())
            if (request.size() > 1 && request[1] != 0x01)
                sent.emplace_back(request[1], request.size() > 9 ? request[9] : -1);
        return sent;
    }

    Sim::SimSmpExpander expander;
    std::unique_ptr<Sim::AacSasExpanders> transport;
};

} // namespace

TEST_F(ExpanderCommandsOnTheMachine, ExpanderListAndTheSlotSummaryNameTheExpander)
{
    RunResult list = run({"EXPANDERLIST", "2"});
    EXPECT_EQ(0, list.exitCode) << list.out << list.err;
    EXPECT_TRUE(has(list.out, "\nExpander List for Controller 2:\n\nExpander# 1\n"
                              "   Expander ID                    : 0\n"
                              "   Reported Channel,Device        : 1,0\n"
                              "   Vendor ID                      : SIMEXP  \n"
                              "   Product ID                     : SIM EXPANDER 9  \n"
                              "   Product Revision Level         : 0100\n"))
        << list.out;
    EXPECT_TRUE(has(list.out, "         Expander SAS Address     : 5000C0DE0E50003F\n")) << list.out;
    EXPECT_EQ(1u, occurrences(list.out, "Expander# ")) << list.out;

    RunResult slot = run({"SLOTCONFIG", "2", "0", "0"});
    EXPECT_EQ(0, slot.exitCode) << slot.out << slot.err;
    EXPECT_TRUE(has(slot.out, "   Expander SAS Address           : 5000C0DE0E50003F\n")) << slot.out;
}

TEST_F(ExpanderCommandsOnTheMachine, SmpRequestsAndTheirResponses)
{
    RunResult general = run({"SMP", "2", "ENCLOSURE", "1", "0", "EXPANDER", "0", "RGR"});
    EXPECT_EQ(0, general.exitCode) << general.out << general.err;
    EXPECT_TRUE(has(general.out, "Number of PHYs     : 9\n")) << general.out;

    RunResult manufacturer = run({"SMP", "2", "ENCLOSURE", "1", "0", "EXPANDER", "0", "RMR", "ascii"});
    EXPECT_EQ(0, manufacturer.exitCode) << manufacturer.out << manufacturer.err;
    EXPECT_TRUE(has(manufacturer.out, "SMP REPORT MANUFACTURERS RESPONSE:")) << manufacturer.out;
    EXPECT_TRUE(has(manufacturer.out, "Product ID                   : SIM EXPANDER 9  \n")) << manufacturer.out;
    EXPECT_TRUE(has(manufacturer.out, "SIMEXP")) << manufacturer.out;

    RunResult discover = run({"SMP", "2", "ENCLOSURE", "1", "0", "EXPANDER", "0", "DR", "2,0"});
    EXPECT_EQ(0, discover.exitCode) << discover.out << discover.err;
    EXPECT_EQ(2u, occurrences(discover.out, "SMP DISCOVER FUNCTION RESPONSE:")) << discover.out;
    EXPECT_EQ(2u, occurrences(discover.out, "Attached SAS Address              : 5000C0DE0001FF00\n")) << discover.out;
    EXPECT_TRUE(has(discover.out, "Negotiated Logical Link Rate      : 12 Gbps\n")) << discover.out;
    EXPECT_LT(discover.out.find("PHY Identifier                    : 2\n"),
              discover.out.find("PHY Identifier                    : 0\n"))
        << discover.out;

    RunResult log = run({"SMP", "2", "ENCLOSURE", "1", "0", "EXPANDER", "0", "RPELR", "3"});
    EXPECT_EQ(0, log.exitCode) << log.out << log.err;
    EXPECT_TRUE(has(log.out, "Invalid DWORD Count                         : 4\n")) << log.out;
    EXPECT_TRUE(has(log.out, "Loss of DWORD Synchronization Count         : 3\n")) << log.out;

    // Raw dumps of phys 6 to 8: the vacant phy 7 is skipped and ends the
    // command with outcome 1.
    RunResult raw = run({"SMP", "2", "ENCLOSURE", "1", "0", "EXPANDER", "0", "DR", "6-8", "rawhex"});
    EXPECT_EQ(1, raw.exitCode) << raw.out << raw.err;
    EXPECT_FALSE(has(raw.out, "DISCOVER FUNCTION RESPONSE")) << raw.out;
    EXPECT_FALSE(has(raw.out, "Vacant")) << raw.out;

    RunResult beyond = run({"SMP", "2", "ENCLOSURE", "1", "0", "EXPANDER", "0", "DR", "20"});
    EXPECT_EQ(1, beyond.exitCode);
    EXPECT_TRUE(has(beyond.out, "\nThe PHY Identifier does not exist\n")) << beyond.out;

    RunResult other = run({"SMP", "2", "ENCLOSURE", "1", "0", "EXPANDER", "3", "RGR"});
    EXPECT_EQ(2, other.exitCode);
    EXPECT_TRUE(has(other.out, "\nInvalid Expander ID in the Command\n")) << other.out;

    const std::vector<std::pair<int, int>> sent = framesAfterListing();
    const std::vector<std::pair<int, int>> expected = {{0x00, -1}, {0x10, 2}, {0x10, 0}, {0x11, 3},
                                                       {0x10, 6},  {0x10, 7}, {0x10, 8}, {0x10, 20}};
    EXPECT_EQ(expected, sent);
}

TEST_F(ExpanderCommandsOnTheMachine, PhyErrorLogOfOneAndOfAllExpanderPhys)
{
    RunResult one = run({"PHYERRORLOG", "2", "EXPANDER", "0", "1"});
    EXPECT_EQ(0, one.exitCode) << one.out << one.err;
    EXPECT_TRUE(has(one.out, "Invalid DWORD Count                         : 2\n")) << one.out;

    // Nine phys, each followed by the rule; the vacant one prints only that.
    RunResult all = run({"PHYERRORLOG", "2", "EXPANDER", "0", "ALL"});
    EXPECT_EQ(0, all.exitCode) << all.out << all.err;
    EXPECT_EQ(9u, occurrences(all.out, "\n" + std::string(97, '-') + "\n")) << all.out;
    EXPECT_EQ(8u, occurrences(all.out, "SMP REPORT PHY ERROR LOG RESPONSE")) << all.out;

    RunResult beyond = run({"PHYERRORLOG", "2", "EXPANDER", "1", "ALL"});
    EXPECT_EQ(2, beyond.exitCode);
    EXPECT_TRUE(has(beyond.out, "\nInvalid Expander ID in the Command\n")) << beyond.out;
}

namespace {

constexpr uint8_t FirmwareBuffer = 2;

class ExpanderUpgradeOnTheMachine : public EnclosureCommandsOnTheMachine {
protected:
    void SetUp() override
    {
        EnclosureCommandsOnTheMachine::SetUp();
        // The processor also takes String Out pages and keeps the download
        // microcode status page, whose first descriptor expects buffer 2.
        Sim::AacEnclosureProcessor& processor = enclosure->processor();
        processor.diagnosticPages[0x00] = {0x00, 0, 0, 5, 0x00, 0x01, 0x02, 0x04, 0x0E};
        std::vector<unsigned char> status(24, 0);
        status[0] = 0x0E;
        status[3] = 20;
        status[7] = Sim::AacSes2Processor::GenerationCode;
        status[19] = FirmwareBuffer;
        processor.diagnosticPages[0x0E] = status;
        // The processor as the raw pass-through reaches it at its bus and
        // target: an enclosure-services device of the same identity.
        target = std::make_shared<Sim::SimDisk>();
        target->inquiry = {0x0D, 0, 6, 2, 31, 0, 0, 0};
        for (const char* text : {"SIMVEND ", "SIMSES ENCLOSURE", "0001"})
            target->inquiry.insert(target->inquiry.end(), text, text + std::strlen(text));
        machine.passThroughs[0]->model()->attachBtl(1, 0, 0, target);

        image.resize(10000);
        for (std::size_t i = 0; i < image.size(); ++i)
            image[i] = static_cast<char>(i * 7);
        path = scratch.write("expander-image.bin", image);
    }
    RunResult upgrade(std::vector<std::string> words)
    {
        words.insert(words.begin(), {"EXPANDERUPGRADE", "2", "ENCLOSURE", "1", "0"});
        words.push_back("noprompt");
        return run(words);
    }
    // The String Out pages (CPLD packets) the processor was sent.
    std::vector<std::vector<unsigned char>> stringOutPages() const
    {
        std::vector<std::vector<unsigned char>> pages;
        for (const Sim::AacEnclosureRequest& request : enclosure->enclosureRequests())
            if (request.commandWord == ((100u << 16) | 0x2000) && request.parameters[1] == 0x04)
                pages.emplace_back(request.data.begin(),
                                   request.data.begin() + static_cast<std::ptrdiff_t>(
                                                              std::min<size_t>(request.dataLength, request.data.size())));
        return pages;
    }

    std::shared_ptr<Sim::SimDisk> target;
    std::string image;
    TestSupport::ScratchDir scratch;
    std::string path;
};

} // namespace

TEST_F(ExpanderUpgradeOnTheMachine, FirmwareAndManufacturingImagesInWriteBufferChunks)
{
    RunResult firmware = upgrade({"4096", "EXPANDER", path, "7"});
    EXPECT_EQ(0, firmware.exitCode) << firmware.out << firmware.err;
    EXPECT_TRUE(has(firmware.out, "You must power cycle the system for firmware updates to take effect.\n"))
        << firmware.out;
    // Two full chunks and the rest, each with mode 7, the buffer the status
    // page expects and its running offset, the image byte for byte.
    ASSERT_EQ(3u, target->bufferWrites.size());
    const uint32_t offsets[] = {0, 4096, 8192};
    std::string sent;
    for (std::size_t i = 0; i < 3; ++i) {
        const Sim::SimDisk::BufferWrite& write = target->bufferWrites[i];
        EXPECT_EQ(7, write.mode) << i;
        EXPECT_EQ(FirmwareBuffer, write.bufferId) << i;
        EXPECT_EQ(offsets[i], write.offset) << i;
        sent.append(write.data.begin(), write.data.end());
    }
    EXPECT_EQ(1808u, target->bufferWrites[2].data.size());
    EXPECT_EQ(image, sent);

    // A manufacturing image goes to buffer 1 in the default chunk (the
    // whole image at once).
    target->bufferWrites.clear();
    RunResult manufacturing = upgrade({"MFG", path, "2"});
    EXPECT_EQ(0, manufacturing.exitCode) << manufacturing.out << manufacturing.err;
    ASSERT_EQ(1u, target->bufferWrites.size());
    EXPECT_EQ(2, target->bufferWrites[0].mode);
    EXPECT_EQ(1, target->bufferWrites[0].bufferId);
    EXPECT_EQ(image.size(), target->bufferWrites[0].data.size());
}

TEST_F(ExpanderUpgradeOnTheMachine, CpldPacketsAndTheRefusals)
{
    // A CPLD packet rides in one String Out page: 9 packets of 1024 bytes,
    // the rest of 784, then the closing packet at offset FFFFh.
    RunResult cpld = upgrade({"1024", "CPLD", path});
    EXPECT_EQ(0, cpld.exitCode) << cpld.out << cpld.err;
    EXPECT_TRUE(target->bufferWrites.empty());
    const std::vector<std::vector<unsigned char>> packets = stringOutPages();
    ASSERT_EQ(11u, packets.size());
    const auto field = [](const std::vector<unsigned char>& packet, std::size_t at, std::size_t width) {
        uint32_t value = 0;
        for (std::size_t i = 0; i < width; ++i)
            value = value << 8 | packet[at + i];
        return value;
    };
    EXPECT_EQ(1024u, field(packets[1], 1, 4));
    EXPECT_EQ(1024u, field(packets[1], 5, 2));
    EXPECT_EQ(std::string(image, 1024, 1024), std::string(packets[1].begin() + 7, packets[1].end()));
    EXPECT_EQ(784u, field(packets[9], 5, 2));
    EXPECT_EQ(0xFFFFu, field(packets[10], 1, 4));

    // The adapter passes 262144 bytes through at most.
    RunResult large = upgrade({"262145", "EXPANDER", path});
    EXPECT_EQ(2, large.exitCode);
    EXPECT_TRUE(has(large.out, "Chunk size specified in the command is greater than the max supported value of "))
        << large.out;
    RunResult unreadable = upgrade({"EXPANDER", "/no/such/image", "2"});
    EXPECT_EQ(2, unreadable.exitCode);
    EXPECT_TRUE(has(unreadable.out, "\nReading the expander firmware/manufacturing image file failed\n"))
        << unreadable.out;
    RunResult drive = run({"EXPANDERUPGRADE", "2", "ENCLOSURE", "0", "0", "EXPANDER", path, "2", "noprompt"});
    EXPECT_EQ(2, drive.exitCode);
    EXPECT_TRUE(has(drive.out, "The device specified is not an enclosure device.\n\n")) << drive.out;
    EXPECT_TRUE(target->bufferWrites.empty());
}

// The processor's enclosure with four array device slots (type 17h) after
// its other elements, all of them empty: no drive of the machine is behind
// it.
TEST_F(EnclosureCommandsOnTheMachine, SlotConfigMapOfAnEnclosureWithEmptySlots)
{
    Sim::AacEnclosureProcessor& processor = enclosure->processor();
    std::vector<unsigned char>& configuration = processor.diagnosticPages[0x01];
    configuration[8 + 2] += 1; // one type descriptor header more
    configuration.insert(configuration.end(), {0x17, 4, 0, 0});
    configuration[2] = static_cast<unsigned char>((configuration.size() - 4) >> 8);
    configuration[3] = static_cast<unsigned char>(configuration.size() - 4);
    std::vector<unsigned char>& status = processor.diagnosticPages[0x02];
    status.insert(status.end(), 4, 0); // the slots' overall element
    for (int slot = 0; slot < 4; ++slot)
        status.insert(status.end(), {0x05, 0, 0, 0}); // not installed
    status[2] = static_cast<unsigned char>((status.size() - 4) >> 8);
    status[3] = static_cast<unsigned char>(status.size() - 4);

    RunResult map = run({"SLOTCONFIG", "2", "0", "MAP"});
    EXPECT_EQ(0, map.exitCode) << map.out << map.err;
    EXPECT_TRUE(has(map.out, "\n SLOT CONFIGURATION #0:\n")) << map.out;
    EXPECT_TRUE(has(map.out, "   Enclosure Logical Identifier   : 5000C0DE0E500001\n\n\n"
                             "      Slot 0                      : EMPTY\n"
                             "      Slot 1                      : EMPTY\n"
                             "      Slot 2                      : EMPTY\n"
                             "      Slot 3                      : EMPTY\n\n"))
        << map.out;
    EXPECT_EQ(4u, occurrences(map.out, ": EMPTY\n")) << map.out;

    RunResult slot = run({"SLOTCONFIG", "2", "0", "3"});
    EXPECT_EQ(0, slot.exitCode) << slot.out << slot.err;
    EXPECT_TRUE(has(slot.out, "\nThere is no device in slot# 3 of enclosure# 0.\n")) << slot.out;
}

} // namespace FrontendTest
