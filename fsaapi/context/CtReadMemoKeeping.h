// The kept answers of one open adapter, as the code below the
// container-command exchange reaches them: what drops them (a FIB that
// does not only read, a SCSI pass-through that writes, a sleep, the end of
// the last call), the open's hold, the facts learnt from the kernel, the
// reads sent by a sender of their own, and the mark of a public call
// running. ctrequests/exchange/CtReadMemo.h says when answers are kept.
#pragma once

#include "fsaapi/base/FsaStatus.h"
#include "fsaapi/base/FsaTypes.h"

#include <cstdint>
#include <functional>
#include <string>

class FSAAPI_CONTEXT;

// A device control read (VM_Ioctl) of `command` for the device `handle`
// whose `length` bytes of `data` are both its request and its answer,
// sent by `send`; an identical read since the last change is answered
// from its kept answer without a request.
FSA_STATUS CtRememberedControlRead(FSAAPI_CONTEXT* context, uint32_t handle, uint32_t command, void* data,
                                   uint32_t length, const std::function<FSA_STATUS()>& send);

// The reads that describe the adapter itself (its information and
// supplement information, its container options, its count of logical
// drives, its buses). The open reads them and the opener reads most of
// them again right after it, before and while it builds its view of the
// adapter: from the open on, they are kept across calls until the
// opener's first hold of the answers (FsaConfigReadsBegin to End) ends,
// or anything drops the answers (a change, an invalidation, a write, an
// unknown request, a sleep), whichever comes first. After that they are
// kept like every other read.
void CtReadMemoHoldForOpen(FSAAPI_CONTEXT* context);

// An information FIB of `command` (adapter information 703 or supplement
// information 706, payload size 4) that describes the adapter, sent by
// `send` into the 512-byte `fib`; an identical read since the last change
// is answered from its kept payload without a request.
FSA_STATUS CtRememberedInformationFib(FSAAPI_CONTEXT* context, uint16_t command, void* fib,
                                      const std::function<FSA_STATUS()>& send);
// Keeps the payload of an information FIB of `command` that was read
// outside the context (through the descriptor the open keeps).
void CtKeepInformationAnswer(FSAAPI_CONTEXT* context, uint16_t command, const void* fib);

// A device control read that describes the adapter (its buses), as
// CtRememberedControlRead; kept as CtReadMemoHoldForOpen says.
FSA_STATUS CtRememberedAdapterControlRead(FSAAPI_CONTEXT* context, uint32_t handle, uint32_t command, void* data,
                                          uint32_t length, const std::function<FSA_STATUS()>& send);

// Drops every kept answer of the adapter.
void CtReadMemoDrop(FSAAPI_CONTEXT* context);
// Called with every FIB before it is sent: drops the kept answers unless
// the FIB only reads.
void CtReadMemoNoteFib(FSAAPI_CONTEXT* context, const void* fib, uint32_t size);
// Called with every SCSI pass-through before it is sent: drops the kept
// answers unless it is a data-in read.
void CtReadMemoNoteScsi(FSAAPI_CONTEXT* context, bool dataIn);

// What the reads learnt from the kernel about the adapter's disks (a disk
// node's SCSI address and the like), kept only while a caller holds the
// answers (FsaConfigReadsBegin to End) and dropped with them: one
// discovery reads each node once. CtHeldFact is false when `key` is not
// kept; CtKeepHeldFact keeps nothing when no caller holds the answers.
bool CtHeldFact(FSAAPI_CONTEXT* context, const std::string& key, std::string& value);
void CtKeepHeldFact(FSAAPI_CONTEXT* context, const std::string& key, const std::string& value);

// Marks a public call running on the adapter for as long as it lives.
class CtReadMemoScope {
public:
    explicit CtReadMemoScope(FSAAPI_CONTEXT* context);
    ~CtReadMemoScope();
    CtReadMemoScope(const CtReadMemoScope&) = delete;
    CtReadMemoScope& operator=(const CtReadMemoScope&) = delete;

private:
    FSAAPI_CONTEXT* context_;
};
