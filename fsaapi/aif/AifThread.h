// The event thread of an open adapter: started by the open, it takes the
// adapter's AIFs from its own channel and hands them to the dispatch, until
// the close stops it.
#pragma once

#include "fsaapi/base/fib/FsaFib.h"

class FSAAPI_CONTEXT;

// 1 when the thread runs (or already ran, or the caller owns it); 0 when
// the thread ended without its channel. Throws 489 or 493.
int AIF_StartThreadProcessing(FSAAPI_CONTEXT* context);
// Stops the event machinery and returns once the thread has ended.
void AIF_StopThreadProcessing(FSAAPI_CONTEXT* context);
// The thread body (the argument is the context).
void* AIF_FibThreadProcessing(void* context);
// The next AIF for the thread in the 512-byte `fib`: true with one, false
// when the thread must end.
bool AdapterWaitAndGetAsyncFib(FSAAPI_CONTEXT* context, _FIB* fib);
bool InternalWaitAndGetAsyncFib(FSAAPI_CONTEXT* context, _FIB* fib);
