// The flow every controller-command decoder of the diagnostic data shares:
// send the command, and on failure leave its error node in the parent;
// otherwise publish the structure node into the parent and decode the
// reply into it, member by member, for the decoder's enrichments.
#pragma once

#include "operations/diagnostics/data/ReadDeviceDiagnosticInfo.h"
#include "operations/diagnostics/layouts/RegisteredStructures.h"
#include "transport/bmic/BMICDevice.h"
#include "common/bytes/WireBytes.h"
#include "operations/discovery/senses/CommandAnswer.h"

#include <cstddef>

namespace SenseDecoding {

using Operations::answerOf;

using CompositePtr = Common::shared_ptr<Core::AttributeComposite>;

// Publishes a STRUCTURE node named as `structure` is registered into
// `parent` (before it has members) and decodes the `length` bytes at
// `reply` into it as that structure.
CompositePtr decodeInto(const RegisteredStructures::Entry& structure, unsigned char* reply, std::size_t length,
                        const CompositePtr& parent);

// Sends `command` (a record with a `payload`) to `device`. A failed
// command leaves its error node, without variation, and answers an empty
// pointer; a command that completed answers its decoded structure node.
template <class Command>
CompositePtr decodeCommand(Command& command, BMICDevice& device, const RegisteredStructures::Entry& structure,
                           const CompositePtr& parent)
{
    if (!command(device)) {
        Operations::ReadDeviceDiagnosticInfo::CommandError(command, structure.name, parent, nullptr);
        return CompositePtr();
    }
    return decodeInto(structure, command.payload.bytes(), command.payload.size(), parent);
}

} // namespace SenseDecoding
