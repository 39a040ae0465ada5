// Device handles: the 27-field text that names every adapter and device the
// framework reaches through the operating system, and its readers.
#pragma once

#include "transport/handles/DeviceHandleFields.h"

#include <initializer_list>
#include <string>
#include <string_view>

namespace Core {
namespace SysMod {

// Splits a handle at each "\r\n" into the table; fields past the 27th are
// ignored, missing ones are empty.
void toPropertyTable(const std::string& handle, std::string (&table)[HandleFieldCount]);
// The same split as views into the handle, with no text copied: valid as
// long as the handle is.
void toFieldViews(const std::string& handle, std::string_view (&fields)[HandleFieldCount]);
// Joins the 27 fields with "\r\n" between neighbours.
std::string toDeviceInfo(const std::string (&table)[HandleFieldCount]);

// A field of a handle being made: its index and its text.
struct HandleFieldText {
    std::size_t index;
    std::string_view text;
};
// The handle whose listed fields hold their texts and all others are empty,
// made in one allocation: what toDeviceInfo makes of a table holding them.
// The fields are listed in ascending order of index, each at most once; one
// out of order or past the last index is left out.
std::string joinHandleFields(std::initializer_list<HandleFieldText> fields);

// One field of a handle ("" when the handle is shorter); and the same as a
// view into the handle, valid as long as the handle is.
std::string handleField(const std::string& handle, std::size_t index);
std::string_view handleFieldView(const std::string& handle, std::size_t index);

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

// The adapter kind (AdapterKind field) that a command path dispatches on. A field
// that is empty or not a number is the generic kind (SG_IO), never the
// array-controller kind 0.
unsigned short adapterKindOf(const std::string (&table)[HandleFieldCount]);

} // namespace SysMod
} // namespace Core
