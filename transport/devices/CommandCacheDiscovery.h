// The discovery fronts of the command cache, used by the device iterators:
// with the cache on, the adapter lists of the first adapter discovery and,
// per enabled controller, its logical-device, physical-device and volume
// lists are kept and copied out again.
#pragma once

#include "common/containers/List.h"
#include "common/containers/Map.h"
#include "transport/handles/PhysicalDeviceType.h"
#include "transport/adapters/StorageAdapterDiscovery.h"

#include <string>

void ProcessStorageAdapterIterator(Common::list<std::string>& controllers, Common::list<std::string>& csmiAdapters,
                                   Common::list<std::string>& nvmeAdapters, Common::list<std::string>& otherAdapters,
                                   Interface::SysMod::Discovery::StorageAdapterDiscoveryPredicate& predicate);
void ProcessLogicalDeviceIterator(const std::string& handle, Common::list<std::string>& external,
                                  Common::map<unsigned short, std::string>& local);
void ProcessPhysicalDeviceIterator(const std::string& handle,
                                   Common::map<unsigned short, Common::list<std::string>>& byType);
void ProcessStorageVolumeIterator(const std::string& handle, Common::list<std::string>& volumes);
void ProcessMaskedLogicalDevice(const std::string& handle, unsigned short number,
                                Common::map<unsigned short, std::string>& local);
void ProcessMaskedPhysicalDevice(const std::string& handle, unsigned short number,
                                 Interface::SysMod::Discovery::EnPhysicalDeviceType type,
                                 Common::list<std::string>& list);
