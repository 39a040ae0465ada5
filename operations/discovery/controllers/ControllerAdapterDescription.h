// What controller discovery reads out of an array-controller adapter's
// description (its 27 handle fields): the identifier that keeps a
// controller the same device across discoveries, the location held in the
// slot descriptor, and the firmware version text of the identify reply.
#pragma once

#include "transport/handles/DeviceHandleFields.h"

#include <string>

namespace Operations {

// The standard CRC-32 (start value 0) over a 256-byte zero-filled buffer
// holding the first 255 characters of Trim(serial) ":" slot ":" PCI
// location ":" base identifier, as unsigned decimal text.
std::string controllerIdentifier(const std::string (&fields)[Core::SysMod::HandleFieldCount]);

// The slot descriptor's values, each with its start value. Kinds: "S:slot",
// "T:blade slot:slot", "M:root port:slot:cabinet:blade:mezzanine",
// "C:cabinet:cell:I/O cabinet:I/O bay:I/O chassis:slot"; a missing
// separator makes the rest of the text every remaining value.
struct SlotDescriptor {
    std::string kind;
    std::string slot = "UNKNOWN";
    std::string bladeSlot = "NA";
    std::string rootPort = "UNKNOWN";
    std::string cabinet = "UNKNOWN";
    std::string blade = "UNKNOWN";
    std::string mezzanine = "UNKNOWN";
    std::string cell = "UNKNOWN";
    std::string ioCabinet = "UNKNOWN";
    std::string ioBay = "UNKNOWN";
    std::string ioChassis = "UNKNOWN";
    std::string cellSlot = "UNKNOWN"; // the slot of a C descriptor

    // "UNKNOWN" leaves every start value.
    static SlotDescriptor parse(const std::string& descriptor);
};

// The running firmware version of the identify reply's 4 version bytes,
// cut at the first zero byte. For the firmware family whose versions are
// four digits, a trimmed text of exactly 4 characters reads as major and
// minor: "0123" as "1.23", "1234" as "12.34".
std::string firmwareVersionText(const std::string& family, const unsigned char (&version)[4]);

// The adapter status text's lockup code (characters from index 7 on, in
// hexadecimal) as decimal text; empty when the status is 7 characters or
// shorter or the code longer than 8 digits.
std::string lockupCodeText(const std::string& status);

} // namespace Operations
