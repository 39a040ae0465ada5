// The four reads of a logical drive's diagnostic data and the records they
// return: identify logical drive (BMIC 10h, "IDENTIFY_LOGICAL_DRIVE"),
// sense logical drive configuration (50h, "LOGICAL_DRIVE_CONFIG"), sense
// logical drive status (12h, "LOGICAL_DRIVE_STATUS") and mirror drive pair
// information (5Dh, "MIRROR_DRIVE_PAIR_INFO"). When one fails, its record
// is noted in the diagnostic data with
// ReadDeviceDiagnosticInfo::CommandError over the command itself: a
// STRUCTURE node of the record's name holding the low-level status alone
// (the command never reached the controller) or the five status values
// of the controller's answer. The four instances are built once here.
#pragma once

#include "operations/diagnostics/data/ReadDeviceDiagnosticInfo.h"
#include "operations/diagnostics/layouts/RegisteredStructures.h"
#include "transport/bmic/BmicCommandTemplates.h"

namespace LogicalDriveDiagnosticRecords {

using Identify = SenseLogicalDriveCommand<IdentifyLogicalDriveTrait>;
using Configuration = SenseLogicalDriveCommand<SenseLogicalDriveConfigurationTrait>;
using Status = SenseLogicalDriveCommand<SenseLogicalDriveStatusTrait>;
using MirrorPairs = SenseLogicalDriveCommand<MirrorDrivePairInfoTrait>;

// The record each read returns, in the order the reads are sent.
inline constexpr const RegisteredStructures::Entry& IdentifyRecord =
    RegisteredStructures::registered("IDENTIFY_LOGICAL_DRIVE");
inline constexpr const RegisteredStructures::Entry& ConfigurationRecord =
    RegisteredStructures::registered("LOGICAL_DRIVE_CONFIG");
inline constexpr const RegisteredStructures::Entry& StatusRecord =
    RegisteredStructures::registered("LOGICAL_DRIVE_STATUS");
inline constexpr const RegisteredStructures::Entry& MirrorPairsRecord =
    RegisteredStructures::registered("MIRROR_DRIVE_PAIR_INFO");

} // namespace LogicalDriveDiagnosticRecords

namespace Operations {
extern template void ReadDeviceDiagnosticInfo::CommandError<LogicalDriveDiagnosticRecords::Identify>(
    LogicalDriveDiagnosticRecords::Identify&, char const*, CompositePtr, char const*);
extern template void ReadDeviceDiagnosticInfo::CommandError<LogicalDriveDiagnosticRecords::Configuration>(
    LogicalDriveDiagnosticRecords::Configuration&, char const*, CompositePtr, char const*);
extern template void ReadDeviceDiagnosticInfo::CommandError<LogicalDriveDiagnosticRecords::Status>(
    LogicalDriveDiagnosticRecords::Status&, char const*, CompositePtr, char const*);
extern template void ReadDeviceDiagnosticInfo::CommandError<LogicalDriveDiagnosticRecords::MirrorPairs>(
    LogicalDriveDiagnosticRecords::MirrorPairs&, char const*, CompositePtr, char const*);
} // namespace Operations
