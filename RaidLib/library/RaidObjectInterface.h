// What the library needs of the RAID object tree, which the object model
// implements above this layer:
//
//   RaidObjectInterface  every object of the tree: class test by name and
//                        the two child look-ups
//   SystemInterface      the tree's root: the back end's discovery, the
//                        controller list, the configuration XML, and the
//                        reference count and lock of the library's handles
//
// The object model's RaidObject derives virtually from RaidObjectInterface
// and its System from RaidObject and SystemInterface (which derives
// virtually from RaidObjectInterface too), so that the object model's own
// getChild and isInstanceOf are the ones the library calls.
#pragma once

#include "RaidLib/types/Addr.h"
#include "RaidLib/types/ModelTypes.h"
#include "RaidLib/locks/OsThreadLocker.h"
#include "RaidLib/types/Ret.h"

#include <atomic>
#include <cstdint>
#include <string>

class Nexlor;
class SimpleXmlParser;

class RaidObjectInterface {
public:
    virtual ~RaidObjectInterface() = default;

    // True when `className` is, in full and case-sensitively, the name of
    // the object's class or of one of its base classes.
    virtual bool isInstanceOf(const char* className) const = 0;
    // The child at `index` (from 0); null when there is none.
    virtual RaidObjectInterface* getChild(int index) const = 0;
    // The first direct child whose address equals `addr` (Addr::IsEqual);
    // when there is none and `recursive` is set, the first match of a
    // depth-first search of each child's subtree in child order. Never the
    // object itself; null when nothing matches.
    virtual RaidObjectInterface* getChild(const Addr& addr, bool recursive) const = 0;
};

// The number of tree objects alive: the object model counts each object in
// its constructor and out in its destructor.
extern std::atomic<uint64_t> globalRaidObjectCounter;

class SystemInterface : public virtual RaidObjectInterface {
public:
    // Destroying a System deletes its whole tree.
    ~SystemInterface() override = default;

    // Discovers the controllers through `library` and builds the tree
    // below the System; the status goes into `result`.
    virtual void buildChildren(Nexlor* library, Ret& result) = 0;
    virtual void buildChildrenForSingleAdapter(Nexlor* library, unsigned long adapter,
                                               Ret& result) = 0;
    // The number of controllers found by enumeration.
    virtual unsigned long getControllerCount(Nexlor* library, Ret& result) = 0;
    // Stops the firmware API's own trace files.
    virtual void disableDebugLogging(Ret& result) = 0;

    // Builds the tree from configuration XML: the System element's
    // attributes and a controller for each "Controller" element. Parser
    // errors pass to the caller.
    virtual void buildChildren(SimpleXmlParser& parser) = 0;
    // Called on the live System: compares the configuration `parsed` (read
    // from XML) with `live` and applies it to the controllers, appending
    // time-stamped lines to the file `logFile`. Only the back end's System
    // can; any other answers -1 (not supported).
    virtual Ret compareConfig(Nexlor* library, SystemInterface& parsed, SystemInterface& live,
                              char* logFile, EnumForceOption force, bool slotIDFlag);

    // The controller list, ordered by controller number.
    virtual unsigned long getNumAdapters() const = 0;
    virtual RaidObjectInterface* getAdapter(unsigned long index) const = 0;

    // While a proxy is set, the controllers this System builds are filed
    // under the proxy instead.
    virtual void setProxySystem(SystemInterface* proxy) = 0;

    // The tree as configuration XML: the whole tree, or only its
    // user-configuration subset.
    virtual std::string writeTreeXml(bool userConfigOnly) const = 0;

    // The library's handles on this System (RefSystem) and the lock that
    // guards the count; the object model also holds the lock while it adds
    // children.
    osThreadLocker lock;
    unsigned long refCount = 0;
};
