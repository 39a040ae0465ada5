#include "operations/diagnostics/module/AttributeMembers.h"

#include "operations/diagnostics/module/DiagnosticNodes.h"

namespace AttributeMembers {

void addText(const CompositePtr& section, const char* name, const std::string& value)
{
    DiagnosticNodes::addMember(section, "char []", Core::AttributeValue(static_cast<unsigned long>(value.size())),
                               Core::AttributeValue(name), value);
}

void addPresent(const CompositePtr& section, const Core::Device& device, const Row* rows, std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i)
        if (device.hasAttribute(rows[i].attribute))
            addText(section, rows[i].member, device.getValueFor(rows[i].attribute));
}

} // namespace AttributeMembers
