// A controller for the logical-drive creation tests: every unused
// logical-drive number senses a blank configuration template whose
// extended-map positions the controller fills, Identify Controller reports
// the configured count, and block 0 of each logical drive answers the
// controller's block read. The write-back controller makes a Set of the
// configuration what the next sense of that number answers.
#pragma once

#include "core/devicemodel/OperationRegistry.h"
#include "operations/config/logical/WriteCreateLogicalDrive.h"
#include "operations/info/controller/ReadArrayControllerInfo.h"
#include "schema/encryption/Encryption.h"
#include "tests/support/rigs/ConfigRig.h"
#include "common/bytes/WireBytes.h"

#include <initializer_list>
#include <map>
#include <string>
#include <vector>

namespace ConfigTest {

constexpr uint16_t ExtendedDataPosition = 300;
constexpr uint16_t ExtendedSparePosition = 340;

// A creation whose caching flag the test chooses, which keeps the names of
// the arguments its visit leaves behind (perform clears them after).
class CreateOperation : public Operations::WriteCreateLogicalDrive {
public:
    CreateOperation() = default;
    explicit CreateOperation(std::vector<std::string>& after) : m_after(&after) {}
    void caching(bool on) { m_bCachingLogicalDrive = on; }
    Core::OperationReturn visit(Schema::Array& array) override
    {
        Core::OperationReturn result = WriteCreateLogicalDrive::visit(array);
        if (m_after != nullptr) {
            m_after->clear();
            for (auto it = beginArgument(); it != endArgument(); ++it)
                m_after->push_back(it->second.first);
        }
        return result;
    }

private:
    std::vector<std::string>* m_after = nullptr;
};

// A pass that only lists the device's read operations: nothing is
// performed, nothing below it visited or removed.
struct ListReadsOnly : Core::Device::ReenumeratePredicate {
    bool canPerformAssociateFor(Common::shared_ptr<Core::Device>, const std::string&) const override { return false; }
    bool canPerformDiscoverFor(Common::shared_ptr<Core::Device>, const std::string&) const override { return false; }
    bool canPerformReadFor(Common::shared_ptr<Core::Device>, const std::string&) const override { return false; }
    bool canReenumerateChildrenFor(Common::shared_ptr<Core::Device>, bool) const override { return false; }
    bool canRegisterWriteOperationsFor(Common::shared_ptr<Core::Device>, const std::string&) const override
    {
        return false;
    }
    bool canRemoveStaleChildrenFor(Common::shared_ptr<Core::Device>) const override { return false; }
};

struct CreationRig : ControllerRig {
    explicit CreationRig(unsigned short units = 128, uint8_t configured = 0) : ControllerRig(units)
    {
        // Every number senses the blank record until configured, and
        // again once a configuration write takes its drive away.
        bmic->setBlock(0x50, blankTemplate());
        for (uint16_t number = 0; number < 8; ++number)
            bmic->setBlock(0x50, 0, number, blankTemplate());
        identify(configured);
        bmic->setBlock(0x10, std::vector<uint8_t>(512, 0));
        bmic->onRead(0x20, [this](const Sim::BmicController::Request& request) {
            auto block = bootBlocks.find(request.driveIndex);
            return block != bootBlocks.end() ? block->second : std::vector<uint8_t>(512, 0);
        });
        says({{"ATTR_NAME_UNIQUE_ID", "CONTROLLER-1"}});
        Encryption::ClearLoginTable();
    }
    ~CreationRig() { Encryption::ClearLoginTable(); }

    static std::vector<uint8_t> blankTemplate()
    {
        std::vector<uint8_t> record(1024, 0);
        Common::WireBytes fields(record.data(), record.size());
        fields.setLe16(250, ExtendedDataPosition);
        fields.setLe16(252, ExtendedSparePosition);
        return record;
    }
    void identify(uint8_t configured, uint16_t extendedCount = 0)
    {
        std::vector<uint8_t> reply(512, 0);
        reply[0] = configured;
        reply[154] = static_cast<uint8_t>(extendedCount);
        reply[155] = static_cast<uint8_t>(extendedCount >> 8);
        bmic->setBlock(0x11, reply);
    }

    // Offers the controller's information read on the controller, so that
    // its RAID menu is there for the creation capabilities; the type's
    // operation list is put back at once.
    void offerControllerMenu()
    {
        Core::OperationList& enabled = DeviceOperationRegistry<Schema::ArrayController>::sm_operations;
        const Core::OperationList saved = enabled;
        enabled.push_back(Common::shared_ptr<Core::DeviceOperation>(new Operations::ReadArrayControllerInfo()));
        controller->Reenumerate(ListReadsOnly());
        enabled = saved;
    }

    // A data array over `drives` with room for drives of `freeBlocks`
    // blocks, the next data offset and alignment given, and logical drives
    // of the numbers listed.
    Common::shared_ptr<Schema::Array> dataArray(std::initializer_list<unsigned> drives,
                                                std::initializer_list<unsigned> spares = {},
                                                std::initializer_list<unsigned> existing = {},
                                                unsigned long long freeBlocks = 60000000,
                                                unsigned long long nextOffset = 2048)
    {
        const uint64_t bytes = controller->maxPhysicalUnits() > 128 ? 32 : 16;
        const PhysicalDriveMap none(bytes);
        LogicalDriveMap logical(4);
        for (unsigned n : existing)
            logical.set(n);
        auto array = SchemaTest::attach(
            controller->getDevicePtr(),
            SchemaTest::make<Schema::Array>(0, logical, SchemaTest::mapOf(bytes, drives), none,
                                            SchemaTest::mapOf(bytes, spares), none, none,
                                            Common::list<Schema::Array::LogicalDriveDetails>(),
                                            Schema::Array::DEDICATED_SPARES, false));
        set(*array, {{"ATTR_NAME_ARRAY_TYPE", "ATTR_VALUE_ARRAY_TYPE_DATA"},
                     {"ATTR_NAME_FREE_BLOCKS", std::to_string(freeBlocks)},
                     {"ATTR_NAME_NEXT_DATA_OFFSET", std::to_string(nextOffset)},
                     {"ATTR_NAME_ALIGNMENT_SIZE", "1048576"},
                     {"ATTR_NAME_UNIQUE_ID", "ARRAY-A"}});
        for (unsigned n : existing)
            logicalDrive(array, static_cast<unsigned short>(n), {{"ATTR_NAME_DRIVE_NUMBER", std::to_string(n)}});
        return array;
    }

    Core::OperationReturn create(const Common::shared_ptr<Schema::Array>& array, const Attributes& arguments,
                                 bool caching = false)
    {
        // Through the device, as callers perform it: its guard first.
        Common::shared_ptr<CreateOperation> operation(new CreateOperation(argumentsAfter));
        operation->caching(caching);
        setArguments(*operation, arguments);
        argumentsAfter.clear();
        return array->perform(operation);
    }

    // The records written by Set Logical Drive Configuration, by number.
    std::map<uint16_t, std::vector<uint8_t>> written() const
    {
        std::map<uint16_t, std::vector<uint8_t>> found;
        for (const auto& request : sent(0x51))
            found[request.driveIndex] = request.dataOut;
        return found;
    }

    std::map<uint16_t, std::vector<uint8_t>> bootBlocks;
    std::vector<std::string> argumentsAfter;
};

} // namespace ConfigTest
