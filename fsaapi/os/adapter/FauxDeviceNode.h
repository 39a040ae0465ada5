// The aacraid device-node check and the SCSI device list's second-family
// controllers.
#pragma once

struct FAUX_COMM_CONTEXT;

// Makes the node at `path` exist with the aacraid major number, or removes
// it when the driver has no such adapter; records the SCSI host number.
void faux_CheckDeviceNode(const char* path, FAUX_COMM_CONTEXT* communication);
// True when a line of the SCSI device list names a second-family controller.
bool CheckForBelvarDriver(const char* listPath, const char* modelText, const char* vendorText);
