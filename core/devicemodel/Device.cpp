#include "core/devicemodel/Device.h"

#include "core/devicemodel/DeviceAssociation.h"
#include "core/events/DeviceEventPublisher.h"
#include "core/devicemodel/DeviceLock.h"
#include "core/devicemodel/DeviceOperation.h"
#include "core/memo/DeviceTreeRevision.h"
#include "core/module/KAVUModVocabulary.h"
#include "core/operations/OperationContext.h"
#include "core/devicemodel/SchemaRegistry.h"
#include "core/devicemodel/VisitorDevice.h"

#include <atomic>

namespace Core {

namespace {

using Interface::KAVUMod::Device::ATTR_NAME_UNIQUE_ID;
using Interface::KAVUMod::UnavailableOperationReason::ATTR_NAME_OPERATION_NAME;

constexpr std::string_view TypeName(Interface::KAVUMod::Device::ATTR_NAME_TYPE);

const DeviceList& noChildren()
{
    static const DeviceList empty;
    return empty;
}

// The stamps of changes that key texts rest on: every change takes a new
// one, larger than every one given out before, so a stamp names one
// change of one device.
std::atomic<unsigned long long> g_keyStamps{0};

unsigned long long nextKeyStamp()
{
    return g_keyStamps.fetch_add(1, std::memory_order_relaxed) + 1;
}

unsigned long long lastKeyStamp()
{
    return g_keyStamps.load(std::memory_order_relaxed);
}

// Moved by every kept key text made and by every change of a device's key
// fields, parent link, listing or choice to keep its text: a merge during
// which neither moved changed nothing key texts rest on but attributes.
std::atomic<unsigned long long> g_keyTextsMade{0};
std::atomic<unsigned long long> g_keyFieldChanges{0};

unsigned long long nextKeyFieldStamp()
{
    g_keyFieldChanges.fetch_add(1, std::memory_order_relaxed);
    return nextKeyStamp();
}

// The value held under the name, or none; a copy shares the held value.
struct HeldCopy {
    bool present = false;
    AttributeValue value;

