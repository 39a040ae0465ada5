// Which hard drives of a controller provide a failed chunk (chunk state 2)
// to one of the controller's logical drives. A listing asks this of every
// drive; the controller's logical drives are walked once, at the first
// question, instead of once per drive.
#pragma once

#include <unordered_set>

class Adapter;
class HardDrive;

class FailedSegments {
public:
    explicit FailedSegments(Adapter* controller) : controller_(controller) {}

    // Whether any chunk of the drive's own controller that the drive
    // provides is in the failed state.
    bool has(HardDrive* drive) const;

private:
    Adapter* controller_;
    mutable bool walked_ = false;
    mutable std::unordered_set<const HardDrive*> drives_;
};
