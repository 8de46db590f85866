#pragma once

#include <cstddef>
#include <vector>

namespace engine {

// An ordered list of pointers whose items know their own place (the int member `Slot`, -1 when
// not listed), so removing one costs O(1): it leaves a hole. Holes are closed in one pass, in
// order, the next time the whole list is read, or once they make up half of it, so a teardown
// of n items costs O(n) where erasing each in turn would cost O(n²). An item is in at most one
// list per slot member.
template <class T, int T::*Slot>
class SlotList {
  public:
    void Add(T* item) {
        item->*Slot = static_cast<int>(items_.size());
        items_.push_back(item);
    }

    void Remove(T* item) {
        int& slot = item->*Slot;
        if (slot < 0) return;
        items_[static_cast<size_t>(slot)] = nullptr;
        slot = -1;
        ++holes_;
        if (holes_ * 2 > items_.size()) Compact();
    }

    // Puts `item` (not listed) at `index` among the listed items, clamped to the end.
    void Insert(size_t index, T* item) {
        Compact();
        if (index > items_.size()) index = items_.size();
        items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(index), item);
        Renumber(index);
    }

    // The items in order, without holes.
    const std::vector<T*>& items() const {
        Compact();
        return items_;
    }
    size_t size() const { return items_.size() - holes_; }
    bool empty() const { return size() == 0; }

    // Visits the items in order without closing the holes; `fn` must not add or remove.
    template <class Fn>
    void ForEach(Fn&& fn) const {
        for (T* item : items_)
            if (item) fn(*item);
    }
    // The first item in order for which `pred` holds, or null.
    template <class Pred>
    T* FindFirst(Pred&& pred) const {
        for (T* item : items_)
            if (item && pred(*item)) return item;
        return nullptr;
    }

  private:
    void Compact() const {
        if (holes_ == 0) return;
        size_t kept = 0;
        for (T* item : items_) {
            if (!item) continue;
            item->*Slot = static_cast<int>(kept);
            items_[kept++] = item;
        }
        items_.resize(kept);
        holes_ = 0;
    }
    void Renumber(size_t from) {
        for (size_t i = from; i < items_.size(); ++i) items_[i]->*Slot = static_cast<int>(i);
    }

    // Reading closes holes, so a const read may rearrange storage (never the order).
    mutable std::vector<T*> items_;
    mutable size_t holes_ = 0;
};

}  // namespace engine
