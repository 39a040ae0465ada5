// A framework device tree for the back end's framework-family objects, made
// of the real schema classes: a controller device with ports, drives (with
// PHY children), tapes and enclosures below it, attributes and associations
// as a test sets them.
#pragma once

#include "core/attributes/Attribute.h"
#include "core/devicemodel/Device.h"
#include "core/devicemodel/DeviceAssociation.h"
#include "schema/logical/Array.h"
#include "schema/controllers/ArrayController.h"
#include "schema/logical/LogicalDrive.h"
#include "schema/enclosures/Expander.h"
#include "schema/enclosures/Phy.h"
#include "schema/drives/PhysicalDrive.h"
#include "schema/controllers/Port.h"
#include "schema/enclosures/StorageEnclosure.h"
#include "schema/drives/TapeDrive.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace FrameworkTree {

using Attributes = std::map<std::string, std::string>;
using DevicePtr = Common::shared_ptr<Core::Device>;

inline DevicePtr with(DevicePtr device, const Attributes& attributes)
{
    for (const auto& attribute : attributes)
        device->Receive(Core::Attribute(attribute.first, attribute.second));
    return device;
}

inline DevicePtr controller(const Attributes& attributes = {})
{
    return with(DevicePtr(new Schema::ArrayController("tree:0", false, 0, 0, "TREE0")), attributes);
}

// An unassigned drive; with `typed` false the drive publishes no drive type.
inline DevicePtr drive(unsigned short number, const Attributes& attributes = {}, bool typed = true)
{
    Schema::PhysicalDrive::EnDriveType type =
        typed ? Schema::PhysicalDrive::UNASSIGNED_DRIVE : static_cast<Schema::PhysicalDrive::EnDriveType>(0xFFFF);
    return with(DevicePtr(new Schema::PhysicalDrive("tree:d" + std::to_string(number), number, type)), attributes);
}

inline DevicePtr drive4kn(unsigned short number, const Attributes& attributes = {})
{
    return with(DevicePtr(new Schema::PhysicalDrive4KN("tree:k" + std::to_string(number), number,
                                                       Schema::PhysicalDrive::UNASSIGNED_DRIVE)),
                attributes);
}

inline DevicePtr port(unsigned short number, const Attributes& attributes = {})
{
    return with(DevicePtr(new Schema::Port("tree:0", number)), attributes);
}

inline DevicePtr phy(unsigned short index, const Attributes& attributes)
{
    return with(DevicePtr(new Schema::Phy(index)), attributes);
}

// A PHY child that reports `rate` (status OK), or none when empty.
inline DevicePtr phyAt(unsigned short index, const std::string& rate)
{
    Attributes attributes{{"ATTR_NAME_PHY_NUMBER", std::to_string(index)}};
    if (!rate.empty()) {
        attributes["ATTR_NAME_STATUS"] = "ATTR_VALUE_STATUS_OK";
        attributes["ATTR_NAME_NEGOTIATED_LINK_RATE"] = rate;
    }
    return phy(index, attributes);
}

inline DevicePtr tape(unsigned short number) { return DevicePtr(new Schema::TapeDrive("tree:t" + std::to_string(number), number)); }

inline DevicePtr logicalDrive(unsigned short number, const Attributes& attributes = {})
{
    return with(DevicePtr(new Schema::LogicalDrive(number, "tree:l" + std::to_string(number))), attributes);
}

inline DevicePtr array(unsigned short number)
{
    return DevicePtr(new Schema::Array(number, LogicalDriveMap(), PhysicalDriveMap(), PhysicalDriveMap(),
                                       PhysicalDriveMap(), PhysicalDriveMap(), PhysicalDriveMap(),
                                       Common::list<Schema::Array::LogicalDriveDetails>(),
                                       Schema::Array::DEDICATED_SPARES, false));
}

// An enclosure in box `box`, with an expander below it when `expander`.
inline DevicePtr enclosure(unsigned char box, bool expander)
{
    DevicePtr device(new Schema::StorageEnclosure(box, "BOX" + std::to_string(box), "UID" + std::to_string(box), 0));
    if (expander)
        device->receive(DevicePtr(new Schema::Expander("tree:e" + std::to_string(box))));
    return device;
}

inline void associate(const DevicePtr& device, const std::string& name, const std::vector<DevicePtr>& others)
{
    Common::shared_ptr<Core::DeviceAssociation> links(new Core::DeviceAssociation(name));
    for (const DevicePtr& other : others)
        links->receive(other);
    device->receive(links);
}

// Deletes a controller object with the tree below it.
struct TreeDeleter {
    template <class Node>
    void operator()(Node* node) const
    {
        node->deleteAllChildren();
        delete node;
    }
};

} // namespace FrameworkTree
