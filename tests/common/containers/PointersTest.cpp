/*
 * Checks who owns an object, and when it dies, for the project's shared, weak and deep-copying
 * pointers and for its cloning base. Objects that count their own destruction show whether the
 * last share deletes exactly once, while use counts are checked after each change of ownership.
 * The deep-copying pointer is tested as a single record and as a byte buffer, including how its
 * contents change on copying, resizing and releasing. The cloning test counts copy constructions
 * to show that one clone costs one copy.
 */
#include "common/containers/CloneableInherit.h"
#include "common/containers/CopyPtr.h"
#include "common/containers/SharedPtr.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Counts how often objects of the class are destroyed.
struct Tracked {
    // The counter belongs to the test and must outlive the object, since the destructor writes to
    // it and the test reads it afterwards.
    explicit Tracked(int* deaths) : m_deaths(deaths) {}
    virtual ~Tracked() { ++*m_deaths; }
    int* m_deaths;
};

// Adds nothing to its base; it gives the dynamic casts a derived type to find or to miss.
struct TrackedChild : Tracked {
    using Tracked::Tracked;
};

TEST(SharedPtrTest, DefaultPointerOwnsACountOfOneAndDeletesNothing)
{
    Common::shared_ptr<Tracked> empty;
    EXPECT_EQ(empty.get(), nullptr);
    EXPECT_FALSE(empty);
    // Unlike std::shared_ptr, which reports 0 here, a pointer without an object still has a count
    // of its own.
    EXPECT_EQ(empty.use_count(), 1);
    Common::shared_ptr<Tracked> copy = empty;
    EXPECT_EQ(empty.use_count(), 2);
    // Leaves the shared count and starts a new one, so both pointers report 1 afterwards instead
    // of one reporting 0.
    copy.dispose();
    EXPECT_EQ(empty.use_count(), 1);
    EXPECT_EQ(copy.use_count(), 1);
    EXPECT_TRUE(copy == empty);
    Common::shared_ptr<Tracked> none(nullptr);
    EXPECT_EQ(none.use_count(), 1);
    EXPECT_TRUE(none == nullptr);
}

TEST(SharedPtrTest, TheLastShareDeletesTheObjectOnce)
{
    int deaths = 0;
    {
        Common::shared_ptr<Tracked> first(new TrackedChild(&deaths));
        EXPECT_EQ(first.use_count(), 1);
        {
            // A base pointer made from a derived one shares its count.
            Common::shared_ptr<TrackedChild> child = Common::dynamic_pointer_cast<TrackedChild>(first);
            ASSERT_TRUE(child);
            EXPECT_EQ(first.use_count(), 2);
            EXPECT_TRUE(child == first);
            Common::shared_ptr<Tracked> second = child;
            EXPECT_EQ(first.use_count(), 3);
        }
        // The inner block ended two of the three shares, so the object must still be alive.
        EXPECT_EQ(deaths, 0);
        EXPECT_EQ(first.use_count(), 1);
        first.dispose();
        EXPECT_EQ(deaths, 1);
        EXPECT_FALSE(first);
    }
    // The pointer was already emptied, so leaving its scope must not delete a second time.
    EXPECT_EQ(deaths, 1);
}

TEST(SharedPtrTest, AssignmentBetweenSharesOfOneCountChangesNothing)
{
    int deaths = 0;
    Common::shared_ptr<Tracked> a(new Tracked(&deaths));
    Common::shared_ptr<Tracked> b = a;
    Common::shared_ptr<Tracked>& alias = a;
    // In a self-assignment, giving up the old share before taking the new one could delete the
    // object still in use.
    a = alias;
    a = b;
    EXPECT_EQ(a.use_count(), 2);

    Common::shared_ptr<Tracked> other(new Tracked(&deaths));
    // The first object is now held by a alone, the second by b and other.
    b = other;
    EXPECT_EQ(a.use_count(), 1);
    EXPECT_EQ(other.use_count(), 2);
    other = a;
    // The line before left b as the last holder of the second object, so this assignment deletes
    // it, and all three pointers share the first.
    b = a;
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(a.use_count(), 3);
}

TEST(SharedPtrTest, CastsAndObserversKeepTheObjectShared)
{
    int deaths = 0;
    Common::shared_ptr<Tracked> plain(new Tracked(&deaths));
    EXPECT_FALSE(Common::dynamic_pointer_cast<TrackedChild>(plain));
    // A failed cast must not take a share.
    EXPECT_EQ(plain.use_count(), 1);

    Common::weak_ptr<Tracked> observer(plain);
    // The pointer returned by lock is a temporary, so its share is gone again by the end of the
    // line.
    EXPECT_EQ(observer.lock().get(), plain.get());
    plain.dispose();
    // The observer does not keep the object alive: it dies with its last share.
    EXPECT_EQ(deaths, 1);
    EXPECT_TRUE(observer.expired());
    EXPECT_FALSE(observer.lock());
}

struct SelfShared : Common::enable_shared_from_this<SelfShared> {};

TEST(SharedPtrTest, AnObjectHandsOutSharesOfItsOwner)
{
    Common::shared_ptr<SelfShared> owner(new SelfShared);
    // Joins the owner's count. A second pointer built from the raw address would count on its own
    // and delete the object twice.
    Common::shared_ptr<SelfShared> again = owner->shared_from_this();
    EXPECT_EQ(again.get(), owner.get());
    EXPECT_EQ(owner.use_count(), 2);
}

