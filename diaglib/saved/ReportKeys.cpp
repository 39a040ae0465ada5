/*
 * Defines the map keys once, so that the parser storing a value and the outputs looking it up
 * share a single spelling of each key.
 */
#include "diaglib/saved/ReportKeys.h"

namespace KVXSDL_PRIVATE {

const char* const APPLICATION_NAME = "APPLICATION_NAME";
const char* const APPLICATION_VERSION = "APPLICATION_VERSION";
const char* const KAVUAPI_VERSION = "KAVUAPI_VERSION";
const char* const TIMESTAMP = "TIMESTAMP";
const char* const TORNVEX_VERSION = "TORNVEX_VERSION";
const char* const DEVICE_NAMES = "DEVICE_NAMES";
const char* const RIS_SIGNATURE = "RIS_SIGNATURE";
const char* const CTRL_SERIAL_NUMBER = "CTRL_SERIAL_NUMBER";

} // namespace KVXSDL_PRIVATE
