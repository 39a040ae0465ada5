// The node of the framework's device tree: every controller, array, drive,
// enclosure and the root itself. A device is an attribute bag (its identity
// and state), has a parent link, named associations to other devices, the
// operations it offers right now and, for every operation a filter
// withholds, the reason why.
//
// Locking: every device holds a recursive lock, and a device attached under
// a parent adopts the parent's, so one lock guards a whole tree. Every
// member below takes it (the attribute bag's own members do not). Every
// re-enumeration also holds the process-wide reenumMutex; it is always
// taken after the tree lock, by every entry (Reenumerate, Refresh, Reset),
// so operations that re-enumerate from inside a perform and re-enumerations
// started on other threads cannot deadlock.
//
// Ownership: the parent's child list, associations and callers hold devices
// through shared pointers; the parent link owns nothing.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <string_view>

#include "common/containers/List.h"
#include "common/synchronization/ProcessMutex.h"
#include "common/synchronization/RecursiveProcessMutex.h"
#include "common/containers/SharedPtr.h"
#include "core/attributes/AttributePublisher.h"
#include "core/attributes/AttributeSource.h"
#include "core/devicemodel/DeviceAssociationSubscriber.h"
#include "core/memo/DeviceSubscriber.h"
#include "core/devicemodel/OperationList.h"
#include "core/operations/OperationReturn.h"
#include "core/devicemodel/OperationSource.h"

