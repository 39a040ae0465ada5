// A small fake back end for the library object: a System that builds a
// fixed tree of controllers, arrays, logical drives, channels and drives,
// objects whose own operation is scripted, and a library object that
// creates such Systems. Everything it does is written to a shared log.
#pragma once

#include "RaidLib/library/FilterSortKeys.h"
#include "RaidLib/plugin/NexlorPlugin.h"
#include "RaidLib/library/RaidObjectInterface.h"
#include "RaidLib/plugin/TaskTextServices.h"
#include "tests/RaidLib/FakeCallText.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace RaidLibTest {

using Log = std::vector<std::string>;

class FakeObject : public virtual RaidObjectInterface, public FilterSortKeys {
public:
    FakeObject(std::vector<std::string> classNames, const Addr& address,
                std::shared_ptr<Log> log);
    ~FakeObject() override;

    bool isInstanceOf(const char* className) const override;
    RaidObjectInterface* getChild(int index) const override;
    RaidObjectInterface* getChild(const Addr& addr, bool recursive) const override;

    const Addr& getSortAddress() const override { return address; }
    const FilterSortKeys* getSortChannel() const override { return channel; }
    int64_t getSortNumber() const override { return sortNumber; }

    // Adds a child of the given fake type and returns it.
    template <class Fake = FakeObject>
    Fake* add(std::vector<std::string> names, const Addr& addr)
    {
        children.push_back(std::make_unique<Fake>(std::move(names), addr, log_));
        return static_cast<Fake*>(children.back().get());
    }

    // The object's own operation as the plug-in calls it.
    Ret operate();
    // A call of one of the object's named operations: kept in lastCall
    // and answered by operate().
    template <class... Args> Ret record(const char* name, Args&&... args)
    {
        lastCall = callText(name, args...);
        return operate();
    }

    // A task query: appends one record when the scripted answer is a
    // success.
    Ret recordProgress(ProgressCollection& collection)
    {
        Ret answer = record("getProgress", collection);
        if (answer.ReturnCode == 0)
            ++collection.records;
        return answer;
    }

    std::vector<std::string> classNames;
    Addr address;
    std::vector<std::unique_ptr<FakeObject>> children;
    std::function<Ret()> operation = [] { return Ret(0); };
    int calls = 0;
    std::string lastCall;
    const FakeObject* channel = nullptr; // of a physical device
    int64_t sortNumber = 0;

protected:
    std::shared_ptr<Log> log_;
};

// What the next Systems do when asked.
struct FakePlan {
    std::vector<uint64_t> controllers = {0, 1}; // built by buildChildren
    Ret buildStatus = Ret(0);
    bool buildThrows = false;
    unsigned long controllerCount = 2;
    Ret countStatus = Ret(0);
    Ret disableStatus = Ret(0);
    Ret compareStatus = Ret(0); // what compareConfig answers
};

class FakeSystem : public FakeObject, public SystemInterface, public TaskTextServices {
public:
    FakeSystem(int number, const FakePlan& plan, std::shared_ptr<Log> log);
    ~FakeSystem() override;

    void buildChildren(Nexlor* library, Ret& result) override;
    void buildChildrenForSingleAdapter(Nexlor* library, unsigned long adapter,
                                       Ret& result) override;
    unsigned long getControllerCount(Nexlor* library, Ret& result) override;
    void disableDebugLogging(Ret& result) override;
    // A controller for each "Controller" element, its "controllerID" and
    // "name" kept as the parser hands them out (pointers into the text).
    void buildChildren(SimpleXmlParser& parser) override;
    // Logs the call and appends a line of its own to the log file.
    Ret compareConfig(Nexlor* library, SystemInterface& parsed, SystemInterface& live,
                      char* logFile, EnumForceOption force, bool slotIDFlag) override;
    unsigned long getNumAdapters() const override { return children.size(); }
    RaidObjectInterface* getAdapter(unsigned long index) const override;
    void setProxySystem(SystemInterface* proxy) override { proxy_ = proxy; }
    std::string writeTreeXml(bool userConfigOnly) const override;
    // Collections of the test's own kind; the text names how many records
    // were appended, and the writer's buffer is 512 bytes.
    ProgressCollection* newProgressCollection() const override;
    void deleteProgressCollection(ProgressCollection* collection) const override;
    std::string progressCollectionText(const ProgressCollection& collection, bool withRecords,
                                       unsigned long& bufferSize) const override;

    // A controller with an array 0 holding logical drive 1, and a channel 0
    // holding hard drive 3, SES-2 enclosure device 4 (with SES element 0)
    // and SAF-TE enclosure 5. Controller 1 is of the back end's class
    // ("QorAdapter"), the others plain "Adapter"s.
    void addController(uint64_t adapter);

    int number;
    Nexlor* builtThrough = nullptr;
    std::vector<const char*> parsedNames;

private:
    FakePlan plan_;
    SystemInterface* proxy_ = nullptr;
};

class FakeLibrary : public NexlorPlugin {
public:
    explicit FakeLibrary(std::shared_ptr<Log> log) : NexlorPlugin(NEXLOR_TYPE_QOR), log_(log) {}

    SystemInterface* newSystem() override;

    // A plug-in operation in the standard frame with several classes.
    Ret frameWithFourClasses(const Addr& addrIN);

    FakeSystem* current() const { return dynamic_cast<FakeSystem*>(curSystem.get()); }
    FakeSystem* parsed() const { return dynamic_cast<FakeSystem*>(newParsedSystem.get()); }

    FakePlan plan;
    bool newSystemFails = false;
    bool newSystemThrows = false;
    int systemsMade = 0;

private:
    std::shared_ptr<Log> log_;
};

} // namespace RaidLibTest
