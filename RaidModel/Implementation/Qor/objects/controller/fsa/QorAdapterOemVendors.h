// The OEM rows that decide how an enumeration type text is split into the
// controller's vendor and model texts, and the controllers that build no
// RAID 50. Both are data; a row names its OEM type or controller by text.
#pragma once

#include <cstddef>
#include <cstdint>

struct QorOemVendorRow {
    uint32_t oemType;
    // The vendor word of an OEM that sells the controller under its name;
    // the type text gets it as vendor unless the text already begins with it.
    const char* vendorWord;
    // For the maker's own OEM type: a text beginning with the model prefix
    // or the family word gets the maker's name as vendor, the whole text as
    // model.
    const char* modelPrefix;
    const char* familyWord;
    const char* makerName;
};

struct QorNoRaid50Row {
    const char* model;
    const char* vendor;
};

// The row of `oemType`, or null.
const QorOemVendorRow* findOemVendorRow(uint32_t oemType);
// True when a controller of that model and vendor text is listed as one
// that builds no RAID 50.
bool isListedWithoutRaid50(const char* model, const char* vendor);
