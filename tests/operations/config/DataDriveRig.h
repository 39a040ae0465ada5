// A controller for the tests of the changes of an array's data drives: the
// creation rig's controller with a working cache, transformation memory,
// KRX support and 16 drives an array, and a data array 0 ("ARRAY-A") over
// SAS data drives of 10,000,000 blocks each, its logical drives and the
// other physical drives placed by each test ("PD-<number>").
#pragma once

#include "core/capabilities/Capability.h"
#include "core/devicemodel/DeviceAssociation.h"
#include "core/search/DeviceFinder.h"
#include "operations/config/plans/VirtualArray.h"
#include "tests/operations/config/CapabilityText.h"
#include "tests/support/rigs/CreationRig.h"

#include <initializer_list>
#include <string>
#include <vector>

namespace ConfigTest {

constexpr const char* SasInterface = "ATTR_VALUE_INTERFACE_SAS";
constexpr const char* UnassignedDrive = "ATTR_VALUE_DRIVE_TYPE_UNASSIGNED";
constexpr const char* DataDrive = "ATTR_VALUE_DRIVE_TYPE_DATA";
constexpr const char* SpareDrive = "ATTR_VALUE_DRIVE_TYPE_SPARE";

struct DataDriveRig : CreationRig {
    explicit DataDriveRig(const std::vector<unsigned>& members = {0, 1, 2, 3})
    {
        says({{"ATTR_NAME_CACHE_STATUS", "ATTR_VALUE_CACHE_STATUS_OK"},
              {"ATTR_NAME_TRANSFORMATION_CACHE_SIZE", "1000000"},
              {"ATTR_NAME_MAX_DRIVES_PER_ARRAY", "16"},
              {"ATTR_NAME_KRX_SUPPORTED", "ATTR_VALUE_KRX_SUPPORTED_TRUE"}});
        PhysicalDriveMap map(16);
        Common::shared_ptr<Core::DeviceAssociation> links(new Core::DeviceAssociation("ASSOCIATION_DATA_DRIVE"));
        for (unsigned n : members) {
            map.set(n);
            links->receive(pd(static_cast<unsigned short>(n), DataDrive));
        }
        const PhysicalDriveMap none(16);
        data = SchemaTest::attach(controller->getDevicePtr(),
                                  SchemaTest::make<Schema::Array>(0, LogicalDriveMap(4), map, none, none, none, none,
                                                                  Common::list<Schema::Array::LogicalDriveDetails>(),
                                                                  Schema::Array::DEDICATED_SPARES, false));
        set(*data, {{"ATTR_NAME_ARRAY_TYPE", "ATTR_VALUE_ARRAY_TYPE_DATA"},
                    {"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_OK"},
                    {"ATTR_NAME_INTERFACE", SasInterface},
                    {"ATTR_NAME_SHINGLED_MAGNETIC_RECORDING_SUPPORT", "ATTR_VALUE_SHINGLED_MAGNETIC_RECORDING_SUPPORT_NONE"},
                    {"ATTR_NAME_UNIQUE_ID", "ARRAY-A"},
                    {"ATTR_NAME_ARRAY_NUMBER", "0"},
                    {"ATTR_NAME_ALIGNMENT_SIZE", "512"},
                    {"ATTR_NAME_PHYSICAL_DRIVE_BLOCK_SIZE", "512"},
                    {"ATTR_NAME_TOTAL_BLOCKS_PER_PHYSICAL_DRIVE", "10000000"},
                    {"ATTR_NAME_RIS_BLOCKS_PER_PHYSICAL_DRIVE", "0"}});
        data->receive(links);
        VirtualArrayFactory::sm_VirtualArrayPtrMap.clear();
    }
    ~DataDriveRig() { VirtualArrayFactory::sm_VirtualArrayPtrMap.clear(); }

