// The cage of "firmware-cage" behind its firmware-API adapter: the
// expander it sits behind and its enclosure processor answer with the one
// identity of the machine's description on every path the program takes
// (EXPANDERLIST and SMP through the adapter's SMP pass-through, the
// enclosure in the adapter's device list and enclosure management, the
// drives' protocol log pages, the processor behind the raw pass-through).
#include "simulator/machines/devices/CageIdentities.h"
#include "simulator/machines/firmware/AdapterEnclosure.h"
#include "tests/machines/MachineRun.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using Sim::Machines::DriveSpec;

// Always sixteen digits, padded with zeros on the left: 0x5000C0 gives "00000000005000C0". The
// texts are searched for as exact substrings, so width and letter case both matter; PHYERRORLOG is
// the one command here matched in lower case.
std::string hex16(uint64_t value, bool upper = true)
{
    char text[17];
    std::snprintf(text, sizeof text, upper ? "%016llX" : "%016llx", static_cast<unsigned long long>(value));
    return text;
}

// Builds the machine once per test, so the commands and the direct calls on its enclosure all meet
// the same devices.
class FirmwareCageEnclosure : public testing::Test {
protected:
    void SetUp() override
    {
        UtilFreeHandleResources();
        machine = MachineRun::buildNamedMachine("firmware-cage", sim.kernel());
        // A fatal failure here keeps the test body from running, which takes front() of this list
        // unchecked.
        ASSERT_EQ(1u, machine.adapterEnclosures.size());
    }
    void TearDown() override { UtilFreeHandleResources(); }

    const Sim::Machines::ControllerSpec& adapter() const { return machine.spec.controllers.at(0); }

    Sim::Environment sim;
    // Declared after sim and so destroyed before it, since the machine is built on sim's kernel.
    Sim::Machines::BuiltMachine machine;
};

