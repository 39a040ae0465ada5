#include "transport/passthrough/CommandEntryPoints.h"

#include "common/text/Conversion.h"
#include "transport/passthrough/CommandAccess.h"
#include "transport/passthrough/CommandDispatch.h"
#include "transport/handles/DeviceHandle.h"
#include "transport/passthrough/SCSICommandHandler.h"
#include "transport/handles/StorageAdapterType.h"

namespace Interface {
namespace SysMod {
namespace Command {

namespace {

// Splits the handle, opens its node (read-only for a command that only
// reads, read-write otherwise) and runs the dispatch; a node that failed to
// open is handed on so the path records its errno.
//
// The fields of a handle depend on its text alone, and a listing sends
// most of its commands through a few handles (every BMIC command of a
// controller through the controller's, a drive's SCSI commands one after
// the other through the drive's): each thread keeps, per kind of command,
// the fields of the last handle it split, for the next command of that kind
// through the same text, so that the SCSI commands to a drive leave the
// controller's fields to its next BMIC command. A command sent while
// another of its kind is being dispatched on the thread splits its handle
// for itself.
struct SplitHandle {
    std::string handle;
    Core::SysMod::PropertyTable table;
    bool split = false;
    bool inUse = false;
};

class HandleInUse {
public:
    explicit HandleInUse(SplitHandle& kept) : m_kept(kept) { m_kept.inUse = true; }
    ~HandleInUse() { m_kept.inUse = false; }
    HandleInUse(const HandleInUse&) = delete;
    HandleInUse& operator=(const HandleInUse&) = delete;

private:
    SplitHandle& m_kept;
};

template <typename Request>
bool dispatch(const std::string& handle, Request& request,
              bool (*send)(Core::SysMod::OpenDeviceNode&, Core::SysMod::PropertyTable&, Request&))
{
    thread_local SplitHandle lastHandle;
    SplitHandle& kept = lastHandle;
    if (kept.inUse) {
        Core::SysMod::PropertyTable table;
        Core::SysMod::toPropertyTable(handle, table);
        Core::SysMod::OpenDeviceNode node(table, onlyReads(request));
        return send(node, table, request);
    }
    const HandleInUse inUse(kept);
    if (!kept.split || kept.handle != handle) {
        kept.split = false;
        Core::SysMod::toPropertyTable(handle, kept.table);
        kept.handle = handle;
        kept.split = true;
    }
    Core::SysMod::OpenDeviceNode node(kept.table, onlyReads(request));
    return send(node, kept.table, request);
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
    request.senseReturned = 0;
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
