// The boot volume choice on the simulated BMIC controller (its parameter
// block read whole and written back whole) and the boot controller choice
// on a simulated platform with a legacy ROM variable store.
#include "core/capabilities/Capability.h"
#include "operations/config/controller/WriteSetBootController.h"
#include "operations/config/logical/WriteSetBootVolume.h"
#include "tests/support/rigs/ConfigRig.h"
#include "simulator/kernel/PlatformHealthLibrary.h"
#include "tests/transport/ControllerOrderImage.h"
#include "transport/boot/BootRecords.h"
#include "transport/adapters/GlobalCapabilityMaskClass.h"
#include "transport/boot/PlatformVariables.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

namespace {

using ConfigTest::Attributes;
using Bytes = std::vector<uint8_t>;

// Thirty-two zero digits spell sixteen zero bytes, the size of one identifier field in the
// parameter block. The tests use it as the identifier that stands for no boot volume: the rig
// starts with it in both places, and writing it clears a place.
const std::string Zero(32, '0');
// The two identifiers share their first 24 digits and differ in the last 8, so a comparison or
// copy that stopped after 12 bytes would not tell them apart.
const std::string VolumeA = "600508B1001C4D2A7E3F0C9B12345678";
const std::string VolumeB = "600508B1001C4D2A7E3F0C9B87654321";

// The whole capability tree, one line per node, indented by depth:
// classes by their argument name, instances by value with (d) and (c).
void dump(const Core::Capability& node, const std::string& argument, int depth, std::vector<std::string>& lines)
{
    // A child with an attribute name is a class, and that name becomes the argument its
    // descendants are read by. A child without one is an instance, whose text is its value for the
    // nearest class above it. An instance passes the same argument on, so the recursion needs no
    // state besides its parameters.
    for (auto c = node.beginChild(); c != node.endChild(); ++c) {
        const std::string name = (*c)->getValueFor("ATTR_NAME_ATTRIBUTE_NAME");
        std::string line(2 * depth, ' ');
        if (!name.empty()) {
            lines.push_back(line + name);
            dump(**c, name, depth + 1, lines);
            continue;
        }
        line += (*c)->getValueFor(argument);
        // The default mark goes before the current mark, so a value that is both reads "(d)(c)";
        // the expected trees depend on that order.
        if ((*c)->hasAttribute("ATTR_NAME_DEFAULT_VALUE"))
            line += "(d)";
        if ((*c)->hasAttribute("ATTR_NAME_CURRENT_VALUE"))
            line += "(c)";
        lines.push_back(line);
        dump(**c, argument, depth + 1, lines);
    }
}

std::vector<std::string> treeOf(const Common::shared_ptr<Core::Capability>& root)
{
    std::vector<std::string> lines;
    // The root itself is not printed: depth 0 belongs to its children. The empty argument suffices
    // because the trees compared here have a class at the top, which supplies the first real
    // argument.
    dump(*root, "", 0, lines);
    return lines;
}

struct BootVolumeRig : ConfigTest::ControllerRig {
    // The controller starts out supporting boot volumes with neither one set. Each test then adds
    // or clears attributes on top of this, so a case states just what differs.
    BootVolumeRig()
    {
        says({{"ATTR_NAME_BOOT_VOLUME_SUPPORTED", "ATTR_VALUE_BOOT_VOLUME_SUPPORTED_TRUE"},
              {"ATTR_NAME_BOOT_VOLUME_PRIMARY", Zero},
              {"ATTR_NAME_BOOT_VOLUME_SECONDARY", Zero}});
        // A pattern instead of zeros makes a misplaced or lost byte visible. Byte 156, for
        // example, holds (156 * 7 + 3) mod 256 = 71. As 7 is odd, no value repeats within 256
        // consecutive bytes, so a shifted copy would not match either.
        for (std::size_t i = 0; i < block.size(); ++i)
            block[i] = static_cast<uint8_t>(i * 7 + 3);
        // The controller answers the parameter read, 0x64, with this block, and the rig keeps its
        // own copy so that a test can build the block expected in the write, 0x63.
        bmic->setBlock(0x64, block);
    }
    // Calls the write directly, without asking its filter first, so any refusal seen through this
    // method is the write's own. A new operation per call keeps the arguments of one call out of
    // the next.
    Core::OperationReturn perform(const Attributes& arguments)
    {
        Operations::WriteSetBootVolume write;
        ConfigTest::setArguments(write, arguments);
        return write.visit(*controller);
    }
    // The filter's answer as one string: empty when the operation is offered, otherwise the reason
    // it is unavailable.
    std::string reason()
    {
        return ConfigTest::reasonOf(Operations::WriteSetBootVolume().pFilter()->applyImpl(controller->getDevicePtr()));
    }
    // This initializer runs before the constructor's body, which is why the fill loop there
    // already sees 512 bytes.
    Bytes block = Bytes(512);
};

Bytes bytesOf(const std::string& hex)
{
    Bytes bytes;
    // Takes two digits at a time, so "6005" gives 0x60, 0x05. The bound i + 1 leaves out an
    // unpaired last digit and gives no bytes for an empty string; std::stoul throws if a pair does
    // not start with a hexadecimal digit.
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
        bytes.push_back(static_cast<uint8_t>(std::stoul(hex.substr(i, 2), nullptr, 16)));
    return bytes;
}

} // namespace

