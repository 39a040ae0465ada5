// An encrypted logical drive ready for its crypto erase: logical drive 2 of
// array 0 on a simulated controller whose configuration writes take effect
// (a set of a logical drive's configuration becomes what its sense
// answers) and whose encryption engine has a password per role; the
// controller's control node notes each bus rescan among the commands. The
// controller and the drive carry the attributes the information reads
// publish for a healthy, idle encrypted drive with encryption enabled; the
// offline-support and bus-rescan switches are at their start values.
#pragma once

#include "schema/controllers/BusRescanPolicy.h"
#include "schema/encryption/Encryption.h"
#include "schema/logical/LogicalDrive.h"
#include "tests/schema/EncryptionRig.h"
#include "tests/support/rigs/SchemaTree.h"
#include "simulator/bmic/encryption/BmicEncryption.h"
#include "simulator/bmic/RescanRecorder.h"
#include "simulator/kernel/SimKernel.h"
#include "simulator/scsi/StorageModel.h"
#include "simulator/bmic/writeback/WriteBackBmicController.h"
#include "tests/support/rigs/HandleBuilder.h"
#include "transport/bmic/BmicCommandTemplates.h"
#include "transport/adapters/GlobalCapabilityMaskClass.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace CryptoEraseTest {

using Attributes = std::vector<std::pair<std::string, std::string>>;
using Masks = Interface::StorageMod::GlobalCapabilityMaskClass;

constexpr uint8_t SenseConfiguration = 0x50;
constexpr uint8_t SetConfiguration = 0x51;
constexpr uint8_t EncryptionOpcode = 0x1E;
constexpr uint32_t UnitRequest = 0x10;
constexpr unsigned short DriveNumber = 2;
constexpr std::size_t BiosDisableFlags = 73;

// The configuration the controller holds for the drive at the start: every
// byte patterned, the drive shown to the host.
inline std::vector<uint8_t> sensedConfiguration(uint8_t biosFlags = 0xBC)
{
    std::vector<uint8_t> block(1024);
    for (std::size_t i = 0; i < block.size(); ++i)
        block[i] = static_cast<uint8_t>(i * 13 + 7);
    block[BiosDisableFlags] = biosFlags;
    return block;
}

