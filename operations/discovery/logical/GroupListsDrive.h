// Whether a drive group (mirror or parity group) lists a physical drive
// among its member drive numbers.
#pragma once

#include "common/containers/Algorithms.h"
#include "common/containers/SharedPtr.h"
#include "core/devicemodel/Device.h"
#include "schema/drives/PhysicalDrive.h"

namespace Operations {

template <class Group>
bool groupListsDrive(const Common::shared_ptr<Core::Device>& group, const Common::shared_ptr<Core::Device>& candidate)
{
    const auto* members = dynamic_cast<const Group*>(group.get());
    const auto* drive = dynamic_cast<const Schema::PhysicalDrive*>(candidate.get());
    if (members == nullptr || drive == nullptr)
        return false;
    const Common::list<unsigned short>& drives = members->groupList();
    return Common::find(drives.begin(), drives.end(), drive->physicalDriveNumber()) != drives.end();
}

} // namespace Operations