TEST(BootVolume, EachFormPatchesOnlyItsFieldsAndKeepsEveryOtherByte)
{
    struct Case {
        const char* name;
        Attributes arguments;
        std::string primary;   // expected bytes 156-171 as hex, empty: unchanged
        std::string secondary; // expected bytes 172-187
    };
    // The arguments come in two forms. The capability form gives one identifier and a precedence,
    // and without a precedence it means the primary. The direct form names the primary, the
    // secondary or both. With neither, the write still succeeds and sends the sensed block back as
    // it was.
    const Case cases[] = {
        {"capability form, secondary", {{"ATTR_NAME_UNIQUE_ID", VolumeA}, {"ATTR_NAME_BOOT_VOLUME_PRECEDENCE", "ATTR_VALUE_BOOT_VOLUME_PRECEDENCE_SECONDARY"}}, "", VolumeA},
        {"capability form, no precedence", {{"ATTR_NAME_UNIQUE_ID", VolumeA}}, VolumeA, ""},
        {"capability form, primary", {{"ATTR_NAME_UNIQUE_ID", VolumeB}, {"ATTR_NAME_BOOT_VOLUME_PRECEDENCE", "ATTR_VALUE_BOOT_VOLUME_PRECEDENCE_PRIMARY"}}, VolumeB, ""},
        {"direct form, both", {{"ATTR_NAME_BOOT_VOLUME_PRIMARY", VolumeA}, {"ATTR_NAME_BOOT_VOLUME_SECONDARY", VolumeB}}, VolumeA, VolumeB},
        {"direct form, clearing the primary", {{"ATTR_NAME_BOOT_VOLUME_PRIMARY", Zero}}, Zero, ""},
        {"direct form, neither", {}, "", ""},
    };
    // A new rig per case starts with an empty request log, which the count of exactly one write
    // below relies on.
    for (const Case& c : cases) {
        BootVolumeRig rig;
        EXPECT_TRUE(rig.perform(c.arguments)) << c.name;
        const auto sets = rig.sent(0x63);
        // Fatal on purpose: with no write recorded, sets[0] below would be out of range.
        ASSERT_EQ(1u, sets.size()) << c.name;
        Bytes expected = rig.block;
        // Clearing is not the same as leaving alone. Zero is a string of 32 characters, so that
        // case does patch sixteen zero bytes in at 156, while an empty string keeps the pattern.
        if (!c.primary.empty()) {
            const Bytes id = bytesOf(c.primary);
            std::copy(id.begin(), id.end(), expected.begin() + 156);
        }
        if (!c.secondary.empty()) {
            const Bytes id = bytesOf(c.secondary);
            std::copy(id.begin(), id.end(), expected.begin() + 172);
        }
        // Comparing all 512 bytes, not just the two fields, is what shows that the rest of the
        // block survives the read and write back.
        EXPECT_EQ(expected, sets[0].dataOut) << c.name;
    }
}

