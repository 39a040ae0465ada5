#include "transport/CommandEntryPoints.h"

#include "common/Conversion.h"
#include "transport/CommandAccess.h"
#include "transport/CommandDispatch.h"
#include "transport/DeviceHandle.h"
#include "transport/SCSICommandHandler.h"
#include "transport/StorageAdapterType.h"

namespace Interface {
namespace SysMod {
namespace Command {

namespace {

// Splits the handle, opens its node (read-only for a command that only
// reads, read-write otherwise) and runs the dispatch; a node that failed to
// open is handed on so the path records its errno.
template <typename Request>
bool dispatch(const std::string& handle, Request& request,
              bool (*send)(Core::SysMod::OpenDeviceNode&, Core::SysMod::PropertyTable&, Request&))
{
    Core::SysMod::PropertyTable table;
    Core::SysMod::toPropertyTable(handle, table);
    Core::SysMod::OpenDeviceNode node(table, onlyReads(request));
    return send(node, table, request);
}

} // namespace

bool SendBMICCommand(const std::string& handle, BMICRequest& request)
{
    return dispatch(handle, request, &Core::SysMod::SendBMICCommandEx);
}

bool SendSCSICommand(const std::string& handle, SCSIRequest& request)
{
    return dispatch(handle, request, &Core::SysMod::SendSCSICommandEx);
}

bool SendATACommand(const std::string& handle, ATARequest& request)
{
    return dispatch(handle, request, &Core::SysMod::SendATACommandEx);
}

bool SendNVMECommand(const std::string& handle, NVMERequest& request)
{
    return dispatch(handle, request, &Core::SysMod::SendNVMECommandEx);
}

bool SendCSMICommand(const std::string& handle, CSMIRequest& request)
{
    return dispatch(handle, request, &Core::SysMod::SendCSMICommandEx);
}

bool SendSMPCommand(const std::string& handle, SMPRequest& request)
{
    return dispatch(handle, request, &Core::SysMod::SendSMPCommandEx);
}

bool SendLogicalIOCommand(const std::string& handle, LogicalIORequest& request)
{
    return dispatch(handle, request, &Core::SysMod::SendLogicalIOCommandEx);
}

bool CanSendSMPCommand(const std::string& handle)
{
    Core::SysMod::PropertyTable table;
    Core::SysMod::toPropertyTable(handle, table);
    return Core::SysMod::adapterKindOf(table) ==
               Discovery::StorageAdapterAac &&
           table[Core::SysMod::HandleField::DeviceType] == "EXPANDER";
}

bool SendRegNewDiskMessage(const std::string& handle)
{
    Core::SysMod::PropertyTable table;
    Core::SysMod::toPropertyTable(handle, table);
    Core::SysMod::OpenDeviceNode node(table, false);
    Core::SysMod::SCSICommandHandler scsi;
    return scsi.SendRegNewDisk(node, Core::SysMod::adapterKindOf(table));
}

} // namespace Command
} // namespace SysMod
} // namespace Interface
