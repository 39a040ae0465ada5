// The (device type, operation) pairs of the device framework that the back
// end uses: enabling them lists the operations on the devices of each type.
#pragma once

#include <cstddef>

struct QorOperationPair {
    const char* typeName;
    const char* operationName;
};

const QorOperationPair* backEndOperationPairs();
std::size_t backEndOperationPairCount();
