// The compact set of names: linear probing over offsets into one block of text.
#include "archive/name_set.h"

#include <cstring>
#include <functional>

namespace tvx {

std::string_view NameSet::at(std::uint32_t start) const {
    return {texts_.data() + start, std::strlen(texts_.data() + start)};
}

std::size_t NameSet::slotOf(std::string_view text) const {
    const std::size_t mask = slots_.size() - 1;
    std::size_t slot = std::hash<std::string_view>{}(text)&mask;
    while (slots_[slot] != Free && at(slots_[slot]) != text) slot = (slot + 1) & mask;
    return slot;
}

bool NameSet::contains(std::string_view text) const {
    return slots_[slotOf(text)] != Free;
}

std::size_t NameSet::indexOf(std::string_view text) const {
    const std::size_t slot = slotOf(text);
    return slots_[slot] == Free ? None : order_[slot];
}

void NameSet::insert(std::string_view text) {
    const std::size_t slot = slotOf(text);
    if (slots_[slot] != Free) return;
    slots_[slot] = static_cast<std::uint32_t>(texts_.size());
    order_[slot] = static_cast<std::uint32_t>(count_);
    texts_.append(text);
    texts_ += '\0';
    if (++count_ * 2 > slots_.size()) grow();
}

void NameSet::grow() {
    std::vector<std::uint32_t> old(slots_.size() * 2, Free), oldOrder(slots_.size() * 2, 0);
    old.swap(slots_);
    oldOrder.swap(order_);
    for (std::size_t i = 0; i < old.size(); ++i) {
        if (old[i] == Free) continue;
        const std::size_t slot = slotOf(at(old[i]));
        slots_[slot] = old[i];
        order_[slot] = oldOrder[i];
    }
}

}  // namespace tvx
