// The controller models that framework-family discovery takes: their
// controller-name values, as the framework's controller discovery compares
// them.
#pragma once

#include <cstddef>

const char* const* allowedControllerNames();
std::size_t allowedControllerNameCount();
