#include "core/devicemodel/DeviceOperation.h"

#include "core/capabilities/Capability.h"
#include "core/filters/Filter.h"
#include "core/filters/FilterReturn.h"
#include "core/operations/OperationContext.h"
#include "core/operations/SecretArguments.h"

namespace Core {

namespace {

// An argument the operation lets go of: a secret's value is wiped first.
void letGo(DeviceOperation::Argument& argument)
{
    if (isSecretArgument(argument.second.first))
        argument.second.second.wipe();
}

} // namespace

DeviceOperation::DeviceOperation(unsigned int typeModifier)
    : m_typeModifier(static_cast<EnTypeModifier>(typeModifier))
{
}

DeviceOperation::~DeviceOperation() { ClearArgumentList(); }

bool DeviceOperation::runsTopDown() const
{
    return (m_typeModifier & (TYPE_MODIFIER_TOP_DOWN | TYPE_MODIFIER_TOP_DOWN_ALSO)) != 0;
}

bool DeviceOperation::runsInAssociationPass() const
{
    return (m_typeModifier & TYPE_MODIFIER_ASSOCIATION) != 0;
}

bool DeviceOperation::runsBottomUp() const
{
    return (m_typeModifier & TYPE_MODIFIER_BOTTOM_UP) != 0;
}

bool DeviceOperation::operator==(const DeviceOperation& other) const
{
    return name() == other.name() && eType() == other.eType();
}

Common::shared_ptr<Capability> DeviceOperation::getCapabilityPtr(Common::shared_ptr<Device>)
{
    return Common::shared_ptr<Capability>(new Capability());
}

Common::shared_ptr<Filter> DeviceOperation::pFilterImpl() const
{
    return Common::shared_ptr<Filter>(Common::make_shared<NullFilter>());
}

FilterReturn DeviceOperation::guard(const Common::shared_ptr<Device>& device) const
{
    return guardImpl(device);
}

FilterReturn DeviceOperation::guardImpl(const Common::shared_ptr<Device>& device) const
{
    const Common::shared_ptr<Filter> filter = pFilter();
    return filter ? filter->applyImpl(device) : FilterReturn();
}

void DeviceOperation::SetArgument(const Argument& argument)
{
    ClearArgument(argument);
    m_arguments.push_back(argument);
}

void DeviceOperation::ClearArgument(const Argument& argument)
{
    const AttributeValue& value = argument.second.second;
    if (!value.hasValue())
        return;
    for (ArgumentList::iterator it = m_arguments.begin(); it != m_arguments.end(); ++it) {
        if (it->first == argument.first && it->second.first == argument.second.first && it->second.second.hasValue() &&
            it->second.second == value) {
            letGo(*it);
            m_arguments.erase(it);
            return;
        }
    }
}

void DeviceOperation::ClearArgumentList()
{
    for (Argument& argument : m_arguments)
        letGo(argument);
    m_arguments.clear();
}

void DeviceOperation::WipeArgument(const std::string& name)
{
    for (ArgumentList::iterator it = m_arguments.begin(); it != m_arguments.end();) {
        if (it->second.first != name) {
            ++it;
            continue;
        }
        it->second.second.wipe();
        it = m_arguments.erase(it);
    }
}

const DeviceOperation::Argument* DeviceOperation::findArgument(const std::string& name) const
{
    for (ArgumentList::const_iterator it = m_arguments.begin(); it != m_arguments.end(); ++it) {
        if (it->second.first == name)
            return &*it;
    }
    return nullptr;
}

bool DeviceOperation::hasArgument(const std::string& name) const
{
    return findArgument(name) != nullptr;
}

std::string DeviceOperation::getArgValue(const std::string& name) const
{
    const Argument* argument = findArgument(name);
    return argument == nullptr ? std::string() : argument->second.second.text();
}

AttributeValue DeviceOperation::getArgAnyValue(const std::string& name) const
{
    const Argument* argument = findArgument(name);
    return argument == nullptr ? AttributeValue() : argument->second.second;
}

bool DeviceOperation::hasArgumentAndIs(const std::string& name, const std::string& text) const
{
    const Argument* argument = findArgument(name);
    return argument != nullptr && argument->second.second.text() == text;
}

DeviceOperation::ArgumentList::const_iterator DeviceOperation::beginArgument() const
{
    return m_arguments.begin();
}

DeviceOperation::ArgumentList::const_iterator DeviceOperation::endArgument() const
{
    return m_arguments.end();
}

void DeviceOperation::SetOperationContext(Common::shared_ptr<OperationContext> context)
{
    m_pContext = context;
}

Common::shared_ptr<OperationContext> DeviceOperation::getOperationContext() const
{
    return m_pContext;
}

} // namespace Core
