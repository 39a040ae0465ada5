/*
 * Runs tape drive discovery against a simulated controller and checks which devices appear, where
 * they hang and what attributes they carry. Each test describes units through InquirySpec and
 * LocationSpec, which turn a few fields into raw answer bytes, and TapeMachine files those bytes
 * under the unit's number. start() then loads the inquiries into the simulator, so units have to
 * be added before it, and a discovery pass turns the answers into devices. The controller
 * attributes are shared by the fixtures, so tests that set them rely on their being cleared
 * between cases and tests.
 */
#include "operations/discovery/drives/DiscoverTapeDrive.h"
#include "schema/enclosures/DriveCage.h"
#include "schema/drivemaps/DriveMapTemplates.h"
#include "schema/drives/TapeDrive.h"
#include "tests/operations/discovery/ArrayFixture.h"
#include "tests/support/rigs/DiscoveryModule.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using namespace DiscoveryTest;
using Sim::BmicOpcode::IdentifyController;
using Sim::BmicOpcode::IdentifyPhysicalDevice;

// Operation code under which start() files every unit's inquiry; the last test uses the same code
// to make a single inquiry fail.
constexpr uint8_t PassThroughSpecialInquiry = 0x92;
const char* const TapeType = "ATTR_VALUE_TYPE_TAPE_DRIVE";
const char* const NativeType = "ATTR_VALUE_TYPE_PHYSICAL_DRIVE4KN";
const char* const EnclosureType = "ATTR_VALUE_TYPE_STORAGE_ENCLOSURE";
const char* const CageType = "ATTR_VALUE_TYPE_DRIVE_CAGE";

// Copies the text without a terminating zero and leaves the bytes behind it as they were. Nothing
// checks the range, so offset plus length must stay inside the vector. Zeros inside the string are
// copied too.
void put(std::vector<uint8_t>& bytes, std::size_t offset, const std::string& text)
{
    std::memcpy(bytes.data() + offset, text.data(), text.size());
}

// The pass-through inquiry of a device of class `deviceClass`.
struct InquirySpec {
    // Decides what discovery makes of the unit: classes 1 and 5 give a tape drive, class 0 a
    // 4K-native drive if the unit has a block size, class 3 nothing.
    uint8_t deviceClass = 1;
    // Matters to the QBRM mode only together with a matching vendor and marker: 5 then means
    // enabled and 1 disabled.
    uint8_t peripheral = 1;
    std::string vendor = "TAPEVEND";
    std::string marker;
    std::vector<uint8_t> bytes() const
    {
        // Starts zeroed, so a field shorter than its place is followed by zeros, not spaces. The
        // QBRM cases depend on this.
        std::vector<uint8_t> inquiry(802, 0);
        inquiry[14] = peripheral;
        // The vendor has eight bytes, 22 to 29. A longer one would be cut by the product written
        // next at 30, and a seven-character one leaves byte 29 zero.
        put(inquiry, 22, vendor);
        put(inquiry, 30, "ULTRIUM-9       ");
        put(inquiry, 46, "Q3B1");
        put(inquiry, 58, marker);
        // The top bit is set beside the class, so class 0 is stored as 0x80 and class 5 as 0x85; a
        // direct-access unit thus differs from an empty byte.
        inquiry[280] = static_cast<uint8_t>(0x80 | deviceClass);
        put(inquiry, 284, "TAPESERIAL01");
        // A second vendor, product and revision, worded differently from the first set so that a
        // mix-up between the two groups of attributes shows.
        put(inquiry, 554, "PAGEVEND");
        put(inquiry, 562, "PAGE-PRODUCT    ");
        put(inquiry, 578, "P001");
        return inquiry;
    }
};

