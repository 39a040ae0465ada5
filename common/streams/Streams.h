// Every byte stream of the library.
#pragma once

#include "common/streams/DataBuffer.h"
#include "common/streams/InputStream.h"
#include "common/streams/OutputStream.h"
#include "common/streams/OutputStreamToBuffer.h"
#include "common/streams/OutputStreamToLog.h"
