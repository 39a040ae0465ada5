#include "common/text/Time.h"

#include <cstdio>
#include <cstring>

namespace Common {

time::time(std::time_t moment) : m_time(moment)
{
    std::memset(&m_local, 0, sizeof m_local);
    localtime_r(&m_time, &m_local);
}

std::string time::toString() const
{
    char text[64];
    std::snprintf(text, sizeof text, "%04d:%02d:%02d:%02d:%02d:%02d", m_local.tm_year + 1900, m_local.tm_mon + 1,
                  m_local.tm_mday, m_local.tm_hour, m_local.tm_min, m_local.tm_sec);
    return text;
}

} // namespace Common
