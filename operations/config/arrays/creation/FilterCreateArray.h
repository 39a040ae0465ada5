// Whether a new array can be made on a controller, and if not why: the
// controller must not be in HBA mode, must allow volume creation under
// encryption, must be working and unlocked, must be below its array and
// logical-drive limits, and must have an unassigned drive that can be
// used. Applied to the controller (or the storage system of a device below
// it); it only reads attributes.
#pragma once

#include "core/filters/Filter.h"

class FilterCreateArray : public Core::Filter {
public:
    // The first failing test decides the answer. Without a BMIC storage
    // system there are no limits to read and the array-count reason is
    // given, as for a controller that allows no logical unit.
    Core::FilterReturn applyImpl(Common::shared_ptr<Core::Device> device) const override;
};
