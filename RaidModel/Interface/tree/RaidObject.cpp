#include "RaidModel/Interface/tree/RaidObject.h"

#include "RaidLib/debug/StorDebugTracer.h"
#include "RaidModel/Interface/tree/ClassName.h"
#include "RaidModel/Interface/serialisation/ElementReader.h"
#include "RaidModel/Interface/serialisation/Writer.h"

#include <algorithm>
#include <functional>

namespace {

bool contains(const RaidObjectList& list, const RaidObject* node)
{
    return std::find(list.begin(), list.end(), node) != list.end();
}

bool holdsAPointerTwice(const RaidObjectList& list)
{
    constexpr size_t ShortList = 16;
    if (list.size() <= ShortList) {
        for (size_t i = 1; i < list.size(); ++i)
            if (std::find(list.begin(), list.begin() + static_cast<long>(i), list[i]) !=
                list.begin() + static_cast<long>(i))
                return true;
        return false;
    }
    RaidObjectList sorted(list);
    std::sort(sorted.begin(), sorted.end(), std::less<RaidObject*>());
    return std::adjacent_find(sorted.begin(), sorted.end()) != sorted.end();
}

bool sameAddress(const Addr& a, const Addr& b) { return a.IsEqual(b); }
bool sameAddress(const Addr2& a, const Addr2& b) { return a.IsEqual2(b); }

}  // namespace

RaidObject::RaidObject()
{
    StorDebugTracer trace(address.getNexlorType(), LifetimeTraceMask, "RaidObject::RaidObject()");
    ++globalRaidObjectCounter;
}

RaidObject::RaidObject(const RaidObject& other)
    : RaidObjectInterface(other), Serializable(other), FilterSortKeys(other), children(other.children),
      parent(other.parent)
{
    StorDebugTracer trace(address.getNexlorType(), LifetimeTraceMask,
                          "RaidObject::RaidObject(const RaidObject &)");
    ++globalRaidObjectCounter;
}

RaidObject& RaidObject::operator=(const RaidObject& other)
{
    if (this != &other)
        children = other.children;
    return *this;
}

RaidObject::~RaidObject()
{
    StorDebugTracer trace(address.getNexlorType(), LifetimeTraceMask, "RaidObject::~RaidObject()");
    delete attachment;
    attachment = nullptr;
    --globalRaidObjectCounter;
}

const char* RaidObject::typeName() const { return "RaidObject"; }

const char* RaidObject::serializedName() const { return "RaidObject"; }

void RaidObject::writeBaseAttributes(Writer* writer, bool withAttachment) const
{
    writer->writeString("typeName", typeName());
    if (withAttachment) {
        writer->writeString("attachmentType",
                            attachment != nullptr ? attachment->typeName() : "none");
        if (attachment != nullptr)
            attachment->writeTo(writer);
    }
    if (address.getNexlorType() != NEXLOR_TYPE_UNKNOWN)
        writer->writeInt("nexlorType", address.getNexlorType());
    writer->writeAddr(address);
}

void RaidObject::writeTo(Writer* writer) const { writeBaseAttributes(writer, true); }

void RaidObject::writeToXML(Writer* writer) const { writeBaseAttributes(writer, false); }

void RaidObject::sortChildren() {}

const RaidObject* RaidObject::controllerOfLogicalDrive() const { return nullptr; }

void RaidObject::addChild(RaidObject* child)
{
    if (child == nullptr)
        return;
    children.push_back(child);
    child->parent = this;
    child->notifyAncestorsAboutMeAndMyChildren(this);
}

void RaidObject::addChild(RaidObject* child, unsigned long index)
{
    if (child == nullptr)
        return;
    if (index < children.size())
        children.insert(children.begin() + static_cast<long>(index), child);
    else
        children.push_back(child);
    child->parent = this;
    child->notifyAncestorsAboutMeAndMyChildren(this);
}

void RaidObject::descendantAdded(RaidObject*) {}

void RaidObject::readFrom(Reader*) {}

