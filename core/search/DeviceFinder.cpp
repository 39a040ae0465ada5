#include "core/search/DeviceFinder.h"

#include "core/devicemodel/Device.h"
#include "core/memo/DeviceSearchMemo.h"
#include "core/filters/Filter.h"
#include "core/module/KAVUModVocabulary.h"

#include <charconv>
#include <cstring>
#include <limits>
#include <optional>
#include <typeinfo>
#include <utility>

namespace Core {

namespace {

// The longest length text of a memo key's part.
constexpr std::size_t LengthDigits = std::numeric_limits<std::size_t>::digits10 + 2;

// One criterion's part of a memo key: each text as its length, a colon and
// the text.
void appendKeyPart(std::string& key, std::string_view name, std::string_view text)
{
    // The lengths' digits first, then the whole part in one piece of the
    // key's storage.
    char digits[2][LengthDigits];
    const std::string_view parts[2] = {name, text};
    std::size_t widths[2];
    std::size_t length = 0;
    for (std::size_t i = 0; i < 2; ++i) {
        widths[i] = static_cast<std::size_t>(
            std::to_chars(digits[i], digits[i] + LengthDigits, parts[i].size()).ptr - digits[i]);
        length += widths[i] + 1 + parts[i].size();
    }
    std::size_t at = key.size();
    key.resize(at + length);
    char* out = &key[0];
    for (std::size_t i = 0; i < 2; ++i) {
        std::memcpy(out + at, digits[i], widths[i]);
        at += widths[i];
        out[at++] = ':';
        if (!parts[i].empty())
            std::memcpy(out + at, parts[i].data(), parts[i].size());
        at += parts[i].size();
    }
}

// The memo key of a search by attribute texts alone, made in a buffer of
// the thread's that keeps its storage: the criteria in the order of the
// finder's own map of them (ascending names). False for criteria that the
// key cannot be made of here: more than a few, or a name given twice.
bool textCriteriaKey(DeviceFinder::TextCriteria criteria, std::string*& key)
{
    constexpr std::size_t MostCriteria = 4;
    if (criteria.size() > MostCriteria)
        return false;
    const std::pair<const char*, const char*>* sorted[MostCriteria];
    std::size_t count = 0;
    for (const auto& criterion : criteria) {
        std::size_t at = count;
        for (; at > 0; --at) {
            const int order = std::strcmp(sorted[at - 1]->first, criterion.first);
            if (order == 0)
                return false;
            if (order < 0)
                break;
            sorted[at] = sorted[at - 1];
        }
        sorted[at] = &criterion;
        ++count;
    }
    thread_local std::string buffer;
    buffer.clear();
    for (std::size_t i = 0; i < count; ++i)
        appendKeyPart(buffer, sorted[i]->first, sorted[i]->second);
    key = &buffer;
    return true;
}

} // namespace

DeviceFinder::DeviceFinder(Common::shared_ptr<Device> start) : m_pStart(start) {}

void DeviceFinder::AddAttribute(const Attribute& attribute)
{
    m_attributes.insert(attribute);
}

void DeviceFinder::AddOperation(const std::string& name)
{
    m_operations.push_back(name);
}

void DeviceFinder::AddAssociation(const std::string& name)
{
    m_associations.push_back(name);
}

void DeviceFinder::AddFilter(Common::shared_ptr<Filter> filter)
{
    m_filters.push_back(filter);
}

bool DeviceFinder::attributesMatch(const Device& device) const
{
    for (auto it = m_attributes.begin(); it != m_attributes.end(); ++it) {
        // One lookup per criterion; a criterion held as text is not copied.
        const std::string* wanted = it->second.any().ptr<std::string>();
        const bool matches = wanted != nullptr ? device.hasAttributeAndIs(it->first, *wanted)
                                               : device.hasAttributeAndIs(it->first, it->second.text());
        if (!matches)
            return false;
    }
    return true;
}

bool DeviceFinder::operationsMatch(const Device& device) const
{
    for (auto it = m_operations.begin(); it != m_operations.end(); ++it) {
        if (!device.hasOperation(*it))
            return false;
    }
    return true;
}

bool DeviceFinder::filtersMatch(Common::shared_ptr<Device> device) const
{
    using Interface::KAVUMod::UnavailableOperationReason::ATTR_NAME_UNAVAILABLE_REASON;
    for (auto it = m_filters.begin(); it != m_filters.end(); ++it) {
        if (!*it)
            return false;
        const FilterReturn answer = (*it)->applyImpl(device);
        if (!answer.m_available || answer.hasAttribute(ATTR_NAME_UNAVAILABLE_REASON))
            return false;
    }
    return true;
}

bool DeviceFinder::associationsMatch(const Device& device) const
{
    for (auto it = m_associations.begin(); it != m_associations.end(); ++it) {
        if (!device.hasAssociation(*it))
            return false;
    }
    return true;
}

bool DeviceFinder::isMatchFound(Common::shared_ptr<Device> device) const
{
    return matches(device);
}

bool DeviceFinder::matches(const Common::shared_ptr<Device>& device) const
{
    return device && attributesMatch(*device) && operationsMatch(*device) && filtersMatch(device) &&
           associationsMatch(*device);
}

Common::shared_ptr<Device> DeviceFinder::find(EnDirection direction) const
{
    return find(m_pStart, direction);
}

bool DeviceFinder::memoKey(std::string& key) const
{
    // A derived finder walks its own way; operations, filters and
    // associations are not plain attributes of the device.
    if (typeid(*this) != typeid(DeviceFinder) || !m_operations.empty() || !m_filters.empty() ||
        !m_associations.empty())
        return false;
    // One allocation for the whole key.
    std::size_t length = 0;
    for (auto it = m_attributes.begin(); it != m_attributes.end(); ++it) {
        const std::string* wanted = it->second.any().ptr<std::string>();
        if (wanted == nullptr)
            return false;
        length += it->first.size() + wanted->size() + 2 * (LengthDigits + 1);
    }
    key.reserve(key.size() + length);
    for (auto it = m_attributes.begin(); it != m_attributes.end(); ++it)
        appendKeyPart(key, it->first, *it->second.any().ptr<std::string>());
    return true;
}

namespace {

// The memo's answer for a search by attribute texts, when it has one.
DeviceSearchMemo::Matches rememberedTexts(const Common::shared_ptr<Device>& start,
                                          DeviceFinder::TextCriteria criteria)
{
    DeviceSearchMemo* memo = start ? DeviceSearchMemo::current() : nullptr;
    std::string* key = nullptr;
    if (memo == nullptr || !textCriteriaKey(criteria, key))
        return DeviceSearchMemo::Matches(nullptr);
    return memo->lookup(start, *key);
}

DeviceFinder textFinder(const Common::shared_ptr<Device>& start, DeviceFinder::TextCriteria criteria)
{
    DeviceFinder finder(start);
    for (const auto& criterion : criteria)
        finder.AddAttribute(Attribute(criterion.first, criterion.second));
    return finder;
}

} // namespace

Common::shared_ptr<const DeviceList> DeviceFinder::allDown(const Common::shared_ptr<Device>& start,
                                                           TextCriteria criteria)
{
    DeviceSearchMemo::Matches known = rememberedTexts(start, criteria);
    if (known)
        return known;
    return textFinder(start, criteria).findAll(DOWN);
}

void DeviceFinder::appendAllDown(const Common::shared_ptr<Device>& start, TextCriteria criteria, DeviceList& found)
{
    const DeviceSearchMemo::Matches known = rememberedTexts(start, criteria);
    if (!known) {
        textFinder(start, criteria).find(found, DOWN);
        return;
    }
    for (auto it = known->begin(); it != known->end(); ++it)
        found.push_back(*it);
}

void DeviceFinder::find(DeviceList& found, EnDirection direction) const
{
    DeviceSearchMemo* memo = direction == DOWN && m_pStart ? DeviceSearchMemo::current() : nullptr;
    std::string key;
    if (memo == nullptr || !memoKey(key)) {
        walkFrom(m_pStart, found, direction);
        return;
    }
    const DeviceSearchMemo::Matches known = remembered(*memo, m_pStart, key, direction);
    for (auto it = known->begin(); it != known->end(); ++it)
        found.push_back(*it);
}

Common::shared_ptr<const DeviceList> DeviceFinder::findAll(EnDirection direction) const
{
    DeviceSearchMemo* memo = direction == DOWN && m_pStart ? DeviceSearchMemo::current() : nullptr;
    std::string key;
    if (memo != nullptr && memoKey(key))
        return remembered(*memo, m_pStart, key, direction);
    DeviceList* found = new DeviceList();
    const Common::shared_ptr<const DeviceList> shared(found);
    walkFrom(m_pStart, *found, direction);
    return shared;
}

DeviceSearchMemo::Matches DeviceFinder::remembered(DeviceSearchMemo& memo, const Common::shared_ptr<Device>& start,
                                                   const std::string& key, EnDirection direction) const
{
    DeviceSearchMemo::Matches known = memo.lookup(start, key);
    if (known)
        return known;
    DeviceList fresh;
    walkFrom(start, fresh, direction);
    return memo.store(start, key, std::move(fresh));
}

Common::shared_ptr<Device> DeviceFinder::find(Common::shared_ptr<Device> device, EnDirection direction) const
{
    // An empty pointer holds a count block of its own: the walk makes none
    // for the devices that do not match.
    std::optional<Common::shared_ptr<Device>> match;
    DeviceSearchMemo* memo = direction == DOWN && device ? DeviceSearchMemo::current() : nullptr;
    std::string key;
    if (memo == nullptr || !memoKey(key)) {
        if (firstFrom(device, direction, match))
            return *match;
        return Common::shared_ptr<Device>();
    }
    // The first of all the matches is the first match; a walk that finds
    // none has seen the whole subtree, so that all the matches are none.
    const DeviceSearchMemo::Matches known = memo->lookup(device, key);
    if (known)
        return known->empty() ? Common::shared_ptr<Device>() : *known->begin();
    if (firstFrom(device, direction, match))
        return *match;
    memo->store(device, key, DeviceList());
    return Common::shared_ptr<Device>();
}

bool DeviceFinder::firstFrom(const Common::shared_ptr<Device>& device, EnDirection direction,
                             std::optional<Common::shared_ptr<Device>>& match) const
{
    if (!device || !device->isValid())
        return false;
    if (matches(device)) {
        match = device;
        return true;
    }
    if (direction == UP)
        return device->hasParent() && firstFrom(device->pParent(), direction, match);
    if (direction == DOWN) {
        for (Device::ChildIterator it = device->beginChild(); it != device->endChild(); ++it) {
            if (firstFrom(*it, direction, match))
                return true;
        }
    }
    return false;
}

void DeviceFinder::recursiveFind(Common::shared_ptr<Device> device, DeviceList& found, EnDirection direction) const
{
    if (!device || !device->isValid())
        return;
    findFrom(device, found, direction);
}

void DeviceFinder::findFrom(Common::shared_ptr<Device> device, DeviceList& found, EnDirection direction) const
{
    if (isMatchFound(device))
        found.push_back(device);
    if (direction == UP) {
        if (device->hasParent())
            recursiveFind(device->pParent(), found, direction);
    } else if (direction == DOWN) {
        for (Device::ChildIterator it = device->beginChild(); it != device->endChild(); ++it)
            recursiveFind(*it, found, direction);
    }
}

void DeviceFinder::walkFrom(const Common::shared_ptr<Device>& start, DeviceList& found, EnDirection direction) const
{
    // A derived finder's own walk is the virtual one.
    if (typeid(*this) != typeid(DeviceFinder)) {
        recursiveFind(start, found, direction);
        return;
    }
    if (direction == UP) {
        // The handles of the ancestors are made one by one; a device that
        // is not valid ends the walk, and the root's missing parent makes
        // no empty handle (which would hold a count block of its own).
        std::optional<Common::shared_ptr<Device>> at;
        if (start)
            at = start;
        while (at && *at && (*at)->isValid()) {
            if (matches(*at))
                found.push_back(*at);
            if (!(*at)->hasParent())
                break;
            at = (*at)->pParent();
        }
        return;
    }
    walkDown(start, found, direction);
}

void DeviceFinder::walkDown(const Common::shared_ptr<Device>& device, DeviceList& found,
                            EnDirection direction) const
{
    // The same walk as recursiveFind and findFrom, through the handles the
    // child lists hold instead of copies of them.
    if (!device || !device->isValid())
        return;
    if (matches(device))
        found.push_back(device);
    if (direction != DOWN)
        return;
    for (Device::ChildIterator it = device->beginChild(); it != device->endChild(); ++it)
        walkDown(*it, found, direction);
}

DeletedDeviceFinder::DeletedDeviceFinder(Common::shared_ptr<Device> start) : DeviceFinder(start) {}

void DeletedDeviceFinder::recursiveFind(Common::shared_ptr<Device> device, DeviceList& found,
                                        EnDirection direction) const
{
    if (!device)
        return;
    findFrom(device, found, direction);
}

} // namespace Core
