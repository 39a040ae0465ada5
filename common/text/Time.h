// A moment with its local broken-down time, written as
// "YYYY:MM:DD:hh:mm:ss" (every separator a colon), as event time stamps are.
#pragma once

#include <ctime>
#include <string>

#include "common/containers/Convertible.h"

namespace Common {

class time : public Convertible {
public:
    // The moment and its local time (read with localtime_r, so two threads
    // may make time stamps at once).
    explicit time(std::time_t moment);
    ~time() override = default;

    std::string toString() const override;

private:
    std::time_t m_time;
    struct tm m_local;
};

} // namespace Common
