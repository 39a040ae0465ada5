#include "operations/diagnostics/decoders/sensing/SenseDecoding.h"

#include "operations/diagnostics/module/DiagnosticNodes.h"

namespace SenseDecoding {

CompositePtr decodeInto(const char* structureName, unsigned char* reply, std::size_t length,
                        const CompositePtr& parent)
{
    if (!parent)
        return CompositePtr();
    const CompositePtr structure = DiagnosticNodes::addStructure(parent, structureName);
    Operations::ReadDeviceDiagnosticInfo::ProcessStructure(structureName, reply, length, structure);
    return structure;
}

} // namespace SenseDecoding
