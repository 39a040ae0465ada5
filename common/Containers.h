// The foundation library's pointers, containers and algorithms.
#pragma once

#include "common/Algorithms.h"
#include "common/Any.h"
#include "common/Bitset.h"
#include "common/CloneableInherit.h"
#include "common/CopyPtr.h"
#include "common/List.h"
#include "common/Map.h"
#include "common/Pair.h"
#include "common/Set.h"
#include "common/SortedList.h"
#include "common/SharedPtr.h"
#include "common/Stack.h"
#include "common/Vector.h"
