#include "core/attributes/AttributeEntries.h"

#include <cstring>
#include <utility>

namespace Core {

namespace {

// The hash of a name: its length, its last eight bytes and the eight in
// its middle, mixed by two multiplications. Attribute names share long
// prefixes and differ towards their ends, which these words cover; names
// that still agree on them are told apart by the comparison that follows
// every hash match. Never zero, so a table may mark an empty bucket with 0.
std::size_t nameHash(std::string_view name)
{
    const std::size_t length = name.size();
    const char* at = name.data();
    std::uint64_t last = 0;
    std::uint64_t middle = 0;
    if (length >= 8) {
        std::memcpy(&last, at + length - 8, 8);
        std::memcpy(&middle, at + (length - 8) / 2, 8);
    } else {
        for (std::size_t i = 0; i < length; ++i)
            last |= static_cast<std::uint64_t>(static_cast<unsigned char>(at[i])) << (8 * i);
    }
    std::uint64_t hash = (last ^ length) * 0x9e3779b97f4a7c15ull;
    hash = (hash ^ middle) * 0xff51afd7ed558ccdull;
    return static_cast<std::size_t>((hash ^ (hash >> 32)) | 1);
}

// Most bags hold a handful of attributes or a few dozen: they start with
// room for several rather than growing one at a time.
constexpr std::size_t FirstRoom = 8;
// A bag this long keeps a hash table of its positions; a shorter one is
// searched along its hashes.
constexpr std::size_t HashedFrom = 24;
// A bag of up to this many attributes keeps them in name order itself.
constexpr std::size_t SortedUpTo = FirstRoom;
// The room a bag takes once it outgrows that.
constexpr std::size_t LongRoom = 64;

} // namespace

AttributeEntries::AttributeEntries(const AttributeEntries& other)
    : m_held(other.m_held), m_order(other.m_order), m_table(other.m_table)
{
}

AttributeEntries& AttributeEntries::operator=(const AttributeEntries& other)
{
    if (this != &other) {
        m_held = other.m_held;
        m_order = other.m_order;
        m_table = other.m_table;
        m_last = None;
    }
    return *this;
}

AttributeEntries::AttributeEntries(AttributeEntries&& other) noexcept
    : m_held(std::move(other.m_held)), m_order(std::move(other.m_order)), m_table(std::move(other.m_table))
{
    other.clear();
}

AttributeEntries& AttributeEntries::operator=(AttributeEntries&& other) noexcept
{
    if (this != &other) {
        m_held = std::move(other.m_held);
        m_order = std::move(other.m_order);
        m_table = std::move(other.m_table);
        m_last = None;
        other.clear();
    }
    return *this;
}

const Attribute* AttributeEntries::find(std::string_view name) const
{
    if (m_last != None && m_held[m_last].attribute.first == name)
        return &m_held[m_last].attribute;
    const std::uint32_t position = positionOf(name, nameHash(name));
    if (position == None)
        return nullptr;
    m_last = position;
    return &m_held[position].attribute;
}

// A present name's value is replaced; a new one gets the slot in name
// order before which it belongs. A short bag finds both by one binary
// search, a long one looks the name up in its table first, by the name's
// hash when one is handed in (not 0), else by one made here.
template <class Value>
bool AttributeEntries::replaced(const std::string& name, std::size_t hash, Value&& value, std::size_t& slot)
{
    std::uint32_t position = m_last;
    if (position == None || !(m_held[position].attribute.first == name)) {
        if (!m_table.empty()) {
            position = positionOf(name, hash != 0 ? hash : nameHash(name));
            if (position == None)
                slot = slotFor(name);
        } else {
            slot = slotFor(name);
            position = slot < m_held.size() && m_held[positionAt(slot)].attribute.first == name ? positionAt(slot) : None;
        }
    }
    if (position == None)
        return false;
    m_held[position].attribute.second = std::forward<Value>(value);
    m_last = position;
    return true;
}

void AttributeEntries::set(const Attribute& attribute)
{
    // The hash is made where the search needs it and for a new name.
    std::size_t slot = 0;
    if (replaced(attribute.first, 0, attribute.second, slot))
        return;
    // A new name: the attribute cannot be one of these entries.
    insert(slot, Held{nameHash(attribute.first), attribute});
}

void AttributeEntries::set(Attribute&& attribute)
{
    std::size_t slot = 0;
    if (replaced(attribute.first, 0, std::move(attribute.second), slot))
        return;
    const std::size_t hash = nameHash(attribute.first);
    insert(slot, Held{hash, std::move(attribute)});
}

bool AttributeEntries::erase(std::string_view name)
{
    const std::uint32_t position = positionOf(name, nameHash(name));
    if (position == None)
        return false;
    m_last = None;
    if (m_order.empty()) {
        m_held.erase(m_held.begin() + position);
        return true;
    }
    m_order.erase(m_order.begin() + static_cast<std::ptrdiff_t>(slotFor(name)));
    // The last attribute takes the place of the one removed.
    const std::uint32_t last = static_cast<std::uint32_t>(m_held.size() - 1);
    if (position != last) {
        const std::size_t slotOfLast = slotFor(m_held[last].attribute.first);
        m_held[position] = std::move(m_held[last]);
        m_order[slotOfLast] = position;
    }
    m_held.pop_back();
    rehash();
    return true;
}

void AttributeEntries::clear()
{
    m_held.clear();
    m_order.clear();
    m_table.clear();
    m_last = None;
}

std::uint32_t AttributeEntries::positionOf(std::string_view name, std::size_t hash) const
{
    if (!m_table.empty()) {
        const std::size_t mask = m_table.size() - 1;
        for (std::size_t at = hash & mask; m_table[at] != 0; at = (at + 1) & mask) {
            const std::uint32_t position = m_table[at] - 1;
            if (m_held[position].hash == hash && m_held[position].attribute.first == name)
                return position;
        }
        return None;
    }
    for (std::size_t position = 0; position < m_held.size(); ++position)
        if (m_held[position].hash == hash && m_held[position].attribute.first == name)
            return static_cast<std::uint32_t>(position);
    return None;
}

std::size_t AttributeEntries::slotFor(std::string_view name) const
{
    std::size_t low = 0;
    std::size_t high = m_held.size();
    while (low < high) {
        const std::size_t middle = low + (high - low) / 2;
        if (std::string_view(m_held[positionAt(middle)].attribute.first) < name)
            low = middle + 1;
        else
            high = middle;
    }
    return low;
}

void AttributeEntries::insert(std::size_t slot, Held&& held)
{
    if (m_held.capacity() == 0)
        m_held.reserve(FirstRoom);
    if (m_order.empty() && m_held.size() < SortedUpTo) {
        m_held.insert(m_held.begin() + static_cast<std::ptrdiff_t>(slot), std::move(held));
        m_last = static_cast<std::uint32_t>(slot);
        return;
    }
    if (m_order.empty()) {
        // The bag outgrows its own order: from now on its positions keep
        // it. A bag this long mostly grows much longer (a device's): it
        // takes room for several times as many at once.
        m_held.reserve(LongRoom);
        m_order.reserve(LongRoom);
        for (std::uint32_t position = 0; position < m_held.size(); ++position)
            m_order.push_back(position);
    }
    m_held.push_back(std::move(held));
    const std::uint32_t position = static_cast<std::uint32_t>(m_held.size() - 1);
    m_order.insert(m_order.begin() + static_cast<std::ptrdiff_t>(slot), position);
    m_last = position;
    if (m_held.size() < HashedFrom)
        return;
    if (2 * m_held.size() > m_table.size())
        rehash();
    else
        placeHashed(position);
}

void AttributeEntries::placeHashed(std::uint32_t position)
{
    const std::size_t mask = m_table.size() - 1;
    std::size_t at = m_held[position].hash & mask;
    while (m_table[at] != 0)
        at = (at + 1) & mask;
    m_table[at] = position + 1;
}

void AttributeEntries::rehash()
{
    m_table.clear();
    if (m_held.size() < HashedFrom)
        return;
    std::size_t buckets = 16;
    while (buckets < 4 * m_held.size())
        buckets *= 2;
    m_table.assign(buckets, 0);
    for (std::size_t position = 0; position < m_held.size(); ++position)
        placeHashed(static_cast<std::uint32_t>(position));
}

} // namespace Core
