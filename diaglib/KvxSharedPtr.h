// The library's counted pointer: the framework's own, under the name the
// library's report side and console monitor use for it.
#pragma once

#include "common/containers/SharedPtr.h"

namespace KVXCOMMON {

template <class T>
using shared_ptr = Common::shared_ptr<T>;

} // namespace KVXCOMMON
