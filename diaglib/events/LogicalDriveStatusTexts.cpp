// The texts of a logical drive's status code and of its spare-status bits,
// as a logical-drive state change event carries them.
#include "diaglib/events/EventDecoding.h"

#include <cstddef>

namespace KVXSDL_PRIVATE {

namespace {

constexpr const char* kLogicalDriveStatusTexts[] = {
    "Logical drive OK",
    "Logical drive failed",
    "Logical drive not configured",
    "Logical drive is degraded",
    "Logical drive is ready for recovery operation",
    "Logical drive is currently recovering",
    "Wrong physical drive was replaced",
    "A physical drive is not properly connected",
    "Hardware is overheating",
    "Hardware has overheated",
    "Logical drive is currently expanding",
    "Logical drive is not yet available",
    "Logical drive is queued for expansion",
    "Logical drive is disabled due to a SCSI ID conflict",
    "Logical drive has been ejected via the Eject/Accept Drives command",
    "Logical drive is undergoing a background erase process",
};

// Bits 0 to 5 in order; bits 6 and 7 have no text.
constexpr const char* kSpareStatusBitTexts[] = {
    "One or more spare drive(s) assigned.",
    "Online spare drive is rebuilding.",
    "At least one activated online spare drive is completely rebuilt.",
    "At least one activated online spare drive has failed.",
    "At least one designated physical drive is currently activated as an online spare for this logical drive.",
    ("At least one of the physical drives designated as an online spare drive has not been activated and is "
     "currently available for activation."),
};

} // namespace

std::string DecodeLDStatus(const unsigned char& status)
{
    if (status < sizeof kLogicalDriveStatusTexts / sizeof kLogicalDriveStatusTexts[0])
        return kLogicalDriveStatusTexts[status];
    return "Unknown";
}

std::string DecodeSpareStatus(const unsigned char& status)
{
    if (status == 0)
        return "No spare configured";
    std::string text;
    for (std::size_t bit = 0; bit < sizeof kSpareStatusBitTexts / sizeof kSpareStatusBitTexts[0]; ++bit)
        if (status & (1u << bit))
            text += kSpareStatusBitTexts[bit];
    return text;
}

} // namespace KVXSDL_PRIVATE
