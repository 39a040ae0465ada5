// The names of the diagnostic module's operations, each a text equal to its
// identifier, grouped by the device class they are registered on.
#pragma once

#include "core/VocabularyText.h"

namespace Interface {
namespace DiagnosticMod {

namespace ArrayController {
VOCABULARY_TEXT(OPERATION_WRITE_RESCAN_PHYSICAL_DEVICES)
VOCABULARY_TEXT(OPERATION_WRITE_SET_PMS_STATE)
VOCABULARY_TEXT(OPERATION_READ_PMS_DATA)
VOCABULARY_TEXT(OPERATION_READ_DEVICE_DIAGNOSTIC_INFO)
VOCABULARY_TEXT(OPERATION_WRITE_RECOVER_CACHE_MODULE)
VOCABULARY_TEXT(OPERATION_READ_DEBUG_LOG)
VOCABULARY_TEXT(OPERATION_READ_CONFIGURATION_DATA)
} // namespace ArrayController

namespace LogicalDrive {
VOCABULARY_TEXT(OPERATION_READ_SSD_CACHE_STATS)
} // namespace LogicalDrive

namespace Array {
VOCABULARY_TEXT(OPERATION_WRITE_REFRESH_LOGICAL_DRIVES)
} // namespace Array

namespace SEP {
VOCABULARY_TEXT(OPERATION_READ_SEP_INFO)
} // namespace SEP

namespace PhysicalDrive {
VOCABULARY_TEXT(OPERATION_WRITE_FAIL_PHYSICAL_DRIVE)
VOCABULARY_TEXT(OPERATION_READ_PHYSICAL_DRIVE_EXTRA_INFO)
} // namespace PhysicalDrive

} // namespace DiagnosticMod
} // namespace Interface
