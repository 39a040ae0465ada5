// A framework tree for the flash operations: a healthy controller on a
// simulated BMIC controller, with physical drives each a simulated disk
// reached by its LUN address through the controller's pass-through, and
// the image a caller hands over in memory.
#pragma once

#include "core/devicemodel/DeviceOperation.h"
#include "core/operations/OperationReturn.h"
#include "operations/flash/module/FlashImageArgument.h"
#include "schema/drives/PhysicalDrive.h"
#include "tests/support/rigs/ControllerProfile.h"
#include "simulator/drives/SimDisk.h"
#include "simulator/kernel/SimKernel.h"
#include "tests/support/rigs/HandleBuilder.h"

#include <cstdio>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace FlashTest {

using Arguments = std::vector<std::pair<std::string, std::string>>;

// `size` bytes that differ from piece to piece, so a piece sent at the
// wrong offset shows.
inline Operations::FlashImage::Bytes image(std::size_t size)
{
    Operations::FlashImage::Bytes bytes(new std::vector<unsigned char>(size));
    for (std::size_t i = 0; i < size; ++i)
        (*bytes)[i] = static_cast<unsigned char>((i * 7 + i / 512) & 0xFF);
    return bytes;
}

inline void setText(Core::DeviceOperation& operation, const Arguments& arguments)
{
    for (const auto& argument : arguments)
        operation.SetArgument(Core::DeviceOperation::Argument(Core::DeviceOperation::ACTION_ABSOLUTE,
                                                              Core::Attribute(argument.first, argument.second)));
}

// The image under "ATTR_NAME_BUFFER_ADDRESS" and `size` under
// "ATTR_NAME_BUFFER_SIZE", as the back end hands them over.
inline void setImage(Core::DeviceOperation& operation, const Operations::FlashImage::Bytes& bytes, std::size_t size)
{
    operation.SetArgument(Core::DeviceOperation::Argument(
        Core::DeviceOperation::ACTION_ABSOLUTE,
        Core::Attribute("ATTR_NAME_BUFFER_ADDRESS", Core::AttributeValue(bytes))));
    setText(operation, {{"ATTR_NAME_BUFFER_SIZE", std::to_string(size)}});
}

struct Rig {
    Rig() : tree(sim.kernel())
    {
        tree.controller->Receive(Core::Attribute("ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_OK"));
    }

    Common::shared_ptr<Schema::PhysicalDrive> drive(unsigned short number, const char* interface)
    {
        auto disk = std::make_shared<Sim::SimDisk>();
        const uint8_t target = static_cast<uint8_t>(0x40 + number);
        tree.rig.model->attachLun(Sim::Address8{0x20, 0, 0, target, 0, 0, 0, 0}, disk);
        char lun[32];
        std::snprintf(lun, sizeof lun, "CISS:200000%02X00000000", target);
        auto drive = SchemaTest::attach(
            tree.controller->getDevicePtr(),
            SchemaTest::make<Schema::PhysicalDrive>(
                TransportTest::handleWith({{3, "/sys/c0"}, {4, "/dev/cciss/c0d0"}, {20, "0"}, {21, lun}}), number,
                Schema::PhysicalDrive::DATA_DRIVE));
        drive->Receive(Core::Attribute("ATTR_NAME_INTERFACE", interface));
        disks.push_back(disk);
        return drive;
    }

    Sim::Environment sim;
    InfoTest::ControllerTree tree;
    std::vector<std::shared_ptr<Sim::SimDisk>> disks;
};

// The status and the argument named, as "status" or "status argument".
inline std::string outcome(const Core::OperationReturn& result)
{
    std::string text = result.getValueFor("ATTR_NAME_STATUS");
    if (result.hasAttribute("ATTR_NAME_ARGUMENT_NAME"))
        text += " " + result.getValueFor("ATTR_NAME_ARGUMENT_NAME");
    return text;
}

} // namespace FlashTest
