// The sections of the device status messages, one per device kind: each
// reads the device's attributes (a logical drive also its array's) and
// adds its messages to the lists, in the order its tests run.
#pragma once

#include "common/SharedPtr.h"
#include "core/Device.h"
#include "diaglib/present/StatusRows.h"

namespace KVXSDL_PRIVATE {

using StatusSection = void (*)(const Common::shared_ptr<Core::Device>& device, StatusLists& lists);

void logicalDriveStatus(const Common::shared_ptr<Core::Device>& device, StatusLists& lists);
void physicalDriveStatus(const Common::shared_ptr<Core::Device>& device, StatusLists& lists);
void arrayStatus(const Common::shared_ptr<Core::Device>& device, StatusLists& lists);
void storageEnclosureStatus(const Common::shared_ptr<Core::Device>& device, StatusLists& lists);

} // namespace KVXSDL_PRIVATE
