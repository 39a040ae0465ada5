// The library object: holds the current object tree through a counted
// handle, has the back end build it, writes it out as configuration XML and
// counts the controllers. The concrete library object of a back end derives
// from it (through NexlorPlugin) and creates that back end's System.
//
// XML texts handed out are character arrays made with new[]; the operation
// frees the array the caller's pointer held before it stores the new one,
// and the caller frees the result with delete[] or freeBuffer.
#pragma once

#include "RaidLib/types/ModelTypes.h"
#include "RaidLib/library/NexlorType.h"
#include "RaidLib/library/RefSystem.h"
#include "RaidLib/types/Ret.h"

#include <functional>
#include <vector>

class RaidObjectInterface;
class SystemInterface;

class Nexlor {
public:
    explicit Nexlor(EnumNexlorType type);
    virtual ~Nexlor();
    Nexlor(const Nexlor&) = delete;
    Nexlor& operator=(const Nexlor&) = delete;

    // A new, empty System of the back end, owned by the caller (or null).
    virtual SystemInterface* newSystem() = 0;
    // Builds a new tree from the controllers and makes it current, also
    // when the build reports a failure.
    virtual Ret getSystemConfig();
    virtual Ret getSystemConfigForSingleAdapter(unsigned long adapter);
    // Switches the library's debug output off for good and asks the back
    // end to stop its own trace files.
    virtual Ret disableDebugLogs();

    // Process-wide start and end of the library: the global lock and the
    // program family's debug context.
    static void Init();
    static void Finish();

    // Builds a new current tree and hands out its XML (the whole tree, or
    // the user-configuration subset).
    Ret getSystemConfig(char** pXmlOUT);
    Ret getUserConfig(char** pXmlOUT);
    // The XML of the current tree, built first when there is none or it
    // has no controllers.
    Ret getCachedSystemConfig(char** pXmlOUT);
    // The XML of the current tree; -3 when there is none.
    Ret getXmlConfig(char** pXmlOUT);

    Ret getControllerCount(unsigned long& count);
    unsigned long getNumAdapters() const;
    RaidObjectInterface* getAdapter(unsigned long index) const;
    Ret freeBuffer(void* buffer);

    // Replays a saved configuration: builds one System from the XML text
    // (`buffersize` bytes at *pXmlIN) and one from the controllers, makes
    // the live one current and has the back end compare the two and apply
    // the saved configuration; its status comes back whole. Progress and
    // failures are appended to `logFile` as time-stamped lines. The
    // caller's text is only read: the parsed System keeps a copy of its own.
    Ret playConfig(char** pXmlIN, long buffersize, EnumForceOption force, char* logFile,
                   bool slotIDFlag);
    // The local date and time as 26 characters (asctime's 24 and two
    // blanks) and a NUL, in a buffer of at least 27 bytes.
    char* getTime(char* buffer);

    EnumNexlorType getLibType() const { return libType; }

protected:
    // Steps shared by the building operations: a new System from
    // newSystem(), `build` run on it with `result`, then made current
    // whatever the build reported. False, with -3 in `result` and an error
    // line carrying `sourcePath`, when newSystem() gave no System.
    bool buildCurrentTree(Ret& result, const std::function<void(SystemInterface&, Ret&)>& build,
                          const char* sourcePath = "RaidLib/Nexlor");
    // The XML operations: a bad parameter or a missing tree end them
    // before the caller's text is touched.
    enum class TreeSource { Build, Cached, Current };
    Ret xmlConfig(char** pXmlOUT, TreeSource source, bool userConfigOnly, bool toConfigFile);
    // Writes `system` as XML into a new array at *pXmlOUT (freeing the old
    // one) and, when `toConfigFile`, into the family's configuration file.
    void handOutXml(SystemInterface& system, bool userConfigOnly, char** pXmlOUT,
                    bool toConfigFile);
    Ret badParameter(const char* what, int line, const char* sourcePath = "RaidLib/Nexlor");
    void exceptionCaught(Ret& result, int line, const char* sourcePath = "RaidLib/Nexlor");

    EnumNexlorType libType;
    RefSystem curSystem;
    // The text the parsed System was built from: its attribute lists point
    // into it, so it goes only when that System is replaced.
    std::vector<char> parsedText;
    RefSystem newParsedSystem;
};
