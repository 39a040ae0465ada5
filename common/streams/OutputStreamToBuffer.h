// Collects a whole report in memory. Bytes go into fixed blocks so that a
// large report grows without re-copying; they are joined into one string
// only when asked for it (Collect, buffer, c_str).
#pragma once

#include "common/streams/DataBuffer.h"
#include "common/containers/List.h"
#include "common/streams/OutputStream.h"

#include <string>
#include <vector>

namespace Common {

class OutputStreamToBuffer : public virtual DataBuffer, public virtual OutputStream {
public:
    static constexpr unsigned long BlockSize = 8192;

    void Accept(const char* data, const unsigned long& length) override;
    // Joins the collected string and every block into the collected string.
    void Collect() override;

    // Collect, then the collected bytes (a zero byte follows them).
    std::string& buffer();
    const char* c_str();

    // Every stored byte, without collecting.
    unsigned long size() const;
    bool empty() const { return size() == 0; }

    // Fills `length` bytes of `destination` with blanks, then copies the
    // stored bytes from `offset` on, at most `length` of them, without
    // collecting. Returns the number copied (0 when offset is past the end).
    unsigned long getSubStr(unsigned long offset, char* destination, unsigned long length) const;

    // Forgets everything stored.
    void Clear();

private:
    template <typename Visit>
    void forEachPiece(Visit visit) const;

    Common::list<std::vector<char>> m_blocks;
    unsigned long m_fill = 0; // bytes used in the last block
};

} // namespace Common
