// An append-only list of the records a simulated device or the simulated
// kernel keeps of what it was sent. Records never move once kept: the list
// grows by blocks, each twice the size of the one before up to `Largest`
// records, so a long run is never copied on growth and a short one takes
// little room.
#pragma once

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

namespace Sim {

template <typename T, std::size_t First = 8, std::size_t Largest = 1024>
class RecordLog {
    static_assert(First > 0 && First <= Largest, "a block holds at least one record");

public:
    template <typename... Args>
    T& emplace_back(Args&&... args)
    {
        if (blocks_.empty() || blocks_.back().size() == blocks_.back().capacity()) {
            const std::size_t room = blocks_.empty() ? First : std::min(Largest, blocks_.back().capacity() * 2);
            std::vector<T> block;
            block.reserve(room);
            blocks_.push_back(std::move(block)); // moving a block keeps its records where they are
        }
        T& kept = blocks_.back().emplace_back(std::forward<Args>(args)...);
        ++size_;
        return kept;
    }

    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    void clear()
    {
        blocks_.clear();
        size_ = 0;
    }

    // Calls `visit` with each record in the order they were kept.
    template <typename Visit>
    void forEach(Visit&& visit) const
    {
        for (const std::vector<T>& block : blocks_)
            for (const T& record : block)
                visit(record);
    }

private:
    std::vector<std::vector<T>> blocks_;
    std::size_t size_ = 0;
};

} // namespace Sim
