// The foundation library's pointers, containers and algorithms.
#pragma once

#include "common/containers/Algorithms.h"
#include "common/containers/Any.h"
#include "common/containers/Bitset.h"
#include "common/containers/CloneableInherit.h"
#include "common/containers/CopyPtr.h"
#include "common/containers/List.h"
#include "common/containers/Map.h"
#include "common/containers/Pair.h"
#include "common/containers/Set.h"
#include "common/containers/SortedList.h"
#include "common/containers/SharedPtr.h"
#include "common/containers/Stack.h"
#include "common/containers/Vector.h"
