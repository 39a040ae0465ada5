// The named firmware structure layouts the command module registers, in
// groups of related buffers, each group a table of layouts in one source
// file. The registration walks the groups in a fixed order (see
// CommandModule.cpp), nested layouts before the layouts that hold them.
#pragma once

#include "transport/StructureLayout.h"

#include <cstddef>

namespace StructureLayouts {

struct Group {
    const StructureLayout::Structure* structures;
    std::size_t count;
};

// Identify controller, controller parameters, cache configuration status,
// the transfer descriptor and the logical-unit cache records.
extern const StructureLayout::Structure ControllerIdentifyLayouts[];
extern const std::size_t ControllerIdentifyLayoutsCount;

// Every group, in registration order.
const Group* registrationOrder(std::size_t& count);

} // namespace StructureLayouts