// The identify answer of a tape-kind unit.
struct LocationSpec {
    std::string port = "1I";
    uint8_t box = 1, bay = 4;
    // `present` and `failed` hold one bit per path: 0x05 is paths 0 and 2. `active` is a path
    // number instead, so its default 0 makes path 0 the active one.
    uint8_t present = 0, failed = 0, active = 0;
    // Zero stands for no block size, with which a class 0 unit makes no drive.
    uint16_t blockSize = 0;
    std::vector<uint8_t> bytes() const
    {
        std::vector<uint8_t> status = Sim::BmicControllerProfile::physicalDeviceStatus();
        // Low byte first: 4096 is 0x1000 and is stored as 0x00, 0x10.
        status[2] = static_cast<uint8_t>(blockSize);
        status[3] = static_cast<uint8_t>(blockSize >> 8);
        // The port has two characters, at 112 and 113; a third would be overwritten by the box.
        put(status, 112, port);
        status[114] = box;
        status[115] = bay;
        status[1736] = present;
        status[1737] = failed;
        status[1738] = active;
        // Two characters of connector name per path: "A1" for path 0, two zeros for path 1, "C1"
        // for path 2. The explicit length 6 is needed because the literal would otherwise end at
        // its first zero.
        put(status, 1739, std::string("A1\0\0C1", 6));
        // One box number per path: 255 for path 0, then 31 for path 1, 32 for path 2 and so on up
        // to 37.
        for (int i = 0; i < 8; ++i)
            status[1755 + i] = static_cast<uint8_t>(i == 0 ? 255 : 30 + i);
        return status;
    }
};

// Collects the profile and the inquiries until start(). It is usable without the test class, so a
// test can build a fresh machine for each of its cases.
struct TapeMachine : ControllerFixture {
    // A unit of the tape kind (report type 1, flag bit 0) numbered `number`.
    void addUnit(uint16_t number, const InquirySpec& inquiry, const LocationSpec& location)
    {
        Sim::BmicController::ReportEntry entry = Sim::BmicControllerProfile::reportEntry(number, 1);
        entry[17] = 0x01;
        // The report entry, the identify answer and the inquiry must share one number, or
        // discovery would find a unit without its answers. A number added twice gets two entries
        // but keeps only the later answers.
        profile.moreReportEntries.push_back(entry);
        profile.physicalDevices[number] = location.bytes();
        inquiries[number] = inquiry.bytes();
    }
    SimController& start(uint8_t drivesPerBus = 0)
    {
        SimController& sim = controllerWith(profile);
        // The identify answer comes from the profile with a single byte changed, and is set once
        // the simulator exists. That byte scales the bus number when a cage works out which drive
        // numbers are its own.
        std::vector<uint8_t> identify = profile.identifyController();
        identify[53] = drivesPerBus;
        sim.bmic->setBlock(IdentifyController, identify);
        // The unit number is split over two request fields: its low byte goes to the top of the
        // 32-bit parameter, its high byte stays in place in the 16-bit one. Unit 300 (0x012C) is
        // filed under 0x2C000000 and 0x0100, unit 7 under 7 << 24 and 0.
        for (const auto& inquiry : inquiries)
            sim.bmic->setBlock(PassThroughSpecialInquiry, uint32_t(inquiry.first & 0xFF) << 24,
                               static_cast<uint16_t>(inquiry.first & 0xFF00), inquiry.second);
        return sim;
    }
    // Direct children of the controller only; a tape that went to a cage is not among them.
    std::vector<Common::shared_ptr<Core::Device>> controllerTapes() const
    {
        return DiscoveryMachine::children(controller(), TapeType);
    }

    // Tests change this before start(), which builds the simulated controller from it.
    Sim::BmicControllerProfile profile;
    std::map<uint16_t, std::vector<uint8_t>> inquiries;
};

class TapeDriveDiscovery : public ::testing::Test, public TapeMachine {
protected:
    // Attributes set through this fixture are seen by other TapeMachine objects as well, so they
    // would reach the next test if they stayed.
    ~TapeDriveDiscovery() override { controllerAttributes().clear(); }
};

