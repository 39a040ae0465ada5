// The result of every framework operation: an attribute bag whose
// "ATTR_NAME_STATUS" holds the outcome, plus whatever details the operation
// adds (the failing command's status, the missing argument, timing). The
// framework throws nothing of its own; failures travel in these results.
#pragma once

#include <string>

#include "common/containers/Convertible.h"
#include "core/attributes/AttributePublisher.h"
#include "core/attributes/AttributeSource.h"

namespace Core {

class OperationReturn : public AttributePublisher, public AttributeSource, public Common::Convertible {
public:
    // Status "ATTR_VALUE_STATUS_SUCCESS".
    OperationReturn();
    // The given status text, stored as text (a null pointer gives the empty
    // text).
    explicit OperationReturn(const char* status);
    explicit OperationReturn(const std::string& status);
    OperationReturn(const OperationReturn& other) = default;
    OperationReturn& operator=(const OperationReturn& other) = default;
    // The moved-from result is left without attributes.
    OperationReturn(OperationReturn&& other) = default;
    OperationReturn& operator=(OperationReturn&& other) = default;
    ~OperationReturn() override = default;

    // True exactly when the status text is "ATTR_VALUE_STATUS_SUCCESS"; every
    // other attribute is ignored, and a result without a status is false.
    operator bool() const;
};

} // namespace Core