void RaidObject::descendantRemoved(RaidObject*) {}

bool RaidObject::operator==(const RaidObject& other) const
{
    return address.IsEqual2(other.address);
}

RaidObject* RaidObject::getRoot()
{
    RaidObject* node = this;
    while (node->parent != nullptr)
        node = node->parent;
    return node;
}

bool RaidObject::hasAncestor(const RaidObject* node) const
{
    if (node == nullptr)
        return false;
    for (const RaidObject* above = parent; above != nullptr; above = above->parent)
        if (above == node)
            return true;
    return false;
}

bool RaidObject::isAncestorOf(const RaidObject* node) const
{
    return node != nullptr && node->hasAncestor(this);
}

RaidObject* RaidObject::getChild(int index) const
{
    if (index < 0 || static_cast<unsigned long>(index) >= children.size())
        return nullptr;
    return children[static_cast<size_t>(index)];
}

RaidObjectList RaidObject::getChildren() const { return children; }

void RaidObject::getChildren(RaidObjectList& out, bool recursive, bool unique) const
{
    getChildren(out, nullptr, recursive, unique);
}

void RaidObject::getChildren(RaidObjectList& out, const char* typeName, bool recursive,
                             bool unique) const
{
    if (!recursive && !unique) {
        collectChildren(out, typeName, false);
        return;
    }
    // A node seldom hangs in two places of a tree: the nodes are collected
    // without asking the list for each one, and only when some pointer then
    // appears twice in the list is the walk made again with every test.
    const size_t start = out.size();
    collectChildren(out, typeName, recursive);
    if (out.size() == start || !holdsAPointerTwice(out))
        return;
    out.resize(start);
    collectUniqueChildren(out, typeName, recursive, unique);
}

void RaidObject::collectChildren(RaidObjectList& out, const char* typeName, bool recursive) const
{
    for (RaidObject* child : children) {
        if (typeName == nullptr || child->isInstanceOf(typeName))
            out.push_back(child);
        if (recursive)
            child->collectChildren(out, typeName, true);
    }
}

void RaidObject::collectUniqueChildren(RaidObjectList& out, const char* typeName, bool recursive,
                                       bool unique) const
{
    for (RaidObject* child : children) {
        bool wanted = typeName == nullptr || child->isInstanceOf(typeName);
        if (wanted && !(unique && contains(out, child)))
            out.push_back(child);
        if (recursive)
            child->collectUniqueChildren(out, typeName, true, true);
    }
}

template <class A>
RaidObject* RaidObject::findChild(const A& addr, bool recursive) const
{
    for (RaidObject* child : children)
        if (sameAddress(child->address, addr))
            return child;
    if (recursive)
        for (RaidObject* child : children)
            if (RaidObject* found = child->findChild(addr, true))
                return found;
    return nullptr;
}

RaidObject* RaidObject::getChild(const Addr& addr, bool recursive) const
{
    return findChild(addr, recursive);
}

RaidObject* RaidObject::getChild(const Addr2& addr, bool recursive) const
{
    return findChild(addr, recursive);
}

template <class A>
RaidObject* RaidObject::findInPreOrder(const A& addr)
{
    if (sameAddress(address, addr))
        return this;
    for (RaidObject* child : children)
        if (RaidObject* found = child->findInPreOrder(addr))
            return found;
    return nullptr;
}

const RaidObject* owningController(const RaidObject* node)
{
    for (const RaidObject* above = node->getParent(); above != nullptr; above = above->getParent())
        if (above->isInstanceOf("Adapter"))
            return above;
    return nullptr;
}

RaidObject* RaidObject::getObject(const Addr& addr)
{
    if (addr.getType() == ADDR_TYPE_LOGICAL_DRIVE)
        return findLogicalDrive(addr);
    return findInPreOrder(addr);
}

RaidObject* RaidObject::getObject(const Addr2& addr)
{
    if (addr.getType() == ADDR_TYPE_LOGICAL_DRIVE)
        return findLogicalDrive(addr);
    return findInPreOrder(addr);
}

