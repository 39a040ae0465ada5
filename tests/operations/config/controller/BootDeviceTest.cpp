// Moving a kind of boot device to the front of the platform's boot order,
// on a legacy platform whose health library keeps the order "ZVHIPL" over
// the BIOS's IPL table: the new order, the first of two matches, exact
// names, the filter's two conditions and the capability.
#include "operations/config/controller/WriteSetBootDevice.h"
#include "core/filters/Filter.h"
#include "core/devicemodel/ModRoot.h"
#include "tests/operations/config/CapabilityText.h"
#include "simulator/kernel/PhysicalMemoryNode.h"
#include "simulator/kernel/PlatformHealthLibrary.h"
#include "simulator/kernel/SimKernel.h"
#include "transport/boot/BootRecords.h"
#include "transport/adapters/GlobalCapabilityMaskClass.h"
#include "transport/boot/PlatformVariables.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;
using Core::SysMod::BootOrder;
using Masks = Interface::StorageMod::GlobalCapabilityMaskClass;

constexpr const char* Name = "ATTR_NAME_BOOT_DEVICE_ORDER";
constexpr const char* Floppy = "ATTR_VALUE_BOOT_DEVICE_ORDER_FLOPPY";
constexpr const char* Hd = "ATTR_VALUE_BOOT_DEVICE_ORDER_HD";
constexpr const char* Cdrom = "ATTR_VALUE_BOOT_DEVICE_ORDER_CDROM";
constexpr const char* Usb = "ATTR_VALUE_BOOT_DEVICE_ORDER_USB";
constexpr const char* Pxe = "ATTR_VALUE_BOOT_DEVICE_ORDER_PXE";

// A BIOS image at 0xF0000 with "$IPL" at 0x100 and entries of these
// device types.
Bytes biosImage(const std::vector<uint8_t>& types)
{
    Bytes image(0x10000, 0);
    std::memcpy(image.data() + 0x100, "$IPL", 4);
    for (std::size_t i = 0; i < types.size(); ++i)
        image[0x104 + 16 * i] = types[i];
    return image;
}

// A legacy platform (no UEFI system table) with its health library and
// BIOS image, experimental operations on, the boot order images reset
// around each test.
class BootDevice : public ::testing::Test {
protected:
    BootDevice()
    {
        Interface::SysMod::System::_LegacyEVInterface.close();
        BootOrder::ResetRecords();
        Masks::m_EnableExperimental = true;
        sim->addNode("/dev/mem", memory);
        library.install(sim.kernel());
        // Entries: floppy, hard disk, CD-ROM, USB, PXE, hard disk.
        memory->place(0xF0000, biosImage({1, 2, 3, 5, 6, 2}));
    }
    ~BootDevice() override
    {
        Masks::m_EnableExperimental = false;
        BootOrder::ResetRecords();
        Interface::SysMod::System::_LegacyEVInterface.close();
    }
    // The order as the platform holds it: entry indices, then free places.
    void order(Bytes entries)
    {
        entries.resize(16, 0xFF);
        library.variables["ZVHIPL"] = entries;
    }
    Bytes stored() const
    {
        Bytes held = library.variables.at("ZVHIPL");
        held.resize(5);
        return held;
    }
    Core::OperationReturn perform(const char* name)
    {
        // Through the root, as a framework client performs it.
        const Common::shared_ptr<Core::DeviceOperation> operation(new Operations::WriteSetBootDevice());
        if (name != nullptr)
            operation->SetArgument(Core::DeviceOperation::Argument(Core::DeviceOperation::ACTION_ABSOLUTE,
                                                                   Core::Attribute(Name, name)));
        return root->perform(operation);
    }
    std::vector<std::string> capability()
    {
        return ConfigTest::capabilityLines(*Operations::WriteSetBootDevice().getCapabilityPtr(root));
    }

    Sim::Environment sim;
    std::shared_ptr<Sim::PhysicalMemoryNode> memory = std::make_shared<Sim::PhysicalMemoryNode>();
    Sim::PlatformHealthLibrary library;
    Common::shared_ptr<Schema::ModRoot> root = Common::shared_ptr<Schema::ModRoot>(new Schema::ModRoot());
};

