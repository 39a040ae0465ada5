// Reference-counted pointer of the framework.
//
// Every instance owns a share of a count block, a null pointer included: a
// default-constructed pointer holds no object and a use count of 1. The
// object is deleted when the last share is released. The pointer is not
// meant to be shared between threads without a lock held by its owner.
#pragma once

#include <cstddef>
#include <memory>
#include <type_traits>
#include <utility>

namespace Common {

template <class T> class weak_ptr;
template <class T> class enable_shared_from_this;

template <class T>
class shared_ptr {
public:
    using element_type = T;

    // No object, a count of its own.
    shared_ptr() : m_ptr(static_cast<T*>(nullptr), NullDelete()) {}
    shared_ptr(std::nullptr_t) : shared_ptr() {}

    // Takes ownership of the object with a new count of 1. The object is
    // freed with plain deletion (through its virtual destructor for class
    // types).
    template <class U, class = std::enable_if_t<std::is_convertible<U*, T*>::value>>
    explicit shared_ptr(U* object) : m_ptr(makeOwner(object)) {}

    // Takes ownership with the given deleter (for example ArrayDelete for a
    // buffer made with new[]).
    template <class U, class D, class = std::enable_if_t<std::is_convertible<U*, T*>::value>>
    shared_ptr(U* object, D deleter) : m_ptr(object, std::move(deleter)) {}

    // A copy adds a share; moving is copying, so the source keeps its share.
    shared_ptr(const shared_ptr&) = default;

    // A pointer to a derived class shares its count with the base pointer.
    template <class U, class = std::enable_if_t<std::is_convertible<U*, T*>::value>>
    shared_ptr(const shared_ptr<U>& other) : m_ptr(other.m_ptr) {}

    // Nothing changes when both already share one count block.
    shared_ptr& operator=(const shared_ptr& other)
    {
        if (!shares(other))
            m_ptr = other.m_ptr;
        return *this;
    }
    template <class U, class = std::enable_if_t<std::is_convertible<U*, T*>::value>>
    shared_ptr& operator=(const shared_ptr<U>& other)
    {
        if (!shares(other))
            m_ptr = other.m_ptr;
        return *this;
    }

    ~shared_ptr() = default;

    // Releases this share (deleting the object with the last one) and
    // leaves this pointer holding no object with a fresh count of its own.
    void dispose() { shared_ptr().swap(*this); }

    // Releases this share and takes ownership of the given object.
    template <class U>
    void reset(U* object) { shared_ptr(object).swap(*this); }
    void reset() { dispose(); }

    T* get() const noexcept { return m_ptr.get(); }
    T& operator*() const noexcept { return *m_ptr; }
    T* operator->() const noexcept { return m_ptr.get(); }
    explicit operator bool() const noexcept { return m_ptr.get() != nullptr; }
    bool isNull() const noexcept { return m_ptr.get() == nullptr; }

    // Number of shares of this pointer's count block.
    long use_count() const noexcept { return m_ptr.use_count(); }

    void swap(shared_ptr& other) noexcept { m_ptr.swap(other.m_ptr); }
    friend void swap(shared_ptr& a, shared_ptr& b) noexcept { a.swap(b); }

    // True when both pointers share one count block.
    template <class U>
    bool shares(const shared_ptr<U>& other) const noexcept
    {
        return !m_ptr.owner_before(other.m_ptr) && !other.m_ptr.owner_before(m_ptr);
    }

    const std::shared_ptr<T>& std_ptr() const noexcept { return m_ptr; }

private:
    template <class U> friend class shared_ptr;
    template <class U> friend class weak_ptr;
    template <class U, class V> friend shared_ptr<U> static_pointer_cast(const shared_ptr<V>&);
    template <class U, class V> friend shared_ptr<U> dynamic_pointer_cast(const shared_ptr<V>&);
    template <class U, class V> friend shared_ptr<U> const_pointer_cast(const shared_ptr<V>&);
    template <class U, class... Args> friend shared_ptr<U> make_shared(Args&&... args);

    struct NullDelete {
        void operator()(T*) const noexcept {}
    };

    template <class U>
    static std::shared_ptr<T> makeOwner(U* object)
    {
        if (object == nullptr)
            return std::shared_ptr<T>(static_cast<T*>(nullptr), NullDelete());
        return std::shared_ptr<T>(object);
    }