    // Physical drive `number` ("PD-<number>"), an OK SAS drive of
    // 10,000,000 blocks of the given type, then `more`.
    Common::shared_ptr<Core::Device> pd(unsigned short number, const char* type, const Attributes& more = {})
    {
        auto made = drive(number, {{"ATTR_NAME_UNIQUE_ID", "PD-" + std::to_string(number)},
                                   {"ATTR_NAME_DEVICE_NUMBER", std::to_string(number)},
                                   {"ATTR_NAME_DRIVE_TYPE", type},
                                   {"ATTR_NAME_INTERFACE", SasInterface},
                                   {"ATTR_NAME_SHINGLED_MAGNETIC_RECORDING_SUPPORT",
                                    "ATTR_VALUE_SHINGLED_MAGNETIC_RECORDING_SUPPORT_NONE"},
                                   {"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_OK"},
                                   {"ATTR_NAME_TOTAL_BLOCKS", "10000000"},
                                   {"ATTR_NAME_RIS_BLOCKS", "0"}});
        set(*made, more);
        return made->getDevicePtr();
    }
    // Unassigned drives of the numbers given, each then given `more`.
    void unassigned(std::initializer_list<unsigned> numbers, const Attributes& more = {})
    {
        for (unsigned n : numbers)
            pd(static_cast<unsigned short>(n), UnassignedDrive, more);
    }
    // Logical drive `number` of the array: an OK data drive at `level`
    // with stripe 128 starting at `offset`, then `more` (sizes, groups).
    Common::shared_ptr<Schema::LogicalDrive> volume(unsigned short number, const char* level,
                                                    const Attributes& more = {}, unsigned long long offset = 0)
    {
        auto made = logicalDrive(data, number,
                                 {{"ATTR_NAME_DRIVE_NUMBER", std::to_string(number)},
                                  {"ATTR_NAME_RAID", level},
                                  {"ATTR_NAME_STRIPE_SIZE", "128"},
                                  {"ATTR_NAME_DATA_OFFSET", std::to_string(offset)},
                                  {"ATTR_NAME_BLOCK_SIZE", "512"},
                                  {"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_OK"},
                                  {"ATTR_NAME_LOGICAL_DRIVE_TYPE", "ATTR_VALUE_LOGICAL_DRIVE_TYPE_DATA"}});
        set(*made, more);
        data->AddLogicalDriveNumber(number);
        return made;
    }
    Common::shared_ptr<Core::Device> array() const { return data->getDevicePtr(); }
    // The first device below the controller with the unique id.
    Common::shared_ptr<Core::Device> withId(const std::string& id) const
    {
        Core::DeviceFinder finder(controller->getDevicePtr());
        finder.AddAttribute(Core::Attribute("ATTR_NAME_UNIQUE_ID", id));
        return finder.find(Core::DeviceFinder::DOWN);
    }

    // The last configuration record a logical drive of `number` was sent
    // (Set or Change Logical Drive Configuration); empty when none.
    std::vector<uint8_t> writtenRecord(uint16_t number) const
    {
        std::vector<uint8_t> found;
        for (const auto& request : bmic->requests())
            if ((request.opcode == 0x51 || request.opcode == 0x54) && request.driveIndex == number)
                found = request.dataOut;
        return found;
    }

    Common::shared_ptr<Schema::Array> data;
};

// The drive numbers of a record's 128-drive data map (offset 98).
inline std::vector<unsigned> recordDrives(const std::vector<uint8_t>& record)
{
    std::vector<unsigned> bits;
    for (unsigned n = 0; n < 128 && 98 + n / 8 < record.size(); ++n)
        if (record[98 + n / 8] & (1u << (n % 8)))
            bits.push_back(n);
    return bits;
}

// Every class of a capability tree as one line, "path/argument [min..max
// by increment]: value(d)(c) ...", the classes below an instance after it.
inline void capabilityTree(const Core::Capability& node, const std::string& path, std::vector<std::string>& lines)
{
    for (auto c = node.beginChild(); c != node.endChild(); ++c) {
        const std::string name = (*c)->getValueFor("ATTR_NAME_ATTRIBUTE_NAME");
        std::string line = path + name;
        if ((*c)->hasAttribute("ATTR_NAME_CARDINALITY_MULTIPLE_MINIMUM")) {
            line += " [" + (*c)->getValueFor("ATTR_NAME_CARDINALITY_MULTIPLE_MINIMUM") + ".." +
                    (*c)->getValueFor("ATTR_NAME_CARDINALITY_MULTIPLE_MAXIMUM");
            if ((*c)->hasAttribute("ATTR_NAME_CARDINALITY_MULTIPLE_INCREMENT"))
                line += " by " + (*c)->getValueFor("ATTR_NAME_CARDINALITY_MULTIPLE_INCREMENT");
            line += "]";
        }
        lines.push_back(line + ":" + instancesText(**c, name));
        for (auto i = (*c)->beginChild(); i != (*c)->endChild(); ++i)
            capabilityTree(**i, path + (*i)->getValueFor(name) + "/", lines);
    }
}

inline std::vector<std::string> capabilityTree(const Common::shared_ptr<Core::Capability>& root)
{
    std::vector<std::string> lines;
    capabilityTree(*root, "", lines);
    return lines;
}

} // namespace ConfigTest
