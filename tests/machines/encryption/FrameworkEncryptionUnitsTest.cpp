// Encrypting an array's logical drives and returning them to plaintext on
// the framework-family controller of a large machine of eight drives (one
// array holding a RAID 5 and a RAID 10 logical drive), its encryption
// engine enabled with a password for each role: a framework client enables
// the operations by name, finds them on the devices a discovery built and
// performs them with the crypto officer's password; the next discovery
// reads each logical drive's encryption state from its status. The same
// controller locked for want of its boot password is unlocked with it.
#include "RaidModel/Implementation/Qor/system/QorSystem.h"
#include "core/devicemodel/Device.h"
#include "core/devicemodel/DeviceOperation.h"
#include "core/filters/Filter.h"
#include "operations/encryption/volumes/WriteSetEncryptionEncode.h"
#include "schema/logical/Array.h"
#include "schema/controllers/ArrayController.h"
#include "operations/encryption/volumes/WriteSetEncryptionUnlockVolumes.h"
#include "schema/search/DevicesDown.h"
#include "schema/encryption/Encryption.h"
#include "transport/records/bmic/controller/IdentifyControllerLayout.h"
#include "schema/logical/LogicalDrive.h"
#include "schema/drives/PhysicalDrive.h"
#include "tests/machines/BackEndDiscovery.h"
#include "tests/machines/FrameworkPerform.h"
#include "tests/machines/MachineRun.h"
#include "simulator/bmic/encryption/BmicEncryption.h"
#include "simulator/kernel/SimKernel.h"
#include "simulator/machines/assembly/SimulatedMachine.h"
#include "fsaapi/handles/FsaHandleTable.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using DevicePtr = Common::shared_ptr<Core::Device>;

constexpr const char* Encode = "OPERATION_WRITE_SET_ENCRYPTION_ENCODE";
constexpr const char* Plaintext = "OPERATION_WRITE_SET_ENCRYPTION_DISABLE_ON_UNIT";
constexpr const char* Unlock = "OPERATION_WRITE_SET_ENCRYPTION_UNLOCK_VOLUMES";
constexpr const char* CryptoPassword = "Crypto#123";
// dwEncryptionStatus: encryption on (bit 0), the crypto-officer and user
// passwords set (bits 11 and 12).
constexpr uint32_t EncryptionOnWithPasswords = 0x1 | 0x800 | 0x1000;

class FrameworkEncryptionUnits : public testing::Test {
protected:
    void SetUp() override
    {
        UtilFreeHandleResources();
        machine = MachineRun::buildNamedMachine("large-8", sim.kernel());
        ASSERT_FALSE(machine.frameworkControllers.empty());
        QorSystem::RegisterOperations();
        saved = {DeviceOperationRegistry<Schema::Array>::sm_operations,
                 DeviceOperationRegistry<Schema::LogicalDrive>::sm_operations,
                 DeviceOperationRegistry<Schema::ArrayController>::sm_operations};
        Core::Device::RegisterOperation("ATTR_VALUE_TYPE_ARRAY_CONTROLLER", Unlock);
        for (const char* type : {"ATTR_VALUE_TYPE_ARRAY", "ATTR_VALUE_TYPE_LOGICAL_DRIVE"}) {
            Core::Device::RegisterOperation(type, Encode);
            Core::Device::RegisterOperation(type, Plaintext);
        }
        Encryption::ClearLoginTable();
        Sim::BmicController& firmware = *machine.frameworkControllers.at(0);
        engine = Sim::BmicEncryption::attach(firmware);
        std::vector<uint8_t> identify = firmware.blockOf(Sim::BmicEncryption::IdentifyOpcode);
        identify.at(StructureLayouts::IdentifyControllerLayout::featureByte(8)) |= 0x01; // encryption supported
        engine->setIdentify(identify);
        engine->setEncryptionStatus(EncryptionOnWithPasswords);
        engine->setPassword(Sim::BmicEncryption::CryptoOfficer, CryptoPassword);
        engine->setPassword(Sim::BmicEncryption::User, "User#1234");
        Sim::BmicEncryption::showUnitStates(engine, firmware);
    }
    void TearDown() override
    {
        system.reset();
        DeviceOperationRegistry<Schema::Array>::sm_operations = saved.at(0);
        DeviceOperationRegistry<Schema::LogicalDrive>::sm_operations = saved.at(1);
        DeviceOperationRegistry<Schema::ArrayController>::sm_operations = saved.at(2);
        Encryption::ClearLoginTable();
        UtilFreeHandleResources();
    }
    DevicePtr discoverController()
    {
        return MachineRun::discoverFresh(system, {{"ATTR_NAME_TYPE", "ATTR_VALUE_TYPE_ARRAY_CONTROLLER"}});
    }
    DevicePtr discoverArray(const char* number)
    {
        return MachineRun::discoverFresh(system, {{"ATTR_NAME_TYPE", "ATTR_VALUE_TYPE_ARRAY"},
                                                  {"ATTR_NAME_ARRAY_NUMBER", number}});
    }
    // Each logical drive's number with its encryption state.
    static std::map<std::string, std::string> states(const DevicePtr& array)
    {
        std::map<std::string, std::string> found;
        for (const DevicePtr& drive : Schema::devicesDown(array, {{"ATTR_NAME_TYPE", "ATTR_VALUE_TYPE_LOGICAL_DRIVE"}}))
            found[drive->getValueFor("ATTR_NAME_DRIVE_NUMBER")] = drive->getValueFor("ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION");
        return found;
    }
    static std::string idOf(const DevicePtr& array, const char* number)
    {
        const Core::DeviceList drives = Schema::devicesDown(
            array, {{"ATTR_NAME_TYPE", "ATTR_VALUE_TYPE_LOGICAL_DRIVE"}, {"ATTR_NAME_DRIVE_NUMBER", number}});
        return drives.empty() ? std::string() : drives.front()->getValueFor("ATTR_NAME_UNIQUE_ID");
    }
    std::vector<uint32_t> unitsSent(uint32_t keyType) const
    {
        std::vector<uint32_t> found;
        for (const auto& set : engine->sets(0x10))
            if (Sim::le32At(set.data, 20) == keyType && set.accepted)
                found.push_back(Sim::le32At(set.data, 24));
        return found;
    }

