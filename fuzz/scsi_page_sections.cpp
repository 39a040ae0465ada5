// Any bytes as the answers of a SCSI device to the page sections of the
// diagnostic data: the unit serial number and identification pages, the
// mode pages, the manufacturing buffer of versions and the enclosure
// services configuration and element descriptor pages. Each answer takes
// from the input a status (odd: CHECK CONDITION), a length and that many
// bytes, cut to the room the command gives.
#include "fuzz/AnsweringScsiDevice.h"
#include "fuzz/FuzzInput.h"
#include "operations/diagnostics/data/ReadDeviceDiagnosticInfo.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using Operations::ReadDeviceDiagnosticInfo;
    FuzzInput input(data, size);
    AnsweringScsiDevice device(input);
    const ReadDeviceDiagnosticInfo::CompositePtr parent(new Core::AttributeComposite());
    ReadDeviceDiagnosticInfo::GetVPDPage80(device, parent);
    ReadDeviceDiagnosticInfo::GetVPDPage83(device, parent);
    ReadDeviceDiagnosticInfo::GetModeSense(device, parent);
    ReadDeviceDiagnosticInfo::GetEnclosureSubcomponentVersions(device, parent);
    ReadDeviceDiagnosticInfo::GetEnclosureSubcomponentVersions2(device, parent);
    return 0;
}
