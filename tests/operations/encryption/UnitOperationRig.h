// A controller with encryption enabled over the simulated encryption
// engine, with two arrays of plaintext logical drives (logical drives 0,
// 1 and 2 in the first, 3 in the second), a physical drive and a 4K-native
// physical drive, each OK and with a unique id. A case changes what it
// needs and performs a visit; the unit requests the engine was sent tell
// what reached the controller.
#pragma once

#include "schema/logical/Array.h"
#include "schema/logical/LogicalDrive.h"
#include "schema/drives/PhysicalDrive.h"
#include "tests/operations/encryption/EncryptionOperationRig.h"

#include <map>
#include <string>
#include <vector>

namespace EncryptionUnitTest {

using namespace EncryptionOperationTest;
using EncryptionTest::CryptoPassword;
using EncryptionTest::UserPassword;
using DevicePtr = Common::shared_ptr<Core::Device>;

// Sub-command numbers by which the rig filters the engine's record of sets: 0x10 gives the
// requests that units() decodes, 0x14 the password checks that verifies() counts.
constexpr uint32_t UnitRequest = 0x10;
constexpr uint32_t VerifyPassword = 0x14;
constexpr const char* PreserveData = "ATTR_NAME_ENCRYPTION_ENCODE_PRESERVE_DATA";
constexpr const char* PreserveTrue = "ATTR_VALUE_ENCRYPTION_ENCODE_PRESERVE_DATA_TRUE";
constexpr const char* PreserveFalse = "ATTR_VALUE_ENCRYPTION_ENCODE_PRESERVE_DATA_FALSE";
constexpr const char* Password = "ATTR_NAME_ENCRYPTION_PASSWORD";
constexpr const char* MyRole = "ATTR_NAME_ENCRYPTION_MYROLE";
constexpr const char* UniqueId = "ATTR_NAME_UNIQUE_ID";
constexpr const char* EncryptionName = "ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION";
constexpr const char* EncryptionOn = "ATTR_VALUE_LOGICAL_DRIVE_ENCRYPTION_ON";
constexpr const char* EncryptionOff = "ATTR_VALUE_LOGICAL_DRIVE_ENCRYPTION_OFF";

// One unit request as the engine received it.
struct SentUnit {
    // units() fills this struct by position, so the order of the members is fixed. The four words
    // come from byte offsets 20, 24, 28 and 16 of the request, in that order, and the password
    // from its first 16 bytes.
    uint32_t keyType, index, driveType, role;
    std::string password;
    // The engine's verdict. Refused requests are listed too, so a case that wants to know what
    // took effect has to test this flag.
    bool accepted;
};

struct UnitRig : OperationRig {
    UnitRig()
    {
        says({{"ATTR_NAME_ENCRYPTION_ENABLED", "ATTR_VALUE_ENCRYPTION_ENABLED_TRUE"},
              {"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_OK"},
              {"ATTR_NAME_POWERLESS_TRANSFORMATION_SUPPORT", "ATTR_VALUE_POWERLESS_TRANSFORMATION_SUPPORT_TRUE"}});
        first = addArray(0, {0, 1, 2});
        second = addArray(1, {3});
        drive = SchemaTest::attach(controller->getDevicePtr(), SchemaTest::drive(5));
        set(drive, {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_OK"}, {UniqueId, "PD-5"}});
        native4k = SchemaTest::attach(controller->getDevicePtr(),
                                      SchemaTest::make<Schema::PhysicalDrive4KN>("drive-handle", 6,
                                                                                 Schema::PhysicalDrive::DATA_DRIVE));
        set(native4k, {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_OK"}, {UniqueId, "PD-6"}});
    }

    Common::shared_ptr<Schema::Array> addArray(unsigned short number, std::initializer_list<unsigned short> drives)
    {
        // Each array takes its own pair of numbers, 0 and 1 for array 0, 2 and 3 for array 1, so
        // arrays with different numbers share none.
        auto made = SchemaTest::attach(controller->getDevicePtr(), SchemaTest::array(number, SchemaTest::mapOf(16, {2u * number, 2u * number + 1})));
        set(made, {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_OK"}, {UniqueId, "ARRAY-" + std::to_string(number)}});
        for (unsigned short n : drives) {
            // The drive hangs below its array, not directly below the controller, so a case can
            // change the array and see what that does to its drives.
            auto ld = SchemaTest::attach(made->getDevicePtr(), SchemaTest::logicalDrive(n));
            set(ld, {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_OK"}, {EncryptionName, EncryptionOff},
                     {UniqueId, "LD-" + std::to_string(n)}});
            // Keyed by the logical drive's number across both arrays; a number used again replaces
            // the earlier entry.
            lds[n] = ld;
        }
        return made;
    }

    template <class Device>
    static void set(const Common::shared_ptr<Device>& device, const Attributes& attributes)
    {
        for (const auto& attribute : attributes)
            device->Receive(Core::Attribute(attribute.first, attribute.second));
    }
    // Changes the attribute on the device object and sends nothing to the engine. A number that
    // addArray did not make throws std::out_of_range from at().
    void encrypt(std::initializer_list<unsigned short> numbers)
    {
        for (unsigned short n : numbers)
            set(lds.at(n), {{EncryptionName, EncryptionOn}});
    }

    std::vector<SentUnit> units() const
    {
        std::vector<SentUnit> found;
        for (const auto& set : engine->sets(UnitRequest))
            found.push_back({Sim::le32At(set.data, 20), Sim::le32At(set.data, 24), Sim::le32At(set.data, 28),
                             Sim::le32At(set.data, 16), Sim::textAt(set.data, 0, 16), set.accepted});
        return found;
    }
    size_t verifies() const { return engine->sets(VerifyPassword).size(); }
    // A new Encryption object is built for each question, so the answer has to come from login
    // state that outlives such an object.
    bool loggedIn() { return Encryption(*controller).IsLoggedIn(); }

    Common::shared_ptr<Schema::Array> first, second;
    std::map<unsigned short, Common::shared_ptr<Schema::LogicalDrive>> lds;
    // native4k is made as a PhysicalDrive4KN but held by its base type, so both drives can be
    // handled alike.
    Common::shared_ptr<Schema::PhysicalDrive> drive, native4k;
};

// The unit numbers of the requests, in order.
inline std::vector<uint32_t> indexesOf(const std::vector<SentUnit>& units)
{
    // Refused requests and repeated numbers stay in, so the result shows what was tried and not
    // what succeeded.
    std::vector<uint32_t> found;
    for (const SentUnit& unit : units)
        found.push_back(unit.index);
    return found;
}

} // namespace EncryptionUnitTest