TEST_F(BootDevice, TheFirstMatchMovesToTheFrontAndTheOthersKeepTheirOrder)
{
    // [floppy, hard disk, CD-ROM, USB, PXE] -> USB first.
    order({0, 1, 2, 3, 4});
    EXPECT_EQ(std::vector<std::string>{std::string(Name) + ": " + Floppy + "(c) " + Hd + " " + Cdrom + " " + Usb +
                                       " " + Pxe},
              capability());
    const Core::OperationReturn result = perform(Usb);
    EXPECT_EQ("ATTR_VALUE_STATUS_SUCCESS", result.getValueFor("ATTR_NAME_STATUS"));
    EXPECT_EQ((Bytes{3, 0, 1, 2, 4}), stored());
    // A later capability shows the new order.
    EXPECT_EQ(std::vector<std::string>{std::string(Name) + ": " + Usb + "(c) " + Floppy + " " + Hd + " " + Cdrom +
                                       " " + Pxe},
              capability());
}

TEST_F(BootDevice, OfTwoHardDisksTheEarlierMovesAndTheHeadIsRewritten)
{
    // [CD-ROM, hard disk (entry 5), floppy, hard disk (entry 1), PXE].
    order({2, 5, 0, 1, 4});
    EXPECT_TRUE(static_cast<bool>(perform(Hd)));
    EXPECT_EQ((Bytes{5, 2, 0, 1, 4}), stored());
    EXPECT_TRUE(static_cast<bool>(perform(Hd)));
    EXPECT_EQ((Bytes{5, 2, 0, 1, 4}), stored());
}

TEST_F(BootDevice, ANameNotInTheOrderOrInAnotherCaseFails)
{
    order({0, 1, 2});
    for (const char* name : {"attr_value_boot_device_order_hd", Usb, ""}) {
        SCOPED_TRACE(name);
        EXPECT_EQ("ATTR_VALUE_STATUS_FAILURE", perform(name).getValueFor("ATTR_NAME_STATUS"));
        EXPECT_EQ((Bytes{0, 1, 2, 0xFF, 0xFF}), stored());
    }
    const Core::OperationReturn missing = perform(nullptr);
    EXPECT_EQ("ATTR_VALUE_STATUS_ARGUMENT_MISSING", missing.getValueFor("ATTR_NAME_STATUS"));
}

TEST_F(BootDevice, OfferedOnlyWithLegacyVariablesAndExperimentalOperations)
{
    order({0, 1});
    Operations::WriteSetBootDevice operation;
    EXPECT_TRUE(operation.pFilterImpl()->applyImpl(root).isAvailable());

    Masks::m_EnableExperimental = false;
    const Core::FilterReturn off = operation.pFilterImpl()->applyImpl(root);
    EXPECT_EQ("ATTR_VALUE_UNAVAILABLE_REASON_NOT_SUPPORTED", off.getValueFor("ATTR_NAME_UNAVAILABLE_REASON"));
    EXPECT_FALSE(off.hasAttribute("ATTR_NAME_UNAVAILABLE_REASON_COMMENT"));
    // Performed anyway, nothing is written.
    EXPECT_FALSE(static_cast<bool>(perform(Hd)));
    EXPECT_EQ((Bytes{0, 1, 0xFF, 0xFF, 0xFF}), stored());

    // A UEFI platform has no legacy variables.
    Masks::m_EnableExperimental = true;
    sim->addFile("/sys/firmware/efi/systab", "ACPI20=0x7f7fe014\n");
    EXPECT_FALSE(operation.pFilterImpl()->applyImpl(root).isAvailable());
    EXPECT_EQ("ATTR_VALUE_STATUS_FAILURE", perform(Hd).getValueFor("ATTR_NAME_STATUS"));
    EXPECT_EQ((Bytes{0, 1, 0xFF, 0xFF, 0xFF}), stored());
}

} // namespace