TEST(BootVolume, BadIdentifiersAndHiddenDrivesAreRefusedBeforeAnyWrite)
{
    // A null argument means the failure must carry an operation failure reason instead of an
    // argument name. The flag sensed tells whether the parameter block is read before the refusal.
    struct Case {
        const char* name;
        Attributes arguments;
        const char* status;
        const char* argument;
        bool sensed;
    };
    // The identifiers must have exactly 32 hexadecimal digits, so one digit less, one more and a
    // final "G" are each tried. In the empty case the primary is valid and the secondary is not:
    // the whole request is refused, and the good half is not written alone.
    const Case cases[] = {
        {"31 digits", {{"ATTR_NAME_UNIQUE_ID", VolumeA.substr(1)}}, "ATTR_VALUE_STATUS_ARGUMENT_INVALID", "ATTR_NAME_UNIQUE_ID", false},
        {"33 digits", {{"ATTR_NAME_BOOT_VOLUME_PRIMARY", VolumeA + "0"}}, "ATTR_VALUE_STATUS_ARGUMENT_INVALID", "ATTR_NAME_BOOT_VOLUME_PRIMARY", false},
        {"not hexadecimal", {{"ATTR_NAME_BOOT_VOLUME_SECONDARY", std::string(31, '0') + "G"}}, "ATTR_VALUE_STATUS_ARGUMENT_INVALID", "ATTR_NAME_BOOT_VOLUME_SECONDARY", false},
        {"empty", {{"ATTR_NAME_BOOT_VOLUME_PRIMARY", VolumeA}, {"ATTR_NAME_BOOT_VOLUME_SECONDARY", ""}}, "ATTR_VALUE_STATUS_ARGUMENT_INVALID", "ATTR_NAME_BOOT_VOLUME_SECONDARY", false},
        {"a drive the host cannot see", {{"ATTR_NAME_UNIQUE_ID", VolumeB}}, "ATTR_VALUE_STATUS_FAILED", nullptr, true},
    };
    for (const Case& c : cases) {
        BootVolumeRig rig;
        // The drive is present in every case, but only the last one names its identifier; the
        // malformed ones are refused whatever drives exist.
        rig.drive(3, {{"ATTR_NAME_UNIQUE_ID", VolumeB}, {"ATTR_NAME_DRIVE_EXPOSED_TO_OS", "ATTR_VALUE_DRIVE_EXPOSED_TO_OS_FALSE"}});
        const Core::OperationReturn result = rig.perform(c.arguments);
        EXPECT_EQ(c.status, result.getValueFor("ATTR_NAME_STATUS")) << c.name;
        if (c.argument)
            EXPECT_EQ(c.argument, result.getValueFor("ATTR_NAME_ARGUMENT_NAME")) << c.name;
        else
            EXPECT_EQ("ATTR_VALUE_OPERATION_FAILURE_REASON_DRIVE_NOT_VISIBLE_TO_THE_OS",
                      result.getValueFor("ATTR_NAME_OPERATION_FAILURE_REASON"))
                << c.name;
        // This pins the order of the checks: a malformed identifier is refused before the
        // controller is asked anything, whereas the hidden drive is refused only after the
        // parameters have been read.
        EXPECT_EQ(c.sensed, !rig.sent(0x64).empty()) << c.name;
        EXPECT_TRUE(rig.sent(0x63).empty()) << c.name;
    }
}

TEST(BootVolume, FailedReadsAndWritesCarryTheirStatus)
{
    BootVolumeRig rig;
    Sim::BmicController::Fault fault;
    fault.scsiStatus = 2;
    // Sense key 5 is SCSI's illegal request and 0x20 its code for an invalid command operation
    // code, as a controller that does not know the command would answer.
    fault.sense = Sim::fixedSense(5, 0x20, 0);
    rig.bmic->injectFaultFor(0x64, fault, 1);
    Core::OperationReturn result = rig.perform({{"ATTR_NAME_BOOT_VOLUME_PRIMARY", VolumeA}});
    EXPECT_FALSE(result);
    EXPECT_TRUE(result.hasAttribute("ATTR_NAME_SCSI_SENSE_KEY"));
    // Without a sensed block there is nothing to patch, so a failed read must end the operation
    // before the write; otherwise the controller would get made-up parameters.
    EXPECT_TRUE(rig.sent(0x63).empty());

    // The same fault on the write must surface in the same way, with the sense data in the result.
    rig.bmic->injectFaultFor(0x63, fault, 1);
    result = rig.perform({{"ATTR_NAME_BOOT_VOLUME_PRIMARY", VolumeA}});
    EXPECT_FALSE(result);
    EXPECT_TRUE(result.hasAttribute("ATTR_NAME_SCSI_SENSE_KEY"));
}

