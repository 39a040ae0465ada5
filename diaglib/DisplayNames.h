// The texts by which reports and progress texts name a device, each built
// from the string attributes of one framework device (and, for an
// enclosure processor, its parent's type), and the capacity text of a
// byte count. They only read attributes and always answer a text.
#pragma once

#include "common/containers/SharedPtr.h"
#include "core/devicemodel/Device.h"

#include <string>

namespace KVXCOMMON {

std::string GetControllerName(Common::shared_ptr<Core::Device> device);
std::string GetPhysicalOrTapeDriveName(Common::shared_ptr<Core::Device> device);
std::string GetStorageEnclosureName(Common::shared_ptr<Core::Device> device);
std::string GetSEPName(Common::shared_ptr<Core::Device> device);
std::string GetLogicalDriveName(Common::shared_ptr<Core::Device> device);
std::string GetArrayName(Common::shared_ptr<Core::Device> device);
std::string GetStorageVolumeName(Common::shared_ptr<Core::Device> device);

// Decimal units, truncated: whole gigabytes below 10^12 bytes, else
// terabytes with at most one decimal ("1.2 TB", "2 TB").
std::string ByteToMarketingSize(const unsigned long long& bytes);

} // namespace KVXCOMMON
