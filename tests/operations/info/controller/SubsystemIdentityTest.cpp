/*
 * Checks how ReadArrayControllerInfo turns a raw 2048-byte subsystem record into controller
 * attributes. A table gives each case its firmware family, its SAS flag, the bytes to write and
 * the attributes expected afterwards. One runner builds a new controller for each case, loads the
 * identify data, lets the case change record and controller, then publishes and compares. A
 * separate test covers revisions that must be present although their text is empty.
 */
#include "tests/operations/info/controller/IdentifyInfoSupport.h"

using namespace InfoTest;
using Operations::ReadArrayControllerInfo;

namespace {

struct SubsystemCase {
    const char* name;
    // Empty means the family attribute is not put on the controller at all, which differs from
    // naming some other family.
    std::string family;
    bool sas;
    // Gets the controller as well as the record, because some results also depend on attributes
    // already held, such as the cache board's presence.
    std::function<void(Block&, Schema::ArrayController&)> setup;
    Expected expected;
};

// The order matters: family and identify support go in first, then the case's setup, and
// publishing comes last because it draws on all of them. The controller and both buffers are
// local, so no case sees what another left behind.
void runSubsystemCase(const SubsystemCase& c)
{
    auto controller = SchemaTest::controller("1");
    if (!c.family.empty())
        controller->Receive(Core::Attribute("ATTR_NAME_CONTROLLER_FIRMWARE_FAMILY", c.family));
    IdentifyBlock identify;
    // Bit 0x20 of this field is what turns the SAS feature on; with 0 the port name, port counts
    // and temperatures are expected to stay empty.
    identify.field("bMoreControllerFlags", c.sas ? 0x20 : 0);
    controller->InitializeSupport(ReadArrayControllerInfo::Identify(identify.bytes.data(), identify.bytes.size()));
    Block record(2048);
    c.setup(record, *controller);
    ReadArrayControllerInfo read;
    read.publishSubsystemSystemInfo(*controller, Common::copy_ptr<_SUBSYSTEM_PARAMETERS>(record.bytes.data(), 2048));
    expectAttributes(*controller, c.expected, c.name);
}

const std::string Stellix = "ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_STELLIX";

// Offsets 1220, 1221 and 1222 hold the controller, cache module and supercap temperatures, and the
// family decides which are published. With 30 at 1222, STELLIX gives "30" but TROLLAN gives
// nothing; MERCAN leaves out the cache module's 45, and with no family even the controller's 40 is
// dropped. A reading of 0 comes out empty, not as "0".
TEST(SubsystemIdentity, PortNameSerialNumbersPortsAndTemperatures)
{
    // Port counts need SAS but no family: 2 internal and 1 external give "3". The sum wraps at
    // 256, so 200 + 100 = 300 is published as "44".
    const SubsystemCase cases[] = {
        {"all zero", Stellix, true, [](Block&, Schema::ArrayController&) {},
         {{"ATTR_NAME_WWN_PORT", ""}, {"ATTR_NAME_HOST_SERIAL_NUMBER", ""}, {"ATTR_NAME_CONTROLLER_SERIAL_NUMBER", ""},
          {"ATTR_NAME_PORTS", "0"}, {"ATTR_NAME_CONTROLLER_TEMPERATURE", ""}}},
        {"port name and serial numbers", Stellix, true,
         [](Block& r, Schema::ArrayController&) {
             // The port name is printed from the lowest byte up, so 0x01 comes first and 0xEF
             // last. The 32 letters fill offsets 44 to 75 with no room for a terminator before
             // "CACHE1" at 76, so the reader has to stop at the field's width.
             r.set(36, 8, 0xEFCDAB8967452301ull).text(4, "ABC").text(44, std::string(32, 'S')).text(76, "CACHE1");
             r.text(108, "X"); // just past the controller serial number
         },
         {{"ATTR_NAME_WWN_PORT", "0123456789ABCDEF"},
          {"ATTR_NAME_HOST_SERIAL_NUMBER", "ABC"},
          {"ATTR_NAME_CONTROLLER_SERIAL_NUMBER", std::string(32, 'S')},
          {"ATTR_NAME_CONTROLLER_CACHE_SERIAL_NUMBER", "CACHE1"}}},
        {"host serial number of blanks", Stellix, false,
         [](Block& r, Schema::ArrayController&) { r.text(4, std::string(32, ' ')); },
         {{"ATTR_NAME_HOST_SERIAL_NUMBER", ""}}},
        {"host serial number after blanks", Stellix, false,
         [](Block& r, Schema::ArrayController&) { r.text(4, std::string(31, ' ') + "Z"); },
         {{"ATTR_NAME_HOST_SERIAL_NUMBER", std::string(31, ' ') + "Z"}}},
        {"no SAS feature", Stellix, false,
         [](Block& r, Schema::ArrayController&) { r.set(36, 8, 1).set(492, 1, 2).set(1220, 1, 40); },
         {{"ATTR_NAME_WWN_PORT", ""}, {"ATTR_NAME_PORTS", ""}, {"ATTR_NAME_PORTS_INTERNAL", ""},
          {"ATTR_NAME_CONTROLLER_TEMPERATURE", ""}}},
        {"ports", "", true, [](Block& r, Schema::ArrayController&) { r.set(492, 1, 2).set(493, 1, 1).set(1220, 1, 40); },
         {{"ATTR_NAME_PORTS_INTERNAL", "2"}, {"ATTR_NAME_PORTS_EXTERNAL", "1"}, {"ATTR_NAME_PORTS", "3"},
          {"ATTR_NAME_CONTROLLER_TEMPERATURE", ""}}},
        {"ports summed in 8 bits", "", true, [](Block& r, Schema::ArrayController&) { r.set(492, 1, 200).set(493, 1, 100); },
         {{"ATTR_NAME_PORTS", "44"}}},
        {"TROLLAN temperatures", "ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_TROLLAN", true,
         [](Block& r, Schema::ArrayController&) { r.set(1220, 1, 40).set(1221, 1, 45).set(1222, 1, 30); },
         {{"ATTR_NAME_CONTROLLER_TEMPERATURE", "40"}, {"ATTR_NAME_CACHE_MODULE_TEMPERATURE", "45"},
          {"ATTR_NAME_SUPERCAP_TEMPERATURE", ""}}},
        {"STELLIX temperatures", Stellix, true,
         [](Block& r, Schema::ArrayController&) { r.set(1220, 1, 40).set(1221, 1, 0).set(1222, 1, 30); },
         {{"ATTR_NAME_CONTROLLER_TEMPERATURE", "40"}, {"ATTR_NAME_CACHE_MODULE_TEMPERATURE", ""},
          {"ATTR_NAME_SUPERCAP_TEMPERATURE", "30"}}},
        {"MERCAN", "ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_MERCAN", true,
         [](Block& r, Schema::ArrayController&) { r.set(1220, 1, 40).set(1221, 1, 45).text(1240, "2.5"); },
         {{"ATTR_NAME_CONTROLLER_TEMPERATURE", "40"}, {"ATTR_NAME_CACHE_MODULE_TEMPERATURE", ""},
          {"ATTR_NAME_MERCAN_HBA_MODE_OPTION_ROM_REV", "2.5"}}},
        {"cache module at length 1258", Stellix, true,
         [](Block& r, Schema::ArrayController& ac) {
             // The length at offset 704 says how much of the record counts. The width occupies
             // 1256 and 1257 and is inside 1258 bytes; the transfer rate starts at 1258 and is
             // outside, so its 1600 is ignored.
             r.set(704, 4, 1258).set(1256, 2, 72).set(1258, 2, 1600);
             ac.Receive(Core::Attribute("ATTR_NAME_CACHE_BOARD_PRESENT", "ATTR_VALUE_CACHE_BOARD_PRESENT_TRUE"));
         },
         {{"ATTR_NAME_CACHE_MODULE_MEMORY_DATA_WIDTH", "72"}, {"ATTR_NAME_CACHE_MODULE_MEMORY_TRANSFER_RATE", ""}}},
        {"cache module at length 1259", Stellix, true,
         [](Block& r, Schema::ArrayController& ac) {
             // One byte more brings the start of the transfer rate inside the length, and that is
             // enough for the full 1600 to be published.
             r.set(704, 4, 1259).set(1256, 2, 72).set(1258, 2, 1600);
             ac.Receive(Core::Attribute("ATTR_NAME_CACHE_BOARD_PRESENT", "ATTR_VALUE_CACHE_BOARD_PRESENT_TRUE"));
         },
         {{"ATTR_NAME_CACHE_MODULE_MEMORY_DATA_WIDTH", "72"}, {"ATTR_NAME_CACHE_MODULE_MEMORY_TRANSFER_RATE", "1600"}}},
        {"cache module before the board is known", Stellix, true,
         [](Block& r, Schema::ArrayController&) { r.set(704, 4, 1259).set(1256, 2, 72); },
         {{"ATTR_NAME_CACHE_MODULE_MEMORY_DATA_WIDTH", ""}}},
    };
    for (const SubsystemCase& c : cases)
        runSubsystemCase(c);
}

TEST(SubsystemIdentity, MercanRevisionsArePublishedEvenWhenEmpty)
{
    auto controller = SchemaTest::controller("1");
    controller->Receive(Core::Attribute("ATTR_NAME_CONTROLLER_FIRMWARE_FAMILY",
                                        "ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_MERCAN"));
    Block record(2048);
    ReadArrayControllerInfo read;
    read.publishSubsystemSystemInfo(*controller, Common::copy_ptr<_SUBSYSTEM_PARAMETERS>(record.bytes.data(), 2048));
    // Presence is tested apart from the value, because an empty text alone does not show that the
    // attribute was written.
    EXPECT_TRUE(controller->hasAttribute("ATTR_NAME_MERCAN_HBA_FIRMWARE_REV"));
    EXPECT_EQ("", controller->getValueFor("ATTR_NAME_MERCAN_HBA_FIRMWARE_REV"));
}

} // namespace