// Five units cover the choices: 5 is a tape listed in a box, 40 a tape in no box, 41 and 42
// direct-access units with and without a block size, and 43 of a class that makes nothing.
TEST_F(TapeDriveDiscovery, TapesGoToTheControllerOrTheirCageAndClassesDecideWhatIsMade)
{
    profile.enclosureCount = 1;
    Sim::BmicBoxProfile box;
    // The same number as the unit added next; this entry is what draws tape 5 to the cage.
    box.drives = {5};
    box.port = "1E";
    profile.boxes = {box};
    addUnit(5, InquirySpec(), LocationSpec());
    InquirySpec optical;
    optical.deviceClass = 5;
    addUnit(40, optical, LocationSpec());
    InquirySpec disk;
    disk.deviceClass = 0;
    LocationSpec native;
    native.blockSize = 4096;
    addUnit(41, disk, native);
    addUnit(42, disk, LocationSpec());
    InquirySpec other;
    other.deviceClass = 3;
    addUnit(43, other, LocationSpec());
    start();
    // Passing over units 42 and 43 must not count as a failure of the pass.
    EXPECT_EQ(nullptr, firstFailure(machine.reenumerate()));

    const auto tapes = controllerTapes();
    ASSERT_EQ(1u, tapes.size());
    const Core::Device& cd = *tapes[0];
    EXPECT_EQ("40", cd.getValueFor("ATTR_NAME_DEVICE_NUMBER"));
    EXPECT_EQ("1I", cd.getValueFor("ATTR_NAME_PORT"));
    EXPECT_EQ("1", cd.getValueFor("ATTR_NAME_BOX"));
    EXPECT_EQ("4", cd.getValueFor("ATTR_NAME_BAY"));
    // The padding is kept: all sixteen characters are published, not a trimmed name.
    EXPECT_EQ("ULTRIUM-9       ", cd.getValueFor("ATTR_NAME_PRODUCT_ID"));
    EXPECT_EQ("TAPEVEND", cd.getValueFor("ATTR_NAME_VENDOR_ID"));
    EXPECT_EQ("Q3B1", cd.getValueFor("ATTR_NAME_REVISION_LEVEL"));
    EXPECT_EQ("PAGE-PRODUCT    ", cd.getValueFor("ATTR_NAME_BALDREN_PRODUCT_ID"));
    EXPECT_EQ("PAGEVEND", cd.getValueFor("ATTR_NAME_BALDREN_VENDOR_ID"));
    EXPECT_EQ("P001", cd.getValueFor("ATTR_NAME_BALDREN_REVISION_LEVEL"));
    EXPECT_EQ("TAPESERIAL01", cd.getValueFor("ATTR_NAME_SERIAL_NUMBER"));
    EXPECT_EQ("ATTR_VALUE_QBRM_MODE_NOT_SUPPORTED", cd.getValueFor("ATTR_NAME_QBRM_MODE"));
    EXPECT_EQ("ATTR_VALUE_STATUS_OK", cd.getValueFor("ATTR_NAME_STATUS"));
    // The default location has no path present, and without one there is no multi-domain status.
    EXPECT_FALSE(cd.hasAttribute("ATTR_NAME_MULTI_DOMAIN_STATUS"));

    // The direct-access unit with a block size is a 4K-native drive; the
    // one without and the unit of class 3 make nothing.
    const auto natives = DiscoveryMachine::children(controller(), NativeType);
    ASSERT_EQ(1u, natives.size());
    EXPECT_EQ("41", natives[0]->getValueFor("ATTR_NAME_DEVICE_NUMBER"));
    EXPECT_EQ("ATTR_VALUE_DRIVE_TYPE_4KN", natives[0]->getValueFor("ATTR_NAME_DRIVE_TYPE"));

    // Tape 5 lies in the box: its cage (whose installed drives say so) has it.
    const auto enclosures = DiscoveryMachine::children(controller(), EnclosureType);
    ASSERT_EQ(1u, enclosures.size());
    const auto cages = DiscoveryMachine::children(enclosures[0], CageType);
    ASSERT_EQ(1u, cages.size());
    const auto caged = DiscoveryMachine::children(cages[0], TapeType);
    ASSERT_EQ(1u, caged.size());
    EXPECT_EQ("5", caged[0]->getValueFor("ATTR_NAME_DEVICE_NUMBER"));

    // Another pass updates the same drives.
    machine.reenumerate();
    // Both places are counted again, since a second pass that did not recognise its drives would
    // add duplicates under the controller or the cage.
    EXPECT_EQ(1u, controllerTapes().size());
    EXPECT_EQ(1u, DiscoveryMachine::children(cages[0], TapeType).size());
}

