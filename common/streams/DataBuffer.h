// The collected bytes shared by the in-memory streams.
#pragma once

#include <string>

namespace Common {

class DataBuffer {
public:
    DataBuffer() = default;
    explicit DataBuffer(const std::string& data) : m_data(data) {}
    virtual ~DataBuffer() = default;

    // Brings pending data into the collected string; nothing here.
    virtual void Collect() {}

protected:
    std::string m_data;
};

} // namespace Common
