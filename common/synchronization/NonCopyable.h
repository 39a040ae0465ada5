// Base of every class that holds an operating-system resource: it can be
// neither copied nor assigned.
#pragma once

namespace Common {

class NonCopyable {
public:
    NonCopyable() = default;
    virtual ~NonCopyable() = default;
    NonCopyable(const NonCopyable&) = delete;
    NonCopyable& operator=(const NonCopyable&) = delete;
};

} // namespace Common
