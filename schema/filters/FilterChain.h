// An operation's availability filter as a chain of steps in a fixed order.
// Each step runs only while every earlier step passed, so the first failing
// step alone decides the reason, comment and advice. A shared filter's step
// hands over its whole answer (attributes and availability); an own test
// sets its reason, and its comment and advice where it has them, on the
// chain's answer. Every step is handed the chain's device unless it names
// another (the controller above an array, say).
#pragma once

#include "common/containers/SharedPtr.h"
#include "core/devicemodel/Device.h"
#include "core/filters/Filter.h"
#include "schema/encryption/Encryption.h"

#include <functional>

class FilterChain {
public:
    explicit FilterChain(Common::shared_ptr<Core::Device> device) : m_device(std::move(device)) {}
    // A chain that goes on from an answer found before: while that answer
    // is refused no step runs and it stays the chain's.
    FilterChain(Common::shared_ptr<Core::Device> device, Core::FilterReturn earlier)
        : m_device(std::move(device)), m_result(std::move(earlier))
    {
    }

    // A shared filter applied to the device.
    FilterChain& apply(const Core::Filter& filter);
    // A shared filter applied to `other` instead (an empty one included).
    FilterChain& apply(const Core::Filter& filter, const Common::shared_ptr<Core::Device>& other);
    // The capability form of the privilege filter with `capability`.
    FilterChain& privilege(Encryption::eCapability capability);
    // An own test: `holds` is asked only while the chain is available; when
    // it answers false the step fails with `reason`.
    FilterChain& test(const std::function<bool()>& holds, const char* reason, const char* comment = nullptr,
                      const char* advice = nullptr);
    // An own step that sets the answer itself where a test's fixed reason
    // does not serve (a reason carried over from a capability, tests over
    // each logical drive); asked only while the chain is available.
    FilterChain& step(const std::function<void(Core::FilterReturn&)>& check);

    const Core::FilterReturn& result() const { return m_result; }
    const Common::shared_ptr<Core::Device>& device() const { return m_device; }

private:
    Common::shared_ptr<Core::Device> m_device;
    Core::FilterReturn m_result;
};
