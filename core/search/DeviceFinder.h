// A query over the device tree: a start device and criteria (attribute
// values, operations offered, filters passed, associations held), walked up
// to the root or down the subtree, answering the first match or all
// matches. Finders are short-lived local objects; a search changes nothing
// in the finder, so one finder can run several searches.
#pragma once

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "common/containers/List.h"
#include "common/containers/Map.h"
#include "common/containers/SharedPtr.h"
#include "core/attributes/Attribute.h"
#include "core/memo/DeviceSearchMemo.h"
#include "core/memo/DeviceSubscriber.h"

namespace Core {

class Filter;

class DeviceFinder {
public:
    enum EnDirection {
        // The start device, then each ancestor up to the root.
        UP = 1,
        // The start device and its subtree, depth first, each device before
        // its children. Any other value examines the start device only.
        DOWN = 2,
    };

    explicit DeviceFinder(Common::shared_ptr<Device> start);
    virtual ~DeviceFinder() = default;

    // Replaces a criterion of the same name.
    void AddAttribute(const Attribute& attribute);
    void AddOperation(const std::string& name);
    void AddAssociation(const std::string& name);
    void AddFilter(Common::shared_ptr<Filter> filter);

    // The first match from the start device; empty when none.
    Common::shared_ptr<Device> find(EnDirection direction) const;
    // Appends every match, in walk order; the list is not emptied first.
    void find(DeviceList& found, EnDirection direction) const;
    // Every match, in walk order, as a list that never changes: while a
    // device search memo is open, the memo's own answer, shared instead of
    // copied (it outlives the memo's forgetting it).
    Common::shared_ptr<const DeviceList> findAll(EnDirection direction) const;
    // Attribute criteria as (name, text) pairs of constants.
    using TextCriteria = std::initializer_list<std::pair<const char*, const char*>>;
    // What findAll(DOWN) answers for a finder from `start` whose only
    // criteria are these attribute texts (a later pair of a name replacing
    // an earlier one): while a device search memo is open, its answer is
    // the memo's own, looked up without a finder or a key being made.
    static Common::shared_ptr<const DeviceList> allDown(const Common::shared_ptr<Device>& start, TextCriteria criteria);
    // The same matches appended to `found` (as find(found, DOWN) does).
    static void appendAllDown(const Common::shared_ptr<Device>& start, TextCriteria criteria, DeviceList& found);

    // The first match from `device`. Devices marked deleted are never
    // answered, and nothing beyond them is examined.
    Common::shared_ptr<Device> find(Common::shared_ptr<Device> device, EnDirection direction) const;

    // The device meets every criterion; without criteria every device does.
    bool isMatchFound(Common::shared_ptr<Device> device) const;

    // The all-matches walk from `device`: a device marked deleted ends the
    // walk on its path.
    virtual void recursiveFind(Common::shared_ptr<Device> device, DeviceList& found, EnDirection direction) const;

protected:
    // Appends `device` when it matches, then walks on in the direction.
    void findFrom(Common::shared_ptr<Device> device, DeviceList& found, EnDirection direction) const;

private:
    bool attributesMatch(const Device& device) const;
    bool operationsMatch(const Device& device) const;
    bool filtersMatch(Common::shared_ptr<Device> device) const;
    bool associationsMatch(const Device& device) const;
    // isMatchFound without a copy of the handle.
    bool matches(const Common::shared_ptr<Device>& device) const;
    // The all-matches walk of find: recursiveFind for a derived finder, the
    // same walk without copies of the handles for this class.
    void walkFrom(const Common::shared_ptr<Device>& start, DeviceList& found, EnDirection direction) const;
    void walkDown(const Common::shared_ptr<Device>& device, DeviceList& found, EnDirection direction) const;
    // The first-match walk from `device`: true with the match set when one
    // is found.
    bool firstFrom(const Common::shared_ptr<Device>& device, EnDirection direction,
                   std::optional<Common::shared_ptr<Device>>& match) const;
    // The criteria as one text, when they are attribute texts alone and the
    // finder walks the plain way, so that a device search memo may answer.
    bool memoKey(std::string& key) const;
    // The memo's answer for `start` and `key`, found by a walk and kept
    // when it has none.
    DeviceSearchMemo::Matches remembered(DeviceSearchMemo& memo, const Common::shared_ptr<Device>& start,
                                         const std::string& key, EnDirection direction) const;

    Common::shared_ptr<Device> m_pStart;
    Common::map<std::string, AttributeValue> m_attributes;
    Common::list<std::string> m_operations;
    Common::list<std::string> m_associations;
    Common::list<Common::shared_ptr<Filter>> m_filters;
};

// The same query that also examines, lists and walks through devices marked
// deleted in the all-matches walk. Its first-match search still skips them.
class DeletedDeviceFinder : public DeviceFinder {
public:
    explicit DeletedDeviceFinder(Common::shared_ptr<Device> start);
    void recursiveFind(Common::shared_ptr<Device> device, DeviceList& found, EnDirection direction) const override;
};

} // namespace Core