TEST(BootVolume, FilterCases)
{
    // Here setUp changes a newly built rig. An empty reason means the operation must be offered,
    // and the comment is compared too, so an empty comment asserts that none is given.
    struct Case {
        const char* name;
        std::function<void(BootVolumeRig&)> setUp;
        const char* reason;
        const char* comment;
    };
    // The array's status is OK and the controller counts a logical drive, so the array's type
    // alone is what makes the filter refuse. Two cases share this setup and differ only in mixed
    // mode.
    const auto backupArray = [](BootVolumeRig& rig) {
        auto array = rig.array(0, PhysicalDriveMap(16));
        rig.set(*array, {{"ATTR_NAME_ARRAY_TYPE", "ATTR_VALUE_ARRAY_TYPE_SPLIT_MIRROR_SET_BACKUP"},
                         {"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_OK"}});
        rig.says({{"ATTR_NAME_LOGICAL_DRIVE_COUNT", "1"}});
    };
    // A stale primary keeps the operation available on a controller with nothing configured, since
    // otherwise the identifier could not be cleared. Arrays alone do not count as configured: as
    // long as no logical drive is counted, the reason stays the same as for an empty controller.
    const Case cases[] = {
        {"nothing configured", [](BootVolumeRig&) {}, "ATTR_VALUE_UNAVAILABLE_REASON_CONTROLLER_NOT_CONFIGURED", ""},
        {"nothing configured but a stale primary",
         [](BootVolumeRig& rig) { rig.says({{"ATTR_NAME_BOOT_VOLUME_PRIMARY", VolumeA}}); }, "", ""},
        {"arrays without logical drives",
         [](BootVolumeRig& rig) { rig.array(0, PhysicalDriveMap(16)); },
         "ATTR_VALUE_UNAVAILABLE_REASON_CONTROLLER_NOT_CONFIGURED", ""},
        {"a remote volume alone",
         [](BootVolumeRig& rig) {
             // The volume is attached as a drive and then given the remote type. No array or
             // logical drive exists here, so the remote volume by itself makes the controller
             // eligible.
             auto volume = SchemaTest::attach(rig.controller->getDevicePtr(), SchemaTest::drive(9));
             volume->Receive(Core::Attribute("ATTR_NAME_TYPE", "ATTR_VALUE_TYPE_REMOTE_VOLUME"));
         },
         "", ""},
        {"only split-mirror backups", backupArray, "ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_STATUS_NOT_OK",
         "All arrays have bad status or are split mirror set backups"},
        {"only split-mirror backups, mixed mode",
         [&](BootVolumeRig& rig) {
             // In mixed mode the same backup arrays no longer block the operation, which fits the
             // capability test below, where an exposed physical drive is offered as a boot volume.
             backupArray(rig);
             rig.says({{"ATTR_NAME_HBA_MIXED_MODE_SUPPORTED", "ATTR_VALUE_HBA_MIXED_MODE_SUPPORTED_TRUE"}});
         },
         "", ""},
        {"an ok array with a logical drive",
         [](BootVolumeRig& rig) {
             // Compared with the case of arrays without logical drives, this adds the OK status
             // and a count of one, and the filter then accepts.
             auto array = rig.array(0, PhysicalDriveMap(16));
             rig.set(*array, {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_OK"}});
             rig.says({{"ATTR_NAME_LOGICAL_DRIVE_COUNT", "1"}});
         },
         "", ""},
        {"no boot volume support",
         [](BootVolumeRig& rig) { rig.controller->Clear("ATTR_NAME_BOOT_VOLUME_SUPPORTED"); },
         "ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE",
         "Boot volume is not supported by the controller- ATTR_NAME_BOOT_VOLUME_SUPPORTED"},
    };
    for (const Case& c : cases) {
        BootVolumeRig rig;
        c.setUp(rig);
        const Core::FilterReturn result =
            Operations::WriteSetBootVolume().pFilter()->applyImpl(rig.controller->getDevicePtr());
        EXPECT_EQ(c.reason, ConfigTest::reasonOf(result)) << c.name;
        EXPECT_EQ(c.comment, result.getValueFor("ATTR_NAME_UNAVAILABLE_REASON_COMMENT")) << c.name;
    }
    // The filter also has to answer for a device that is not a controller, here the root, with a
    // reason of its own and not by looking for controller attributes.
    BootVolumeRig rig;
    const Core::FilterReturn onRoot = Operations::WriteSetBootVolume().pFilter()->applyImpl(rig.root);
    EXPECT_EQ("ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE", ConfigTest::reasonOf(onRoot));
    EXPECT_EQ("Not an array controller", onRoot.getValueFor("ATTR_NAME_UNAVAILABLE_REASON_COMMENT"));
}

TEST(BootVolume, CapabilityOffersEligibleVolumesUnderEachPrecedence)
{
    BootVolumeRig rig;
    // The current primary is one of the volumes offered below, so its value must carry the current
    // mark under the primary precedence and not under the secondary, which is still Zero.
    rig.says({{"ATTR_NAME_HBA_MIXED_MODE_SUPPORTED", "ATTR_VALUE_HBA_MIXED_MODE_SUPPORTED_TRUE"},
              {"ATTR_NAME_BOOT_VOLUME_PRIMARY", VolumeA}});
    auto array = rig.array(0, PhysicalDriveMap(16));
    rig.logicalDrive(array, 0, {{"ATTR_NAME_VOLUME_UNIQUE_IDENTIFIER", VolumeA}, {"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_OK"}});
    // This logical drive and the next two must be missing from the tree: a cache drive, an
    // orphaned split-mirror backup and an ejected drive cannot be chosen. Their identifiers are
    // plain words so that a leak would be easy to read in a failure message.
    rig.logicalDrive(array, 1, {{"ATTR_NAME_VOLUME_UNIQUE_IDENTIFIER", "CACHE"}, {"ATTR_NAME_LOGICAL_DRIVE_TYPE", "ATTR_VALUE_LOGICAL_DRIVE_TYPE_CACHE"}});
    rig.logicalDrive(array, 2, {{"ATTR_NAME_VOLUME_UNIQUE_IDENTIFIER", "BACKUP"}, {"ATTR_NAME_LOGICAL_DRIVE_TYPE", "ATTR_VALUE_LOGICAL_DRIVE_TYPE_SPLIT_MIRROR_SET_BACKUP_ORPHAN"}});
    rig.logicalDrive(array, 3, {{"ATTR_NAME_VOLUME_UNIQUE_IDENTIFIER", "EJECTED"}, {"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_EJECTED"}});
    // Only the first of these four physical drives is eligible. The others fail one condition
    // each: an identifier of zeros, no attribute saying that the host sees the drive, which counts
    // as hidden, and an erase in progress.
    rig.drive(4, {{"ATTR_NAME_DRIVE_UNIQUE_ID", VolumeB}, {"ATTR_NAME_DRIVE_EXPOSED_TO_OS", "ATTR_VALUE_DRIVE_EXPOSED_TO_OS_TRUE"}});
    rig.drive(5, {{"ATTR_NAME_DRIVE_UNIQUE_ID", Zero}, {"ATTR_NAME_DRIVE_EXPOSED_TO_OS", "ATTR_VALUE_DRIVE_EXPOSED_TO_OS_TRUE"}});
    rig.drive(6, {{"ATTR_NAME_DRIVE_UNIQUE_ID", "HIDDEN"}});
    rig.drive(7, {{"ATTR_NAME_DRIVE_UNIQUE_ID", "ERASING"}, {"ATTR_NAME_DRIVE_EXPOSED_TO_OS", "ATTR_VALUE_DRIVE_EXPOSED_TO_OS_TRUE"}, {"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_ERASE_IN_PROGRESS"}});
    // A remote volume is listed under its own location and not among the local ones.
    auto remote = SchemaTest::attach(rig.controller->getDevicePtr(), SchemaTest::drive(9));
    rig.set(*remote, {{"ATTR_NAME_TYPE", "ATTR_VALUE_TYPE_REMOTE_VOLUME"}, {"ATTR_NAME_VOLUME_UNIQUE_IDENTIFIER", "REMOTE"}});

    // Both precedences offer the same volumes, so the subtree is written once. The marker %A shows
    // where the current mark goes, and the leading four spaces place the lines at depth 2, below a
    // precedence value.
    const std::vector<std::string> perPrecedence = {
        "    ATTR_NAME_VOLUME_LOCATION",
        "      ATTR_VALUE_VOLUME_LOCATION_LOCAL(d)",
        "        ATTR_NAME_UNIQUE_ID",
        "          " + VolumeA + "%A",
        "          " + VolumeB,
        "      ATTR_VALUE_VOLUME_LOCATION_REMOTE",
        "        ATTR_NAME_UNIQUE_ID",
        "          REMOTE",
    };
    std::vector<std::string> expected = {"ATTR_NAME_BOOT_VOLUME_PRECEDENCE", "  ATTR_VALUE_BOOT_VOLUME_PRECEDENCE_PRIMARY(d)"};
    // The loop variable is a copy, because replace and erase change the string and the shared
    // table is needed again for the second precedence. Here the marker becomes "(c)".
    for (std::string line : perPrecedence)
        expected.push_back(line.find("%A") == std::string::npos ? line : line.replace(line.find("%A"), 2, "(c)"));
    expected.push_back("  ATTR_VALUE_BOOT_VOLUME_PRECEDENCE_SECONDARY");
    // Under the secondary precedence the marker is removed, leaving VolumeA without a mark.
    for (std::string line : perPrecedence)
        expected.push_back(line.find("%A") == std::string::npos ? line : line.erase(line.find("%A"), 2));
    EXPECT_EQ(expected, treeOf(Operations::WriteSetBootVolume().getCapabilityPtr(rig.controller->getDevicePtr())));
}

TEST(BootVolume, CapabilityOfAnEmptyControllerAndOfTheRoot)
{
    BootVolumeRig rig;
    // With no eligible volume the only choice is Zero, which clears the place, and the location
    // level disappears. Zero is current under the primary, where the rig set it, but not under the
    // secondary, where VolumeB is still stored. There it is just the default.
    rig.says({{"ATTR_NAME_BOOT_VOLUME_SECONDARY", VolumeB}});
    EXPECT_EQ((std::vector<std::string>{"ATTR_NAME_BOOT_VOLUME_PRECEDENCE",
                                        "  ATTR_VALUE_BOOT_VOLUME_PRECEDENCE_PRIMARY(d)", "    ATTR_NAME_UNIQUE_ID",
                                        "      " + Zero + "(d)(c)", "  ATTR_VALUE_BOOT_VOLUME_PRECEDENCE_SECONDARY",
                                        "    ATTR_NAME_UNIQUE_ID", "      " + Zero + "(d)"}),
              treeOf(Operations::WriteSetBootVolume().getCapabilityPtr(rig.controller->getDevicePtr())));
    // The root has no controller: no current values and empty identifier classes.
    EXPECT_EQ((std::vector<std::string>{"ATTR_NAME_BOOT_VOLUME_PRECEDENCE",
                                        "  ATTR_VALUE_BOOT_VOLUME_PRECEDENCE_PRIMARY(d)",
                                        "    ATTR_NAME_VOLUME_LOCATION",
                                        "      ATTR_VALUE_VOLUME_LOCATION_LOCAL(d)",
                                        "        ATTR_NAME_UNIQUE_ID",
                                        "      ATTR_VALUE_VOLUME_LOCATION_REMOTE",
                                        "        ATTR_NAME_UNIQUE_ID",
                                        "  ATTR_VALUE_BOOT_VOLUME_PRECEDENCE_SECONDARY",
                                        "    ATTR_NAME_VOLUME_LOCATION",
                                        "      ATTR_VALUE_VOLUME_LOCATION_LOCAL(d)",
                                        "        ATTR_NAME_UNIQUE_ID",
                                        "      ATTR_VALUE_VOLUME_LOCATION_REMOTE",
                                        "        ATTR_NAME_UNIQUE_ID"}),
              treeOf(Operations::WriteSetBootVolume().getCapabilityPtr(rig.root)));
}

namespace {

using Core::SysMod::BootUtils;
using Interface::SysMod::System;

// A legacy (non-UEFI) platform with its health library, on which the
// controller order variable is never read or written: only the order
// image the process holds can list a controller. The process-wide image
// and settings are put back afterwards.
struct BootControllerRig : ConfigTest::ControllerRig {
    // The interface, the order image and the offline setting are static and outlive a rig. They
    // are brought to a known state before the health library is installed, so that nothing left by
    // an earlier test is used.
    BootControllerRig()
    {
        System::_LegacyEVInterface.close();
        BootUtils::ResetRecords();
        Interface::StorageMod::GlobalCapabilityMaskClass::m_EnableOfflineSupport = true;
        library.install(sim.kernel());
        // The store starts as 256 zero bytes, so a test can prove that nothing was written by
        // comparing with the same value at the end.
        library.variables["ZVHORD"] = Bytes(256, 0);
        // The identity is given in decimal: 4660 is 0x1234. Together with slot 3, bus 5 and
        // function 0 it matches the place {0x1234, 3, 5, 0} that the tests load.
        says({{"ATTR_NAME_SLOT", "3"}, {"ATTR_NAME_SUBSYSTEM_ID", "4660"}, {"ATTR_NAME_PCI_BUS", "5"},
              {"ATTR_NAME_PCI_FUNCTION", "0"}});
    }
    // The body runs before the members are destroyed, so the interface is closed while the health
    // library still exists. The offline setting is put back to false and not to a remembered
    // value.
    ~BootControllerRig()
    {
        Interface::StorageMod::GlobalCapabilityMaskClass::m_EnableOfflineSupport = false;
        BootUtils::ResetRecords();
        System::_LegacyEVInterface.close();
    }
    // The order image as loaded: places of (identity, slot, bus, function).
    static void order(const std::vector<std::array<unsigned, 4>>& places) { TransportTest::loadControllerOrder(places); }
    // Returns a copy of the image's raw bytes, so a snapshot taken before an operation does not
    // follow later changes and can be compared with a second one.
    static Bytes image()
    {
        const uint8_t* bytes = reinterpret_cast<const uint8_t*>(BootUtils::m_records);
        return Bytes(bytes, bytes + BootUtils::ImageLength);
    }
    std::string reason()
    {
        return ConfigTest::reasonOf(
            Operations::WriteSetBootController().pFilter()->applyImpl(controller->getDevicePtr()));
    }
    // Bypasses the filter, which refuses on this platform, to reach the write's own handling of
    // the order.
    Core::OperationReturn perform() { return Operations::WriteSetBootController().visit(*controller); }

    Sim::PlatformHealthLibrary library;
};

} // namespace

// The order variable cannot be read here, so the filter never offers the
// operation on a legacy platform; performed by name, a controller already
// first succeeds without a write, and one that must be added or moved
// fails, the platform's store and the image unchanged.
TEST(BootController, OnAPlatformThatKeepsNoOrderOnlyTheFirstControllerSucceeds)
{
    BootControllerRig rig;
    // Asked before any order is loaded; offline support is on and the slot is valid, so the
    // missing variable is the reason left.
    EXPECT_EQ("ATTR_VALUE_UNAVAILABLE_REASON_EV_NOT_FOUND", rig.reason());

    // The rig's controller already holds the first place, so there is nothing to change and
    // success does not depend on the store.
    BootControllerRig::order({{0x1234, 3, 5, 0}, {0x1111, 1, 0, 0}});
    EXPECT_TRUE(rig.perform());

    // Now the controller is listed second and would have to move. That fails with the status for
    // setting, which differs from the one for adding below, so a caller can tell the two apart.
    BootControllerRig::order({{0x1111, 1, 0, 0}, {0x1234, 3, 5, 0}});
    Bytes before = BootControllerRig::image();
    EXPECT_EQ("ATTR_VALUE_UNAVAILABLE_REASON_CONTROLLER_SET_FAILED", rig.perform().getValueFor("ATTR_NAME_STATUS"));
    EXPECT_EQ(before, BootControllerRig::image());

    // Here the controller is not listed at all, so it would have to be added first, and the
    // failure carries the status for adding.
    BootControllerRig::order({{0x1111, 1, 0, 0}});
    before = BootControllerRig::image();
    EXPECT_EQ("ATTR_VALUE_UNAVAILABLE_REASON_CONTROLLER_ADD_FAILED", rig.perform().getValueFor("ATTR_NAME_STATUS"));
    EXPECT_EQ(before, BootControllerRig::image());
    EXPECT_EQ(Bytes(256, 0), rig.library.variables["ZVHORD"]);
}

TEST(BootController, RefusalsAndFailures)
{
    // The two strings are separate expectations: reason is what the filter says, and status is
    // what the write answers when it is performed regardless.
    struct Case {
        const char* name;
        std::function<void(BootControllerRig&)> setUp;
        const char* reason;
        const char* status;
    };
    // The filter and the write do not check the same things. With offline support off the filter
    // refuses, but the write goes on and fails only at adding the controller. A slot of 259 gets
    // past the filter's slot check, while the write rejects it as an invalid argument. An unknown
    // slot and an absent one share a filter reason but differ in the write's status.
    const Case cases[] = {
        {"offline support off",
         [](BootControllerRig&) { Interface::StorageMod::GlobalCapabilityMaskClass::m_EnableOfflineSupport = false; },
         "ATTR_VALUE_UNAVAILABLE_REASON_NOT_OFFLINE", "ATTR_VALUE_UNAVAILABLE_REASON_CONTROLLER_ADD_FAILED"},
        {"a UEFI platform", [](BootControllerRig& rig) { rig.sim->addFile("/sys/firmware/efi/systab", ""); },
         "ATTR_VALUE_UNAVAILABLE_REASON_NOT_SUPPORTED", "ATTR_VALUE_STATUS_FAILURE"},
        {"an unknown slot", [](BootControllerRig& rig) { rig.says({{"ATTR_NAME_SLOT", "ATTR_VALUE_SLOT_UNKNOWN"}}); },
         "ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE", "ATTR_VALUE_STATUS_ARGUMENT_INVALID"},
        {"a slot above 255", [](BootControllerRig& rig) { rig.says({{"ATTR_NAME_SLOT", "259"}}); },
         "ATTR_VALUE_UNAVAILABLE_REASON_EV_NOT_FOUND", "ATTR_VALUE_STATUS_ARGUMENT_INVALID"},
        {"no slot", [](BootControllerRig& rig) { rig.controller->Clear("ATTR_NAME_SLOT"); },
         "ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE", "ATTR_VALUE_STATUS_NOT_SUPPORTED"},
        {"unlisted without a PCI function", [](BootControllerRig& rig) { rig.controller->Clear("ATTR_NAME_PCI_FUNCTION"); },
         "ATTR_VALUE_UNAVAILABLE_REASON_EV_NOT_FOUND", "ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE"},
    };
    for (const Case& c : cases) {
        BootControllerRig rig;
        // The rig's controller is left out of this order, so a write that passes its checks must
        // try to add it. The setup comes afterwards because it overrides what the rig has already
        // said.
        BootControllerRig::order({{0x1111, 1, 0, 0}});
        c.setUp(rig);
        const Bytes before = BootControllerRig::image();
        EXPECT_EQ(c.reason, rig.reason()) << c.name;
        const Core::OperationReturn result = rig.perform();
        EXPECT_EQ(c.status, result.getValueFor("ATTR_NAME_STATUS")) << c.name;
        // Only an invalid argument names the argument at fault; the other failures are not tied to
        // one.
        if (std::string(c.status) == "ATTR_VALUE_STATUS_ARGUMENT_INVALID") {
            EXPECT_EQ("ATTR_NAME_SLOT", result.getValueFor("ATTR_NAME_ARGUMENT_NAME")) << c.name;
        }
        EXPECT_EQ(before, BootControllerRig::image()) << c.name;
    }
    // Slot 259 cut to 8 bits would be slot 3, the place of another
    // controller with the same identity.
    BootControllerRig rig;
    // If the slot were cut, the write would find a match in the second place, try to move it and
    // fail with the status for setting, as in the test above. The invalid argument status
    // therefore shows that the range is checked before the order is searched.
    BootControllerRig::order({{0x1111, 1, 0, 0}, {0x1234, 3, 5, 0}});
    rig.says({{"ATTR_NAME_SLOT", "259"}});
    const Bytes before = BootControllerRig::image();
    EXPECT_EQ("ATTR_VALUE_STATUS_ARGUMENT_INVALID", rig.perform().getValueFor("ATTR_NAME_STATUS"));
    EXPECT_EQ(before, BootControllerRig::image());
}
