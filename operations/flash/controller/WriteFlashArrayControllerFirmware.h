// Flashes new firmware into a framework-family array controller: the image
// is collected by the controller in segments of 16384 bytes (BMIC D2h)
// between a pause and a resume of its background activity, after its
// collect buffer is emptied (D3h), and then flashed (F7h). The image comes
// from a file named by an argument or, in the buffer form, as bytes the
// argument holds.
#pragma once

#include "core/capabilities/CapabilityPublisher.h"
#include "core/devicemodel/DeviceOperation.h"
#include "schema/controllers/ArrayController.h"

#include <cstdint>
#include <string>

namespace Operations {

class WriteFlashArrayControllerFirmware : public Schema::VisitorArrayController,
                                          public Core::DeviceOperation,
                                          public Core::CapabilityPublisher {
public:
    using Core::DeviceOperation::visit;
    static constexpr unsigned SegmentSize = 16384;
    // The segment number and count travel in 16 bits each.
    static constexpr unsigned MaxSegments = 0xFFFF;

    WriteFlashArrayControllerFirmware() : Core::DeviceOperation(Core::DeviceOperation::TYPE_MODIFIER_TOP_DOWN_AND_ASSOCIATION) {}

    // The buffer form when both buffer arguments are given, else the file
    // form with "ATTR_NAME_FIRMWARE_FILE_NAME".
    Core::OperationReturn visit(Schema::ArrayController& controller) override;
    // The buffer form.
    Core::OperationReturn visitOld(Schema::ArrayController& controller);
    // The file name and, on a controller that supports it, the TOFU choice.
    Common::shared_ptr<Core::Capability> getCapabilityPtr(Common::shared_ptr<Core::Device> device) override;
    std::string nameImpl() const override;
    EnOperationType eTypeImpl() const override { return OPERATION_TYPE_WRITE; }
    // Refuses a controller whose firmware is locked under encryption.
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;

    // The largest image the controller can collect: every segment whole.
    static constexpr uint64_t LargestImage = uint64_t(MaxSegments) * SegmentSize;

    // Reads the whole file: on success `data` is a new array (array delete)
    // of `size` bytes, the file's length. A file that cannot be opened, is
    // empty, cannot be sized or reads short, or a regular file of more than
    // `largest` bytes (refused by the size of the descriptor it would be
    // read from, unread, with errno EFBIG), leaves both unchanged and
    // replaces `result` with a failure whose reason is the file read error
    // and its errno.
    static void ReadFileData(const std::string& fileName, uint64_t largest, unsigned int& size, unsigned char*& data,
                             Core::OperationReturn& result);
};

} // namespace Operations