namespace Core {

class DeviceAssociation;
class DeviceEventPublisher;
class DeviceEventSubscriber;
class DeviceOperation;
class OperationContext;
class VisitorDevice;

class Device : public AttributePublisher,
               public AttributeSource,
               public DeviceSubscriber,
               public DeviceAssociationSubscriber,
               public OperationSource {
public:
    using ChildList = DeviceList;
    using ChildIterator = DeviceList::const_iterator;
    using ReasonList = Common::list<Common::shared_ptr<AttributeSource>>;
    using ResultList = Common::list<OperationReturn>;

    // How a caller narrows a re-enumeration. Every answer is true and
    // nothing is deferred by default.
    class ReenumeratePredicate {
    public:
        virtual ~ReenumeratePredicate() = default;
        virtual bool canPerformAssociateFor(Common::shared_ptr<Device> device, const std::string& operation) const;
        virtual bool canPerformDiscoverFor(Common::shared_ptr<Device> device, const std::string& operation) const;
        virtual bool canPerformReadFor(Common::shared_ptr<Device> device, const std::string& operation) const;
        // `allPasses` is false when the association-deleting pass asks, true
        // in every other pass.
        virtual bool canReenumerateChildrenFor(Common::shared_ptr<Device> device, bool allPasses) const;
        virtual bool deferWriteOperationRegistration() const;
        virtual bool canRegisterWriteOperationsFor(Common::shared_ptr<Device> device,
                                                   const std::string& operation) const;
        virtual bool canRemoveStaleChildrenFor(Common::shared_ptr<Device> device) const;
    };

    // Held for the whole of every re-enumeration in the process, after the
    // tree lock. Not recursive: a re-enumeration started on a thread that is
    // already re-enumerating is refused (see Reenumerate).
    static Common::shared_ptr<Common::Synchronization::ProcessMutex> reenumMutex;
    // The context every operation carries outside a pass (top down, no
    // items).
    static Common::shared_ptr<OperationContext> DefaultOperationContext;
    // Told about every device about to be re-enumerated.
    static Common::shared_ptr<DeviceEventPublisher> OnBeforeReenumerateEventPublisher;

    // Empty bag, a lock of its own, no parent, nothing listed.
    Device();
    // Copies the attribute bag and whether the parent's lock is adopted;
    // everything else starts as in a new device (its own new lock).
    Device(const Device& other);
    Device& operator=(const Device&) = delete;
    virtual ~Device() = 0;

    // Identity and state.
    virtual bool isValid() const;
    virtual bool hasParent() const;
    // The parent's handle; empty without a parent.
    virtual Common::shared_ptr<Device> pParent() const;
    virtual ChildIterator beginChild() const;
    virtual ChildIterator endChild() const;
    // Every child's Accept first, in order, then the visitor's visit of this
    // device: depth first, children before their parent.
    virtual void Accept(VisitorDevice& visitor);
    // Some child c with `*device == *c`.
    virtual bool hasChild(Common::shared_ptr<Device> device) const;
    // toStringImpl(): the device's unique identifier text. A class that
    // keeps its key text (keepKeyText) makes it once and again only after
    // a change of something it rests on.
    virtual std::string toString() const;
    // The same text as an attribute value: the kept one, shared, where the
    // class keeps its key text.
    AttributeValue keyText() const;
    // The base compares equal to every device; concrete classes compare
    // their class and identifying attributes.
    virtual bool operator==(const Device& other) const;
    // The entry of the parent's child list that is this very object; empty
    // without a parent.
    virtual Common::shared_ptr<Device> getDevicePtr() const;
    // True for a kind of device that walks collect by kind: attaching or
    // detaching a subtree that holds one moves Core::trackedShapeRevision.
    // The base is not tracked.
    virtual bool isShapeTracked() const;

    // Why withheld operations are not offered. The begin and lookups first
    // register pending write operations.
    virtual ReasonList::const_iterator beginUnavailableOperationReason() const;
    virtual ReasonList::const_iterator endUnavailableOperationReason() const;
    virtual bool hasUnavailableOperationReason(const std::string& name) const;
    virtual Common::shared_ptr<AttributeSource> getUnavailableOperationReason(const std::string& name) const;

    // The operations offered now, in the order they were listed. The begin
    // and lookups first register pending write operations.
    OperationList::const_iterator beginOperation() const override;
    OperationList::const_iterator endOperation() const override;
    bool hasOperation(const std::string& name) const override;
    Common::shared_ptr<DeviceOperation> getOperation(const std::string& name) const override;

    // Associations, at most one per name, in insertion order.
    virtual AssociationList::const_iterator beginAssociation() const;
    virtual AssociationList::const_iterator endAssociation() const;
    virtual bool hasAssociation(std::string_view name) const;

    // Runs one operation on this device under the tree lock; see
    // DevicePerform.cpp.
    virtual OperationReturn perform(Common::shared_ptr<DeviceOperation> operation);

    // Re-reads this device alone: reads, associations, bottom-up reads and
    // write registration; nothing discovered, no child visited or removed.
    virtual ResultList Refresh();
    // Renews the write operations and their reasons without a
    // re-enumeration.
    virtual void RefreshOperations();
    // Performs nothing: every child goes, associations go, the read and
    // discover operations whose filters pass are listed.
    virtual ResultList Reset();
    // One re-enumeration from this device; the results of every performed
    // operation, then a summary.
    virtual ResultList Reenumerate(const ReenumeratePredicate& predicate);

    // A newly discovered duplicate of this device is about to be merged in;
    // the base takes nothing from it.
    virtual void UpdateWith(Common::shared_ptr<Device> newer);

    // The passes of one re-enumeration, without reenumMutex and the event.
    virtual ResultList DoReenumerate(const ReenumeratePredicate& predicate);

    // Attaches the child, or merges it into the equal child already present
    // (then answers false and the passed object stays detached).
    bool receive(Common::shared_ptr<Device> child) override;
    // For a discovery that updates a child it finds again in place instead
    // of building a duplicate for receive to merge: marks `child`, one of
    // this device's children, found again as receive marks a twin, and
    // renews its unique id. False, and nothing done, for any other device.
    bool receiveAgain(const Common::shared_ptr<Device>& child);
    // Detaches the child and its whole subtree; the position after it.
    ChildIterator clear(Common::shared_ptr<Device> child) override;
    // Stores the association, replacing one of the same name; one without
    // devices only removes the held one of its name and answers false.
    bool receive(Common::shared_ptr<DeviceAssociation> association) override;
    // Removes that very association; the position after it.
    AssociationList::const_iterator clear(Common::shared_ptr<DeviceAssociation> association) override;

    // Non-virtual helpers of the tree.
    // The first position whose child c satisfies `*device == *c`.
    ChildIterator findDevice(ChildIterator begin, ChildIterator end, Common::shared_ptr<Device> device) const;
    // Removes every child of `device`, marking each deleted first.
    void ClearChildrenFor(Common::shared_ptr<Device> device);
    // A deep copy of this device and its subtree, detached, without
    // associations, operations or reasons, under a new lock of its own.
    Common::shared_ptr<Device> clone() const;

    Common::shared_ptr<DeviceAssociation> getAssociation(std::string_view name) const;
    void removeAssociation(std::string_view name);
    // The entry of the association of that name; the caller holds the lock.
    const Common::shared_ptr<DeviceAssociation>* findAssociation(std::string_view name) const;
    // Clears every association of this device and, when `recursive`, of the
    // whole subtree. The result list receives nothing.
    void DeleteAssociations(ResultList& results, bool recursive);
    // Empties the reason list; callers hold the lock.
    void ClearUnavailableOperationReasons();

    // Both devices run under one lock object.
    bool sharesLockWith(const Device& other) const;

    // Enables an operation that a module declared for a device type.
    static void RegisterOperation(const std::string& typeName, const std::string& operationName);
    // Subscribes to "ATTR_VALUE_DEVICE_EVENT_TYPE_BEFORE_REENUMERATE"; any
    // other event type answers false and attaches nothing.
    static bool AddDeviceEventSubscriber(const std::string& eventType,
                                         Common::shared_ptr<DeviceEventSubscriber> subscriber);
    // Tells the before-re-enumeration subscribers about this device.
    void OnBeforeReenumerate();

    // Passes of a re-enumeration, each under the lock of the device it
    // works on. ReenumerateChildrenFor answers the number of discover
    // operations of the subtree that failed.
    void DeleteAssociationsFor(Common::shared_ptr<Device> device, const ReenumeratePredicate& predicate,
                               ResultList& results);
    unsigned int ReenumerateChildrenFor(Common::shared_ptr<Device> device, const ReenumeratePredicate& predicate,
                                        ResultList& results, Common::shared_ptr<OperationContext> context);
    void CreateAssociationsFor(Common::shared_ptr<Device> device, const ReenumeratePredicate& predicate,
                               ResultList& results);
    void CreateAssociations(Common::shared_ptr<Device> device, const ReenumeratePredicate& predicate,
                            ResultList& results);
    void BottomUpReenumerateFor(Common::shared_ptr<Device> device, const ReenumeratePredicate& predicate,
                                ResultList& results, Common::shared_ptr<OperationContext> context);

    // Write operations: the last pass, their registration on this device
    // when pending, and that registration with the default predicate.
    void RegisterWriteOperationsFor(Common::shared_ptr<Device> device, const ReenumeratePredicate& predicate,
                                    ResultList& results);
    void RegisterWriteOperations(ResultList& results, const ReenumeratePredicate& predicate);
    void RefreshWriteOperations();

    // What concrete classes supply: the identifier text and a copy of
    // themselves (CloneableInherit gives the copy).
    virtual std::string toStringImpl() const = 0;
    virtual Common::shared_ptr<Device> cloneImpl() const = 0;
    // Re-enumeration marks only deletable children stale.
    virtual bool isDeletable() const;
    // The child storage: the base keeps none.
    virtual bool addChildImpl(Common::shared_ptr<Device> child);
    virtual ChildIterator removeChildImpl(Common::shared_ptr<Device> child);

protected:
    // Unsets the parent link of every child that points here; for a parent
    // about to be destroyed.
    void detachChildren();
    // For a class whose operator== answers true only for a device of its
    // own kind with its own number, both fixed at construction: `kind` is
    // the address of a tag the class owns (its subclasses keep it), so that
    // findDevice passes over every child of another kind or number without
    // asking operator==. Copies keep the key.
    void setEqualityKey(const void* kind, uint64_t number);
    // A device's bag is part of the tree: its changes move the tree's
    // revision.
    bool isDeviceBag() const override;
    void attributeChanging(std::string_view name, const AttributeValue* value) override;

    // For a class whose toStringImpl reads nothing but fields of its own,
    // its own attribute `attribute` (none when null), and the types, the
    // marks of deletion, the parent links and the key texts of the devices
    // above it (reached through pParent or the upward finders): its text is
    // kept and made again only once one of those has changed since. A
    // subclass that gives a toStringImpl of its own calls it again with
    // `keep` false unless its text rests on no more than that. Copies keep
    // the choice, not the text.
    void keepKeyText(bool keep, const char* attribute = nullptr);
    // A field of the device that its kept key text reads has changed.
    void keyFieldChanged();

private:
    using Lock = Common::shared_ptr<Common::Synchronization::RecursiveProcessMutex>;

    // The kept key text, made again unless it still holds.
    const AttributeValue& keptKeyText() const;
    // No device from this one up to the top has changed what key texts
    // rest on since the kept text was made, and each is marked deleted or
    // not as it was then.
    bool keptKeyTextHolds() const;
    // The marks of deletion from this device up, one bit per level, this
    // device's the lowest; false when the path is too long to note.
    bool markedPath(unsigned long long& marks) const;
    // The parent link or the listing in a parent changed.
    void parentChanged();

    // Applies the operation's filter to `device`; a withheld operation
    // leaves its reason on this device when `recordReason` is set. A caller
    // that holds the operation's name already hands it in.
    bool isAvailable(DeviceOperation& operation, Common::shared_ptr<Device> device, bool recordReason,
                     const std::string* knownName = nullptr);
    // `device` is in the child list (pointer identity).
    bool isChild(const Device* device) const;
    // This device or one of its ancestors is `device`.
    bool isSelfOrAncestor(const Device* device) const;
    // The lock, given to this device and every descendant that adopts its
    // parent's lock.
    void adoptLock(const Lock& lock);
    void refreshPendingWriteOperations() const;

    Lock m_pLock;
    bool m_sharesParentLock = true;
    Device* m_pParent = nullptr;
    OperationList m_operations;
    bool m_writeOperationsPending = false;
    AssociationList m_associations;
    ReasonList m_unavailableOperationReasons;
    // Changed under the lock; read without it by isValid, which the
    // searches ask of every device they walk.
    std::atomic<bool> m_deleted{false};
    // What toString keeps (see keepKeyText): the stamp of the last change
    // of this device's type, its key attribute, its key fields, its parent
    // link or listing; the text, the last stamp given out before it was
    // made (none kept: 0) and the marks of deletion on its path then.
    unsigned long long m_keyStamp;
    mutable unsigned long long m_keyKeptAt = 0;
    mutable unsigned long long m_keyMarks = 0;
    mutable AttributeValue m_keptKey;
    std::string_view m_keyAttribute;
    bool m_keepsKey = false;
    // Kept by the child storage (DeviceComposite): the device whose child
    // list holds this one and that list's entry, so that getDevicePtr
    // finds the entry without searching a parent of a thousand children.
    friend class DeviceComposite;
    const Device* m_listedIn = nullptr;
    Common::weak_ptr<Device> m_listEntry;
    // See setEqualityKey; no kind: every child is asked.
    const void* m_equalityKind = nullptr;
    uint64_t m_equalityNumber = 0;
};

} // namespace Core
