// What the undo records of logical-drive creation and deletion share when
// they replay a change: they find their devices afresh in the framework's
// tree by unique identifier and drive number, and perform the creation or
// the deletion by name without a history entry of its own.
#pragma once

#include "common/containers/SharedPtr.h"
#include "core/devicemodel/Device.h"

#include <cstdint>
#include <string>

namespace HistoryReplay {

using DevicePtr = Common::shared_ptr<Core::Device>;

// The one device of the whole tree whose unique identifier is `id`; empty
// when none or several carry it.
DevicePtr uniqueDevice(const std::string& id);

// The first device below `controller` with that unique identifier.
DevicePtr firstBelow(const DevicePtr& controller, const std::string& id);

// The logical drives below `controller` numbered `number`.
Core::DeviceList logicalDrivesNumbered(const DevicePtr& controller, uint32_t number);

// The creation arguments of a recorded drive; an empty text is not passed,
// so the creation takes its default.
struct Geometry {
    std::string volumeVisible;
    std::string raidLevel;
    std::string stripeSize;
    std::string sectors;
    std::string useableBlocks;
    std::string arrayAccelerator;
};

// Performs the creation on `array` with `geometry`; true with the number
// the creation chose.
bool create(const DevicePtr& array, const Geometry& geometry, uint32_t& number);

// Performs the deletion of the one logical drive numbered `number` below
// `controller`; false when there is not exactly one or it does not offer
// the deletion.
bool remove(const DevicePtr& controller, uint32_t number);

} // namespace HistoryReplay