// The first number is (bus x drivesPerBus / 16 + target) x 16, taken modulo 256, and the cage
// takes the sixteen numbers from there.
TEST_F(TapeDriveDiscovery, ACageOwnsSixteenDriveNumbersByBusAndTarget)
{
    struct Case {
        uint8_t drivesPerBus;
        unsigned char bus, target;
        std::vector<unsigned> caged;
    };
    // (1 x 2 + 2) x 16 = 64; (5 x 4 + 3) x 16 = 368, which is 112 mod 256.
    const Case cases[] = {{32, 1, 2, {64, 79}}, {64, 5, 3, {112, 127}}};
    for (const Case& c : cases) {
        TapeMachine fixture;
        // The numbers sit on the borders of both ranges: 63 and 80 lie just outside 64 to 79, and
        // 128 just outside 112 to 127, so a range off by one would show.
        for (uint16_t n : {63, 64, 79, 80, 112, 127, 128})
            fixture.addUnit(n, InquirySpec(), LocationSpec());
        fixture.start(c.drivesPerBus);
        fixture.machine.reenumerate();
        // The shared pointer made next owns the cage; the raw pointer only serves to hand it to
        // visit() and must not be deleted.
        auto* cage = new Schema::DriveCage(c.bus, c.target, "2I", Schema::emptyPhysicalDriveMap(128));
        const Common::shared_ptr<Core::Device> device(cage);
        fixture.controller()->receive(device);
        Operations::DiscoverTapeDrive discovery;
        EXPECT_TRUE(discovery.visit(*cage));
        std::vector<unsigned> numbers;
        // Compared as an ordered list, so the tapes must also come in ascending order.
        for (const auto& tape : DiscoveryMachine::children(device, TapeType))
            numbers.push_back(std::stoul(tape->getValueFor("ATTR_NAME_DEVICE_NUMBER")));
        EXPECT_EQ(c.caged, numbers) << unsigned(c.drivesPerBus);
    }
}

// With 256 units, number 200 has a place in the map and goes to its cage, while 300 lies past the
// end and goes to the controller.
TEST_F(TapeDriveDiscovery, ADriveBeyondTheMapStaysOnTheController)
{
    profile.maxPhysicalUnits = 256;
    profile.enclosureCount = 1;
    Sim::BmicBoxProfile box;
    box.drives = {200};
    profile.boxes = {box};
    addUnit(200, InquirySpec(), LocationSpec());
    addUnit(300, InquirySpec(), LocationSpec());
    start();
    machine.reenumerate();
    const auto tapes = controllerTapes();
    ASSERT_EQ(1u, tapes.size());
    EXPECT_EQ("300", tapes[0]->getValueFor("ATTR_NAME_DEVICE_NUMBER"));
    // Counts the tapes of the whole machine: 200 is missing from the controller because the cage
    // has it, not because it was dropped.
    EXPECT_EQ(2u, machine.all(TapeType).size());
}

TEST_F(TapeDriveDiscovery, QbrmModeByVendorMarkerAndPeripheralType)
{
    struct Case {
        std::string vendor;
        std::string marker;
        uint8_t peripheral;
        const char* mode;
    };
    // Vendor and marker decide whether the mode is supported, the peripheral type whether it is
    // enabled. "VELDRAN" without its trailing space leaves a zero as the eighth byte and so does
    // not match.
    const Case cases[] = {
        {"VELDRAN ", "DR-", 5, "ATTR_VALUE_QBRM_MODE_SUPPORTED_ENABLED"},
        {"VLD-TAPE", "DR-", 5, "ATTR_VALUE_QBRM_MODE_SUPPORTED_ENABLED"},
        {"VELDRAN ", "DR-", 1, "ATTR_VALUE_QBRM_MODE_SUPPORTED_DISABLED"},
        {"VELDRAN ", "DR?", 5, "ATTR_VALUE_QBRM_MODE_NOT_SUPPORTED"},
        {"VELDRAN", "DR-", 5, "ATTR_VALUE_QBRM_MODE_NOT_SUPPORTED"},
        {"TAPEVEND", "DR-", 5, "ATTR_VALUE_QBRM_MODE_NOT_SUPPORTED"},
    };
    for (const Case& c : cases) {
        InquirySpec spec;
        spec.vendor = c.vendor;
        spec.marker = c.marker;
        spec.peripheral = c.peripheral;
        std::vector<uint8_t> bytes = spec.bytes();
        // Called on bare inquiry bytes, so the whole table runs without a controller; the mode
        // depends on nothing else.
        EXPECT_STREQ(c.mode, Operations::DiscoverTapeDrive::qbrmMode(Common::WireBytes(bytes.data(), bytes.size())))
            << c.vendor << c.marker << unsigned(c.peripheral);
    }
    // On a drive, enabled mode gives its own status.
    InquirySpec enabled;
    enabled.vendor = "VELDRAN ";
    enabled.marker = "DR-";
    enabled.peripheral = 5;
    addUnit(9, enabled, LocationSpec());
    start();
    machine.reenumerate();
    ASSERT_EQ(1u, controllerTapes().size());
    EXPECT_EQ("ATTR_VALUE_STATUS_OK_QBRM_MODE", controllerTapes()[0]->getValueFor("ATTR_NAME_STATUS"));
}

