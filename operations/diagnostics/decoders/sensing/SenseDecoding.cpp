/*
 * Publishes a named structure node and has the reply decoded into it, returning the node so that
 * callers can add to it.
 */
#include "operations/diagnostics/decoders/sensing/SenseDecoding.h"

#include "operations/diagnostics/module/DiagnosticNodes.h"

namespace SenseDecoding {

CompositePtr decodeInto(const RegisteredStructures::Entry& structure, unsigned char* reply, std::size_t length,
                        const CompositePtr& parent)
{
    // Without a parent the reply is not decoded at all.
    if (!parent)
        return CompositePtr();
    const CompositePtr node = DiagnosticNodes::addStructure(parent, structure.name);
    Operations::ReadDeviceDiagnosticInfo::ProcessStructure(structure.name, reply, length, node);
    return node;
}

} // namespace SenseDecoding
