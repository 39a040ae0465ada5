// A read-write firmware-API handle on the controller that owns an object,
// held for the length of one operation: opened when the grabber is made,
// closed when it goes out of scope.
#pragma once

#include "fsaapi/base/FsaStatus.h"
#include "fsaapi/base/FsaTypes.h"

#include <cstdint>

class RaidObject;
class Ret;

class FsaWriteHandleGrabber {
public:
    // The interface version every open of the back end announces.
    static constexpr uint32_t InterfaceVersion = 20538;

    // Finds the controller that owns `object` (the controller itself, an
    // array, a channel, a logical drive or a physical device) and opens a
    // read-write handle on it. Another kind of object, or no controller,
    // gives no handle and no message. A failed open gives no handle; with
    // `ret` it carries -5 and the open's status.
    FsaWriteHandleGrabber(const RaidObject* object, Ret* ret);
    ~FsaWriteHandleGrabber();
    FsaWriteHandleGrabber(const FsaWriteHandleGrabber&) = delete;
    FsaWriteHandleGrabber& operator=(const FsaWriteHandleGrabber&) = delete;

    // The open handle, or null.
    FSA_HANDLE getHandle() const { return m_handle; }

private:
    FSA_HANDLE m_handle = nullptr;
    uint32_t m_partner = 0;
};

// The open statuses that leave a handle: 1, and 418 (the cluster partner
// adapter was not found).
bool fsaOpenSucceeded(FSA_STATUS status);

// The firmware-API controller object that owns `object` by the class rules
// above, or null.
class QorAdapter;
QorAdapter* fsaOwningAdapter(const RaidObject* object);