// The first row has paths 0 and 2 present and path 2 failed: two records and a path failure. The
// second has one path and no list. The third ignores "CN1" because long names are off, and has no
// path to report. The fourth has two paths but no multi-path support: a status, yet no list.
TEST_F(TapeDriveDiscovery, ConnectorNamesAndPathRecords)
{
    struct Case {
        bool multiPath;
        bool longNames;
        // Overrides the two-character port if the controller supports long names and it is not
        // empty. The first row's seven bytes, two spaces, "CN1" and two zeros, come out as "CN1".
        std::string longName;
        std::string port;
        uint8_t present, failed;
        std::size_t records;     // 0: no path list
        const char* domainStatus; // null: none
        const char* expectedPort;
    };
    const Case cases[] = {
        {true, true, std::string("  CN1\0\0", 7), "1I", 0x05, 0x04, 2, "ATTR_VALUE_MULTI_DOMAIN_STATUS_PATH_FAILURE", "CN1"},
        {true, true, "", "??", 0x01, 0, 0, "ATTR_VALUE_MULTI_DOMAIN_STATUS_OK", "ATTR_VALUE_PORT_UNKNOWN"},
        {true, false, "CN1", "2E", 0, 0, 0, nullptr, "2E"},
        {false, false, "", "2E", 0x03, 0, 0, "ATTR_VALUE_MULTI_DOMAIN_STATUS_OK", "2E"},
    };
    for (const Case& c : cases) {
        // Drops what the case before has set; otherwise the rows without multi-path or long-name
        // support would still have both.
        controllerAttributes().clear();
        if (c.multiPath)
            controllerAttributes()["ATTR_NAME_MULTI_PATH_SUPPORTED"] = "ATTR_VALUE_MULTI_PATH_SUPPORTED_TRUE";
        if (c.longNames)
            controllerAttributes()["ATTR_NAME_LONG_CONNECTOR_NAMES_SUPPORTED"] =
                "ATTR_VALUE_LONG_CONNECTOR_NAMES_SUPPORTED_TRUE";
        TapeMachine fixture;
        LocationSpec location;
        location.port = c.port;
        // As the drive's own box, 255 is published as unknown; in a path record the same value
        // appears as the number 255.
        location.box = 255;
        location.present = c.present;
        location.failed = c.failed;
        std::vector<uint8_t> status = location.bytes();
        put(status, 1951, c.longName);
        fixture.addUnit(7, InquirySpec(), location);
        // Replaces the answer stored by addUnit(), which lacks the long connector name.
        fixture.profile.physicalDevices[7] = status;
        fixture.start();
        fixture.machine.reenumerate();
        const auto tapes = fixture.controllerTapes();
        ASSERT_EQ(1u, tapes.size());
        const Core::Device& tape = *tapes[0];
        EXPECT_EQ(c.expectedPort, tape.getValueFor("ATTR_NAME_PORT"));
        EXPECT_EQ("ATTR_VALUE_BOX_UNKNOWN", tape.getValueFor("ATTR_NAME_BOX"));
        EXPECT_EQ(c.domainStatus != nullptr, tape.hasAttribute("ATTR_NAME_MULTI_DOMAIN_STATUS"));
        if (c.domainStatus) {
            EXPECT_EQ(c.domainStatus, tape.getValueFor("ATTR_NAME_MULTI_DOMAIN_STATUS"));
        }
        EXPECT_EQ(c.records != 0, tape.hasAttribute("ATTR_NAME_MULTI_DOMAIN_PATHS"));
        // The checks below need two records, so rows without a path list stop here.
        if (c.records == 0)
            continue;
        const auto list =
            tape.getPublicValueFor("ATTR_NAME_MULTI_DOMAIN_PATHS").get<Common::list<Core::AttributeValue>>();
        ASSERT_EQ(c.records, list.size());
        // Copied into a variable because operator[] needs a map that can change; a name that is
        // missing gives an empty value and fails the comparison.
        auto first = list.front().get<Common::map<std::string, Core::AttributeValue>>();
        auto second = list.back().get<Common::map<std::string, Core::AttributeValue>>();
        EXPECT_EQ("A1", first["ATTR_NAME_PORT"].toString());
        EXPECT_EQ("255", first["ATTR_NAME_BOX"].toString());
        EXPECT_EQ("4", first["ATTR_NAME_BAY"].toString());
        EXPECT_EQ("ATTR_VALUE_MULTI_DOMAIN_STATUS_OK", first["ATTR_NAME_MULTI_DOMAIN_STATUS"].toString());
        EXPECT_EQ("ATTR_VALUE_IS_PATH_ACTIVE_TRUE", first["ATTR_NAME_IS_PATH_ACTIVE"].toString());
        // Path 2, not path 1: the bit of path 1 is clear, so it gets no record. Its box is 30 + 2
        // = 32.
        EXPECT_EQ("C1", second["ATTR_NAME_PORT"].toString());
        EXPECT_EQ("32", second["ATTR_NAME_BOX"].toString());
        EXPECT_EQ("ATTR_VALUE_MULTI_DOMAIN_STATUS_PATH_FAILURE", second["ATTR_NAME_MULTI_DOMAIN_STATUS"].toString());
        EXPECT_EQ("ATTR_VALUE_IS_PATH_ACTIVE_FALSE", second["ATTR_NAME_IS_PATH_ACTIVE"].toString());
    }
}

