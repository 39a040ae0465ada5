// The root of the object tree. It owns every node below it and deletes the
// tree with itself, keeps every controller below it in a list sorted by
// family, serialises additions with its lock, can hand the controllers it
// builds to another System (its proxy), and builds a tree from
// configuration XML. Discovering the real controllers is the back end's
// (buildChildren with the library object).
#pragma once

#include "RaidLib/library/NexlorType.h"
#include "RaidLib/library/RaidObjectInterface.h"
#include "RaidLib/types/Ret.h"
#include "RaidLib/plugin/TaskTextServices.h"
#include "RaidModel/Interface/objects/controller/Adapter.h"
#include "RaidModel/Interface/system/AdaptersByFamily.h"
#include "RaidModel/Interface/tree/RaidObject.h"

#include <string>
#include <vector>

class Nexlor;
class SimpleXmlParser;

class System : public RaidObject, public SystemInterface, public TaskTextServices {
public:
    explicit System(EnumNexlorType family);
    ~System() override;
    System(const System&) = delete;
    System& operator=(const System&) = delete;

    bool isInstanceOf(const char* name) const override;
    const char* typeName() const override;
    const char* serializedName() const override;
    void writeTo(Writer* writer) const override;
    // Both forms hand the child to the proxy when one is set.
    void addChild(RaidObject* child) override;
    void addChild(RaidObject* child, unsigned long index) override;
    // Files every controller that joins below in the sorted list.
    void descendantAdded(RaidObject* descendant) override;
    void descendantRemoved(RaidObject* descendant) override;

    using SystemInterface::buildChildren;
    // Sets the return code -1: not supported here.
    void disableDebugLogging(Ret& result) override;
    // Builds only the controller with the given index; nothing here.
    void buildChildrenForSingleAdapter(Nexlor* library, unsigned long adapter,
                                       Ret& result) override;
    // Builds a controller for every "Controller" element up to the end of
    // the "System" element; other elements are passed over. Parser errors
    // pass to the caller.
    virtual void buildChildren(SimpleXmlParser& parser) override;
    virtual void replicateSystem(System* other);
    // Derived classes may call this body: return code -1 and 0 controllers.
    unsigned long getControllerCount(Nexlor* library, Ret& result) override = 0;

    // The controller at `index` in family order, or null.
    Adapter* getAdapter(unsigned long index) const override;
    unsigned long getNumAdapters() const override;
    void setProxySystem(SystemInterface* proxy) override;
    void setProxySystem(System* proxy) { proxySystem = proxy; }
    System* getProxySystem() const { return proxySystem; }
    std::string writeTreeXml(bool userConfigOnly) const override;

    // The task lists the library hands out as text.
    ProgressCollection* newProgressCollection() const override;
    void deleteProgressCollection(ProgressCollection* collection) const override;
    std::string progressCollectionText(const ProgressCollection& collection, bool withRecords,
                                       unsigned long& bufferSize) const override;

    // Deletes every controller of `family` with its subtree.
    void DeleteAdapters(EnumNexlorType family);
    EnumNexlorType getFamily() const { return family; }

    // Two Systems never compare equal.
    bool operator==(const System&) const { return false; }
    bool operator!=(const System&) const { return true; }

private:
    AdaptersByFamily adapters;
    System* proxySystem = nullptr;
    EnumNexlorType family;
};
