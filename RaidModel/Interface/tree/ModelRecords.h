// Records of the library core and of the back ends that controller and
// device operations take or fill; the model only passes them on.
#pragma once

#include <vector>

class GenericRecord;
class Progress;
class ProgressCollection;
class SmpCommand;
class StorEventCollection;
struct BuOperationResponseStruct;
struct ERROR_TUNABLE_PARAM_STRUCT;
struct FairnessParamDetails;
struct HARDWARE_DIAG_STATUS_STRUCT;
struct PERF_MODE_PARAMS;
struct _DFE_RESP_STRUCT;
struct _PBSI_REQ_RESP_STRUCT;
struct _SERDES_REQ_RESP_STRUCT;
