// Every byte stream of the library.
#pragma once

#include "common/DataBuffer.h"
#include "common/InputStream.h"
#include "common/OutputStream.h"
#include "common/OutputStreamToBuffer.h"
#include "common/OutputStreamToLog.h"
