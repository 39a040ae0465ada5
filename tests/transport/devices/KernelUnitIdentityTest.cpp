// The identity the kernel holds of a unit, read from the pages it keeps in
// the unit's sysfs folder: only what the pages hold, and nothing from a
// handle that names no folder under /sys.
#include "platform/Kernel.h"
#include "simulator/kernel/SimKernel.h"
#include "tests/support/rigs/HandleBuilder.h"
#include "transport/devices/KernelUnitIdentity.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>

using Interface::SysMod::Discovery::kernelUnitIdentityOf;
using TransportTest::handleWith;

namespace {

const std::string Unit = "/sys/devices/pci0000:00/0000:00:1f.2/host0/target0:0:0/0:0:0:0";

std::string bytes(std::initializer_list<int> values)
{
    std::string text;
    for (int value : values)
        text += static_cast<char>(value);
    return text;
}

// A page 83h: a target port's NAA designator (never the unit's), the
// unit's T10 designator and its NAA 5 designator.
const std::string Identification =
    bytes({0x00, 0x83, 0x00, 0x26,
           0x01, 0x13, 0x00, 0x08, 0x50, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x99,
           0x02, 0x01, 0x00, 0x08, 'A', 'T', 'A', ' ', ' ', ' ', ' ', ' ',
           0x01, 0x03, 0x00, 0x08, 0x53, 0x33, 0x33, 0x30, 0x00, 0x00, 0x07, 0xD0});

class KernelUnitIdentity : public ::testing::Test {
protected:
    KernelUnitIdentity()
    {
        sim->addFile(Unit + "/block/sda/size", "64\n");
        sim->addSymlink(Unit + "/block/sda/device", Unit);
    }

    static std::string volume() { return handleWith({{3, Platform::path(Unit + "/block/sda")}}); }

    Sim::Environment sim;
};

TEST_F(KernelUnitIdentity, ComesFromTheSerialAndIdentificationPagesTheKernelKeeps)
{
    sim->addFile(Unit + "/vpd_pg80", bytes({0, 0x80, 0, 20}) + "     SATA0055       ");
    sim->addFile(Unit + "/vpd_pg83", Identification);
    const auto identity = kernelUnitIdentityOf(volume());
    EXPECT_EQ("SATA0055", identity.serialNumber);
    EXPECT_EQ("53333330000007D0", identity.designator);

    // The pages are the kernel's to give: one it does not let be read
    // gives nothing, the other still counts.
    sim->failOpen(Unit + "/block/sda/device/vpd_pg80", EIO);
    const auto withoutSerial = kernelUnitIdentityOf(volume());
    EXPECT_EQ("", withoutSerial.serialNumber);
    EXPECT_EQ("53333330000007D0", withoutSerial.designator);
}

TEST_F(KernelUnitIdentity, IsEmptyWhereThePagesHoldNoneOrTheHandleNamesNoSysfsFolder)
{
    EXPECT_TRUE(kernelUnitIdentityOf(volume()).serialNumber.empty()); // no pages kept
    EXPECT_TRUE(kernelUnitIdentityOf(volume()).designator.empty());

    struct Case {
        const char* what;
        std::string serialPage, identificationPage, serial;
    } const cases[] = {
        // No designator runs past the bytes; the serial is what arrived.
        {"pages cut short", bytes({0, 0x80, 0, 20}) + "SA", Identification.substr(0, 30), "SA"},
        {"headers only", bytes({0, 0x80, 0, 0}), bytes({0, 0x83, 0, 0}), ""},
        {"another page in their place", bytes({0, 0x00, 0, 2, 0x00, 0x80}), bytes({0, 0x80, 0, 4}) + "ABCD", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sim->addFile(Unit + "/vpd_pg80", c.serialPage);
        sim->addFile(Unit + "/vpd_pg83", c.identificationPage);
        const auto identity = kernelUnitIdentityOf(volume());
        EXPECT_EQ("", identity.designator);
        EXPECT_EQ(c.serial, identity.serialNumber);
    }

    sim->addFile(Unit + "/vpd_pg80", bytes({0, 0x80, 0, 8}) + "SATA0055");
    for (const std::string& key : {std::string("/dev/sda"), Unit + "/block/sda", std::string(),
                                   Platform::path("/sys/../etc/block/sda")})
        EXPECT_TRUE(kernelUnitIdentityOf(handleWith({{3, key}})).serialNumber.empty()) << key;
}

// An NVMe namespace keeps no SCSI pages: its world wide name and its
// controller's serial number are what the driver shows of them, and a page
// file beside them names nothing.
TEST_F(KernelUnitIdentity, OfAnNvmeNamespaceIsItsWorldWideNameAndItsControllersSerial)
{
    const std::string controller = "/sys/devices/pci0000:00/0000:00:04.0/nvme/nvme0";
    sim->addFile(controller + "/serial", "NVME0003    \n");
    sim->addFile(controller + "/vpd_pg80", bytes({0, 0x80, 0, 4}) + "SCSI");
    sim->addFile(controller + "/nvme0n1/wwid", "eui.0025380000000003\n");
    sim->addSymlink(controller + "/nvme0n1/device", controller);
    const auto identity =
        kernelUnitIdentityOf(handleWith({{3, Platform::path(controller + "/nvme0n1")}, {11, "nvme"}}));
    EXPECT_EQ("NVME0003", identity.serialNumber);
    EXPECT_EQ("eui.0025380000000003", identity.namespaceName);
    EXPECT_EQ("", identity.designator);
}

} // namespace
