#include "operations/config/erase/WriteEnableErasedDrive.h"

#include "core/filters/Filter.h"
#include "operations/config/module/ConfigModuleOperationNames.h"
#include "operations/config/erase/EraseFilters.h"
#include "operations/config/erase/WriteStopDriveErase.h"

namespace Operations {

namespace {

class WriteEnableErasedDriveFilter : public Core::Filter {
public:
    Core::FilterReturn applyImpl(Common::shared_ptr<Core::Device> device) const override
    {
        Core::FilterReturn result = EraseFilters::eraseReported(device);
        if (result && device && !device->hasAttributeAndIs("ATTR_NAME_ERASE_STATUS", "ATTR_VALUE_ERASE_STATUS_COMPLETED"))
            result = "ATTR_VALUE_UNAVAILABLE_REASON_DRIVE_ERASE_NOT_YET_COMPLETED";
        return result;
    }
};

} // namespace

std::string WriteEnableErasedDrive::nameImpl() const
{
    return Interface::ConfigMod::LogicalDrive::OPERATION_WRITE_ENABLE_ERASED_DRIVE;
}

Common::shared_ptr<Core::Filter> WriteEnableErasedDrive::pFilterImpl() const
{
    return Common::shared_ptr<Core::Filter>(Common::make_shared<WriteEnableErasedDriveFilter>());
}

Core::OperationReturn WriteEnableErasedDrive::visit(Schema::LogicalDrive& drive)
{
    return WriteStopDriveErase::visit(drive, drive);
}

Core::OperationReturn WriteEnableErasedDrive::visit(Schema::PhysicalDrive& drive)
{
    return WriteStopDriveErase::visit(drive, drive);
}

} // namespace Operations
