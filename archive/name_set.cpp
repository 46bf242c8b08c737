// The compact set of names: linear probing over offsets into one block of text.
#include "archive/name_set.h"

#include <cstring>
#include <functional>

namespace tvx {

std::string_view NameSet::at(std::uint32_t index) const {
    const char* text = texts_.data() + starts_[index];
    return {text, std::strlen(text)};
}

std::size_t NameSet::slotOf(std::string_view text) const {
    const std::size_t mask = slots_.size() - 1;
    std::size_t slot = std::hash<std::string_view>{}(text)&mask;
    while (slots_[slot] != Free && at(slots_[slot]) != text) slot = (slot + 1) & mask;
    return slot;
}

std::size_t NameSet::indexOf(std::string_view text) const {
    const std::size_t slot = slotOf(text);
    return slots_[slot] == Free ? None : slots_[slot];
}

void NameSet::insert(std::string_view text) {
    const std::size_t slot = slotOf(text);
    if (slots_[slot] != Free) return;
    slots_[slot] = static_cast<std::uint32_t>(starts_.size());
    starts_.push_back(static_cast<std::uint32_t>(texts_.size()));
    texts_.append(text);
    texts_ += '\0';
    if (starts_.size() * 2 > slots_.size()) grow();
}

void NameSet::grow() {
    std::vector<std::uint32_t> old(slots_.size() * 2, Free);
    old.swap(slots_);
    for (const std::uint32_t index : old)
        if (index != Free) slots_[slotOf(at(index))] = index;
}

}  // namespace tvx
