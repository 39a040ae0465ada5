// The sections of the device status messages, one per device kind: each
// reads the device's attributes (a logical drive also its array's) and
// adds its messages to the lists, in the order its tests run.
#pragma once

#include "common/containers/SharedPtr.h"
#include "core/devicemodel/Device.h"
#include "diaglib/present/StatusRows.h"

#include <vector>

namespace KVXSDL_PRIVATE {

using StatusSection = void (*)(const Common::shared_ptr<Core::Device>& device, StatusLists& lists);

void logicalDriveStatus(const Common::shared_ptr<Core::Device>& device, StatusLists& lists);
void physicalDriveStatus(const Common::shared_ptr<Core::Device>& device, StatusLists& lists);
void arrayStatus(const Common::shared_ptr<Core::Device>& device, StatusLists& lists);
void storageEnclosureStatus(const Common::shared_ptr<Core::Device>& device, StatusLists& lists);
// A controller that failed: its one lockup message.
void failedControllerStatus(const Common::shared_ptr<Core::Device>& device, StatusLists& lists);
// An array controller: the state and redundancy rows when its status is
// not OK (the cache-problem state handing over to the cache-state
// sections), then every section that all array controllers get.
void arrayControllerStatus(const Common::shared_ptr<Core::Device>& device, StatusLists& lists);

// The controller's cache state (cache-problem state only) and cache status.
void cacheStateStatus(const Common::shared_ptr<Core::Device>& device, StatusLists& lists);
void cacheStatusStatus(const Common::shared_ptr<Core::Device>& device, StatusLists& lists);
// The controller's power, mode, flash, NVRAM, configuration and cache
// notices, then its encryption messages.
void controllerNoticeStatus(const Common::shared_ptr<Core::Device>& device, StatusLists& lists);
void encryptionStatus(const Common::shared_ptr<Core::Device>& device, StatusLists& lists);

// The controller sections, in the order they run: those the cache-problem
// state leads to (the cache-state rows), and those every array controller
// gets after its state rows (cache status, battery, power, mode, NVRAM,
// configuration, encryption). Each section joins its list here.
const std::vector<StatusSection>& cacheProblemSections();
const std::vector<StatusSection>& everyControllerSections();

} // namespace KVXSDL_PRIVATE
