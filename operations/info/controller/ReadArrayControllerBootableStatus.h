// Whether an array controller is the one the platform firmware boots from:
// its slot and subsystem identifier compared with the first place of the
// platform's controller order. No controller command is sent. Held back on
// systems without the legacy ROM variable interface and on controllers
// whose slot is not known or that sit in an external cabinet.
#pragma once

#include "core/devicemodel/DeviceOperation.h"
#include "core/filters/Filter.h"
#include "schema/controllers/ArrayController.h"

#include <string>

namespace Operations {

class ReadArrayControllerBootableStatus : public Schema::VisitorArrayController, public Core::DeviceOperation {
public:
    using Core::DeviceOperation::visit;
    ReadArrayControllerBootableStatus() : Core::DeviceOperation(Core::DeviceOperation::TYPE_MODIFIER_TOP_DOWN_AND_ASSOCIATION) {}

    // Publishes "ATTR_NAME_IS_BOOT_CONTROLLER"; always a success.
    Core::OperationReturn visit(Schema::ArrayController& controller) override;
    std::string nameImpl() const override { return "OPERATION_READ_ARRAY_CONTROLLER_BOOTABLE_STATUS"; }
    EnOperationType eTypeImpl() const override { return OPERATION_TYPE_READ; }
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;

    // The slot number looked up for a controller's slot text and firmware
    // family: the last character dropped from a longer text of the family
    // that appends one; false for a text that is not a decimal number below
    // 256, which no place of the order can name.
    static bool slotNumberOf(const std::string& slotText, const std::string& firmwareFamily, unsigned char& slot);
};

} // namespace Operations
