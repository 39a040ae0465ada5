#include "operations/config/controller/ControllerParameterArguments.h"

#include "schema/controllers/ArrayControllerVocabulary.h"

#include <iterator>

namespace ControllerParameters {

namespace {

namespace Ctl = Interface::StorageMod::ArrayController;

constexpr PriorityCode ExpandPriorities[] = {
    {Ctl::ATTR_VALUE_EXPAND_PRIORITY_HIGH, 0x76, 0x76},
    {Ctl::ATTR_VALUE_EXPAND_PRIORITY_MEDIUM, 0x40, 0x40},
};
constexpr uint8_t OtherExpandPriority = 0x00;

constexpr PriorityCode RebuildPriorities[] = {
    {Ctl::ATTR_VALUE_REBUILD_PRIORITY_RAPID_HIGH, 0x76, 0x40},
    {Ctl::ATTR_VALUE_REBUILD_PRIORITY_HIGH, 0x76, 0x76},
    {Ctl::ATTR_VALUE_REBUILD_PRIORITY_RAPID_MEDIUM_HIGH, 0x4C, 0x40},
    {Ctl::ATTR_VALUE_REBUILD_PRIORITY_RAPID_MEDIUM, 0x48, 0x40},
    {Ctl::ATTR_VALUE_REBUILD_PRIORITY_MEDIUM, 0x48, 0x40},
    {Ctl::ATTR_VALUE_REBUILD_PRIORITY_RAPID_LOW, 0x40, 0x40},
    {Ctl::ATTR_VALUE_REBUILD_PRIORITY_LOW, 0x00, 0x00},
};
constexpr PriorityCode OtherRebuildPriority = {"", 0x76, 0x40};

template <std::size_t N>
const PriorityCode* find(const PriorityCode (&table)[N], const std::string& value)
{
    for (const PriorityCode& code : table)
        if (value == code.value)
            return &code;
    return nullptr;
}

} // namespace

uint8_t expandPriorityCode(const std::string& value)
{
    const PriorityCode* code = find(ExpandPriorities, value);
    return code ? code->standard : OtherExpandPriority;
}

uint8_t rebuildPriorityCode(const std::string& value, bool rapid)
{
    const PriorityCode* code = find(RebuildPriorities, value);
    if (code == nullptr)
        code = &OtherRebuildPriority;
    return rapid ? code->rapid : code->standard;
}

bool fieldNumber(const std::string& text, unsigned long maximum, unsigned long& value)
{
    if (text.empty())
        return false;
    unsigned long number = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return false;
        number = number * 10 + static_cast<unsigned long>(c - '0');
        if (number > maximum)
            return false;
    }
    value = number;
    return true;
}

} // namespace ControllerParameters