RaidObject* RaidObject::getObject(unsigned long controllerID, unsigned long arrayID,
                                  unsigned long logicalDriveID, unsigned long channelID,
                                  unsigned long deviceID)
{
    return getObject(Addr(controllerID, arrayID, logicalDriveID, channelID, deviceID,
                          Addr::UnsetChunk, Addr::Unset, Addr::Unset));
}

void RaidObject::attach(Serializable* object)
{
    if (attachment != object)
        delete attachment;
    attachment = object;
}

void RaidObject::notifyAncestorsAboutRemoval(RaidObject* node)
{
    for (RaidObject* above = this; above != nullptr; above = above->parent)
        above->descendantRemoved(node);
}

void RaidObject::reportRemoval(RaidObject* node)
{
    notifyAncestorsAboutRemoval(node);
    RaidObjectList below;
    node->getChildren(below, true, true);
    for (RaidObject* descendant : below)
        notifyAncestorsAboutRemoval(descendant);
}

void RaidObject::destroyChildren()
{
    for (RaidObject* child : children) {
        child->destroyChildren();
        delete child;
    }
    children.clear();
}

void RaidObject::deleteAllChildren()
{
    StorDebugTracer trace(address.getNexlorType(), LifetimeTraceMask,
                          "RaidObject::deleteAllChildren()");
    for (RaidObject* child : children)
        reportRemoval(child);
    destroyChildren();
}

void RaidObject::deleteAllChildrenOfGoingRoot()
{
    StorDebugTracer trace(address.getNexlorType(), LifetimeTraceMask,
                          "RaidObject::deleteAllChildren()");
    destroyChildren();
}

void RaidObject::deleteChild(RaidObject* child)
{
    StorDebugTracer trace(address.getNexlorType(), LifetimeTraceMask,
                          "RaidObject::deleteChild (RaidObject* pChildIN)");
    auto position = std::find(children.begin(), children.end(), child);
    if (position == children.end())
        return;
    reportRemoval(child);
    children.erase(position);
    child->destroyChildren();
    delete child;
}

void RaidObject::initBaseAttributes()
{
    if (attributes.Exists("nexlorType"))
        address.setNexlorType(static_cast<EnumNexlorType>(attributes.GetULong("nexlorType")));
    struct IdAttribute {
        const char* name;
        void (Addr::*set)(uint64_t);
    };
    static const IdAttribute ids[] = {
        {"controllerID", &Addr::setAdapterID}, {"arrayID", &Addr::setArrayID},
        {"logicalDriveID", &Addr::setLogicalDriveID}, {"channelID", &Addr::setChannelID},
        {"deviceID", &Addr::setDeviceID}, {"chunkID", &Addr::setChunkID},
        {"itemID", &Addr::setItemID}, {"phyID", &Addr::setSASPhyID},
    };
    // The numbers that place an object are read whole: one read by its
    // leading digits would be another object's place.
    for (const IdAttribute& id : ids)
        if (attributes.Exists(id.name))
            (address.*id.set)(wholeUnsigned(attributes, id.name, UINT64_MAX));
}

void RaidObject::readOwnElement(SimpleXmlParser& parser, const char* element,
                                unsigned long expectedAttributes)
{
    attributes.setInitElements(expectedAttributes);
    readElementAttributes(parser, element, attributes);
    initBaseAttributes();
}

void RaidObject::notifyAncestorsAboutMe(RaidObject* descendant)
{
    if (descendant == nullptr)
        return;
    for (RaidObject* above = this; above != nullptr; above = above->parent)
        above->descendantAdded(descendant);
}

void RaidObject::notifyAncestorsAboutMeAndMyChildren(RaidObject* newParent)
{
    if (newParent == nullptr)
        return;
    newParent->notifyAncestorsAboutMe(this);
    for (RaidObject* child : children)
        child->notifyAncestorsAboutMeAndMyChildren(newParent);
}
