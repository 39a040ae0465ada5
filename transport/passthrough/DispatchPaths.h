// The paths of the dispatch, one entry each: the kind of command, the
// adapter kind (AdapterKind) and the form of the device's address (Address)
// that choose it, and the handler that serves it. The dispatch routes by
// this table; the first entry that matches a request is its path.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Core {
namespace SysMod {

enum class DispatchCommand { Scsi, Bmic, LogicalIo, Ata };

// The form of an address, by its prefix. An empty address of a device whose
// interface type (InterfaceType) is "SCSI" or "SCSIPT" is a form of its own.
enum class AddressForm { Any, Empty, EmptyOverScsi, Ciss, Bmic, Csmi, Scsi };

enum class DispatchHandler {
    ScsiHandler,      // SCSICommandHandler by kind: the aacraid raw SRB or wrapped SSP, or SG_IO
    CissAddressed,    // the cciss pass-through to the LUN the address names
    CsmiAddressed,    // the CSMI SSP pass-through to the phy and SAS address the address names
    BmicHandler,      // BMICCommandHandler by kind
    LogicalIoHandler, // LogicalIOCommandHandler by kind
    AtaAsScsi,        // an ATA PASS-THROUGH CDB sent along the SCSI paths
    AtaOverSgIo,      // an ATA PASS-THROUGH CDB over SG_IO
    AtaNative,        // the native ATA path, which sends nothing
    None,             // no path: the request fails and nothing is written
};

constexpr int AnyAdapterKind = -1;

struct DispatchPath {
    DispatchCommand command;
    int adapterKind; // AnyAdapterKind: every kind an earlier entry does not take
    AddressForm form;
    DispatchHandler handler;
    // The path's name when it sends the request on; null when the handler
    // refuses it without sending anything.
    const char* name;
};

// Every path, in the order they are matched.
const std::vector<DispatchPath>& dispatchPaths();

// The path of a `command` to a device of `adapterKind` at `address` (and,
// for an empty address, `interfaceType`); a command no entry takes has the
// path of handler None.
const DispatchPath& dispatchPathFor(DispatchCommand command, uint16_t adapterKind, const std::string& address,
                                    const std::string& interfaceType);

} // namespace SysMod
} // namespace Core
