// The one MODE SELECT (6) a tape drive's quick bootable recovery mode is
// switched with: no block descriptor and the two-byte vendor page 3Eh whose
// bit 0 is the mode's enable bit. No page is read first.
#pragma once

#include "core/operations/OperationReturn.h"

class SCSIDevice;

namespace Operations {
namespace TapeQbrm {

constexpr unsigned char ParameterListLength = 8;

// The 8-byte parameter list: 00 00 00 00 3E 02 <enable> 00.
void buildParameterList(bool enable, unsigned char (&list)[ParameterListLength]);

// Sends the list to the drive; the result keeps the first failure's status
// attributes, and nothing is sent once it holds one.
bool sendModePage(SCSIDevice& drive, bool enable, Core::OperationReturn& result);

} // namespace TapeQbrm
} // namespace Operations
