// The identity of the one OEM enclosure family whose SES processors report
// their serial number on the String In page and their base WWN in the
// vendor-specific part of the Configuration page, and whose processors of
// one enclosure may report different logical identifiers.
#pragma once

namespace SESOemIdentity {

// True when `vendor` is the OEM's vendor identification.
bool isOemVendor(const char* vendor);
// True when the vendor and product are those of an enclosure whose serial
// number comes from the String In page.
bool takesSerialNumberFromStringIn(const char* vendor, const char* product);
// True when the vendor and product are those of an enclosure whose WWN
// comes from the Configuration page.
bool takesWwnFromConfiguration(const char* vendor, const char* product);

}  // namespace SESOemIdentity
