// How a SATA drive's SMART attributes are read by the maker of the drive:
// the vendor group a solid-state drive belongs to (by its vendor, model and
// firmware-level texts), the attribute names the group uses, the width its
// maker gives each raw value, and for some groups the attributes that
// measure wear and written data, from which a remaining-life estimate is
// made.
#pragma once

#include "RaidModel/Implementation/Qor/translations/QorSmartNameMaps.h"

#include <cstdint>
#include <map>
#include <string>

enum class SmartVendorGroup { None, Intel, Zorvik, Ocz, Toshiba, SandForce, Samsung };

// The first group whose test the drive's texts pass; None for a drive that
// spins or passes none.
SmartVendorGroup smartVendorGroup(bool nonSpinning, const char* vendor, const char* model, const char* firmwareLevel);

// The raw value cut to the width the maker uses for attribute `id`.
void getGenericSmartRawValue(unsigned long long& raw, unsigned char id);
void getToshibaSSDRawValue(unsigned long long& raw, unsigned char id);
void getSandForceSSDRawValue(unsigned long long& raw, unsigned char id);
void getSamsungSSDRawValue(unsigned long long& raw, unsigned char id);

struct SmartVendorRules {
    SmartVendorGroup group;
    std::map<std::string, const char*> QorSmartNameMaps::*names;
    void (*cutRawValue)(unsigned long long& raw, unsigned char id);
    // Groups with a remaining-life estimate: the attribute counting written
    // data in units of 32 MiB and the normalised wear indicator (0: none).
    uint8_t writtenId;
    uint8_t wearId;
    // The wear indicator's id is passed to the controller.
    bool setsWearOut;
};

const SmartVendorRules& smartVendorRules(SmartVendorGroup group);

constexpr uint8_t SmartPowerOnHoursId = 0x09;

// Remaining-life estimates from the power-on hours, the written GiB and the
// normalised wear value (100 when new).
struct SmartLongevity {
    double powerOnHoursBased = 0;
    double futureWritesBased = 0;
};
SmartLongevity smartLongevity(double powerOnHours, double writtenGiB, unsigned wear);

// Written GiB from a raw count of 32 MiB units.
double smartWrittenGiB(unsigned long long raw);
