// The back end's System: the root of the tree of every controller the back
// end reaches, of both families. A new, empty one is made for each
// configuration read and then discovers once: first the framework-family
// controllers through the device framework, then the firmware-API
// controllers through the firmware API's adapter enumeration, numbered on
// from the framework's. A firmware-API controller that the library's
// previous tree holds open takes over that open handle.
#pragma once

#include "RaidLib/Ret.h"
#include "RaidModel/Interface/System.h"
#include "common/List.h"
#include "common/SharedPtr.h"
#include "fsaapi/core/FsaAdapterEnum.h"

#include <memory>
#include <vector>

class Nexlor;
class QorAdapter;

namespace Core {
class Device;
}

class QorSystem : public System {
public:
    QorSystem();
    ~QorSystem() override;

    bool isInstanceOf(const char* name) const override;
    const char* typeName() const override;

    // Keeps the System's own controller list, then files a "QorAdapter".
    void descendantAdded(RaidObject* object) override;
    // A controller object deleted from the tree leaves the list too, so
    // that the list never points at a deleted object.
    void descendantRemoved(RaidObject* object) override;

    using System::buildChildren;
    // Discovers every controller; `ret` is not reset (the caller hands in
    // a Ret of 0).
    void buildChildren(Nexlor* library, Ret& ret) override;
    // The framework-family controllers and the one firmware-API controller
    // at controller index `index`; -2 when that one is not added.
    void buildChildrenForSingleAdapter(Nexlor* library, unsigned long index, Ret& ret) override;
    // The number of controllers, without building anything.
    unsigned long getControllerCount(Nexlor* library, Ret& ret) override;
    // Switches the firmware API's trace logs off.
    void disableDebugLogging(Ret& ret) override;

    // Replaces the tree with copies of the firmware-API controllers below
    // `source`: each with its SAS, SATA and SCSI channels (and their
    // devices) and its logical drives; nothing else is copied.
    void replicateSystem(System* source) override;

    // The controller object at `position` in the order added; null past
    // the end.
    QorAdapter* getQorAdapter(unsigned long position) const;
    unsigned long getNumQorAdapters() const { return static_cast<unsigned long>(m_qorAdapters.size()); }

    // The framework-family controller devices the last discovery found.
    const Common::list<Common::shared_ptr<Core::Device>>& getFrameworkControllers() const
    {
        return m_frameworkControllers;
    }
    Common::shared_ptr<Core::Device> getRootDevice() const { return m_pRoot; }

    // The library object's note of the system it created last: this system
    // empties it when it is destroyed while still named there, so the note
    // never names a deleted system.
    void rememberIn(const std::shared_ptr<QorSystem*>& lastCreated) { m_lastCreated = lastCreated; }

    // Both return 1: the enumeration goes on.
    static FSA_STATUS fsaEnumAdapterCallback(FSA_STATUS status, _tagFSA_ADAPTER_ENUM_INFO* record, void* context);
    static FSA_STATUS fsaCountAdapterCallback(FSA_STATUS status, _tagFSA_ADAPTER_ENUM_INFO* record, void* context);

    // Framework-family discovery: starts the framework modules, limits the
    // framework's controller discovery to the allowed controllers,
    // re-enumerates and files the controllers found, numbered from
    // `firstIndex`. Every discovery starts from an empty list.
    void brisnelBuild(unsigned long firstIndex);
    // Starts the framework modules the back end relies on and enables the
    // framework operations it uses.
    static void RegisterOperations();

private:
    // Firmware-API discovery of the records, numbered from the framework's
    // count; with `only` set just the record at `*only`. True when a
    // controller was added.
    bool buildFirmwareControllers(Nexlor* library, Ret& ret, const unsigned long* only);
    // Creates, checks and adds one firmware-API controller; true when it
    // was added. `recordsIncludeFramework`: the enumeration answered that
    // its records include controllers the framework side serves.
    bool addFirmwareController(Nexlor* library, _tagFSA_ADAPTER_ENUM_INFO& record, unsigned long index,
                               bool recordsIncludeFramework, Ret& ret);

    std::vector<QorAdapter*> m_qorAdapters;
    Common::shared_ptr<Core::Device> m_pRoot;
    Common::list<Common::shared_ptr<Core::Device>> m_frameworkControllers;
    std::shared_ptr<QorSystem*> m_lastCreated;
};
