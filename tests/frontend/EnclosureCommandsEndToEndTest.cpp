// The enclosure commands through the entry and the back end on the
// simulated mixed machine, whose firmware-API adapter (controller 2) is
// given an SES-2 enclosure processor on channel 1: SLOTCONFIG reads the
// enclosure the back end built from the processor's pages. As the machine
// has it the adapter has no SMP pass-through, so EXPANDERLIST and SMP are
// refused before any frame; given SMP pass-through and the enclosure's
// expander, EXPANDERLIST, SMP and PHYERRORLOG's expander level reach the
// simulated expander.
#include "tests/frontend/MixedMachineRun.h"
#include "tests/sim/AacDedicatedFibSas.h"
#include "tests/sim/AacSes2Processor.h"
#include "tests/sim/SimSmpExpander.h"
#include "tests/sim/machines/DriveHealth.h"

#include <gtest/gtest.h>

#include <memory>

namespace FrontendTest {
namespace {

// Runs SLOTCONFIG, EXPANDERLIST, SMP and PHYERRORLOG as command lines and judges them by exit
// code, printed text and, for SMP, the frames that reached the expander. Two fixtures stack: the
// first attaches an enclosure processor to the adapter, the second adds the pass-through bit and
// an expander that answers through a callback. In these runs exit code 1 goes with unsupported
// requests and with vacant or absent phys, and 2 with an enclosure, device or expander that does
// not fit or a slot map that cannot be drawn. Text is matched as exact substrings, so column
// spacing counts.
bool has(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

// Counts overlapping matches, because the search resumes one character after the last hit. An
// empty part would match at every position.
std::size_t occurrences(const std::string& text, const std::string& part)
{
    std::size_t n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

// Adds the enclosure processor to the base machine; the expander fixture below builds on it.
class EnclosureCommandsOnTheMachine : public MixedMachineRun {
protected:
    void SetUp() override
    {
        MixedMachineRun::SetUp();
        // Stops before the next line would index an empty list of adapters.
        ASSERT_FALSE(machine.adapters.empty());
        enclosure = std::make_unique<Sim::AacSes2Processor>(*machine.adapters[0], 1, 0);
    }
    // Keeps the processor alive for the whole test. As a member of the derived class it is
    // destroyed before the members of the base class.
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

    // An unknown enclosure id is told apart from an empty slot: the empty slot above still ends
    // with 0, this ends with 2.
    RunResult other = run({"SLOTCONFIG", "2", "1", "MAP"});
    EXPECT_EQ(2, other.exitCode);
    EXPECT_TRUE(has(other.out, "\nThere is no enclosure with id 1.\n")) << other.out;

    // The processor's configuration declares no slots.
    RunResult map = run({"SLOTCONFIG", "2", "0", "MAP"});
    EXPECT_EQ(2, map.exitCode) << map.out;
    EXPECT_TRUE(has(map.out, "\nVeldran could not determine the maximum number of slots from specified enclosure.\n"))
        << map.out;
}

// Uses the plain fixture, without the pass-through bit, so the refusals come from the adapter's
// missing ability.
TEST_F(EnclosureCommandsOnTheMachine, ExpanderCommandsNeedSmpPassThrough)
{
    RunResult list = run({"EXPANDERLIST", "2"});
    EXPECT_EQ(1, list.exitCode) << list.out << list.err;
    EXPECT_FALSE(has(list.out, "Expander#")) << list.out;
    RunResult smp = run({"SMP", "2", "ENCLOSURE", "1", "0", "EXPANDER", "0", "RGR"});
    EXPECT_EQ(1, smp.exitCode) << smp.out << smp.err;
    EXPECT_TRUE(has(smp.out + smp.err, "The requested action is not supported")) << smp.out << smp.err;
    // The device is checked before the adapter's ability: channel 0, device 0 is no enclosure, so
    // the answer is exit code 2 and not the "not supported" of the run above.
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
// Differs from the expander's address only in the last digit, so output that named the wrong one
// of the two would fail the comparisons with ...3F.
constexpr uint64_t ProcessorAddress = 0x5000C0DE0E50003Eull;

// Makes the same adapter SMP capable and puts one nine-phy expander behind it.
class ExpanderCommandsOnTheMachine : public EnclosureCommandsOnTheMachine {
protected:
    void SetUp() override
    {
        // Must come first: it sets up the machine whose adapter is changed below.
        EnclosureCommandsOnTheMachine::SetUp();
        Sim::AacAdapter& adapter = *machine.adapters[0];
        adapter.model().options3 |= 1u << 19; // SMP pass-through
        expander.sasAddress = Sim::sasAddress(ExpanderAddress);
        expander.product = "SIM EXPANDER 9";
        Sim::Machines::DriveSpec adaptersDrive;
        adaptersDrive.worldWideName = 0x5000C0DE00010000ull;
        // Derived from a drive's world wide name by the helper the simulated drives use, and not
        // typed in. It comes out as 5000C0DE0001FF00, the attached address the discover test
        // expects.
        const uint64_t initiator = Sim::Machines::attachedInitiatorAddress(adaptersDrive);
        // Phys 4 to 6 are not touched again and keep their defaults.
        expander.phys.resize(9);
        for (uint8_t phy = 0; phy < 4; ++phy) {
            Sim::SimSmpExpander::Phy& port = expander.phys[phy];
            port.link.deviceType = 1;
            port.link.sasAddress = Sim::sasAddress(initiator);
            port.initiatorFlags = 0x0E; // SSP, STP and SMP initiator
            port.linkRate = 0x0B;
            port.attachedPhy = phy;
            // Each phy gets its own values, so a wrong phy or a swapped field shows. Phy 3 holds
            // {4, 0, 3, 0}: 4 invalid DWORDs and 3 losses of synchronization.
            port.counters = {phy + 1u, 0, phy, 0};
        }
        expander.phys[7].vacant = true;
        expander.phys[8].link = {1, 0x08, Sim::sasAddress(ProcessorAddress), true};
        expander.phys[8].linkRate = 0x0B;
        transport = std::make_unique<Sim::AacSasExpanders>(adapter);
        // A single entry, so the only valid expander ID is 0.
        transport->addresses = {std::vector<unsigned char>(expander.sasAddress.begin(), expander.sasAddress.end())};
        // Captures this and reads the expander at each request, so the fixture must outlive the
        // transport's use of it. Any number but 0 gets an empty answer.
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

    // Declared before the transport so that it is destroyed after it; the transport's callback
    // reads this object.
    Sim::SimSmpExpander expander;
    std::unique_ptr<Sim::AacSasExpanders> transport;
};

} // namespace

TEST_F(ExpanderCommandsOnTheMachine, ExpanderListAndTheSlotSummaryNameTheExpander)
{
    RunResult list = run({"EXPANDERLIST", "2"});
    EXPECT_EQ(0, list.exitCode) << list.out << list.err;
    // The heading counts from 1 while the ID counts from 0, and commands take the ID. Names are
    // padded with blanks: the 14 characters of "SIM EXPANDER 9" are printed as 16.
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

    // A list of phys is worked through in the order typed, so phy 2 must be printed before phy 0.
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

    // The phys run from 0 to 8. The request for 20 is still sent, as the last pair below shows, so
    // the message follows the expander's answer.
    RunResult beyond = run({"SMP", "2", "ENCLOSURE", "1", "0", "EXPANDER", "0", "DR", "20"});
    EXPECT_EQ(1, beyond.exitCode);
    EXPECT_TRUE(has(beyond.out, "\nThe PHY Identifier does not exist\n")) << beyond.out;

    // Refused before any SMP function is sent: this run adds no pair to the list below.
    RunResult other = run({"SMP", "2", "ENCLOSURE", "1", "0", "EXPANDER", "3", "RGR"});
    EXPECT_EQ(2, other.exitCode);
    EXPECT_TRUE(has(other.out, "\nInvalid Expander ID in the Command\n")) << other.out;

    const std::vector<std::pair<int, int>> sent = framesAfterListing();
    // One pair for each phy asked, over all runs above. Phy 8 follows the vacant 7, so a vacant
    // phy does not cut the range short although it decides the exit code.
    const std::vector<std::pair<int, int>> expected = {{0x00, -1}, {0x10, 2}, {0x10, 0}, {0x11, 3},
                                                       {0x10, 6},  {0x10, 7}, {0x10, 8}, {0x10, 20}};
    EXPECT_EQ(expected, sent);
}

TEST_F(ExpanderCommandsOnTheMachine, PhyErrorLogOfOneAndOfAllExpanderPhys)
{
    RunResult one = run({"PHYERRORLOG", "2", "EXPANDER", "0", "1"});
    EXPECT_EQ(0, one.exitCode) << one.out << one.err;
    // Phy 1 was given 1 + 1 = 2 invalid DWORDs.
    EXPECT_TRUE(has(one.out, "Invalid DWORD Count                         : 2\n")) << one.out;

    // Nine phys, each followed by the rule; the vacant one prints only that.
    RunResult all = run({"PHYERRORLOG", "2", "EXPANDER", "0", "ALL"});
    // Unlike the raw discover over a range, a vacant phy does not turn this exit code into 1.
    EXPECT_EQ(0, all.exitCode) << all.out << all.err;
    // Nine rules for nine phys, but eight responses, since phy 7 is vacant. Two rules in a row may
    // share a newline; the overlapping count still finds both.
    EXPECT_EQ(9u, occurrences(all.out, "\n" + std::string(97, '-') + "\n")) << all.out;
    EXPECT_EQ(8u, occurrences(all.out, "SMP REPORT PHY ERROR LOG RESPONSE")) << all.out;

    // The listing's heading number 1 is not an ID, so it is refused here.
    RunResult beyond = run({"PHYERRORLOG", "2", "EXPANDER", "1", "ALL"});
    EXPECT_EQ(2, beyond.exitCode);
    EXPECT_TRUE(has(beyond.out, "\nInvalid Expander ID in the Command\n")) << beyond.out;
}

} // namespace FrontendTest
