// The keys of the saved-report parser's maps; each text equals its name.
#pragma once

namespace KVXSDL_PRIVATE {

// Header values.
extern const char* const APPLICATION_NAME;
extern const char* const APPLICATION_VERSION;
extern const char* const KAVUAPI_VERSION;
extern const char* const TIMESTAMP;
extern const char* const TORNVEX_VERSION;
// The values of one RIS data area.
extern const char* const DEVICE_NAMES;
extern const char* const RIS_SIGNATURE;
extern const char* const CTRL_SERIAL_NUMBER;

} // namespace KVXSDL_PRIVATE
