#include "operations/diagnostics/recovery/WriteRescanPhysicalDrives.h"

#include "core/filters/Filter.h"
#include "operations/diagnostics/module/DiagnosticModuleNames.h"
#include "schema/devices/DeviceCommandReturn.h"
#include "transport/bmic/BmicCommandTemplates.h"

namespace Operations {

namespace {

// The pause's parameter: pause now (CDB bytes 2 to 5).
constexpr uint32_t PauseNow = 1;

// Every controller where the operation is enabled offers it.
class WriteRescanPhysicalDrivesFilter : public Core::Filter {
public:
    Core::FilterReturn applyImpl(Common::shared_ptr<Core::Device>) const override { return Core::FilterReturn(); }
};

} // namespace

std::string WriteRescanPhysicalDrives::nameImpl() const
{
    return Interface::DiagnosticMod::ArrayController::OPERATION_WRITE_RESCAN_PHYSICAL_DEVICES;
}

Common::shared_ptr<Core::Filter> WriteRescanPhysicalDrives::pFilterImpl() const
{
    return Common::shared_ptr<Core::Filter>(Common::make_shared<WriteRescanPhysicalDrivesFilter>());
}

Core::OperationReturn WriteRescanPhysicalDrives::visit(Schema::ArrayController& controller)
{
    return visit(controller, controller);
}

Core::OperationReturn WriteRescanPhysicalDrives::visit(Core::Device&, BMICDevice& transport)
{
    Core::OperationReturn result;
    {
        NoTransferControllerCommand<PauseBackgroundActivityTrait> pause(PauseNow);
        DeviceCommandReturn::executeCommand(pause, transport, result);
    }
    // Its own return, so that a failed pause does not hold it back.
    Core::OperationReturn resumed;
    NoTransferControllerCommand<ResumeBackgroundActivityTrait> resume(0);
    DeviceCommandReturn::executeCommand(resume, transport, resumed);
    return result ? resumed : result;
}

} // namespace Operations