TEST_F(TapeDriveDiscovery, AFailedIdentifyLeavesTheInquiryIdentityOnlyAndMakesNoNativeDrive)
{
    controllerAttributes() = {{"ATTR_NAME_MULTI_PATH_SUPPORTED", "ATTR_VALUE_MULTI_PATH_SUPPORTED_TRUE"}};
    LocationSpec location;
    // With two paths and multi-path support, an answered identify would give a status and a path
    // list; their absence below is therefore due to the failure.
    location.present = 0x03;
    location.blockSize = 4096;
    addUnit(7, InquirySpec(), location);
    InquirySpec disk;
    disk.deviceClass = 0;
    // Unit 8 would be a 4K-native drive, but its block size is part of the answer that fails.
    addUnit(8, disk, location);
    SimController& sim = start();
    sim.bmic->injectFaultFor(IdentifyPhysicalDevice, Sim::checkCondition(5, 0x24, 0));
    machine.reenumerate();
    const auto tapes = controllerTapes();
    ASSERT_EQ(1u, tapes.size());
    const Core::Device& tape = *tapes[0];
    for (const char* name : {"ATTR_NAME_PORT", "ATTR_NAME_BOX", "ATTR_NAME_BAY", "ATTR_NAME_MULTI_DOMAIN_PATHS",
                             "ATTR_NAME_MULTI_DOMAIN_STATUS"})
        EXPECT_FALSE(tape.hasAttribute(name)) << name;
    EXPECT_EQ("TAPEVEND", tape.getValueFor("ATTR_NAME_VENDOR_ID"));
    EXPECT_EQ("ATTR_VALUE_STATUS_OK", tape.getValueFor("ATTR_NAME_STATUS"));
    EXPECT_TRUE(DiscoveryMachine::children(controller(), NativeType).empty());
}

TEST_F(TapeDriveDiscovery, AFailedControllerIdentifyEndsTheRunAndAFailedInquirySkipsTheUnit)
{
    addUnit(7, InquirySpec(), LocationSpec());
    addUnit(8, InquirySpec(), LocationSpec());
    SimController& sim = start();
    machine.reenumerate();
    ASSERT_EQ(2u, controllerTapes().size());

    Operations::DiscoverTapeDrive discovery;
    auto& owner = dynamic_cast<Schema::ArrayController&>(*controller());
    // Forgets the requests of the first pass, so that the list checked below holds those of this
    // visit alone.
    sim.bmic->clearRequests();
    sim.bmic->injectFaultFor(IdentifyController, Sim::checkCondition(5, 0x24, 0), 1);
    EXPECT_EQ("ATTR_VALUE_STATUS_FAILURE", discovery.visit(owner).getValueFor("ATTR_NAME_STATUS"));
    // The failed identify is the only request: the run stops before it asks for any unit.
    EXPECT_EQ((std::vector<uint8_t>{IdentifyController}), sim.opcodes());

    // Unit 7's inquiry fails: only unit 8 is identified.
    sim.bmic->clearRequests();
    // Limited to one failure and to the parameter of unit 7, which must be built just as start()
    // builds it. Unit 8 is still answered.
    sim.bmic->injectFaultFor(PassThroughSpecialInquiry, Sim::checkCondition(5, 0x24, 0), 1, Sim::BmicController::Any,
                             int64_t(7) << 24);
    // One unit's failure does not fail the run, in contrast to the controller's own identify
    // above.
    EXPECT_TRUE(discovery.visit(owner));
    EXPECT_EQ((std::vector<uint32_t>{8u << 24}), sim.parametersOf(IdentifyPhysicalDevice));
}

} // namespace
