#include "operations/config/tape/TapeQbrmModePage.h"

#include "schema/devices/DeviceCommandReturn.h"
#include "transport/commands/CommandTransports.h"
#include "transport/scsi/ScsiCommandRecords.h"

namespace Operations {
namespace TapeQbrm {

void buildParameterList(bool enable, unsigned char (&list)[ParameterListLength])
{
    list[0] = 0x00; // mode data length: reserved in MODE SELECT
    list[1] = 0x00; // medium type
    list[2] = 0x00; // device-specific parameter
    list[3] = 0x00; // block descriptor length: none follows
    list[4] = 0x3E; // page code, parameters-savable bit clear
    list[5] = 0x02; // page length
    list[6] = enable ? 0x01 : 0x00;
    list[7] = 0x00;
}

bool sendModePage(SCSIDevice& drive, bool enable, Core::OperationReturn& result)
{
    unsigned char list[ParameterListLength];
    buildParameterList(enable, list);
    ModeSelect6 select(list, ParameterListLength);
    return DeviceCommandReturn::executeCommand(select, drive, result);
}

} // namespace TapeQbrm
} // namespace Operations
