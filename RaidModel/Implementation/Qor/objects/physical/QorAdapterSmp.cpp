// SMP pass-through to an expander behind the controller. A firmware-API
// controller hands the frame to the firmware by the expander's number; a
// framework-family controller finds the expander in the expander list of
// the SES-2 enclosure device that the enclosure number and connector name
// and sends the frame through the expander's framework operation.
#include "RaidLib/commands/SmpCommand.h"
#include "RaidLib/debug/StorDebug.h"
#include "RaidLib/debug/StorDebugTracer.h"
#include "RaidModel/Implementation/Qor/objects/controller/QorAdapter.h"
#include "RaidModel/Implementation/Qor/objects/fsacalls/FsaCallFrame.h"
#include "RaidModel/Implementation/Qor/familycalls/framework/QorAttributeText.h"
#include "RaidModel/Interface/tree/ModelEnums.h"
#include "RaidModel/Interface/records/enclosures/ExpanderInfo.h"
#include "RaidModel/Interface/objects/enclosures/SES2EnclosureDevice.h"
#include "RaidModel/Interface/objects/controller/AdapterFamily.h"
#include "common/text/Conversion.h"
#include "core/attributes/AttributeValue.h"
#include "core/devicemodel/Device.h"
#include "core/devicemodel/DeviceOperation.h"
#include "fsaapi/fibrequests/FsaFibRequests.h"
#include "transport/commands/SMPCommand.h"
#include "RaidModel/Implementation/Qor/familycalls/framework/QorOperationChecks.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

constexpr const char* SourceFile = "RaidModel/Implementation/Qor/QorAdapter";
constexpr unsigned int NotGiven = 0x7FFFFFFF;
constexpr uint8_t ResponseFrameType = 0x41;
constexpr uint8_t FunctionAccepted = 0x00;
constexpr FSA_STATUS WrongFrameType = 665;
constexpr FSA_STATUS WrongFunction = 664;
// Fewer bytes came back than the answer needs.
constexpr int ShortResponse = 5;
constexpr unsigned long ResponseHeader = 4;
constexpr const char* SendSmpOperation = "OPERATION_SEND_SMP_COMMAND";
constexpr const char* SmpRequestArgument = "ATTR_NAME_SMP_REQUEST";

} // namespace

// Sends the frame through the expander's framework device; the status as
// the firmware API would give it, or -9 in `ret` when the device names why
// it cannot.
static FSA_STATUS frameworkSmp(QorAdapter& controller, unsigned int expander, SmpCommand& command,
                               unsigned int enclosureNumber, unsigned int connector, Ret& ret, bool& refused,
                               uint32_t& received)
{
    if (enclosureNumber == NotGiven && connector == NotGiven)
        return FSA_STS_FAILURE;
    SES2EnclosureDevice* enclosure = nullptr;
    for (unsigned long i = 0; i < controller.getSES2EnclosureDeviceCount() && enclosure == nullptr; ++i) {
        SES2EnclosureDevice* candidate = controller.getSES2EnclosureDevice(i);
        if (candidate != nullptr && candidate->getConnectorID() == connector &&
            candidate->getEnclosureID() == enclosureNumber)
            enclosure = candidate;
    }
    if (enclosure == nullptr)
        return FSA_STS_FAILURE;
    const std::vector<_Expander_Info*> expanders = enclosure->getExpanderListInfo();
    if (expander >= expanders.size() || expanders[expander] == nullptr) {
        // An index the enclosure's list does not reach names no expander.
        ret = QorOperationChecks::badParameter(SourceFile, __LINE__,
                                               "smpPassThrough()::expander index beyond the enclosure's expander list",
                                               static_cast<int>(expander));
        refused = true;
        return FSA_STS_SUCCESS;
    }
    Common::shared_ptr<Core::Device> device = expanders[expander]->device;
    if (device && device->hasOperation(SendSmpOperation)) {
        Buffer& request = command.getRequestData();
        Buffer& response = command.getResponseData();
        std::string wwid;
        GetValueForAttribute(device, "ATTR_NAME_WWID", wwid);

        SMPCommand smp;
        Interface::SysMod::Command::SMPRequest& record = smp.Request();
        Conversion::stringToArray(wwid, record.sasAddress, sizeof record.sasAddress);
        record.frameType = request.data[0];
        record.function = request.length > 1 ? request.data[1] : 0;
        record.requestByte2 = static_cast<uint8_t>(response.length & 0xFF);
        record.requestByte3 = 0;
        // One buffer carries the request bytes out and the response data
        // back: both are the frame after its four header bytes, which the
        // record holds in its own fields. Handing the whole request frame
        // would put its header twice on the wire and every field after it
        // (a phy identifier) four bytes off.
        const unsigned long requestData = request.length > ResponseHeader ? request.length - ResponseHeader : 0;
        const unsigned long responseData = response.length > ResponseHeader ? response.length - ResponseHeader : 0;
        std::vector<unsigned char> exchange(std::max<unsigned long>(std::max(requestData, responseData), 1), 0);
        if (requestData != 0)
            std::memcpy(exchange.data(), request.data + ResponseHeader, requestData);
        record.buffer = exchange.data();
        record.requestLength = static_cast<uint32_t>(requestData);
        record.responseLength = static_cast<uint32_t>(responseData);

        Common::shared_ptr<Core::DeviceOperation> operation = device->getOperation(SendSmpOperation);
        std::string status;
        if (operation) {
            operation->SetArgument(Core::DeviceOperation::Argument(
                Core::DeviceOperation::ACTION_ABSOLUTE,
                Core::Attribute(SmpRequestArgument,
                                Core::AttributeValue(static_cast<Interface::SysMod::Command::SMPRequest*>(&record)))));
            status = device->perform(operation).getValueFor("ATTR_NAME_STATUS");
        }
        // The header comes from the record as the operation left it, even
        // when it failed.
        const unsigned char header[ResponseHeader] = {record.frameType, record.function, record.functionResult,
                                                      record.responseByte3};
        std::memcpy(response.data, header, std::min<unsigned long>(ResponseHeader, response.length));
        // Only the response bytes that arrived are taken: the frame is its
        // header and those.
        const unsigned long arrived =
            std::min<unsigned long>(std::min<unsigned long>(responseData, exchange.size()), record.responseLength);
        if (arrived != 0)
            std::memcpy(response.data + ResponseHeader, exchange.data(), arrived);
        received = static_cast<uint32_t>(std::min<unsigned long>(ResponseHeader + arrived, response.length));
        return status == "ATTR_VALUE_STATUS_SUCCESS" ? FSA_STS_SUCCESS : FSA_STS_FAILURE;
    }
    if (device && device->hasUnavailableOperationReason(SendSmpOperation)) {
        ret = Ret(-9);
        refused = true;
        return FSA_STS_SUCCESS;
    }
    return 0;
}

