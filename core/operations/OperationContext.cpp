#include "core/operations/OperationContext.h"

#include "core/module/KAVUModVocabulary.h"

namespace Core {

const char* const OperationContext::ATTR_NAME_REENUMERATE_SOURCE_DEVICE_ID =
    Interface::KAVUMod::Device::ATTR_NAME_REENUMERATE_SOURCE_DEVICE_ID;

OperationContext::OperationContext(EnOperationReenumerateContext context) : m_reenumerateContext(context) {}

void OperationContext::SetReenumerateContext(EnOperationReenumerateContext context)
{
    m_reenumerateContext = context;
}

bool OperationContext::isReenumerateContext() const
{
    return m_reenumerateContext == REENUMERATE_CONTEXT_TOP_DOWN || m_reenumerateContext == REENUMERATE_CONTEXT_BOTTOM_UP;
}

bool OperationContext::isBottomUpReenumerateContext() const
{
    return m_reenumerateContext == REENUMERATE_CONTEXT_BOTTOM_UP;
}

void OperationContext::addContextItem(const std::string& name, const std::string& value)
{
    m_contextItems.insert(Common::pair<std::string, std::string>(name, value));
}

bool OperationContext::hasContextItem(const std::string& name) const
{
    return m_contextItems.find(name) != m_contextItems.end();
}

std::string OperationContext::getContextItemValue(const std::string& name) const
{
    auto it = m_contextItems.find(name);
    return it == m_contextItems.end() ? std::string() : it->second;
}

} // namespace Core
