// The answers of the configuration reads that a listing asks for again and
// again (a slice's information and boot record, the count of partitions,
// a logical drive's unique identifier), kept per open adapter while the
// configuration cannot have changed: the first read goes to the adapter,
// the later identical ones are answered from here.
//
// Answers are kept and given only while a public call runs on the adapter
// (a function called outside one always asks the adapter), and past the
// end of the call only while the adapter's partition cache is valid: the
// partition cache is built from these very answers and trusted until it is
// invalidated, so they are trusted as long. Everything kept is dropped when
// the configuration cache is invalidated
// (after a request that changed the configuration, or an adapter event
// telling of a change) and before any request goes out that is not known
// to only read: any FIB but the information requests and the container
// commands that get, read or look up, and any SCSI pass-through that is
// not a data-in read.
#pragma once

#include "fsaapi/base/FsaStatus.h"
#include "fsaapi/base/FsaTypes.h"

#include <cstdint>
#include <functional>
#include <string>

class FSAAPI_CONTEXT;
struct CtReadMemo;

// A container-configuration read of `subcommand` with parameter words
// `param0` (in: the request's, out: the CT status) and `param1` (in and
// out, may be null), the request data `request` of `requestSize` bytes
// (none by default) and an answer of `answerSize` bytes, as
// CT_SendReceiveFIB sends it; an identical read since the last change is
// answered from its kept answer without a request. With `clearAnswer` the
// answer buffer is zeroed before a request is sent (a kept answer fills
// all of it).
FSA_STATUS CtRememberedConfigRead(FSAAPI_CONTEXT* context, uint32_t subcommand, uint32_t* param0, uint32_t* param1,
                                  void* answer, uint32_t answerSize, int throwOnError, const void* request = nullptr,
                                  uint32_t requestSize = 0, bool clearAnswer = false);

// CtRememberedConfigRead with a cleared answer and no request data, for a
// caller that wants only `length` bytes at `offset` of the `answerSize`
// bytes answered: those go to `part`, the rest is read and kept but not
// copied out. 2 (and nothing sent) when the part does not lie inside the
// answer.
FSA_STATUS CtRememberedConfigReadPart(FSAAPI_CONTEXT* context, uint32_t subcommand, uint32_t* param0,
                                      uint32_t* param1, uint32_t answerSize, int throwOnError, uint32_t offset,
                                      void* part, uint32_t length);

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

// A container-configuration read that describes the adapter, as
// CT_SendReceiveFIB sends it with `param0` (in: the request's, out: the CT
// status), `param1`, `param2` and `result3` (each may be null); kept as
// CtReadMemoHoldForOpen says.
FSA_STATUS CtRememberedAdapterConfigRead(FSAAPI_CONTEXT* context, uint32_t subcommand, uint32_t* param0,
                                         uint32_t* param1, uint32_t* param2, void* answer, uint32_t answerSize,
                                         int throwOnError, uint32_t* result3 = nullptr);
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

// Holds the adapter's kept answers across public calls, between calls too,
// from Begin to the matching End: a caller that reads the whole
// configuration through many calls (a listing) and changes nothing in the
// meantime gets one read of each. Requests that change the configuration
// and invalidations still drop them. 1, or 9 for a handle that names no
// open adapter.
FSA_STATUS FsaConfigReadsBegin(FSA_HANDLE handle);
FSA_STATUS FsaConfigReadsEnd(FSA_HANDLE handle);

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
