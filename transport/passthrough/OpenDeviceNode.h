// An operating-system node opened for one command and closed when the object
// goes out of scope; and the one ioctl wrapper every pass-through uses.
#pragma once

#include "transport/handles/DeviceHandleFields.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace Core {
namespace SysMod {

class OpenDeviceNode {
public:
    // Opens the NodePath field of the table; UniqueKey becomes the key, a view into the
    // table, which outlives the node.
    OpenDeviceNode(std::string (&table)[HandleFieldCount], bool readOnly);
    // Opens a node path ("/dev/mpt2ctl:CSMIDEVID:2" names controller 2).
    OpenDeviceNode(const std::string& nodePath, bool readOnly);
    ~OpenDeviceNode();
    OpenDeviceNode(const OpenDeviceNode&) = delete;
    OpenDeviceNode& operator=(const OpenDeviceNode&) = delete;

    bool isOpen() const { return fd >= 0; }

    uint32_t error = 0;      // errno of a failed open
    int fd = -1;
    bool bsg = false;        // the path names a /dev/bsg node
    std::string_view key;    // the UniqueKey field of the handle
    int csmiController = -1; // from ":CSMIDEVID:", -1 when absent

private:
    void open(const std::string& nodePath, bool readOnly);
};

// ioctl(fd, request, arg): false with errno in `error` when it fails; any
// other result is true and leaves `error` alone.
bool SendIOCTL(int fd, int request, void* arg, unsigned int& error);

} // namespace SysMod
} // namespace Core
