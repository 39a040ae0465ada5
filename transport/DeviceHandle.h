// Device handles: the 27-field text that names every adapter and device the
// framework reaches through the operating system, and its readers.
#pragma once

#include "transport/DeviceHandleFields.h"

#include <string>

namespace Core {
namespace SysMod {

// Splits a handle at each "\r\n" into the table; fields past the 27th are
// ignored, missing ones are empty.
void toPropertyTable(const std::string& handle, std::string (&table)[HandleFieldCount]);
// Joins the 27 fields with "\r\n" between neighbours.
std::string toDeviceInfo(const std::string (&table)[HandleFieldCount]);

// One field of a handle ("" when the handle is shorter).
std::string handleField(const std::string& handle, std::size_t index);

std::string getDeviceUniqueKey(const std::string& handle);
unsigned short getDeviceIndex(const std::string& handle);
// Same adapter key and same address.
bool isSameDevice(const std::string& first, const std::string& second);
unsigned char getDeviceBusIndex(const std::string& handle);
// "SEP" 6, "EXPANDER" 5, "PHYSICAL_DRIVE" 0, "TAPE_DRIVE" 1, otherwise 8.
unsigned short getDeviceType(const std::string& handle);

std::string getSasAddress(const std::string& handle);
// The SAS address as at most 8 bytes into `out` (an 8-byte buffer).
void getSasAddress(const std::string& handle, unsigned char* out);
std::string getParentSasAddress(const std::string& handle);
unsigned char getPhyIdentifier(const std::string& handle);
unsigned char getParentPhyIdentifier(const std::string& handle);

bool isCellBasedSystem();

// The adapter kind of field 20 that a command path dispatches on. A field
// that is empty or not a number is the generic kind (SG_IO), never the
// array-controller kind 0.
unsigned short adapterKindOf(const std::string (&table)[HandleFieldCount]);

} // namespace SysMod
} // namespace Core
