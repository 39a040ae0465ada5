// One instant, held as a calendar time and broken down into local date and
// time fields of its own: built for now or from field values (clamped into
// range), compared, changed field by field and written as text. "Now" is
// the platform's wall clock.
#pragma once

#include <ctime>
#include <string>

class Date {
public:
    // Now.
    Date();
    // A day (month 0 to 11, day 1 to 31, year counted from 1900) at the
    // current time of day; a month of 12 or more is January.
    Date(unsigned int month, unsigned int day, unsigned int year);
    // A day and time; a month of 12 or more is December.
    Date(unsigned int month, unsigned int day, unsigned int year, unsigned int hour,
         unsigned int minutes, unsigned int seconds);

    bool operator==(const Date& other) const { return time == other.time; }
    bool operator!=(const Date& other) const { return time != other.time; }
    bool before(const Date& other) const { return time < other.time; }
    bool after(const Date& other) const { return time > other.time; }

    std::time_t getTime() const { return time; }
    unsigned int getMonth() const { return static_cast<unsigned int>(local.tm_mon); }
    unsigned int getDay() const { return static_cast<unsigned int>(local.tm_mday); }
    unsigned int getYear() const { return static_cast<unsigned int>(local.tm_year); }
    unsigned int getHour() const { return static_cast<unsigned int>(local.tm_hour); }
    unsigned int getMinutes() const { return static_cast<unsigned int>(local.tm_min); }
    unsigned int getSeconds() const { return static_cast<unsigned int>(local.tm_sec); }

    // Each stores a value in range and recomputes the time (a day past the
    // end of its month carries into the next); other values change
    // nothing.
    void setSeconds(unsigned int seconds);
    void setMinutes(unsigned int minutes);
    void setHour(unsigned int hour);
    void setDay(unsigned int day);
    void setMonth(unsigned int month);
    // 70 (1970) and later.
    void setYear(unsigned int year);

    // Now again.
    void refresh();
    // A positive calendar time; others change nothing.
    void setTime(long seconds);

    // The C library's text for the time, ending in a newline.
    std::string toString() const;

private:
    // Breaks the time down into the local fields; false when it cannot.
    bool breakDown();
    // Turns `fields` into the time and, normalised, into the local fields;
    // nothing changes when they name no time.
    void apply(std::tm fields);
    void setField(int std::tm::*field, unsigned int value, unsigned int low, unsigned int high);

    std::time_t time = 0;
    std::tm local{};
};
