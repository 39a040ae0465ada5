// Root of every class that can render itself as text.
#pragma once

#include <string>

namespace Common {

class Convertible {
public:
    virtual ~Convertible() = default;
    // The object's text; empty unless a class gives one.
    virtual std::string toString() const { return std::string(); }
};

} // namespace Common
