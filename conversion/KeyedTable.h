#pragma once

#include <array>
#include <cstddef>

namespace conversion {

// Whether every entry of `table` stands at the place its key gives, so that
// the table is read by a key's value alone: table[i].*key is Key(i) for each i.
template <typename Entry, std::size_t N, typename Key>
constexpr bool keyedByPlace(const std::array<Entry, N> &table, Key Entry::*key)
{
    for (std::size_t i = 0; i < N; ++i)
        if (table[i].*key != static_cast<Key>(i))
            return false;
    return true;
}

} // namespace conversion