    Sim::Environment sim;
    Sim::Machines::BuiltMachine machine;
    std::unique_ptr<QorSystem> system;
    std::vector<Core::OperationList> saved;
    std::shared_ptr<Sim::BmicEncryption> engine;
};

TEST_F(FrameworkEncryptionUnits, AnArraysLogicalDrivesAreEncryptedAndReturnedToPlaintext)
{
    DevicePtr array = discoverArray("0");
    ASSERT_TRUE(array);
    const std::map<std::string, std::string> plaintext = {{"0", "ATTR_VALUE_LOGICAL_DRIVE_ENCRYPTION_OFF"},
                                                          {"1", "ATTR_VALUE_LOGICAL_DRIVE_ENCRYPTION_OFF"}};
    ASSERT_EQ(plaintext, states(array));
    ASSERT_TRUE(array->hasOperation(Encode))
        << Operations::WriteSetEncryptionEncode().pFilter()->applyImpl(array).getValueFor("ATTR_NAME_UNAVAILABLE_REASON");
    EXPECT_FALSE(array->hasOperation(Plaintext));
    const std::string id0 = idOf(array, "0"), id1 = idOf(array, "1");
    ASSERT_FALSE(id0.empty());

    Core::OperationReturn result = MachineRun::performByName(
        array, Encode,
        {{"ATTR_NAME_ENCRYPTION_ENCODE_PRESERVE_DATA", "ATTR_VALUE_ENCRYPTION_ENCODE_PRESERVE_DATA_TRUE"},
         {"ATTR_NAME_ENCRYPTION_PASSWORD", CryptoPassword},
         {"ATTR_NAME_UNIQUE_ID", id1.c_str()},
         {"ATTR_NAME_UNIQUE_ID", id0.c_str()}});
    ASSERT_EQ("ATTR_VALUE_STATUS_SUCCESS", result.getValueFor("ATTR_NAME_STATUS"))
        << result.getValueFor("ATTR_NAME_UNAVAILABLE_REASON");
    EXPECT_EQ((std::vector<uint32_t>{1, 0}), unitsSent(4));

    array = discoverArray("0");
    ASSERT_TRUE(array);
    const std::map<std::string, std::string> encrypted = {{"0", "ATTR_VALUE_LOGICAL_DRIVE_ENCRYPTION_ON"},
                                                          {"1", "ATTR_VALUE_LOGICAL_DRIVE_ENCRYPTION_ON"}};
    EXPECT_EQ(encrypted, states(array));
    // Nothing is left to encrypt; both may go back to plaintext.
    EXPECT_FALSE(array->hasOperation(Encode));
    ASSERT_TRUE(array->hasOperation(Plaintext));

    result = MachineRun::performByName(array, Plaintext,
                                       {{"ATTR_NAME_ENCRYPTION_PASSWORD", CryptoPassword},
                                        {"ATTR_NAME_UNIQUE_ID", idOf(array, "0").c_str()},
                                        {"ATTR_NAME_UNIQUE_ID", idOf(array, "1").c_str()}});
    ASSERT_EQ("ATTR_VALUE_STATUS_SUCCESS", result.getValueFor("ATTR_NAME_STATUS"))
        << result.getValueFor("ATTR_NAME_UNAVAILABLE_REASON");
    EXPECT_EQ((std::vector<uint32_t>{0, 1}), unitsSent(16));
    // Each visit logged in itself and out again.
    EXPECT_EQ(2u, engine->sets(0x14).size());

    array = discoverArray("0");
    ASSERT_TRUE(array);
    EXPECT_EQ(plaintext, states(array));
    EXPECT_TRUE(array->hasOperation(Encode));
}

