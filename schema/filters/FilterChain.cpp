#include "schema/filters/FilterChain.h"

#include "core/filters/FilterRefusal.h"
#include "schema/encryption/FilterEncryptionCheckPrivilege.h"

FilterChain& FilterChain::apply(const Core::Filter& filter)
{
    if (m_result)
        m_result = filter.applyImpl(m_device);
    return *this;
}

FilterChain& FilterChain::apply(const Core::Filter& filter, const Common::shared_ptr<Core::Device>& other)
{
    if (m_result)
        m_result = filter.applyImpl(other);
    return *this;
}

FilterChain& FilterChain::privilege(Encryption::eCapability capability)
{
    if (m_result)
        m_result = FilterEncryptionCheckPrivilege().applyImpl(m_device, capability);
    return *this;
}

FilterChain& FilterChain::test(const std::function<bool()>& holds, const char* reason, const char* comment,
                               const char* advice)
{
    if (!m_result || holds())
        return *this;
    Core::refuse(m_result, reason, comment, advice);
    return *this;
}

FilterChain& FilterChain::step(const std::function<void(Core::FilterReturn&)>& check)
{
    if (m_result)
        check(m_result);
    return *this;
}