TEST_F(FirmwareCageEnclosure, TheExpanderAndTheProcessorAnswerOneIdentityOnEveryPath)
{
    const uint64_t expander = adapter().enclosures.at(0).expanderAddress;
    const DriveSpec expanderIdentity = Sim::Machines::cageExpanderIdentity(adapter(), 0);
    const DriveSpec processor = Sim::Machines::cageProcessorIdentity(adapter(), 0);
    // INQUIRY fields have fixed widths, 8 for the vendor and 16 for the product, and these reports
    // print the padding: a vendor of five letters gets three blanks. A name longer than its field
    // would wrap the unsigned subtraction and make the string constructor throw.
    const std::string vendor = expanderIdentity.vendor + std::string(8 - expanderIdentity.vendor.size(), ' ');
    const std::string product = expanderIdentity.product + std::string(16 - expanderIdentity.product.size(), ' ');
    struct Case {
        std::vector<std::string> words;
        std::vector<std::string> says;
    };
    // Expected values come from the machine's description, not from another command's output. Phys
    // count from 0, so the last of 17 is phy 16, where the processor is attached, and phy 2 holds
    // drive 2. GETCONFIG's names are matched unpadded up to the line's end.
    const Case cases[] = {
        {{"EXPANDERLIST", "1"},
         {"   Reported Channel,Device        : 1,0\n", "   Vendor ID                      : " + vendor + "\n",
          "   Product ID                     : " + product + "\n",
          "   Product Revision Level         : " + expanderIdentity.firmware + "\n",
          "         Expander SAS Address     : " + hex16(expander) + "\n"}},
        {{"SMP", "1", "ENCLOSURE", "1", "0", "EXPANDER", "0", "RMR"},
         {"Vendor ID                    : " + vendor + "\n", "Product ID                   : " + product + "\n",
          "Product Revision Level       : " + expanderIdentity.firmware + "\n"}},
        // Twelve bays, the wide port and the processor's virtual phy.
        {{"SMP", "1", "ENCLOSURE", "1", "0", "EXPANDER", "0", "RGR"}, {"Number of PHYs     : 17\n"}},
        {{"SMP", "1", "ENCLOSURE", "1", "0", "EXPANDER", "0", "DR", "16"},
         {"Attached SAS Address              : " + hex16(processor.worldWideName) + "\n"}},
        {{"SMP", "1", "ENCLOSURE", "1", "0", "EXPANDER", "0", "DR", "2"},
         {"Attached SAS Address              : " + hex16(adapter().drives.at(2).worldWideName) + "\n"}},
        {{"PHYERRORLOG", "1", "DEVICE", "0", "2"},
         {"      Attached SAS Address                  : 0x" + hex16(expander, false) + "\n",
          "      Attached PHY Identifier               : 2\n"}},
        {{"GETCONFIG", "1", "PD"},
         {"         Enclosure Logical Identifier       : " + hex16(expander) + "\n",
          "         Expander SAS Address               : " + hex16(expander) + "\n",
          "         Vendor                             : " + processor.vendor + "\n",
          "         Model                              : " + processor.product + "\n",
          "         Firmware                           : " + processor.firmware + "\n"}},
    };
    for (const Case& c : cases) {
        const MachineRun::Outcome run = MachineRun::runOnBuiltMachine(c.words);
        EXPECT_EQ(0, run.exitCode) << c.words[0] << "\n" << run.out;
        for (const std::string& text : c.says)
            EXPECT_NE(std::string::npos, run.out.find(text)) << c.words[0] << ": no \"" << text << "\" in\n" << run.out;
    }

    // The processor behind the raw pass-through names the same identity in
    // its INQUIRY data and its Configuration page, and answers the adapter's
    // enclosure management with the same pages.
    Sim::Machines::AdapterEnclosure& enclosure = *machine.adapterEnclosures.front();
    Sim::ScsiExchange inquiry;
    // Byte 4 is the allocation length and matches dataInLength.
    inquiry.cdb = {0x12, 0, 0, 0, 36, 0};
    inquiry.dataInLength = 36;
    const std::vector<uint8_t> standard = enclosure.processorTarget().execute(inquiry).dataIn;
    ASSERT_EQ(36u, standard.size());
    EXPECT_EQ(0x0D, standard[0]);
    // Compares only as many characters as the product has, leaving the field's padding unchecked.
    EXPECT_EQ(processor.product, std::string(standard.begin() + 16, standard.begin() + 16 + processor.product.size()));
    Sim::ScsiExchange receive;
    // The second byte asks for the page named in the third, and the length 0x0100 is the 256 given
    // below.
    receive.cdb = {0x1C, 0x01, 0x01, 0x01, 0x00, 0x00};
    receive.dataInLength = 256;
    const std::vector<uint8_t> configuration = enclosure.processorTarget().execute(receive).dataIn;
    // An 8-byte page header and the 40 fixed bytes of the first enclosure descriptor, which cover
    // every offset read below.
    ASSERT_GE(configuration.size(), 48u);
    uint64_t logicalIdentifier = 0;
    // The identifier is stored high byte first: 0x50, 0x00, 0xC0 build up 0x50, 0x5000, 0x5000C0.
    // It must equal the expander's address, not the processor's own name.
    for (std::size_t i = 12; i < 20; ++i)
        logicalIdentifier = (logicalIdentifier << 8) | configuration[i];
    EXPECT_EQ(expander, logicalIdentifier);
    EXPECT_EQ(processor.vendor, std::string(configuration.begin() + 20, configuration.begin() + 20 + processor.vendor.size()));
    // at() throws for an absent page, so a page missing on either side fails the test instead of
    // passing as equal.
    for (uint8_t page : {0x00, 0x01, 0x02, 0x07, 0x0E})
        EXPECT_EQ(enclosure.processorTarget().diagnosticPages.at(page),
                  enclosure.processor().processor().diagnosticPages.at(page))
            << "page " << int(page);
}

} // namespace
