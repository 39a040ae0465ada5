// The controller hardware log as a fixed report on the configuration
// stream, and the texts of its component types and states.
#pragma once

#include "RaidModel/Interface/tree/ModelEnums.h"

#include <cstdint>

// The state of a hardware component as the controller's log reports it.
enum EnumHardwareStatus : int32_t {};

const char* getHardwareTypeString(EnumHardwareType type);
const char* getHardwareStatusString(EnumHardwareStatus status);

// `text` is the log's XML of `length` bytes in a writable buffer (the
// parser works in place). Elements after the end tag of the log, and
// anything after a tag the parser refuses, print nothing.
void printHardwareLog(char* text, unsigned long length);
