// Overwriting copies of secrets (passwords, keys, the data blocks of
// security commands) before their memory is given back. The writes go
// through a volatile pointer, so the compiler cannot drop them as stores
// to memory that is about to die.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace Common {

// Zeroes `length` bytes at `bytes` (nothing for a null pointer).
void wipeBytes(void* bytes, std::size_t length);
// Zeroes the text's characters, then empties it.
void wipeText(std::string& text);

// A zero-filled byte buffer that zeroes itself again when it goes, for a
// request that may carry a secret on every path out of its function.
class WipedBytes {
public:
    explicit WipedBytes(std::size_t size) : m_bytes(size, 0) {}
    ~WipedBytes() { wipeBytes(m_bytes.data(), m_bytes.size()); }
    WipedBytes(const WipedBytes&) = delete;
    WipedBytes& operator=(const WipedBytes&) = delete;

    unsigned char* data() { return m_bytes.data(); }
    const unsigned char* data() const { return m_bytes.data(); }
    std::size_t size() const { return m_bytes.size(); }

private:
    std::vector<unsigned char> m_bytes;
};

} // namespace Common
