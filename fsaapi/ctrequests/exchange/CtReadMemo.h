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
#include "fsaapi/context/CtReadMemoKeeping.h"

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

// A container-configuration read that describes the adapter, as
// CT_SendReceiveFIB sends it with `param0` (in: the request's, out: the CT
// status), `param1`, `param2` and `result3` (each may be null); kept as
// CtReadMemoHoldForOpen says.
FSA_STATUS CtRememberedAdapterConfigRead(FSAAPI_CONTEXT* context, uint32_t subcommand, uint32_t* param0,
                                         uint32_t* param1, uint32_t* param2, void* answer, uint32_t answerSize,
                                         int throwOnError, uint32_t* result3 = nullptr);

// Holds the adapter's kept answers across public calls, between calls too,
// from Begin to the matching End: a caller that reads the whole
// configuration through many calls (a listing) and changes nothing in the
// meantime gets one read of each. Requests that change the configuration
// and invalidations still drop them. 1, or 9 for a handle that names no
// open adapter.
FSA_STATUS FsaConfigReadsBegin(FSA_HANDLE handle);
FSA_STATUS FsaConfigReadsEnd(FSA_HANDLE handle);