Ret QorAdapter::smpPassThrough(unsigned char function, unsigned int expander, SmpCommand& command,
                               unsigned int enclosureNumber, unsigned int connector)
{
    StorDebugTracer tracer(NEXLOR_TYPE_QOR, StorDebugTracer::Operation, "QorAdapter::smpPassThrough()");
    Buffer& request = command.getRequestData();
    Buffer& response = command.getResponseData();
    QorTracePrintf("functionType: %02x  expanderID: %d  smpCmd Size: %d  smpResponse Size: %d",
                   static_cast<unsigned>(function), static_cast<int>(expander), static_cast<int>(request.length),
                   static_cast<int>(response.length));
    try {
        if (getFeature(featSMPPassthrough) == 0) {
            QorTracePrintf("SMP Feature is not supported");
            return Ret(-1);
        }
        if (request.data == nullptr || request.length == 0)
            return QorOperationChecks::badParameter(SourceFile, __LINE__,
                                                    "smpPassThrough()::SMP Request Data is not initialized", 0);
        if (response.data == nullptr || response.length == 0)
            return QorOperationChecks::badParameter(
                SourceFile, __LINE__, "smpPassThrough()::SMP Command Response Data is not initialized", 0);

        Ret ret(0);
        FSA_STATUS status = FSA_STS_SUCCESS;
        uint32_t received = static_cast<uint32_t>(response.length);
        if (!isBrisnelController(this)) {
            QorTracePrintf("QorAdapter::smpPassThrough() calling FsaSendSMPCommand()");
            status = FsaSendSMPCommand(m_hAdapter, expander, static_cast<uint32_t>(request.length), request.data,
                                       response.data, &received);
        } else {
            bool refused = false;
            received = 0;
            status = frameworkSmp(*this, expander, command, enclosureNumber, connector, ret, refused, received);
            if (refused)
                return ret;
        }
        if (status != FSA_STS_SUCCESS) {
            fsaApiError(SourceFile, __LINE__, ret, "FsaSendSMPCommand()", status);
            return ret;
        }
        // The response is what arrived, never the room behind it.
        command.keepResponse(received);
        const uint8_t frameType = response.length > 0 ? response.data[0] : 0;
        const uint8_t answered = response.length > 1 ? response.data[1] : 0;
        if (frameType != ResponseFrameType || answered != function) {
            ret.ReturnCode = -5;
            ret.APIReturnCode = static_cast<int32_t>(frameType != ResponseFrameType ? WrongFrameType : WrongFunction);
            QorErrorPrintf(SourceFile, __LINE__, "*** FSA API Error: %s fsaStatus=%d ***",
                           "FsaSendSMPCommand() - Reponse", static_cast<int>(ret.APIReturnCode));
        } else if (response.length < ResponseHeader ||
                   (response.data[2] == FunctionAccepted && response.length < SmpCommand::fixedResponseLength(function))) {
            // A frame that stops inside its header, or an accepted one that
            // stops inside its function's fixed fields, holds no answer to
            // print (a refused function answers with its header alone).
            ret.ReturnCode = -5;
            ret.APIReturnCode = ShortResponse;
            ret.UnsignedReturnValue = static_cast<uint32_t>(response.length);
            QorErrorPrintf(SourceFile, __LINE__, "*** FSA API Error: %s fsaStatus=%d ***",
                           "FsaSendSMPCommand() - Response shorter than its function's fields", ShortResponse);
        }
        return ret;
    } catch (...) {
        QorErrorPrintf(SourceFile, __LINE__, "*** Exception Caught ***");
        return Ret(-13);
    }
}
