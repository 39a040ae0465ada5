#include "RaidLib/debug/Date.h"

#include "platform/Kernel.h"

#include <algorithm>
#include <climits>

namespace {

constexpr unsigned int FirstYear = 70;

unsigned int clampDay(unsigned int day) { return std::min(std::max(day, 1u), 31u); }

// A year as the broken-down fields hold it; past their range mktime
// refuses it and nothing changes.
int yearField(unsigned int year)
{
    return static_cast<int>(std::min<unsigned int>(std::max(year, FirstYear), INT_MAX));
}

}  // namespace

Date::Date() : time(Platform::current().wallClock()) { breakDown(); }

Date::Date(unsigned int month, unsigned int day, unsigned int year) : Date()
{
    if (!breakDown())
        return;
    std::tm fields = local;
    fields.tm_mon = static_cast<int>(month >= 12 ? 0 : month);
    fields.tm_mday = static_cast<int>(clampDay(day));
    fields.tm_year = yearField(year);
    apply(fields);
}

Date::Date(unsigned int month, unsigned int day, unsigned int year, unsigned int hour,
           unsigned int minutes, unsigned int seconds)
    : Date()
{
    if (!breakDown())
        return;
    std::tm fields = local;
    fields.tm_mon = static_cast<int>(std::min(month, 11u));
    fields.tm_mday = static_cast<int>(clampDay(day));
    fields.tm_year = yearField(year);
    fields.tm_hour = static_cast<int>(std::min(hour, 23u));
    fields.tm_min = static_cast<int>(std::min(minutes, 59u));
    fields.tm_sec = static_cast<int>(std::min(seconds, 59u));
    apply(fields);
}

bool Date::breakDown() { return localtime_r(&time, &local) != nullptr; }

void Date::apply(std::tm fields)
{
    const std::time_t made = std::mktime(&fields);
    if (made == static_cast<std::time_t>(-1))
        return;
    time = made;
    local = fields;
}

void Date::setField(int std::tm::*field, unsigned int value, unsigned int low, unsigned int high)
{
    if (value < low || value > high)
        return;
    std::tm fields = local;
    fields.*field = static_cast<int>(value);
    apply(fields);
}

void Date::setSeconds(unsigned int seconds) { setField(&std::tm::tm_sec, seconds, 0, 59); }
void Date::setMinutes(unsigned int minutes) { setField(&std::tm::tm_min, minutes, 0, 59); }
void Date::setHour(unsigned int hour) { setField(&std::tm::tm_hour, hour, 0, 23); }
void Date::setDay(unsigned int day) { setField(&std::tm::tm_mday, day, 1, 31); }
void Date::setMonth(unsigned int month) { setField(&std::tm::tm_mon, month, 0, 11); }
void Date::setYear(unsigned int year) { setField(&std::tm::tm_year, year, FirstYear, INT_MAX); }

void Date::refresh()
{
    time = Platform::current().wallClock();
    breakDown();
}

void Date::setTime(long seconds)
{
    if (seconds <= 0)
        return;
    time = static_cast<std::time_t>(seconds);
    breakDown();
}

std::string Date::toString() const
{
    char text[32] = {};
    if (ctime_r(&time, text) == nullptr)
        return std::string();
    return text;
}