TEST(SharedPtrTest, AMadeObjectIsOwnedLikeOneHandedOver)
{
    int deaths = 0;
    {
        Common::shared_ptr<Tracked> made = Common::make_shared<TrackedChild>(&deaths);
        ASSERT_TRUE(made);
        EXPECT_EQ(made.use_count(), 1);
        EXPECT_TRUE(Common::dynamic_pointer_cast<TrackedChild>(made));
        Common::weak_ptr<Tracked> observer(made);
        Common::shared_ptr<Tracked> second = made;
        EXPECT_EQ(made.use_count(), 2);
        made.dispose();
        EXPECT_EQ(deaths, 0);
        second.dispose();
        EXPECT_EQ(deaths, 1);
        EXPECT_TRUE(observer.expired());
    }
    EXPECT_EQ(deaths, 1);
    Common::shared_ptr<SelfShared> self = Common::make_shared<SelfShared>();
    // A made object must know its owner as well, just like one created with new and handed over.
    EXPECT_EQ(self->shared_from_this().get(), self.get());
}

TEST(SharedPtrTest, ByteArraysAreFreedAsArrays)
{
    // The sanitizers report a mismatched delete here.
    Common::shared_ptr<unsigned char> buffer = Common::make_shared_array<unsigned char>(64);
    EXPECT_EQ(buffer.get()[63], 0);
    Common::shared_ptr<unsigned char> copy = buffer;
    buffer.dispose();
    // The array must still be alive here, as the copy holds the last share; it is freed when the
    // copy leaves scope.
    copy.get()[0] = 1;
}

struct Record {
    unsigned int a;
    unsigned char b[12];
};

TEST(CopyPtrTest, AFreshOneHoldsOneZeroRecord)
{
    Common::copy_ptr<Record> payload;
    EXPECT_EQ(payload.count(), 1u);
    EXPECT_FALSE(payload.isByteBuffer());
    EXPECT_FALSE(payload.isArray());
    EXPECT_EQ(payload.size(), sizeof(Record));
    EXPECT_EQ(payload->a, 0u);
    // Reading the last byte of the array shows that the record is zeroed to its end.
    EXPECT_EQ(payload->b[11], 0);
}

TEST(CopyPtrTest, CopiesOwnTheirBytes)
{
    Common::copy_ptr<Record> original;
    original->a = 7;
    Common::copy_ptr<Record> copy(original);
    copy->a = 8;
    EXPECT_EQ(original->a, 7u);
    EXPECT_NE(copy.get(), original.get());

    // Longer than a Record, so the assignment below has to change the size and the kind of what
    // copy holds, not just overwrite its bytes.
    const unsigned char bytes[40] = {1, 2, 3};
    Common::copy_ptr<Record> buffer(bytes, sizeof bytes);
    EXPECT_TRUE(buffer.isByteBuffer());
    EXPECT_TRUE(buffer.isArray());
    copy = buffer;
    EXPECT_EQ(copy.size(), 40u);
    EXPECT_TRUE(copy.isByteBuffer());
    EXPECT_EQ(std::memcmp(copy.bytes(), bytes, sizeof bytes), 0);
    Common::copy_ptr<Record>& same = copy;
    copy = same;
    // A self-assignment that freed its bytes before copying them would lose this value.
    EXPECT_EQ(copy.bytes()[2], 3);
}

TEST(CopyPtrTest, GrowingDropsTheContentsAndReleaseThenCopyRefills)
{
    Common::copy_ptr<Record> payload;
    payload->a = 5;
    // The new bytes start at zero and the 5 stored above is not carried over. The count stays 1
    // although the size is now 1024.
    payload.resize(1024);
    EXPECT_EQ(payload.size(), 1024u);
    EXPECT_EQ(payload.count(), 1u);
    EXPECT_TRUE(payload.isByteBuffer());
    EXPECT_EQ(payload->a, 0u);
    EXPECT_EQ(payload.bytes()[1023], 0);

    // A byte buffer shorter than the record still holds a whole record.
    Common::copy_ptr<Record> shortBuffer(2);
    // The size reports the 2 bytes asked for, while the member access below reaches the end of a
    // full record.
    EXPECT_EQ(shortBuffer.size(), 2u);
    EXPECT_EQ(shortBuffer->b[11], 0);

    Common::copy_ptr<Record> refilled;
    refilled.Release();
    EXPECT_FALSE(refilled);
    // Copying an empty pointer must give another empty one, without reading from null.
    Common::copy_ptr<Record> copyOfEmpty(refilled);
    EXPECT_FALSE(copyOfEmpty);
    Record source = {9, {4}};
    // Works on a released pointer, so it has to provide the storage itself.
    refilled.Copy(&source);
    EXPECT_EQ(refilled->a, 9u);
    EXPECT_EQ(refilled->b[0], 4);
}

struct Device {
    virtual ~Device() = default;
    virtual Common::shared_ptr<Device> cloneImpl() const = 0;
    int shared = 0;
};

struct Drive : Common::CloneableInherit<Device, Common::shared_ptr<Device>, Drive> {
    Drive() = default;
    // Hands other to the base so that shared is carried over; a default-made base would reset it
    // to 0. The copies member counts generations: 0 in the original, 1 in its clone.
    Drive(const Drive& other) : CloneableInherit(other), own(other.own), copies(other.copies + 1) {}
    int own = 0;
    int copies = 0;
};

TEST(CloneableInheritTest, CloneIsACopyOwnedByANewPointer)
{
    Drive drive;
    drive.shared = 3;
    drive.own = 4;
    Common::shared_ptr<Device> clone = drive.cloneImpl();
    EXPECT_EQ(clone.use_count(), 1);
    // The clone comes back as a Device pointer, so the cast proves that a whole Drive was made and
    // not just its base part.
    Drive* copy = dynamic_cast<Drive*>(clone.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, &drive);
    EXPECT_EQ(copy->shared, 3);
    EXPECT_EQ(copy->own, 4);
    EXPECT_EQ(copy->copies, 1);
}

} // namespace
