// The report tree: named nodes carrying string attributes, each owning its
// children through counted pointers and knowing its parent by a plain
// pointer. One tree exists per process; PropertyFactory holds its root and
// replaces it when the next report starts, which frees the old tree unless
// someone still holds a share of it. Not synchronised: one thread touches a
// tree at a time.
#pragma once

#include "common/containers/List.h"
#include "common/containers/Map.h"
#include "common/streams/OutputStream.h"
#include "diaglib/DiagOutputType.h"
#include "diaglib/KvxSharedPtr.h"

#include <string>

namespace KVXSDL_PRIVATE {

class Property;
using PropertyPtr = KVXCOMMON::shared_ptr<Property>;
using PropertyList = Common::list<PropertyPtr>;
using PropertySorter = bool (*)(PropertyPtr, PropertyPtr);

class Property {
public:
    explicit Property(const std::string& name);
    virtual ~Property();
    Property(const Property&) = delete;
    Property& operator=(const Property&) = delete;

    const std::string& name() const { return m_name; }

    // The renderings. A plain node writes nothing; a composite node is
    // rendered by the render dispatch and the JSON writers.
    virtual void getTextContent(Common::OutputStream& stream, KVXSDL::EDiagOutputType type, bool wearReport,
                                unsigned depth) const;
    virtual void getContent(Common::OutputStream& stream, int format, unsigned depth) const;
    virtual void getMetaPropertyContent(Common::OutputStream& stream, unsigned depth) const;
    virtual void getMetaStructureContent(Common::OutputStream& stream, int format, unsigned depth,
                                         std::string listName) const;
    virtual void getDeviceContent(Common::OutputStream& stream, int format, unsigned depth) const;
    virtual void getOpenListContent(Common::OutputStream& stream, std::string name) const;

    // An empty range: a plain node holds no children.
    virtual PropertyList::const_iterator beginChild() const;
    virtual PropertyList::const_iterator endChild() const;
    // Children keep the order in which they were added.
    virtual void SortChildren(PropertySorter sorter);
    virtual bool hasParent() const;
    // The parent's own pointer; only for a node that has a parent.
    virtual PropertyPtr pParent() const;
    // A pointer sharing the count of the one that holds this node: the
    // parent's list entry, or the factory's root for a node without parent.
    virtual PropertyPtr getPropertyPtr() const;

    // Asks AddChildImp; when it accepts, the child's parent becomes this node.
    bool AddChild(PropertyPtr child);
    // Sets the key's value, replacing an earlier one in place.
    void AddAttribute(const std::string& key, const std::string& value);
    // The empty text for a missing key.
    std::string getAttribute(const std::string& key) const;
    const Common::map<std::string, std::string>& attributes() const { return m_attributes; }

protected:
    // A plain node refuses children.
    virtual bool AddChildImp(PropertyPtr child);

private:
    std::string m_name;
    Common::map<std::string, std::string> m_attributes;
    Property* m_parent = nullptr;
};

class PropertyComposite : public Property {
public:
    explicit PropertyComposite(const std::string& name);
    ~PropertyComposite() override;

    PropertyList::const_iterator beginChild() const override;
    PropertyList::const_iterator endChild() const override;
    void SortChildren(PropertySorter sorter) override;

    // Chooses the renderer for the type and report kind and writes the
    // report-level frame around it.
    void getTextContent(Common::OutputStream& stream, KVXSDL::EDiagOutputType type, bool wearReport,
                        unsigned depth) const override;
    // Writes nothing.
    void getContent(Common::OutputStream& stream, int format, unsigned depth) const override;
    // The JSON of the wear report: a property as one object, a section as a
    // named list of property objects, a device with its wear sections and
    // attached devices, and a member name.
    void getMetaPropertyContent(Common::OutputStream& stream, unsigned depth) const override;
    void getMetaStructureContent(Common::OutputStream& stream, int format, unsigned depth,
                                 std::string listName) const override;
    void getDeviceContent(Common::OutputStream& stream, int format, unsigned depth) const override;
    void getOpenListContent(Common::OutputStream& stream, std::string name) const override;
    // The node as one XML element with its subtree.
    void getXML(Common::OutputStream& stream, KVXSDL::EDiagOutputType type, bool wearReport, unsigned depth) const;
    // The outer frame of the wear report's JSON.
    void getWendleWearGaugeReport(Common::OutputStream& stream, int format, unsigned level) const;

protected:
    bool AddChildImp(PropertyPtr child) override;

private:
    const PropertyList& children() const;
    // Made on first use.
    mutable KVXCOMMON::shared_ptr<PropertyList> m_children;
};

// A node made on the heap and wrapped at once.
PropertyPtr makeProperty(const std::string& name);

// True when a's "id" is not greater than b's.
bool IDSorter(PropertyPtr a, PropertyPtr b);

class PropertyFactory {
public:
    // A non-empty name, or no root yet: a new root of that name replaces
    // the old one. Answers the current root.
    static PropertyPtr pRoot(const std::string& name);
    // Drops the current tree (the freed nodes unless shared elsewhere): the
    // state of a process before its first report.
    static void releaseRoot();

private:
    static PropertyPtr sm_pRoot;
};

} // namespace KVXSDL_PRIVATE