TEST_F(FrameworkEncryptionUnits, OneLogicalDriveOfTheArray)
{
    DevicePtr array = discoverArray("0");
    ASSERT_TRUE(array);
    const Core::DeviceList drives = Schema::devicesDown(
        array, {{"ATTR_NAME_TYPE", "ATTR_VALUE_TYPE_LOGICAL_DRIVE"}, {"ATTR_NAME_DRIVE_NUMBER", "1"}});
    ASSERT_EQ(1u, drives.size());
    ASSERT_TRUE(drives.front()->hasOperation(Encode))
        << Operations::WriteSetEncryptionEncode().pFilter()->applyImpl(drives.front()).getValueFor(
               "ATTR_NAME_UNAVAILABLE_REASON");
    const Core::OperationReturn result = MachineRun::performByName(
        drives.front(), Encode,
        {{"ATTR_NAME_ENCRYPTION_ENCODE_PRESERVE_DATA", "ATTR_VALUE_ENCRYPTION_ENCODE_PRESERVE_DATA_FALSE"},
         {"ATTR_NAME_ENCRYPTION_PASSWORD", CryptoPassword}});
    ASSERT_EQ("ATTR_VALUE_STATUS_SUCCESS", result.getValueFor("ATTR_NAME_STATUS"));
    EXPECT_EQ((std::vector<uint32_t>{1}), unitsSent(8));
    array = discoverArray("0");
    ASSERT_TRUE(array);
    const std::map<std::string, std::string> expected = {{"0", "ATTR_VALUE_LOGICAL_DRIVE_ENCRYPTION_OFF"},
                                                         {"1", "ATTR_VALUE_LOGICAL_DRIVE_ENCRYPTION_ON"}};
    EXPECT_EQ(expected, states(array));
}

// Locked for want of its boot password with two tries left: a wrong
// password costs one, the right one unlocks the controller, after which
// the operation is no longer offered.
TEST_F(FrameworkEncryptionUnits, ALockedControllerIsUnlockedWithItsBootPassword)
{
    engine->lockForBootPassword("Boot#Pass1", 2);
    DevicePtr controller = discoverController();
    ASSERT_TRUE(controller);
    EXPECT_EQ("ATTR_VALUE_ENCRYPTION_CONTROLLER_LOCKED_TRUE", controller->getValueFor("ATTR_NAME_ENCRYPTION_CONTROLLER_LOCKED"));
    EXPECT_EQ("2", controller->getValueFor("ATTR_NAME_ENCRYPTION_BOOT_PASSWORD_UNLOCK_ATTEMPTS"));
    ASSERT_TRUE(controller->hasOperation(Unlock))
        << Operations::WriteSetEncryptionUnlockVolumes().pFilter()->applyImpl(controller).getValueFor(
               "ATTR_NAME_UNAVAILABLE_REASON");

    Core::OperationReturn result =
        MachineRun::performByName(controller, Unlock, {{"ATTR_NAME_ENCRYPTION_BOOT_PASSWORD", "Wrong#Pass1"}});
    EXPECT_EQ("ATTR_VALUE_STATUS_FAILURE", result.getValueFor("ATTR_NAME_STATUS"));
    EXPECT_TRUE(engine->locked());

    controller = discoverController();
    ASSERT_TRUE(controller);
    EXPECT_EQ("1", controller->getValueFor("ATTR_NAME_ENCRYPTION_BOOT_PASSWORD_UNLOCK_ATTEMPTS"));
    result = MachineRun::performByName(controller, Unlock, {{"ATTR_NAME_ENCRYPTION_BOOT_PASSWORD", "Boot#Pass1"}});
    EXPECT_EQ("ATTR_VALUE_STATUS_SUCCESS", result.getValueFor("ATTR_NAME_STATUS"));
    EXPECT_FALSE(engine->locked());
    // No login was needed.
    EXPECT_TRUE(engine->sets(0x14).empty());

    controller = discoverController();
    ASSERT_TRUE(controller);
    EXPECT_EQ("ATTR_VALUE_ENCRYPTION_CONTROLLER_LOCKED_FALSE", controller->getValueFor("ATTR_NAME_ENCRYPTION_CONTROLLER_LOCKED"));
    EXPECT_FALSE(controller->hasOperation(Unlock));
}

TEST_F(FrameworkEncryptionUnits, NoTryLeftNoUnlockOffered)
{
    engine->lockForBootPassword("Boot#Pass1", 0);
    const DevicePtr controller = discoverController();
    ASSERT_TRUE(controller);
    EXPECT_EQ("ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_VOLUME_UNLOCK_ATTEMPTS_EXCEEDED",
              Operations::WriteSetEncryptionUnlockVolumes().pFilter()->applyImpl(controller).getValueFor(
                  "ATTR_NAME_UNAVAILABLE_REASON"));
    EXPECT_FALSE(controller->hasOperation(Unlock));
    EXPECT_TRUE(engine->locked());
}

} // namespace
