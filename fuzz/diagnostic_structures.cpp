// Any bytes as a controller reply decoded by layout name into the
// diagnostic data tree: the first byte chooses one of the registered
// layouts, the rest is the reply, as long or as short as it comes. Every
// member is read through the bounds-checked reader, so a reply shorter than
// its layout leaves members without values and is never read past its end.
#include "common/containers/Map.h"
#include "core/attributes/AttributeComposite.h"
#include "fuzz/CompositeWalk.h"
#include "fuzz/FuzzInput.h"
#include "operations/diagnostics/module/CommandModule.h"
#include "operations/diagnostics/data/ReadDeviceDiagnosticInfo.h"
#include "operations/diagnostics/layouts/StructureRegistry.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace {

using AttributeMap = Common::map<std::string, Core::AttributeValue>;
using CompositePtr = Common::shared_ptr<Core::AttributeComposite>;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Interface::CommandMod::InitializeModule(false);
    Operations::ReadDeviceDiagnosticInfo registersTheProxies; // once per process
    const StructureRegistry& registry = StructureRegistry::process();
    if (registry.structureCount() == 0)
        return 0;
    FuzzInput input(data, size);
    const StructureInstance& layout = registry.structureAt(input.u8() % registry.structureCount());
    // The reply on the heap at exactly its length.
    std::vector<uint8_t> reply = input.bytes(size);
    AttributeMap map;
    map["ATTR_NAME_NAME"] = Core::AttributeValue(layout.name);
    const CompositePtr structure(new Core::AttributeComposite("ATTR_NAME_STRUCTURE", Core::AttributeValue(map)));
    Operations::ReadDeviceDiagnosticInfo::ProcessStructure(layout.name, reply.empty() ? nullptr : reply.data(),
                                                           reply.size(), structure);
    return walkComposite(structure) == 0 ? 0 : 0;
}
