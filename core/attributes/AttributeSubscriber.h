// Anything attributes can be pushed into: it sets or removes one attribute
// at a time.
#pragma once

#include <string>

#include "core/attributes/Attribute.h"

namespace Core {

class AttributeSubscriber {
public:
    virtual ~AttributeSubscriber() = default;
    // Sets the attribute, replacing the value of one of the same name.
    virtual void Receive(const Attribute& attribute) = 0;
    // Removes the named attribute.
    virtual void Clear(const std::string& name) = 0;
};

} // namespace Core
