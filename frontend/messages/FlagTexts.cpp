/*
 * Each function picks one of two string literals, so the returned pointer stays valid and needs no
 * freeing.
 */
#include "frontend/messages/FlagTexts.h"

namespace FlagTexts {

const char* enabled(bool on)
{
    return on ? "Enabled" : "Disabled";
}

const char* onOff(bool on)
{
    return on ? "On" : "Off";
}

const char* yesNo(bool yes)
{
    return yes ? "Yes" : "No";
}

const char* trueFalse(bool on)
{
    return on ? "True" : "False";
}

} // namespace FlagTexts
