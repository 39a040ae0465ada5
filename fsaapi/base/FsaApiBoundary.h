// The edge of a public call: what the code inside throws comes back out
// as the call's status.
#pragma once

#include "fsaapi/base/FsaStatus.h"

#include <new>

// Runs `body` and turns anything it throws into the status returned.
template <typename Body>
FSA_STATUS FsaApiBoundary(Body&& body)
{
    try {
        return body();
    } catch (FSA_STATUS status) {
        return status;
    } catch (const std::bad_alloc&) {
        return FSA_STS_OUT_OF_MEMORY;
    } catch (...) {
        return FSA_STS_FAILURE;
    }
}
