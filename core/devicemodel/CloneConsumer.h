// Marks a class that works on detached copies of the device tree; it
// carries no data.
#pragma once

namespace Core {

class CloneConsumer {
public:
    virtual ~CloneConsumer() = default;
};

} // namespace Core
