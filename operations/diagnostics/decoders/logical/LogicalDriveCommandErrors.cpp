/*
 * Compiles the single shared copy of CommandError for each of the four logical-drive reads, which
 * the header's extern declarations tell other files not to instantiate. A read declared extern
 * there needs its matching line here, or linking can fail.
 */
#include "operations/diagnostics/decoders/logical/LogicalDriveCommandErrors.h"

namespace Operations {
template void ReadDeviceDiagnosticInfo::CommandError<LogicalDriveDiagnosticRecords::Identify>(
    LogicalDriveDiagnosticRecords::Identify&, char const*, CompositePtr, char const*);
template void ReadDeviceDiagnosticInfo::CommandError<LogicalDriveDiagnosticRecords::Configuration>(
    LogicalDriveDiagnosticRecords::Configuration&, char const*, CompositePtr, char const*);
template void ReadDeviceDiagnosticInfo::CommandError<LogicalDriveDiagnosticRecords::Status>(
    LogicalDriveDiagnosticRecords::Status&, char const*, CompositePtr, char const*);
template void ReadDeviceDiagnosticInfo::CommandError<LogicalDriveDiagnosticRecords::MirrorPairs>(
    LogicalDriveDiagnosticRecords::MirrorPairs&, char const*, CompositePtr, char const*);
} // namespace Operations
