// A node of the RAID object tree: its parent and ordered children, its
// address, the test of its class by name, the search of the tree by address
// and by class, the notification of ancestors when nodes join below them,
// the deletion of subtrees, an attached object it owns, and the attributes
// of the configuration XML element it was built from.
//
// The System root owns every node; a node's destructor frees only what the
// node holds itself, never its children.
#pragma once

#include "RaidLib/types/Addr.h"
#include "RaidLib/library/FilterSortKeys.h"
#include "RaidLib/library/RaidObjectInterface.h"
#include "RaidLib/text/XmlAttributeList.h"
#include "RaidModel/Interface/tree/ClassName.h"
#include "RaidModel/Interface/tree/Serializable.h"

#include <vector>

class Reader;
class SimpleXmlParser;
class RaidObject;

using RaidObjectList = std::vector<RaidObject*>;

class RaidObject : public Serializable, public virtual RaidObjectInterface, public FilterSortKeys {
public:
    RaidObject();
    // Takes over the other node's parent and a copy of its child pointers
    // (the children stay owned by the other node's tree); the address is
    // left unset, the attachment null and the attribute list empty.
    RaidObject(const RaidObject& other);
    // Replaces only the list of child pointers.
    RaidObject& operator=(const RaidObject& other);
    ~RaidObject() override;

    bool isInstanceOf(const char* name) const override;
    const char* typeName() const override;
    const char* serializedName() const override;
    // The base attributes: typeName, the attachment, the family and the IDs
    // that are set.
    void writeTo(Writer* writer) const override;
    // The base attributes without the attachment.
    void writeToXML(Writer* writer) const override;

    // Children always stay in the order in which they were added.
    virtual void sortChildren();
    // Appends the child (a null child is ignored) and reports it and its
    // subtree to this node and every ancestor.
    virtual void addChild(RaidObject* child);
    // Inserts the child at `index`, or appends it when `index` is not below
    // the number of children.
    virtual void addChild(RaidObject* child, unsigned long index);
    // Called for every node that becomes a descendant; nothing here.
    virtual void descendantAdded(RaidObject* descendant);
    virtual void readFrom(Reader* reader);
    // Called on a node and every ancestor for every node about to be deleted
    // below it (the top of the deleted subtree first, then its descendants in
    // pre-order), so that nodes keeping lists of their descendants drop the
    // entry before it dangles; nothing here.
    virtual void descendantRemoved(RaidObject* descendant);

    // Same family and all eight IDs equal.
    bool operator==(const RaidObject& other) const;
    bool operator!=(const RaidObject& other) const { return !(*this == other); }

    RaidObject* getParent() const { return parent; }
    RaidObject* getRoot();
    // True when `node` is this node's parent or any node above it.
    bool hasAncestor(const RaidObject* node) const;
    bool isAncestorOf(const RaidObject* node) const;

    unsigned long getChildCount() const { return static_cast<unsigned long>(children.size()); }
    RaidObject* getChild(int index) const override;
    RaidObjectList getChildren() const;
    // Appends the children to `out`, in pre-order when `recursive`; below
    // the first level a pointer already in `out` is never added again.
    void getChildren(RaidObjectList& out, bool recursive, bool unique) const;
    // The same, keeping only the nodes that answer to `typeName`.
    void getChildren(RaidObjectList& out, const char* typeName, bool recursive,
                     bool unique) const;

    // The first child whose IDs equal `addr`; with `recursive`, each level's
    // children are compared before the search descends. Never this node.
    RaidObject* getChild(const Addr& addr, bool recursive) const override;
    // The same comparing the family as well.
    RaidObject* getChild(const Addr2& addr, bool recursive) const;
    // This node or the first node below it, in pre-order, whose IDs equal
    // `addr`. A logical-drive address (controller and logical-drive IDs
    // only) is looked up in the whole tree by the drive's controller.
    RaidObject* getObject(const Addr& addr);
    RaidObject* getObject(const Addr2& addr);
    RaidObject* getObject(unsigned long controllerID, unsigned long arrayID,
                          unsigned long logicalDriveID, unsigned long channelID,
                          unsigned long deviceID);

