// A framework device that runs the SCSI commands handed to its SCSI read
// and write operations ("OPERATION_READ_SCSI_COMMAND" and
// "OPERATION_WRITE_SCSI_COMMAND", the command in "ATTR_NAME_SCSI_COMMAND")
// against a scripted answer: the data and sense it gives back, the SCSI and
// request status it writes into the command's request and the operation's
// status text. It can also withhold the operations, with or without a
// recorded reason. Every command is kept as it arrived.
//
// Header only, like the scripted framework module: the shared simulated-
// machine library links no framework code.
#pragma once

#include "core/attributes/Attribute.h"
#include "core/devicemodel/Device.h"
#include "core/operations/OperationReturn.h"
#include "tests/support/scripted/ScriptedFramework.h"
#include "transport/scsi/ScsiCommand.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace Sim {

// Filled by the test and shared with the device by reference: a change made between two commands
// holds from the next one on, and `sent` grows as commands arrive. The script must outlive the
// device.
struct ScsiOperationScript {
    enum Offer { Offered, WithheldWithReason, WithheldSilently };
    Offer offer = Offered;
    std::string reason = "ATTR_VALUE_UNAVAILABLE_REASON_NOT_A_SCSI_DEVICE";
    std::string status = "ATTR_VALUE_STATUS_SUCCESS";
    uint8_t scsiStatus = 0;
    uint16_t requestStatus = 0;
    // The bytes the request reports moved, at most those asked (-1: all).
    int64_t moved = -1;
    std::vector<uint8_t> sense;
    // Data by operation code; RECEIVE DIAGNOSTIC RESULTS by page code.
    std::map<uint8_t, std::vector<uint8_t>> dataIn;
    std::map<uint8_t, std::vector<uint8_t>> diagnosticPages;

    // A copy of the request taken before the answer is written, so `dataLength` is the length
    // asked for, not the one `moved` leaves. `dataOut` stays empty unless the transfer is 2 or 4.
    struct Sent {
        std::string operation;
        std::vector<uint8_t> cdb;
        uint32_t transfer = 0;
        uint32_t timeout = 0;
        uint32_t dataLength = 0;
        uint32_t senseLength = 0;
        std::vector<uint8_t> dataOut;
    };
    std::vector<Sent> sent;
};

template <class Base>
class ScsiOperationDevice : public Base {
public:
    template <class... Args>
    explicit ScsiOperationDevice(ScsiOperationScript& script, Args&&... args)
        : Base(std::forward<Args>(args)...), m_script(script)
    {
    }

