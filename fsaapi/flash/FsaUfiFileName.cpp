#include "fsaapi/flash/FsaUfiFileName.h"

#include <cctype>
#include <cstdio>

namespace {

bool endsInUfiExtension(const std::string& name)
{
    const char extension[] = ".ufi";
    const size_t length = sizeof extension - 1;
    if (name.size() < length)
        return false;
    for (size_t i = 0; i < length; ++i) {
        const unsigned char c = static_cast<unsigned char>(name[name.size() - length + i]);
        if (std::tolower(c) != extension[i])
            return false;
    }
    return true;
}

} // namespace

bool createFilename(const std::string& given, uint32_t part, bool upperCase, std::string& name)
{
    name.clear();
    if (given.size() > UFI_MAX_NAME_LENGTH)
        return false;
    std::string base = given;
    if (base.size() > 5 && endsInUfiExtension(base)) {
        const size_t dot = base.size() - 4;
        base.resize(base[dot - 2] == '0' ? base.size() - 6 : dot);
    }
    char digits[16];
    std::snprintf(digits, sizeof digits, "%02u", static_cast<unsigned>(part));
    base += digits;
    base += upperCase ? ".UFI" : ".ufi";
    if (base.size() > UFI_MAX_NAME_LENGTH)
        return false;
    name = base;
    return true;
}
