/*
 * Plays the RAID library's back end with systems that build small trees of fake objects. A plan
 * fixes the statuses, counts and failures they give, and a log shared by library, systems and
 * objects records calls in order for a test to compare. Trees come either from the plan's adapter
 * numbers or from parsed XML, and getChild() then finds objects in them by position or address.
 */
#include "tests/RaidLib/FakeBackEnd.h"

#include "RaidLib/text/SimpleXmlParser.h"
#include "tests/RaidLib/FakeObjects.h"

#include <cstdio>
#include <cstring>

#include <stdexcept>

namespace RaidLibTest {

namespace {
constexpr uint64_t U = Addr::Unset;
// The chunk slot of an address has an unset value of its own, so the two are not interchangeable
// in the address lists below.
constexpr uint64_t UC = Addr::UnsetChunk;
} // namespace

FakeObject::FakeObject(std::vector<std::string> names, const Addr& addr,
                       std::shared_ptr<Log> log)
    : classNames(std::move(names)), address(addr), log_(std::move(log))
{
    // Paired with the decrement in the destructor, so an object left undeleted shows as a counter
    // that stays raised.
    ++globalRaidObjectCounter;
}

FakeObject::~FakeObject() { --globalRaidObjectCounter; }

bool FakeObject::isInstanceOf(const char* className) const
{
    // Matching any name in the list lets one object pass for a class and its bases, such as
    // "BasicLogicalDrive" and "LogicalDrive".
    for (const std::string& name : classNames)
        if (name == className)
            return true;
    return false;
}

RaidObjectInterface* FakeObject::getChild(int index) const
{
    // The sign is tested before the cast, which would turn -1 into a huge index.
    if (index < 0 || static_cast<size_t>(index) >= children.size())
        return nullptr;
    return children[static_cast<size_t>(index)].get();
}

RaidObjectInterface* FakeObject::getChild(const Addr& addr, bool recursive) const
{
    // All direct children are compared before any is searched, so a near match wins over a deeper
    // one. The object itself is never compared.
    for (const auto& child : children)
        if (child->address.IsEqual(addr))
            return child.get();
    if (recursive)
        for (const auto& child : children)
            if (RaidObjectInterface* found = child->getChild(addr, true))
                return found;
    return nullptr;
}

Ret FakeObject::operate()
{
    // Counted first, so a call whose operation throws is still counted.
    ++calls;
    return operation();
}

FakeSystem::FakeSystem(int n, const FakePlan& plan, std::shared_ptr<Log> log)
    : FakeObject({"System"}, Addr(), std::move(log)), number(n), plan_(plan)
{
}

// The log lives in the base class, so it is still there while this body runs, and a test can see
// which system went and when.
FakeSystem::~FakeSystem() { log_->push_back("deleted System " + std::to_string(number)); }

void FakeSystem::addController(uint64_t adapter)
{
    std::vector<std::string> classes = {"Adapter", "RaidObject"};
    // Adapter 1 alone also answers to "QorAdapter"; the names it shares with the others stay in
    // the list.
    if (adapter == 1)
        classes.insert(classes.begin(), "QorAdapter");
    FakeObject* controller = add<FakeAdapter>(classes, Addr(adapter));
    // add() hands back the new child, so a chained call nests: the logical drive goes under the
    // array, not beside it.
    controller->add<FakeArray>({"Array"}, Addr(adapter, 0, U, U, U, UC, U, U))
        ->add<FakeLogicalDrive>({"BasicLogicalDrive", "LogicalDrive"},
                                Addr(adapter, U, 1, U, U, UC, U, U));
    FakeObject* channel = controller->add<FakeChannel>({"SASChannel", "Channel"},
                                                       Addr(adapter, U, U, 0, U, UC, U, U));
    channel->add<FakeHardDrive>({"HardDrive", "PhysicalDevice"}, Addr(adapter, U, U, 0, 3, UC, U, U));
    // The SES element repeats its parent's address and fills one slot more, the seventh, with 0.
    channel
        ->add<FakeSES2Device>({"SES2EnclosureDevice", "PhysicalDevice"},
                              Addr(adapter, U, U, 0, 4, UC, U, U))
        ->add<FakeSESElement>({"SESElement"}, Addr(adapter, U, U, 0, 4, UC, 0, U));
    channel->add<FakeEnclosure>({"Enclosure", "PhysicalDevice"}, Addr(adapter, U, U, 0, 5, UC, U, U));
}

void FakeSystem::buildChildren(Nexlor* library, Ret& result)
{
    log_->push_back("System " + std::to_string(number) + " buildChildren");
    // Noted before the planned throw, so a test can check the log and the library even when
    // discovery fails. In that case result is left untouched and no controller is added.
    builtThrough = library;
    if (plan_.buildThrows)
        throw std::runtime_error("discovery failed");
    // With a proxy set, the controllers go into the proxy's tree, while log entry and status still
    // come from this system. The proxy has to be a FakeSystem for the cast to find it.
    FakeSystem* target = proxy_ != nullptr ? dynamic_cast<FakeSystem*>(proxy_) : this;
    for (uint64_t adapter : plan_.controllers)
        target->addController(adapter);
    result = plan_.buildStatus;
}

void FakeSystem::buildChildrenForSingleAdapter(Nexlor* library, unsigned long adapter,
                                               Ret& result)
{
    log_->push_back("System " + std::to_string(number) + " buildChildrenForSingleAdapter " +
                    std::to_string(adapter));
    builtThrough = library;
    // Goes into this system's own tree even when a proxy is set, and the planned throw does not
    // apply here.
    addController(adapter);
    result = plan_.buildStatus;
}

unsigned long FakeSystem::getControllerCount(Nexlor*, Ret& result)
{
    // The count is planned apart from the list of controllers, so it can differ from the tree that
    // gets built.
    result = plan_.countStatus;
    return plan_.controllerCount;
}

void FakeSystem::disableDebugLogging(Ret& result)
{
    log_->push_back("System " + std::to_string(number) + " disableDebugLogging");
    result = plan_.disableStatus;
}

void FakeSystem::buildChildren(SimpleXmlParser& parser)
{
    while (parser.parseNext()) {
        // The parser gives null where a step has no tag or attribute name, and strcmp must not
        // receive one, hence the tests ahead of each comparison.
        if (parser.getTagName() == nullptr || std::strcmp(parser.getTagName(), "Controller") != 0)
            continue;
        if (parser.getAttrName() == nullptr)
            continue;
        if (std::strcmp(parser.getAttrName(), "controllerID") == 0) {
            add<FakeAdapter>({"Adapter"}, Addr(parser.getULONG()));
            log_->push_back("System " + std::to_string(number) + " parsed Controller " +
                            parser.getAttrValue());
        }
        if (std::strcmp(parser.getAttrName(), "name") == 0)
            parsedNames.push_back(parser.getAttrValue());
    }
}

Ret FakeSystem::compareConfig(Nexlor*, SystemInterface& parsed, SystemInterface& live,
                              char* logFile, EnumForceOption force, bool slotIDFlag)
{
    // The numbers in the entry show which system came in as parsed and which as live, so swapped
    // arguments are noticed. The casts are to references and throw std::bad_cast for any other
    // kind of system.
    log_->push_back("System " + std::to_string(number) + " compareConfig parsed " +
                    std::to_string(dynamic_cast<FakeSystem&>(parsed).number) + " live " +
                    std::to_string(dynamic_cast<FakeSystem&>(live).number) + " force " +
                    std::to_string(static_cast<int>(force)) + (slotIDFlag ? " slots" : ""));
    // Appending keeps what the log file already holds. If it cannot be opened, the planned status
    // is returned all the same.
    if (FILE* file = std::fopen(logFile, "a")) {
        std::fputs("compared\n", file);
        std::fclose(file);
    }
    return plan_.compareStatus;
}

RaidObjectInterface* FakeSystem::getAdapter(unsigned long index) const
{
    // The index is a position among the children, not an adapter ID: with adapters 1 and 2, index
    // 1 gives adapter 2. Past the end it gives null.
    return getChild(static_cast<int>(index));
}

std::string FakeSystem::writeTreeXml(bool userConfigOnly) const
{
    // The flag changes the root tag only. Each child is written with the controllerID attribute
    // that the parsing buildChildren() reads, so adapters survive a round trip but what lies below
    // them does not.
    std::string text = userConfigOnly ? "<System user=\"1\">" : "<System>";
    for (const auto& child : children)
        text += "<Controller controllerID=\"" + std::to_string(child->address.getAdapterID()) + "\"/>";
    return text + "</System>";
}

ProgressCollection* FakeSystem::newProgressCollection() const
{
    // Allocated with new and released by deleteProgressCollection(), so the caller has to hand it
    // back there.
    auto* collection = new ProgressCollection();
    collection->tag = 77;
    return collection;
}

void FakeSystem::deleteProgressCollection(ProgressCollection* collection) const
{
    delete collection;
}

std::string FakeSystem::progressCollectionText(const ProgressCollection& collection,
                                               bool withRecords, unsigned long& bufferSize) const
{
    // A fixed size, whatever the length of the text returned.
    bufferSize = 512;
    std::string records;
    // A collection with no records gives the same text as a call without records: an empty line
    // between the tags.
    if (withRecords && collection.records != 0)
        records = "<Progress count=\"" + std::to_string(collection.records) + "\"/>";
    return "<ProgressCollection>\n" + records + "\n</ProgressCollection>";
}

SystemInterface* FakeLibrary::newSystem()
{
    // Both failures come before the count goes up, so a failed attempt uses no number and the
    // first system made is still number 1. If both are set, the throw wins.
    if (newSystemThrows)
        throw std::bad_alloc();
    if (newSystemFails)
        return nullptr;
    return new FakeSystem(++systemsMade, plan, log_);
}

Ret FakeLibrary::frameWithFourClasses(const Addr& addrIN)
{
    return forward("Nexlor::identifyDevice()", addrIN,
                   {"PhysicalDevice", "LogicalDrive", "Array", "Channel"},
                   [](RaidObjectInterface& object) {
                       // The cast to a reference throws std::bad_cast for an object that is not a
                       // fake, so a wrong object cannot pass unnoticed.
                       return dynamic_cast<FakeObject&>(object).operate();
                   });
}

} // namespace RaidLibTest
