// What an operation is told about the run that performs it: which pass of a
// re-enumeration (1 top down, also the value of the shared default context;
// 2 bottom up) and named context items, such as the unique id of the device
// whose re-enumeration is running.
#pragma once

#include <string>

#include "common/containers/Map.h"

namespace Core {

class OperationContext {
public:
    enum EnOperationReenumerateContext : unsigned int {
        REENUMERATE_CONTEXT_TOP_DOWN = 1,
        REENUMERATE_CONTEXT_BOTTOM_UP = 2,
    };

    // "ATTR_NAME_REENUMERATE_SOURCE_DEVICE_ID": the item holding the unique id
    // of the device on which the running re-enumeration was started.
    static const char* const ATTR_NAME_REENUMERATE_SOURCE_DEVICE_ID;

    explicit OperationContext(EnOperationReenumerateContext context);

    void SetReenumerateContext(EnOperationReenumerateContext context);
    EnOperationReenumerateContext reenumerateContext() const { return m_reenumerateContext; }
    // Either pass of a re-enumeration.
    bool isReenumerateContext() const;
    bool isBottomUpReenumerateContext() const;

    // Sets the item, replacing an earlier value of that name.
    void addContextItem(const std::string& name, const std::string& value);
    bool hasContextItem(const std::string& name) const;
    // The item's value; empty text when absent.
    std::string getContextItemValue(const std::string& name) const;

private:
    EnOperationReenumerateContext m_reenumerateContext;
    Common::map<std::string, std::string> m_contextItems;
};

} // namespace Core
