// Small device trees of the schema classes for tests: nodes are made with
// their discovery-time arguments and hung below a parent the way discovery
// does it (Core::Device::receive).
#pragma once

#include "common/containers/SharedPtr.h"
#include "core/devicemodel/Device.h"
#include "core/devicemodel/ModRoot.h"
#include "schema/logical/Array.h"
#include "schema/controllers/ArrayController.h"
#include "schema/drivemaps/DriveMap.h"
#include "schema/controllers/FailedArrayController.h"
#include "schema/controllers/HostBusAdapter.h"
#include "schema/logical/LogicalDrive.h"
#include "schema/drives/PhysicalDrive.h"

#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace SchemaTest {

using DevicePtr = Common::shared_ptr<Core::Device>;

template <class T, class... Args>
Common::shared_ptr<T> make(Args&&... args)
{
    return Common::shared_ptr<T>(new T(std::forward<Args>(args)...));
}

// A fresh tree root: the top every tree hangs from, so devices below it
// can reach their parents.
inline DevicePtr newRoot()
{
    return (new Schema::ModRoot())->getDevicePtr();
}

// Hangs `child` below `parent` and answers the child.
template <class T>
Common::shared_ptr<T> attach(const DevicePtr& parent, const Common::shared_ptr<T>& child)
{
    parent->receive(DevicePtr(child));
    return child;
}

inline Common::shared_ptr<Schema::ArrayController> controller(const std::string& key,
                                                              const std::string& handle = "controller-handle",
                                                              unsigned short logicalUnits = 32,
                                                              unsigned short physicalUnits = 128)
{
    return make<Schema::ArrayController>(handle, false, logicalUnits, physicalUnits, key);
}

inline Common::shared_ptr<Schema::PhysicalDrive> drive(unsigned short number,
                                                       Schema::PhysicalDrive::EnDriveType type =
                                                           Schema::PhysicalDrive::DATA_DRIVE)
{
    return make<Schema::PhysicalDrive>("drive-handle", number, type);
}

inline Common::shared_ptr<Schema::LogicalDrive> logicalDrive(unsigned short number)
{
    return make<Schema::LogicalDrive>(number, "logical-drive-handle");
}

// A map of `bytes` bytes with the listed drive numbers set.
template <class Map = PhysicalDriveMap>
Map mapOf(uint64_t bytes, std::initializer_list<unsigned> numbers)
{
    Map map(bytes);
    for (unsigned n : numbers)
        map.set(n);
    return map;
}

inline Common::shared_ptr<Schema::Array> array(unsigned short number, const PhysicalDriveMap& data,
                                               const LogicalDriveMap& logical = LogicalDriveMap(4),
                                               Schema::Array::ArraySpareType spareType =
                                                   Schema::Array::DEDICATED_SPARES)
{
    const PhysicalDriveMap none(16);
    return make<Schema::Array>(number, logical, data, none, none, none, none,
                               Common::list<Schema::Array::LogicalDriveDetails>(), spareType, false);
}

// A reply of `size` zero bytes with single bytes set at offsets.
template <class Record>
Common::copy_ptr<Record> replyWith(std::size_t size, std::initializer_list<std::pair<std::size_t, uint8_t>> bytes)
{
    Common::copy_ptr<Record> reply(size);
    for (const auto& byte : bytes) {
        if (byte.first < size)
            reply.bytes()[byte.first] = byte.second;
    }
    return reply;
}

} // namespace SchemaTest
