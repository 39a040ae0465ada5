// Operations registered on the device types of a test for its length and
// taken out of the type lists again afterwards, so that the tests of one
// process do not see each other's operations; and what re-enumeration
// tests look at in the tree.
#pragma once

#include "core/devicemodel/Device.h"
#include "core/devicemodel/DeviceOperation.h"
#include "core/devicemodel/OperationRegistry.h"

#include <functional>
#include <string>
#include <vector>

namespace InfoTest {

// Keeps the controller a test built: no root discovery runs to find it.
struct KeepControllers : Core::Device::ReenumeratePredicate {
};

// The children of `parent` whose "ATTR_NAME_TYPE" is `type`, in order.
inline std::vector<Common::shared_ptr<Core::Device>> childrenOfType(const Common::shared_ptr<Core::Device>& parent,
                                                                    const std::string& type)
{
    std::vector<Common::shared_ptr<Core::Device>> found;
    for (auto it = parent->beginChild(); it != parent->endChild(); ++it)
        if (*it && (*it)->hasAttributeAndIs("ATTR_NAME_TYPE", type))
            found.push_back(*it);
    return found;
}

class ScopedOperations {
public:
    ScopedOperations() = default;
    ScopedOperations(const ScopedOperations&) = delete;
    ScopedOperations& operator=(const ScopedOperations&) = delete;
    ~ScopedOperations()
    {
        for (auto it = m_removers.rbegin(); it != m_removers.rend(); ++it)
            (*it)();
    }

    // Adds `operation` to the list of device type T (the list the devices
    // of that type run in a re-enumeration), after those already there.
    template <class T>
    void add(Core::DeviceOperation* operation)
    {
        Common::shared_ptr<Core::DeviceOperation> shared(operation);
        DeviceOperationRegistry<T>::sm_operations.push_back(shared);
        m_removers.push_back([shared] {
            auto& list = DeviceOperationRegistry<T>::sm_operations;
            for (auto it = list.begin(); it != list.end(); ++it)
                if (it->get() == shared.get()) {
                    list.erase(it);
                    break;
                }
        });
    }

private:
    std::vector<std::function<void()>> m_removers;
};

} // namespace InfoTest
