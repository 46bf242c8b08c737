#pragma once
// A set of texts held compactly, for the makers and names of a whole archive and of a large
// import: the texts one after the other in one block, where each starts in the order of
// insertion, and a table of those places (open addressing, at most half full), some 30 bytes
// a name where a std::set takes 100.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tvx {

class NameSet {
public:
    void insert(std::string_view text);  // no NUL inside
    // The place of `text` in the order of insertion (0 for the first text inserted), or None.
    std::size_t indexOf(std::string_view text) const;
    static constexpr std::size_t None = std::string::npos;

private:
    std::size_t slotOf(std::string_view text) const;  // its slot, or the free one it would take
    std::string_view at(std::uint32_t index) const;  // the text inserted index-th
    void grow();

    std::string texts_;  // each ends in a NUL
    std::vector<std::uint32_t> starts_;  // where each text starts, in the order of insertion
    std::vector<std::uint32_t> slots_ = std::vector<std::uint32_t>(64, Free);  // indices in starts_
    static constexpr std::uint32_t Free = 0xFFFFFFFF;
};

}  // namespace tvx
