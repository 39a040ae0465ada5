// Owning buffer with value semantics for command payload records.
//
// It records the element count, whether the storage is a raw byte buffer and
// the payload's size in bytes. A fresh one holds one zero-filled record;
// copying one copies its bytes into fresh storage of the same kind.
#pragma once

#include <cstddef>
#include <cstring>
#include <memory>
#include <type_traits>

namespace Common {

template <class T>
class copy_ptr {
    static_assert(std::is_trivially_copyable<T>::value,
                  "copy_ptr holds plain records that are copied byte by byte");

public:
    // One zero-filled record.
    copy_ptr() : m_count(1), m_isByteBuffer(false), m_byteSize(sizeof(T)) { allocate(); }

    // A zero-filled byte buffer of the given size.
    explicit copy_ptr(std::size_t byteSize) : m_count(1), m_isByteBuffer(true), m_byteSize(byteSize)
    {
        allocate();
    }

    // A byte buffer holding a copy of the given bytes.
    copy_ptr(const void* bytes, std::size_t byteSize)
        : m_count(1), m_isByteBuffer(true), m_byteSize(byteSize)
    {
        allocate();
        if (bytes != nullptr && byteSize != 0)
            std::memcpy(m_data.get(), bytes, byteSize);
    }

    copy_ptr(const copy_ptr& other) : m_count(0), m_isByteBuffer(false), m_byteSize(0) { assign(other); }

    copy_ptr& operator=(const copy_ptr& other)
    {
        if (this != &other)
            assign(other);
        return *this;
    }

    ~copy_ptr() = default;

    // Frees the storage; nothing when there is none. Count, kind and size
    // stay recorded, so Copy can refill it.
    void Release() { m_data.reset(); }

    // Replaces the storage with fresh storage of the recorded kind and size
    // holding that many bytes copied from the source (zeros for a null
    // source).
    void Copy(const void* source)
    {
        Release();
        allocate();
        if (source != nullptr && m_byteSize != 0)
            std::memcpy(m_data.get(), source, m_byteSize);
    }

    // Replaces the storage with a zero-filled byte buffer of the given size;
    // the old contents are dropped.
    void resize(std::size_t byteSize)
    {
        Release();
        m_count = 1;
        m_isByteBuffer = true;
        m_byteSize = byteSize;
        allocate();
    }

    // Records a smaller size, keeping the first bytes and the storage (a
    // record read through it stays inside the storage); a size that is not
    // smaller changes nothing.
    void truncate(std::size_t byteSize) noexcept
    {
        if (byteSize < m_byteSize)
            m_byteSize = byteSize;
    }

    T* get() const noexcept { return reinterpret_cast<T*>(m_data.get()); }
    T& operator*() const noexcept { return *get(); }
    T* operator->() const noexcept { return get(); }
    unsigned char* bytes() const noexcept { return m_data.get(); }
    explicit operator bool() const noexcept { return m_data != nullptr; }

    std::size_t size() const noexcept { return m_byteSize; }
    std::size_t count() const noexcept { return m_count; }
    bool isByteBuffer() const noexcept { return m_isByteBuffer; }
    // True when the storage is freed in array form.
    bool isArray() const noexcept { return m_isByteBuffer || m_count > 1; }

private:
    void assign(const copy_ptr& other)
    {
        Release();
        m_count = other.m_count;
        m_isByteBuffer = other.m_isByteBuffer;
        m_byteSize = other.m_byteSize;
        if (other.m_data)
            Copy(other.m_data.get());
    }

    // Storage of the recorded size, zero-filled and aligned for T by the
    // allocator. It is never smaller than the records it holds, so reading
    // the record of a short byte buffer stays inside the storage.
    void allocate()
    {
        std::size_t bytes = m_byteSize;
        if (bytes < m_count * sizeof(T))
            bytes = m_count * sizeof(T);
        if (bytes == 0)
            bytes = 1;
        m_data.reset(new unsigned char[bytes]());
        static_assert(alignof(T) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__, "over-aligned payload record");
    }

    std::unique_ptr<unsigned char[]> m_data;
    std::size_t m_count;
    bool m_isByteBuffer;
    std::size_t m_byteSize;
};

} // namespace Common