    // The controller of a logical drive, read by the searches of the tree
    // for a logical drive by address; null for a node that is none.
    virtual const RaidObject* controllerOfLogicalDrive() const;

    // Deletes the current attachment and takes ownership of `object`.
    void attach(Serializable* object);
    Serializable* getAttachment() const { return attachment; }

    // Deletes the whole subtree below this node, depth first.
    void deleteAllChildren();
    // Deletes one direct child with its subtree; nothing when `child` is not
    // a direct child.
    void deleteChild(RaidObject* child);

    // Reads the family and the IDs present in `attributes` into the address.
    void initBaseAttributes();
    // Calls descendantAdded(descendant) on this node and every ancestor.
    void notifyAncestorsAboutMe(RaidObject* descendant);
    // Reports this node and every node below it to `newParent` and its
    // ancestors.
    void notifyAncestorsAboutMeAndMyChildren(RaidObject* newParent);

    // A sorted result set orders the node by its address.
    const Addr& getSortAddress() const override { return address; }

    const Addr2& getAddr() const { return address; }
    Addr2& getAddr() { return address; }
    void setAddr(const Addr2& addr) { address = addr; }
    EnumNexlorType getNexlorType() const { return address.getNexlorType(); }
    XmlAttributeList_C& getAttributes() { return attributes; }
    const XmlAttributeList_C& getAttributes() const { return attributes; }

    // The trace mask of constructors and destructors of the tree's classes.
    static constexpr uint64_t LifetimeTraceMask = 0x4020;

protected:
    // The XML constructors' first step: collects the attributes of the
    // element named `element` (room made for `expectedAttributes`) up to
    // its end, then reads the base attributes from them.
    void readOwnElement(SimpleXmlParser& parser, const char* element,
                        unsigned long expectedAttributes);
    // Writes the base attributes, with or without the attachment.
    void writeBaseAttributes(Writer* writer, bool withAttachment) const;
    // Runs an XML constructor's reading step. A text that breaks off inside
    // the element throws out of the constructor, and then nothing else
    // would free the children read so far: they are deleted before the
    // exception goes on.
    // deleteAllChildren for a root that goes itself: the whole tree is
    // deleted, depth first, in the same traced scope, without the removal
    // reports, which only the root (it has no ancestors) would receive.
    // The caller has done for itself whatever the reports would have done.
    void deleteAllChildrenOfGoingRoot();
    template <typename Read>
    void readElementOrDiscardChildren(Read&& read)
    {
        try {
            read();
        } catch (...) {
            deleteAllChildren();
            throw;
        }
    }

    RaidObjectList children;
    RaidObject* parent = nullptr;
    Serializable* attachment = nullptr;
    Addr2 address;
    XmlAttributeList_C attributes{0, 1};

private:
    // Tells this node and its ancestors that `node` and its subtree go.
    void reportRemoval(RaidObject* node);
    void notifyAncestorsAboutRemoval(RaidObject* node);
    // Deletes the subtree below this node without telling anyone: the
    // caller has reported the whole subtree already.
    void destroyChildren();
    // The first logical drive in pre-order on the controller of `addr`
    // with its logical-drive ID, searched from the root.
    // The walks of getChildren: without and with the test of each node
    // against the nodes already in the list.
    void collectChildren(RaidObjectList& out, const char* typeName, bool recursive) const;
    void collectUniqueChildren(RaidObjectList& out, const char* typeName, bool recursive,
                               bool unique) const;
    RaidObject* findLogicalDrive(const Addr& addr);
    RaidObject* firstLogicalDriveBelow(const Addr& addr) const;
    template <class A> RaidObject* findInPreOrder(const A& addr);
    template <class A> RaidObject* findChild(const A& addr, bool recursive) const;
};

// Inline: the class tests of the classes below it run without a call per level.
inline bool RaidObject::isInstanceOf(const char* name) const
{
    return isClassName(name, "RaidObject") || Serializable::isInstanceOf(name);
}

// The controller a node belongs to: its nearest ancestor that answers to
// "Adapter", or null.
const RaidObject* owningController(const RaidObject* node);
