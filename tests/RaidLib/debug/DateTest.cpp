// Dates in a fixed time zone: clamping by the constructors, normalised
// days, rejected setters, calendar times and comparisons.
#include "RaidLib/debug/Date.h"
#include "tests/fsaapi/TestTimeZone.h"
#include "simulator/kernel/SimKernel.h"

#include <gtest/gtest.h>

namespace {

// The zone is fixed to UTC, so expected times can be written as plain seconds since 1970.
class Dates : public ::testing::Test {
protected:
    TestTimeZone zone{"UTC0"};
    Sim::Environment sim;
};

TEST_F(Dates, ConstructorsClampTheirFields)
{
    const Date now;
    // Given only a date, month 12 falls back to 0, whereas the constructor that also takes a time
    // brings it down to 11.
    const Date day(12, 0, 69);
    EXPECT_EQ(day.getMonth(), 0u);
    EXPECT_EQ(day.getDay(), 1u);
    EXPECT_EQ(day.getYear(), 70u);
    EXPECT_EQ(day.getHour(), now.getHour()) << "the current time of day stays";
    EXPECT_EQ(day.getMinutes(), now.getMinutes());

    const Date late(12, 0, 69, 24, 60, 60);
    EXPECT_EQ(late.getMonth(), 11u);
    EXPECT_EQ(late.getDay(), 1u);
    EXPECT_EQ(late.getYear(), 70u);
    EXPECT_EQ(late.getHour(), 23u);
    EXPECT_EQ(late.getMinutes(), 59u);
    EXPECT_EQ(late.getSeconds(), 59u);
    // The 334 days before 1 December in a 365-day year, plus the last second of that day.
    EXPECT_EQ(late.getTime(), 334 * 86400 + 23 * 3600 + 59 * 60 + 59);
    // Day 40 is cut to 31 first. March has 31 days, so nothing carries over.
    EXPECT_EQ(Date(2, 40, 100, 1, 2, 3).getDay(), 31u);
}

TEST_F(Dates, DayPastTheEndOfItsMonthCarriesOver)
{
    // 31 February 2020: the leap year's February has 29 days, so two are left over and give 2
    // March.
    const Date leap(1, 31, 120, 0, 0, 0);
    EXPECT_EQ(leap.getMonth(), 2u);
    EXPECT_EQ(leap.getDay(), 2u);
    EXPECT_EQ(leap.getYear(), 120u);
    Date april(3, 30, 120, 0, 0, 0);
    april.setDay(31);
    EXPECT_EQ(april.getMonth(), 4u);
    EXPECT_EQ(april.getDay(), 1u);
}

TEST_F(Dates, SettersOutsideTheirRangeChangeNothing)
{
    Date date(5, 15, 110, 10, 20, 30);
    const std::time_t before = date.getTime();
    // Each value lies just outside its range, except the last year, which is too large for a
    // signed 32-bit int.
    date.setMonth(12);
    date.setDay(0);
    date.setDay(32);
    date.setHour(24);
    date.setMinutes(60);
    date.setSeconds(60);
    date.setYear(69);
    date.setYear(4000000000u);
    EXPECT_EQ(date.getTime(), before);
    EXPECT_EQ(date.getMonth(), 5u);
    EXPECT_EQ(date.getYear(), 110u);

    date.setHour(11);
    EXPECT_EQ(date.getTime(), before + 3600);
    date.setYear(111);
    EXPECT_EQ(date.getYear(), 111u);
}

TEST_F(Dates, CalendarTimeAndComparisons)
{
    Date date;
    const std::time_t now = date.getTime();
    // Zero and negative times are ignored, so the date keeps the current time.
    date.setTime(0);
    date.setTime(-5);
    EXPECT_EQ(date.getTime(), now);
    date.setTime(3600);
    EXPECT_EQ(date.getYear(), 70u);
    EXPECT_EQ(date.getHour(), 1u);
    EXPECT_EQ(date.toString(), "Thu Jan  1 01:00:00 1970\n");

    const Date a(3, 4, 105, 6, 7, 8);
    const Date b(3, 4, 105, 6, 7, 8);
    EXPECT_TRUE(a == b);
    EXPECT_FALSE(a != b);
    EXPECT_FALSE(a.before(b));
    EXPECT_FALSE(a.after(b));
    EXPECT_TRUE(date.before(a));
    EXPECT_TRUE(a.after(date));

    Date copy = a;
    copy.setMonth(7);
    EXPECT_EQ(a.getMonth(), 3u) << "a copy has fields of its own";
    EXPECT_EQ(copy.getMonth(), 7u);
    // Replaces the copied fields with the current time.
    copy.refresh();
    EXPECT_EQ(copy.getTime(), Date().getTime());
}

}  // namespace