struct CryptoEraseRig {
    CryptoEraseRig()
        : model(std::make_shared<Sim::StorageModel>()), bmic(std::make_shared<Sim::WriteBackBmicController>()),
          recorder(std::make_shared<Sim::RescanRecorder>(model, bmic)), root(SchemaTest::newRoot()),
          controller(SchemaTest::attach(
              root, SchemaTest::controller("1", TransportTest::handleWith(
                                                    {{0, "ABCD0101"}, {1, "ABCD0A01"},
                                                     {3, "/sys/devices/pci0000:00/0000:00:03.0"},
                                                     {4, "/dev/cciss/c0d0"}, {11, "cciss"}, {20, "0"},
                                                     {21, "CISS:0000000000000000"}, {23, "ARRAY_CONTROLLER"}}))))
    {
        model->attachLun(Sim::Address8{}, bmic);
        sim.kernel().addNode("/dev/cciss/c0d0", recorder);
        bmic->setBlock(SenseConfiguration, sensedConfiguration());
        engine = Sim::BmicEncryption::attach(*bmic);
        engine->setPassword(Sim::BmicEncryption::CryptoOfficer, EncryptionTest::CryptoPassword);
        engine->setPassword(Sim::BmicEncryption::User, EncryptionTest::UserPassword);
        Encryption::ClearLoginTable();
        Masks::m_EnableOfflineSupport = false;
        Operations::BusRescanSwitches::set(true, true);
        set(*controller, {{"ATTR_NAME_UNIQUE_ID", "CTRL-A"},
                          {"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_OK"},
                          {"ATTR_NAME_ENCRYPTION_SUPPORTED", "ATTR_VALUE_ENCRYPTION_SUPPORTED_TRUE"},
                          {"ATTR_NAME_ENCRYPTION_ENABLED", "ATTR_VALUE_ENCRYPTION_ENABLED_TRUE"},
                          {"ATTR_NAME_ENCRYPTION_CRYPTO_OFFICER_PASSWORD_SET",
                           "ATTR_VALUE_ENCRYPTION_CRYPTO_OFFICER_PASSWORD_SET_TRUE"},
                          {"ATTR_NAME_ENCRYPTION_USER_PASSWORD_SET", "ATTR_VALUE_ENCRYPTION_USER_PASSWORD_SET_TRUE"},
                          {"ATTR_NAME_POWERLESS_TRANSFORMATION_SUPPORT",
                           "ATTR_VALUE_POWERLESS_TRANSFORMATION_SUPPORT_TRUE"}});
        array = SchemaTest::attach(controller->getDevicePtr(), SchemaTest::array(0, SchemaTest::mapOf(16, {0, 1})));
        set(*array, {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_OK"}, {"ATTR_NAME_ARRAY_TYPE", "ATTR_VALUE_ARRAY_TYPE_DATA"}});
        drive = SchemaTest::attach(array->getDevicePtr(), SchemaTest::logicalDrive(DriveNumber));
        set(*drive, {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_OK"},
                     {"ATTR_NAME_UNIQUE_ID", "LD-2"},
                     {"ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION", "ATTR_VALUE_LOGICAL_DRIVE_ENCRYPTION_ON"},
                     {"ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION_DATA_KEYS_VOLATILE",
                      "ATTR_VALUE_LOGICAL_DRIVE_ENCRYPTION_DATA_KEYS_VOLATILE_FALSE"},
                     {"ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION_DATA_KEYS_VOLATILE_STATUS",
                      "ATTR_VALUE_LOGICAL_DRIVE_ENCRYPTION_DATA_KEYS_VOLATILE_STATUS_NO_OP"}});
    }
    ~CryptoEraseRig()
    {
        Encryption::ClearLoginTable();
        Masks::m_EnableOfflineSupport = false;
        Operations::BusRescanSwitches::set(true, true);
    }
    CryptoEraseRig(const CryptoEraseRig&) = delete;
    CryptoEraseRig& operator=(const CryptoEraseRig&) = delete;

    static void set(Core::Device& device, const Attributes& attributes)
    {
        for (const auto& attribute : attributes)
            device.Receive(Core::Attribute(attribute.first, attribute.second));
    }
    bool loginAs(Encryption::eRole role)
    {
        std::string password = role == Encryption::USER ? EncryptionTest::UserPassword : EncryptionTest::CryptoPassword;
        return Encryption(*controller).Login(role, password);
    }
    void idle(uint64_t seconds) { Platform::current().sleepMicroseconds(seconds * 1000000); }

    // The configuration commands, the unit requests (the erase) and the
    // rescans, in the order they came ("50", "51", "1E", "rescan").
    std::vector<std::string> events() const
    {
        return recorder->events([](const Sim::BmicController::Request& request) {
            return request.opcode == SenseConfiguration || request.opcode == SetConfiguration ||
                   (request.opcode == EncryptionOpcode && request.direction == Sim::BmicController::Direction::Out &&
                    request.parameter == UnitRequest);
        });
    }
    // The configuration the controller holds for the drive now, as a sense
    // of it answers (one more request to the controller).
    std::vector<uint8_t> heldConfiguration() const
    {
        SenseLogicalDriveCommand<SenseLogicalDriveConfigurationTrait> sense(DriveNumber);
        BMICDevice& transport = *drive;
        if (!sense(transport))
            return {};
        return std::vector<uint8_t>(sense.payload.bytes(), sense.payload.bytes() + sense.payload.size());
    }
    std::vector<Sim::BmicController::Request> sent(uint8_t opcode) const
    {
        std::vector<Sim::BmicController::Request> found;
        for (const auto& request : bmic->requests())
            if (request.opcode == opcode)
                found.push_back(request);
        return found;
    }
    // The unit requests (10h) the engine carried out or refused.
    std::vector<Sim::BmicEncryption::Set> erases() const { return engine->sets(UnitRequest); }

    Sim::Environment sim;
    std::shared_ptr<Sim::StorageModel> model;
    std::shared_ptr<Sim::WriteBackBmicController> bmic;
    std::shared_ptr<Sim::RescanRecorder> recorder;
    std::shared_ptr<Sim::BmicEncryption> engine;
    SchemaTest::DevicePtr root;
    Common::shared_ptr<Schema::ArrayController> controller;
    Common::shared_ptr<Schema::Array> array;
    Common::shared_ptr<Schema::LogicalDrive> drive;
};

} // namespace CryptoEraseTest