    bool hasOperation(const std::string& name) const override
    {
        return isScsiOperation(name) ? m_script.offer == ScsiOperationScript::Offered : Base::hasOperation(name);
    }
    // Withheld in either way, the operation comes back as an empty pointer;
    // hasUnavailableOperationReason() tells the two ways apart.
    Common::shared_ptr<Core::DeviceOperation> getOperation(const std::string& name) const override
    {
        if (!isScsiOperation(name))
            return Base::getOperation(name);
        if (m_script.offer != ScsiOperationScript::Offered)
            return Common::shared_ptr<Core::DeviceOperation>();
        return Common::shared_ptr<Core::DeviceOperation>(new ScriptedOperation(name));
    }
    bool hasUnavailableOperationReason(const std::string& name) const override
    {
        return isScsiOperation(name) ? m_script.offer == ScsiOperationScript::WithheldWithReason
                                     : Base::hasUnavailableOperationReason(name);
    }
    Common::shared_ptr<Core::AttributeSource> getUnavailableOperationReason(const std::string& name) const override
    {
        if (!isScsiOperation(name))
            return Base::getUnavailableOperationReason(name);
        // Held by its own type at first, since the reason is added through Receive() before the
        // pointer is returned as an attribute source.
        Core::OperationReturn* reason = new Core::OperationReturn("ATTR_VALUE_STATUS_FAILURE");
        reason->Receive(Core::Attribute("ATTR_NAME_UNAVAILABLE_REASON", m_script.reason));
        return Common::shared_ptr<Core::AttributeSource>(reason);
    }
    // Finds the command among the arguments, records it, then writes data, sense, statuses and
    // length into the caller's request. Other operations go to the base, and so does an empty
    // pointer, as its name stays blank.
    Core::OperationReturn perform(Common::shared_ptr<Core::DeviceOperation> operation) override
    {
        ScsiCommand* command = nullptr;
        std::string operationName;
        if (operation) {
            operationName = operation->name();
            for (auto it = operation->beginArgument(); it != operation->endArgument(); ++it) {
                if (it->second.first == "ATTR_NAME_SCSI_COMMAND")
                    command = it->second.second.template get<ScsiCommand*>();
            }
        }
        if (!isScsiOperation(operationName))
            return Base::perform(operation);
        // Answered before anything is recorded, so `sent` does not grow for a call without a
        // command.
        if (command == nullptr)
            return Core::OperationReturn("ATTR_VALUE_STATUS_ARGUMENT_MISSING");
        auto& request = command->Request();
        ScsiOperationScript::Sent sent;
        sent.operation = operationName;
        if (request.cdb != nullptr)
            sent.cdb.assign(request.cdb, request.cdb + request.cdbLength);
        sent.transfer = request.transfer;
        sent.timeout = request.timeout;
        sent.dataLength = request.dataLength;
        sent.senseLength = request.senseLength;
        if (request.data != nullptr && (request.transfer == 2 || request.transfer == 4))
            sent.dataOut.assign(request.data, request.data + request.dataLength);
        // Recorded ahead of the answer because transfer 4 uses one buffer both ways: the copy
        // below would overwrite the bytes sent.
        m_script.sent.push_back(sent);

        const std::vector<uint8_t>* answer = nullptr;
        if (!sent.cdb.empty()) {
            // Byte 2 of the CDB picks the page: 1C 01 02 looks up page 2, and a CDB of two bytes
            // or fewer page 0. For 1C without a scripted page, `dataIn` is tried under 1C.
            auto page = m_script.diagnosticPages.find(sent.cdb.size() > 2 ? sent.cdb[2] : 0);
            if (sent.cdb[0] == 0x1C && page != m_script.diagnosticPages.end())
                answer = &page->second;
            auto data = m_script.dataIn.find(sent.cdb[0]);
            if (answer == nullptr && data != m_script.dataIn.end())
                answer = &data->second;
        }
        // The shorter length bounds the copy: 36 scripted bytes for a 96-byte request fill the
        // first 36 and leave the rest of the buffer alone. The request's length still reads 96
        // unless `moved` lowers it.
        if (answer != nullptr && !answer->empty() && request.data != nullptr && (request.transfer == 0 || request.transfer == 4))
            std::memcpy(request.data, answer->data(), std::min<size_t>(answer->size(), request.dataLength));
        if (request.sense != nullptr && !m_script.sense.empty()) {
            // Sense is cut to the caller's buffer: 18 scripted bytes for a buffer of 8 return 8.
            // With no sense scripted, neither the buffer nor this length is written.
            request.senseReturned = static_cast<uint32_t>(std::min<size_t>(m_script.sense.size(), request.senseLength));
            std::memcpy(request.sense, m_script.sense.data(), request.senseReturned);
        }
        request.scsiStatus = m_script.scsiStatus;
        request.commandStatus = m_script.requestStatus;
        // Comes after the data copy, which needs the length asked for. Of 512 bytes asked, `moved`
        // 10 reports 10, 600 reports 512 and -1 leaves 512.
        if (m_script.moved >= 0)
            request.dataLength = static_cast<uint32_t>(std::min<int64_t>(m_script.moved, request.dataLength));
        // The operation's status is scripted apart from the SCSI status, so an operation can
        // succeed while its command reports an error.
        return Core::OperationReturn(m_script.status);
    }

private:
    static bool isScsiOperation(const std::string& name)
    {
        return name == "OPERATION_READ_SCSI_COMMAND" || name == "OPERATION_WRITE_SCSI_COMMAND";
    }
    ScsiOperationScript& m_script;
};

} // namespace Sim
