#include "RaidModel/Interface/system/System.h"

#include "RaidLib/locks/OsThreadLocker.h"
#include "RaidLib/text/SimpleXmlParser.h"
#include "RaidModel/Interface/serialisation/ElementPlaces.h"
#include "RaidModel/Interface/serialisation/ElementReader.h"
#include "RaidLib/debug/StorDebug.h"
#include "RaidLib/debug/StorDebugTracer.h"
#include "RaidModel/Interface/tree/ClassName.h"
#include "RaidModel/Interface/records/controller/Progress.h"
#include "RaidModel/Interface/writers/XMLWriter.h"

#include <algorithm>
#include <cstring>

System::System(EnumNexlorType familyIN) : family(familyIN)
{
    StorDebugTracer trace(getNexlorType(), LifetimeTraceMask, "System::System()");
}

System::~System()
{
    StorDebugTracer trace(getNexlorType(), LifetimeTraceMask, "System::~System()");
    // The tree goes with its root. Of the reports of every node's removal
    // only the root would hear (by now as a System): each controller of the
    // tree leaves its list of controllers.
    adapters.removeIf([this](Adapter* adapter) { return adapter != nullptr && adapter->getRoot() == this; });
    deleteAllChildrenOfGoingRoot();
}

bool System::isInstanceOf(const char* name) const
{
    return isClassName(name, "System") || RaidObject::isInstanceOf(name);
}

const char* System::typeName() const { return "System"; }

const char* System::serializedName() const { return "System"; }

void System::writeTo(Writer* writer) const { RaidObject::writeTo(writer); }

// Lock order: the family's trace lock before the System's lock. Discovery
// adds controllers from inside a traced scope (trace lock, then the System's
// lock here); whatever holds the System's lock and then opens traced scopes
// takes the trace lock first (DeleteAdapters).
void System::addChild(RaidObject* child)
{
    osThreadLockerGrabber hold(lock);
    if (proxySystem != nullptr)
        proxySystem->addChild(child);
    else
        RaidObject::addChild(child);
}

void System::addChild(RaidObject* child, unsigned long index)
{
    osThreadLockerGrabber hold(lock);
    if (proxySystem != nullptr)
        proxySystem->addChild(child, index);
    else
        RaidObject::addChild(child, index);
}

void System::descendantAdded(RaidObject* descendant)
{
    RaidObject::descendantAdded(descendant);
    if (!descendant->isInstanceOf("Adapter"))
        return;
    adapters.add(static_cast<Adapter*>(descendant));
}

void System::descendantRemoved(RaidObject* descendant)
{
    RaidObject::descendantRemoved(descendant);
    // Looked up by its address alone: a node may be reported from its own
    // destructor, when it no longer answers as the class it was.
    adapters.remove(descendant);
}

void System::disableDebugLogging(Ret& result) { result.ReturnCode = -1; }

void System::buildChildrenForSingleAdapter(Nexlor*, unsigned long, Ret&) {}

void System::buildChildren(SimpleXmlParser& parser)
{
    // A saved configuration cut short, or with an element's name damaged,
    // would be read as far as it goes and played in part: it is refused
    // before anything is read from it. So is one with an element the
    // readers would pass over or where the writer never puts one, or an
    // attribute given twice; and a controller whose settings are not as
    // the writer writes them (Adapter::refuseSettingsNotAsWritten).
    refuseDocumentNotWhole(parser, serializedName());
    refuseElementsOutOfPlace(parser);
    while (parser.parseNext()) {
        const char* tag = parser.getTagName();
        if (tag == nullptr)
            continue;
        if (std::strcmp(tag, serializedName()) != 0) {
            if (std::strcmp(tag, "Controller") == 0 && parser.isTagStart()) {
                auto* adapter = new Adapter(parser);
                try {
                    adapter->refuseSettingsNotAsWritten(parser);
                    adapter->refuseAttributesNotAsWritten(parser);
                } catch (...) {
                    adapter->deleteAllChildren();
                    delete adapter;
                    throw;
                }
                addChild(adapter);
            }
            continue;
        }
        if (parser.isTagEnd())
            return;
        if (parser.getAttrName() != nullptr)
            attributes.Append(parser.getAttrName(), parser.getAttrValue());
    }
}

void System::replicateSystem(System*) {}

unsigned long System::getControllerCount(Nexlor*, Ret& result)
{
    result.ReturnCode = -1;
    return 0;
}

Adapter* System::getAdapter(unsigned long index) const
{
    return adapters.at(index);
}

unsigned long System::getNumAdapters() const { return static_cast<unsigned long>(adapters.size()); }

void System::setProxySystem(SystemInterface* proxy)
{
    // Only another System can take the controllers this one builds.
    proxySystem = dynamic_cast<System*>(proxy);
}

ProgressCollection* System::newProgressCollection() const { return new ProgressCollection(); }

void System::deleteProgressCollection(ProgressCollection* collection) const { delete collection; }

std::string System::progressCollectionText(const ProgressCollection& collection, bool withRecords,
                                           unsigned long& bufferSize) const
{
    char* text = nullptr;
    XMLWriter writer(&text);
    writer.writeRawString("<ProgressCollection>\n");
    if (withRecords && collection.getProgressCount() != 0)
        collection.writeTo(&writer);
    writer.writeRawString("\n</ProgressCollection>");
    bufferSize = writer.getBuffSize();
    return text == nullptr ? std::string() : std::string(text, writer.getStrSize());
}

std::string System::writeTreeXml(bool userConfigOnly) const
{
    char* text = nullptr;
    XMLWriter writer(&text);
    if (userConfigOnly)
        writer.writeUserConfigTree(this);
    else
        writer.writeTree(this);
    return text == nullptr ? std::string() : std::string(text, writer.getStrSize());
}

void System::DeleteAdapters(EnumNexlorType doomedFamily)
{
    // Deleting a child opens traced scopes: the trace lock first, then ours.
    osThreadLockerGrabber traceHold(StorDebugTraceLock(getNexlorType()));
    osThreadLockerGrabber hold(lock);
    for (;;) {
        Adapter* adapter = adapters.firstOf(doomedFamily);
        if (adapter == nullptr)
            return;
        adapters.remove(adapter);
        deleteChild(adapter);
    }
}
