// The library object: holds the current object tree through a counted
// handle, has the back end build it, writes it out as configuration XML and
// counts the controllers. The concrete library object of a back end derives
// from it (through NexlorPlugin) and creates that back end's System.
//
// XML texts handed out are character arrays made with new[]; the operation
// frees the array the caller's pointer held before it stores the new one,
// and the caller frees the result with delete[] or freeBuffer.
#pragma once

#include "RaidLib/NexlorType.h"
#include "RaidLib/RefSystem.h"
#include "RaidLib/Ret.h"

#include <functional>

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
    RefSystem newParsedSystem;
};