    explicit shared_ptr(std::shared_ptr<T> p) : m_ptr(std::move(p)) {}

    std::shared_ptr<T> m_ptr;
};

// A new object made of the arguments, owned with a count of 1, with the
// object and its count block in one allocation. The memory goes when the
// last share and the last weak observer are gone.
template <class T, class... Args>
shared_ptr<T> make_shared(Args&&... args)
{
    return shared_ptr<T>(std::make_shared<T>(std::forward<Args>(args)...));
}

// Deleter for an object made with new[] (byte buffers and record arrays).
struct ArrayDelete {
    template <class T>
    void operator()(T* p) const noexcept { delete[] p; }
};

// A buffer of n value-initialised (zero) elements, freed as an array.
template <class T>
shared_ptr<T> make_shared_array(std::size_t n)
{
    return shared_ptr<T>(new T[n](), ArrayDelete());
}

template <class T, class U>
bool operator==(const shared_ptr<T>& a, const shared_ptr<U>& b) noexcept { return a.get() == b.get(); }
template <class T, class U>
bool operator!=(const shared_ptr<T>& a, const shared_ptr<U>& b) noexcept { return a.get() != b.get(); }
template <class T, class U>
bool operator<(const shared_ptr<T>& a, const shared_ptr<U>& b) noexcept
{
    return std::less<const void*>()(a.get(), b.get());
}
template <class T>
bool operator==(const shared_ptr<T>& a, std::nullptr_t) noexcept { return a.get() == nullptr; }
template <class T>
bool operator==(std::nullptr_t, const shared_ptr<T>& a) noexcept { return a.get() == nullptr; }
template <class T>
bool operator!=(const shared_ptr<T>& a, std::nullptr_t) noexcept { return a.get() != nullptr; }
template <class T>
bool operator!=(std::nullptr_t, const shared_ptr<T>& a) noexcept { return a.get() != nullptr; }

// Casts share the count of the source. A failed dynamic cast gives a
// pointer without object and with a count of its own.
template <class U, class V>
shared_ptr<U> static_pointer_cast(const shared_ptr<V>& p)
{
    return shared_ptr<U>(std::static_pointer_cast<U>(p.m_ptr));
}
template <class U, class V>
shared_ptr<U> dynamic_pointer_cast(const shared_ptr<V>& p)
{
    std::shared_ptr<U> cast = std::dynamic_pointer_cast<U>(p.m_ptr);
    if (!cast)
        return shared_ptr<U>();
    return shared_ptr<U>(std::move(cast));
}
template <class U, class V>
shared_ptr<U> const_pointer_cast(const shared_ptr<V>& p)
{
    return shared_ptr<U>(std::const_pointer_cast<U>(p.m_ptr));
}

// A non-owning observer of a shared object.
template <class T>
class weak_ptr {
public:
    weak_ptr() = default;
    template <class U, class = std::enable_if_t<std::is_convertible<U*, T*>::value>>
    weak_ptr(const shared_ptr<U>& p) : m_ptr(p.m_ptr) {}

    // A share of the object, or a pointer without object when it is gone.
    shared_ptr<T> lock() const
    {
        std::shared_ptr<T> p = m_ptr.lock();
        if (!p)
            return shared_ptr<T>();
        return shared_ptr<T>(std::move(p));
    }
    bool expired() const noexcept { return m_ptr.expired(); }

private:
    template <class U> friend class enable_shared_from_this;
    explicit weak_ptr(std::weak_ptr<T> p) : m_ptr(std::move(p)) {}
    std::weak_ptr<T> m_ptr;
};

// Base of a class whose objects hand out shares of the pointer that owns
// them.
template <class T>
class enable_shared_from_this : public std::enable_shared_from_this<T> {
public:
    shared_ptr<T> shared_from_this() { return weak_ptr<T>(this->weak_from_this()).lock(); }
    shared_ptr<const T> shared_from_this() const
    {
        return weak_ptr<const T>(this->weak_from_this()).lock();
    }

protected:
    enable_shared_from_this() = default;
    // A copy is a new object: it starts unowned rather than sharing the
    // source's owner, as the standard base's own copy does.
    enable_shared_from_this(const enable_shared_from_this&) noexcept : std::enable_shared_from_this<T>() {}
    enable_shared_from_this& operator=(const enable_shared_from_this&) noexcept { return *this; }
    ~enable_shared_from_this() = default;
};

} // namespace Common
