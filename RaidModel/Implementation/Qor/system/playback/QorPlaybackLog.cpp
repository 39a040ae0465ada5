// The playback log's line formats and their debug lines, and the force
// option's passing over of failures.
#include "RaidLib/debug/StorDebug.h"
#include "RaidModel/Implementation/Qor/system/playback/QorPlayback.h"
#include "RaidModel/Implementation/Qor/system/QorSystem.h"

#include <cinttypes>

namespace {

constexpr const char* DebugSource = "RaidModel/Implementation/Qor/QorSystem";

// Narrows to 32 bits because the log formats print with %d, and a 64-bit argument there would not
// match the format. Only the low 32 bits survive: 4294967295 prints as -1.
int asInt(uint64_t value)
{
    return static_cast<int>(static_cast<uint32_t>(value));
}

} // namespace

// Asks without side effects: force 1 looks only at the first flag, force 2 only at the second, and
// any other force value passes over nothing.
bool QorPlayback::passesOver(bool underForceAll, bool underLogicalSize) const
{
    const int force = system_.m_force;
    return (force == 1 && underForceAll) || (force == 2 && underLogicalSize);
}

// Unlike passesOver, this records the outcome: a failure passed over sets m_retFlag in the system,
// while a refusal leaves that flag as it was.
bool QorPlayback::passOver(bool underForceAll, bool underLogicalSize)
{
    if (!passesOver(underForceAll, underLogicalSize))
        return false;
    system_.m_retFlag = true;
    return true;
}

const char* QorPlayback::stamp()
{
    return system_.getTime(system_.m_timeEntry);
}

void QorPlayback::debugLine(const std::string& text)
{
    // The text goes in as an argument to "%s", so a percent sign in it is printed and not read as
    // a format. __LINE__ is taken here, so it does not tell which caller logged.
    StorErrorPrintf(NEXLOR_TYPE_QOR, DebugSource, __LINE__, "%s", text.c_str());
}

void QorPlayback::lineF1(const char* text, const char* debug)
{
    // A null debug text falls back to the log text; without this the conversion to std::string
    // would be given a null pointer.
    debugLine(debug != nullptr ? debug : text);
    system_.m_playbackLog.addFormatted("%s   %s.\n", stamp(), text);
}

void QorPlayback::lineF2(uint64_t controller, const char* text, bool blankBeforeEnd, const char* debug)
{
    debugLine(debug != nullptr ? debug : text);
    // The two formats differ only in the blank before the newline. Controller 1 with text "Done"
    // gives the stamp, then "   Controller 1   Done." in either case.
    system_.m_playbackLog.addFormatted(blankBeforeEnd ? "%s   %s %d   %s. \n" : "%s   %s %d   %s.\n", stamp(),
                                       "Controller", asInt(controller), text);
}

void QorPlayback::lineF3(const char* text, uint64_t controller, const char* debug)
{
    debugLine(debug != nullptr ? debug : text);
    system_.m_playbackLog.addFormatted("%s   %s %d.\n", stamp(), text, asInt(controller));
}

void QorPlayback::lineF4(uint64_t controller, const char* kind, uint64_t object, const char* text, bool blankBeforeEnd,
                         const char* debug)
{
    debugLine(debug != nullptr ? debug : text);
    system_.m_playbackLog.addFormatted(blankBeforeEnd ? "%s   %s %d   %s %d   %s. \n" : "%s   %s %d   %s %d   %s.\n",
                                       stamp(), "Controller", asInt(controller), kind, asInt(object), text);
}

void QorPlayback::lineF5(uint64_t controller, uint64_t volume, uint64_t secondLevel, const char* text, const char* debug)
{
    debugLine(debug != nullptr ? debug : text);
    system_.m_playbackLog.addFormatted("%s   %s %d   %s %d  %s %d   %s. \n", stamp(), "Controller", asInt(controller),
                                       "RAID Volume", asInt(volume), "Second level logical drive", asInt(secondLevel),
                                       text);
}

void QorPlayback::lineF6(uint64_t controller, uint64_t array, uint64_t device, const char* text, const char* debug)
{
    debugLine(debug != nullptr ? debug : text);
    system_.m_playbackLog.addFormatted("%s   %s %d  %s %d  %s %d   %s.\n", stamp(), "Controller", asInt(controller),
                                       "Array", asInt(array), "Physical Drive", asInt(device), text);
}

void QorPlayback::lineF7(uint64_t controller, const char* first, const char* live, const char* second, const char* saved,
                         const char* debug)
{
    // No fallback to a log text here, so debug must not be null.
    debugLine(debug);
    system_.m_playbackLog.addFormatted("%s   %s %d   %s %s %s %s \n", stamp(), "Controller", asInt(controller), first,
                                       live, second, saved);
}

void QorPlayback::lineAfterStamp(const std::string& rest, const std::string& debug)
{
    debugLine(debug);
    // Adds no blanks, full stop or newline of its own: rest must bring them.
    system_.m_playbackLog.addFormatted("%s%s", stamp(), rest.c_str());
}
