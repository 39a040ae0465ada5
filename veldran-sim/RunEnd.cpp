#include "veldran-sim/RunEnd.h"

#include "core/devicemodel/DeviceFactory.h"
#include "operations/discovery/logical/BareArrays.h"
#include "schema/logical/Array.h"

namespace SimRunEnd {

void forgetArraysKeptOnlyInMemory()
{
    // The tree owns the arrays; the walk hands them out to be read only.
    for (const Schema::Array* array : Operations::bareArraysBelow(Core::DeviceFactory().pRoot(), false))
        const_cast<Schema::Array*>(array)->isDeleted(true);
}

} // namespace SimRunEnd