    HeldCopy() = default;
    HeldCopy(const Device& device, std::string_view name)
    {
        if (name.empty())
            return;
        if (const AttributeValue* held = device.heldValue(name)) {
            present = true;
            value = *held;
        }
    }
    bool sameAs(const HeldCopy& other) const { return present == other.present && (!present || value == other.value); }
};

// A device whose whole bag is about to change (emptied or assigned), as it
// was then: its key stamp, the counts above and the values its key text
// may read. A discovery that finds a device again empties its bag and
// fills it anew, and the type and key attribute mostly end as they were:
// then the stamp goes back, and the key texts kept for the device and
// those below it still hold. One device a thread, the last one emptied.
struct EmptiedBag {
    const Device* device = nullptr;
    unsigned long long stamp = 0;
    unsigned long long textsMade = 0;
    unsigned long long fieldChanges = 0;
    HeldCopy type;
    HeldCopy key;
};

thread_local EmptiedBag t_emptied;

// Notes the device before its whole bag changes; a second change before the
// check keeps the first note.
void noteEmptying(const Device& device, std::string_view keyAttribute, unsigned long long stamp)
{
    if (t_emptied.device == &device)
        return;
    t_emptied.device = &device;
    t_emptied.stamp = stamp;
    t_emptied.textsMade = g_keyTextsMade.load(std::memory_order_relaxed);
    t_emptied.fieldChanges = g_keyFieldChanges.load(std::memory_order_relaxed);
    t_emptied.type = HeldCopy(device, TypeName);
    t_emptied.key = HeldCopy(device, keyAttribute);
}

// Once the noted device's bag is filled again: its stamp goes back where
// nothing a key text rests on has changed since the note and no key text
// was made meanwhile (from the bag as it was in between).
void checkRefilled(const Device& device, std::string_view keyAttribute, unsigned long long& stamp)
{
    if (t_emptied.device != &device)
        return;
    t_emptied.device = nullptr;
    if (g_keyTextsMade.load(std::memory_order_relaxed) == t_emptied.textsMade &&
        g_keyFieldChanges.load(std::memory_order_relaxed) == t_emptied.fieldChanges &&
        HeldCopy(device, TypeName).sameAs(t_emptied.type) && HeldCopy(device, keyAttribute).sameAs(t_emptied.key))
        stamp = t_emptied.stamp;
    t_emptied.type = HeldCopy();
    t_emptied.key = HeldCopy();
}

// Set by the key text of a device that keeps none, so that a kept text
// made from it is not kept.
thread_local bool t_unkeptKeyRead = false;

// The same text held already is not published again: that would change
// nothing in the bag.
void publishUniqueId(Device& device)
{
    const AttributeValue key = device.keyText();
    const AttributeValue* held = device.heldValue(ATTR_NAME_UNIQUE_ID);
    if (held != nullptr && *held == key)
        return;
    AttributePublisher::Publish(device, Attribute(ATTR_NAME_UNIQUE_ID, key), false);
}

} // namespace

// Created in this order at start-up and released in reverse at exit.
Common::shared_ptr<OperationContext> Device::DefaultOperationContext(
    new OperationContext(OperationContext::REENUMERATE_CONTEXT_TOP_DOWN));
Common::shared_ptr<DeviceEventPublisher> Device::OnBeforeReenumerateEventPublisher(new DeviceEventPublisher());
Common::shared_ptr<Common::Synchronization::ProcessMutex> Device::reenumMutex(
    new Common::Synchronization::ProcessMutex());

Device::Device()
    : m_pLock(Common::make_shared<Common::Synchronization::RecursiveProcessMutex>()), m_keyStamp(nextKeyStamp())
{
}

Device::Device(const Device& other)
    : AttributePublisher(other),
      AttributeSource(other),
      DeviceSubscriber(other),
      DeviceAssociationSubscriber(other),
      OperationSource(other),
      m_pLock(Common::make_shared<Common::Synchronization::RecursiveProcessMutex>()),
      m_sharesParentLock(other.m_sharesParentLock),
      m_keyStamp(nextKeyStamp()),
      m_keyAttribute(other.m_keyAttribute),
      m_keepsKey(other.m_keepsKey),
      m_equalityKind(other.m_equalityKind),
      m_equalityNumber(other.m_equalityNumber)
{
}

Device::~Device()
{
    if (t_emptied.device == this)
        t_emptied.device = nullptr;
    DeviceLock lock(m_pLock);
    ResultList ignored;
    DeleteAssociations(ignored, false);
    ClearUnavailableOperationReasons();
}

bool Device::isDeviceBag() const
{
    return true;
}

// A change of a device's own bag is a change of the tree its searches see,
// and of the key texts that rest on its type or its key attribute unless
// that gets the value it holds.
void Device::attributeChanging(std::string_view name, const AttributeValue* value)
{
    noteDeviceTreeChange();
    if (name.empty())
        noteEmptying(*this, m_keyAttribute, m_keyStamp);
    else if (name != TypeName && name != m_keyAttribute)
        return;
    const AttributeValue* held = value != nullptr ? heldValue(name) : nullptr;
    if (held == nullptr || !(*held == *value))
        m_keyStamp = nextKeyStamp();
}

void Device::keepKeyText(bool keep, const char* attribute)
{
    m_keepsKey = keep;
    m_keyAttribute = attribute != nullptr ? std::string_view(attribute) : std::string_view();
    m_keyKeptAt = 0;
    m_keyStamp = nextKeyFieldStamp();
}

void Device::keyFieldChanged()
{
    m_keyStamp = nextKeyFieldStamp();
}

void Device::parentChanged()
{
    m_keyStamp = nextKeyFieldStamp();
}

bool Device::markedPath(unsigned long long& marks) const
{
    marks = 0;
    unsigned level = 0;
    for (const Device* d = this; d != nullptr; d = d->m_pParent, ++level) {
        if (level == 64)
            return false;
        if (d->m_deleted)
            marks |= 1ull << level;
    }
    return true;
}

bool Device::keptKeyTextHolds() const
{
    if (m_keyKeptAt == 0)
        return false;
    unsigned level = 0;
    for (const Device* d = this; d != nullptr; d = d->m_pParent, ++level) {
        if (level == 64 || d->m_keyStamp > m_keyKeptAt || d->m_deleted != (((m_keyMarks >> level) & 1u) != 0))
            return false;
    }
    return true;
}

const AttributeValue& Device::keptKeyText() const
{
    if (keptKeyTextHolds())
        return m_keptKey;
    // Whatever changes from here on takes a later stamp.
    const unsigned long long madeAfter = lastKeyStamp();
    struct UnkeptReads {
        bool outer = t_unkeptKeyRead;
        ~UnkeptReads() { t_unkeptKeyRead = outer || t_unkeptKeyRead; }
    } reads;
    t_unkeptKeyRead = false;
    m_keyKeptAt = 0;
    g_keyTextsMade.fetch_add(1, std::memory_order_relaxed);
    m_keptKey = AttributeValue(toStringImpl());
    if (!t_unkeptKeyRead && markedPath(m_keyMarks))
        m_keyKeptAt = madeAfter;
    return m_keptKey;
}

// Identity and state

bool Device::isValid() const
{
    // One flag, changed under the lock: read as it stands, without a lock
    // round trip for every device a search walks.
    return !m_deleted.load(std::memory_order_acquire);
}

bool Device::isDeletable() const
{
    return true;
}

bool Device::isShapeTracked() const
{
    return false;
}

std::string Device::toString() const
{
    DeviceLock lock(m_pLock);
    if (!m_keepsKey) {
        t_unkeptKeyRead = true;
        return toStringImpl();
    }
    return keptKeyText().text();
}

AttributeValue Device::keyText() const
{
    DeviceLock lock(m_pLock);
    if (!m_keepsKey) {
        t_unkeptKeyRead = true;
        return AttributeValue(toStringImpl());
    }
    return keptKeyText();
}

bool Device::operator==(const Device&) const
{
    return true;
}

void Device::UpdateWith(Common::shared_ptr<Device>) {}

// Tree

bool Device::hasParent() const
{
    BriefDeviceLock lock(*m_pLock);
    return m_pParent != nullptr;
}

Common::shared_ptr<Device> Device::pParent() const
{
    BriefDeviceLock lock(*m_pLock);
    return m_pParent == nullptr ? Common::shared_ptr<Device>() : m_pParent->getDevicePtr();
}

Common::shared_ptr<Device> Device::getDevicePtr() const
{
    BriefDeviceLock lock(*m_pLock);
    if (m_pParent == nullptr)
        return Common::shared_ptr<Device>();
    if (m_listedIn == m_pParent) {
        Common::shared_ptr<Device> entry = m_listEntry.lock();
        if (entry.get() == this)
            return entry;
    }
    for (ChildIterator it = m_pParent->beginChild(); it != m_pParent->endChild(); ++it) {
        if (it->get() == this)
            return *it;
    }
    return Common::shared_ptr<Device>();
}

Device::ChildIterator Device::beginChild() const
{
    return noChildren().begin();
}

Device::ChildIterator Device::endChild() const
{
    return noChildren().end();
}

bool Device::addChildImpl(Common::shared_ptr<Device>)
{
    return false;
}

Device::ChildIterator Device::removeChildImpl(Common::shared_ptr<Device>)
{
    return noChildren().end();
}

bool Device::hasChild(Common::shared_ptr<Device> device) const
{
    DeviceLock lock(m_pLock);
    return device && findDevice(beginChild(), endChild(), device) != endChild();
}

Device::ChildIterator Device::findDevice(ChildIterator begin, ChildIterator end,
                                         Common::shared_ptr<Device> device) const
{
    if (!device)
        return end;
    const Device& wanted = *device;
    const void* kind = wanted.m_equalityKind;
    for (ChildIterator it = begin; it != end; ++it) {
        const Device& candidate = **it;
        // A keyed device equals none of another kind or number: a parent of
        // a thousand drives is searched without a cast per drive.
        if (kind != nullptr &&
            (candidate.m_equalityKind != kind || candidate.m_equalityNumber != wanted.m_equalityNumber))
            continue;
        if (wanted == candidate)
            return it;
    }
    return end;
}

void Device::setEqualityKey(const void* kind, uint64_t number)
{
    m_equalityKind = kind;
    m_equalityNumber = number;
}

bool Device::isChild(const Device* device) const
{
    for (ChildIterator it = beginChild(); it != endChild(); ++it) {
        if (it->get() == device)
            return true;
    }
    return false;
}

bool Device::isSelfOrAncestor(const Device* device) const
{
    for (const Device* d = this; d != nullptr; d = d->m_pParent) {
        if (d == device)
            return true;
    }
    return false;
}

void Device::detachChildren()
{
    DeviceLock lock(m_pLock);
    for (ChildIterator it = beginChild(); it != endChild(); ++it) {
        if ((*it)->m_pParent == this) {
            (*it)->m_pParent = nullptr;
            (*it)->parentChanged();
        }
    }
}

void Device::adoptLock(const Lock& lock)
{
    // Descendants that adopted this device's lock follow it to the new one,
    // so a subtree attached or cloned in one piece runs under one lock.
    for (ChildIterator it = beginChild(); it != endChild(); ++it) {
        if ((*it)->m_sharesParentLock)
            (*it)->adoptLock(lock);
    }
    m_pLock = lock;
}

void Device::Accept(VisitorDevice& visitor)
{
    DeviceLock lock(m_pLock);
    for (ChildIterator it = beginChild(); it != endChild(); ++it) {
        Common::shared_ptr<Device> child = *it;
        child->Accept(visitor);
    }
    visitor.visit(*this);
}

bool Device::receive(Common::shared_ptr<Device> child)
{
    DeviceLock lock(m_pLock);
    // Attaching a device below itself would make the tree a cycle.
    if (!child || isSelfOrAncestor(child.get()))
        return false;

    ChildIterator existing = findDevice(beginChild(), endChild(), child);
    if (existing == endChild()) {
        if (!addChildImpl(child))
            return false;
        child->m_deleted = false;
        noteDeviceTreeChange();
        if (child->m_sharesParentLock && child->m_pLock.get() != m_pLock.get())
            child->adoptLock(m_pLock);
        child->m_pParent = this;
        child->parentChanged();
        publishUniqueId(*child);
        return true;
    }

    Common::shared_ptr<Device> twin = *existing;
    DeviceLock twinLock(twin->m_pLock);
    twin->m_deleted = false;
    noteDeviceTreeChange();
    twin->UpdateWith(child);
    twin->AttributeSource::Receive(static_cast<const AttributeSource&>(*child));
    checkRefilled(*twin, twin->m_keyAttribute, twin->m_keyStamp);
    publishUniqueId(*twin);
    return false;
}

bool Device::receiveAgain(const Common::shared_ptr<Device>& child)
{
    DeviceLock lock(m_pLock);
    if (!child || child->m_pParent != this)
        return false;
    DeviceLock childLock(child->m_pLock);
    child->m_deleted = false;
    noteDeviceTreeChange();
    checkRefilled(*child, child->m_keyAttribute, child->m_keyStamp);
    publishUniqueId(*child);
    return true;
}

Device::ChildIterator Device::clear(Common::shared_ptr<Device> child)
{
    DeviceLock lock(m_pLock);
    if (!isChild(child.get()))
        return endChild();
    DeviceLock childLock(child->m_pLock);
    ClearChildrenFor(child);
    child->m_pParent = nullptr;
    child->parentChanged();
    // A device out of the tree drops its own associations: two removed
    // devices listing each other would otherwise keep each other alive.
    ResultList ignored;
    child->DeleteAssociations(ignored, false);
    return removeChildImpl(child);
}

void Device::ClearChildrenFor(Common::shared_ptr<Device> device)
{
    if (!device)
        return;
    DeviceLock lock(device->m_pLock);
    ChildIterator it = device->beginChild();
    while (it != device->endChild()) {
        Common::shared_ptr<Device> child = *it;
        child->m_deleted = true;
        noteDeviceTreeChange();
        it = device->clear(child);
    }
}

Common::shared_ptr<Device> Device::clone() const
{
    DeviceLock lock(m_pLock);
    Common::shared_ptr<Device> copy = cloneImpl();
    if (!copy)
        return copy;
    copy->m_pParent = nullptr;
    copy->parentChanged();
    copy->m_associations = AssociationList();
    for (ChildIterator it = copy->beginChild(); it != copy->endChild();)
        it = copy->removeChildImpl(*it);

    for (ChildIterator it = beginChild(); it != endChild(); ++it) {
        Common::shared_ptr<Device> childCopy = (*it)->clone();
        if (!childCopy || !copy->addChildImpl(childCopy))
            continue;
        childCopy->m_pParent = copy.get();
        childCopy->parentChanged();
        if (childCopy->m_sharesParentLock)
            childCopy->adoptLock(copy->m_pLock);
    }
    return copy;
}

// Associations

AssociationList::const_iterator Device::beginAssociation() const
{
    BriefDeviceLock lock(*m_pLock);
    return m_associations.begin();
}

AssociationList::const_iterator Device::endAssociation() const
{
    BriefDeviceLock lock(*m_pLock);
    return m_associations.end();
}

const Common::shared_ptr<DeviceAssociation>* Device::findAssociation(std::string_view name) const
{
    for (AssociationList::const_iterator it = m_associations.begin(); it != m_associations.end(); ++it) {
        if ((*it)->name() == name)
            return &*it;
    }
    return nullptr;
}

bool Device::hasAssociation(std::string_view name) const
{
    BriefDeviceLock lock(*m_pLock);
    return findAssociation(name) != nullptr;
}

Common::shared_ptr<DeviceAssociation> Device::getAssociation(std::string_view name) const
{
    BriefDeviceLock lock(*m_pLock);
    const Common::shared_ptr<DeviceAssociation>* found = findAssociation(name);
    return found != nullptr ? *found : Common::shared_ptr<DeviceAssociation>();
}

void Device::removeAssociation(std::string_view name)
{
    DeviceLock lock(m_pLock);
    for (AssociationList::const_iterator it = m_associations.begin(); it != m_associations.end(); ++it) {
        if ((*it)->name() == name) {
            m_associations.erase(it);
            return;
        }
    }
}

bool Device::receive(Common::shared_ptr<DeviceAssociation> association)
{
    DeviceLock lock(m_pLock);
    if (!association)
        return false;
    removeAssociation(association->name());
    if (association->beginDevice() == association->endDevice())
        return false;
    m_associations.push_back(association);
    return true;
}

AssociationList::const_iterator Device::clear(Common::shared_ptr<DeviceAssociation> association)
{
    DeviceLock lock(m_pLock);
    for (AssociationList::const_iterator it = m_associations.begin(); it != m_associations.end(); ++it) {
        if (it->get() == association.get())
            return m_associations.erase(it);
    }
    return m_associations.end();
}

void Device::DeleteAssociations(ResultList& results, bool recursive)
{
    DeviceLock lock(m_pLock);
    AssociationList::const_iterator it = m_associations.begin();
    while (it != m_associations.end()) {
        Common::shared_ptr<DeviceAssociation> association = *it;
        it = clear(association);
    }
    if (!recursive)
        return;
    for (ChildIterator child = beginChild(); child != endChild(); ++child)
        (*child)->DeleteAssociations(results, true);
}

// Operations and reasons

void Device::refreshPendingWriteOperations() const
{
    // Registering pending write operations fills the lists on first demand;
    // to the reader the device's lists are complete either way.
    if (m_writeOperationsPending)
        const_cast<Device*>(this)->RefreshWriteOperations();
}

OperationList::const_iterator Device::beginOperation() const
{
    DeviceLock lock(m_pLock);
    refreshPendingWriteOperations();
    return m_operations.begin();
}

OperationList::const_iterator Device::endOperation() const
{
    DeviceLock lock(m_pLock);
    return m_operations.end();
}

bool Device::hasOperation(const std::string& name) const
{
    return getOperation(name).get() != nullptr;
}

Common::shared_ptr<DeviceOperation> Device::getOperation(const std::string& name) const
{
    DeviceLock lock(m_pLock);
    refreshPendingWriteOperations();
    for (OperationList::const_iterator it = m_operations.begin(); it != m_operations.end(); ++it) {
        if (*it && (*it)->name() == name)
            return *it;
    }
    return Common::shared_ptr<DeviceOperation>();
}

Device::ReasonList::const_iterator Device::beginUnavailableOperationReason() const
{
    DeviceLock lock(m_pLock);
    refreshPendingWriteOperations();
    return m_unavailableOperationReasons.begin();
}

Device::ReasonList::const_iterator Device::endUnavailableOperationReason() const
{
    DeviceLock lock(m_pLock);
    return m_unavailableOperationReasons.end();
}

bool Device::hasUnavailableOperationReason(const std::string& name) const
{
    return getUnavailableOperationReason(name).get() != nullptr;
}

Common::shared_ptr<AttributeSource> Device::getUnavailableOperationReason(const std::string& name) const
{
    DeviceLock lock(m_pLock);
    refreshPendingWriteOperations();
    for (ReasonList::const_iterator it = m_unavailableOperationReasons.begin();
         it != m_unavailableOperationReasons.end(); ++it) {
        if ((*it)->getValueFor(ATTR_NAME_OPERATION_NAME) == name)
            return *it;
    }
    return Common::shared_ptr<AttributeSource>();
}

void Device::ClearUnavailableOperationReasons()
{
    m_unavailableOperationReasons.clear();
}

bool Device::sharesLockWith(const Device& other) const
{
    DeviceLock lock(m_pLock);
    return m_pLock.get() == other.m_pLock.get();
}

// Registration

void Device::RegisterOperation(const std::string& typeName, const std::string& operationName)
{
    SchemaRegistry::instance().enableOperation(typeName, operationName);
}

} // namespace Core
