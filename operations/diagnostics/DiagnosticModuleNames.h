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
} // namespace ArrayController

namespace PhysicalDrive {
VOCABULARY_TEXT(OPERATION_WRITE_FAIL_PHYSICAL_DRIVE)
} // namespace PhysicalDrive

} // namespace DiagnosticMod
} // namespace Interface
