// The read of a controller record that is to be changed and written back.
// A record goes back to the controller only when every byte of it arrived:
// a cut one would either be sent cut (the controller taking the shorter
// length as the whole record) or padded with bytes it never held.
#pragma once

#include "core/module/KAVUModVocabulary.h"
#include "core/operations/OperationReturn.h"
#include "schema/devices/DeviceCommandReturn.h"
#include "transport/commands/CommandRequests.h"

#include <algorithm>
#include <cstddef>
#include <string>

class WholeRecord {
public:
    // Whether a sense that succeeded holds its whole record: every byte it
    // asked for, and no fewer than the record's own size.
    template <class Sense>
    static bool arrived(const Sense& sense)
    {
        const std::size_t record = std::max<std::size_t>(sense.Request().dataLength,
                                                         sizeof(typename Sense::Payload));
        return sense.payload.size() >= record;
    }

    // Runs `sense` for the operation's return and answers whether the whole
    // record is there to change and write back. A sense the controller
    // answered in part fails `result` as a data under-run, so that nothing
    // is written back after it; a refused sense leaves its own failure.
    template <class Sense, class Transport>
    static bool sense(Sense& sense, Transport& transport, Core::OperationReturn& result)
    {
        if (!DeviceCommandReturn::executeCommand(sense, transport, result))
            return false;
        if (arrived(sense))
            return true;
        markCut(sense, result);
        return false;
    }

private:
    static void markCut(const SCSIStatus& sense, Core::OperationReturn& result)
    {
        namespace Ret = Interface::KAVUMod::OperationReturn;
        result.Receive(Core::Attribute(Ret::ATTR_NAME_SCSI_COMMAND_STATUS,
                                       std::to_string(Interface::SysMod::Command::DataUnderrunStatus)));
        result.Receive(Core::Attribute(Ret::ATTR_NAME_SCSI_STATUS, std::to_string(sense.bScsiStatus())));
        result.Receive(Core::Attribute(Ret::ATTR_NAME_SCSI_SENSE_KEY, std::to_string(sense.bSenseKey())));
        result.Receive(Core::Attribute(Ret::ATTR_NAME_SCSI_ASC, std::to_string(sense.bASC())));
        result.Receive(Core::Attribute(Ret::ATTR_NAME_SCSI_ASCQ, std::to_string(sense.bASCQ())));
        result.Receive(Core::Attribute(Ret::ATTR_NAME_STATUS, Ret::ATTR_VALUE_STATUS_FAILURE));
    }
};
