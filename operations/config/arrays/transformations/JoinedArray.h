// A new array built in memory (WriteCreateArray::CreateArray) joined to the
// controller's tree: its drives marked as data drives and the array one of
// the controller's children. The controller learns of the array only with
// the first logical drive saved onto it: a write that fails after the join
// with nothing taken by the controller withdraws it, so the tree shows
// neither an array the controller does not have nor drives it never took
// (a re-enumeration would carry such a bare array over).
#pragma once

#include "common/containers/SharedPtr.h"
#include "core/devicemodel/Device.h"
#include "core/operations/OperationReturn.h"

#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Operations {

class JoinedArray {
public:
    // Marks each of `members` a data drive and adds `array` to `parent`'s
    // children. An equal child already there takes the array's place
    // (receive merges it): that child is not this join's to withdraw.
    JoinedArray(const Common::shared_ptr<Core::Device>& parent, const Common::shared_ptr<Core::Device>& array,
                const std::vector<Common::shared_ptr<Core::Device>>& members);

    // Takes the join back: the added array leaves the tree with whatever a
    // re-enumeration found below it, and each drive has its former type
    // again (none where it had none). A second call changes nothing.
    void withdraw();
    // After the save onto the array: withdraws when `saved` failed and the
    // controller took none of the plan's logical drives. Once it took one,
    // the array is the controller's and stays.
    void withdrawUnlessTaken(const Core::OperationReturn& saved, std::size_t committedDrives);

private:
    Common::shared_ptr<Core::Device> m_parent;
    Common::shared_ptr<Core::Device> m_added;
    std::vector<std::pair<Common::shared_ptr<Core::Device>, std::optional<std::string>>> m_formerTypes;
};

} // namespace Operations
