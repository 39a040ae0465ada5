// Sets TZ for one test and puts it back.
#pragma once

#include <cstdlib>
#include <ctime>
#include <string>

class TestTimeZone {
public:
    explicit TestTimeZone(const char* zone)
    {
        const char* old = std::getenv("TZ");
        // An unset TZ differs from an empty one, so the flag is kept apart from the text. The text
        // is copied because setenv may invalidate the pointer from getenv.
        had_ = old != nullptr;
        if (had_)
            old_ = old;
        setenv("TZ", zone, 1);
        tzset();
    }
    ~TestTimeZone()
    {
        if (had_)
            setenv("TZ", old_.c_str(), 1);
        else
            unsetenv("TZ");
        // The C library keeps its own zone data, which follows TZ again only after this call.
        tzset();
    }
    TestTimeZone(const TestTimeZone&) = delete;
    TestTimeZone& operator=(const TestTimeZone&) = delete;

private:
    bool had_;
    std::string old_;
};
