#pragma once
// Collections: ordered lists of entries that either own them (an entry is
// disposed when it is freed, replaced or the collection goes away) or only
// point at entries someone else owns; the sorted kinds keep their entries in
// the order of a key and find them by binary search.
//
//   Collection<T>                    owning, in insertion order
//   PointerCollection<T>             non-owning, in insertion order
//   SortedCollection<T, Key>         owning, ordered by key
//   SortedPointerCollection<T, Key>  non-owning, ordered by key
//
// Indices are ints; an index outside the collection gives nullptr or -1,
// never undefined behaviour.

#include <algorithm>
#include <compare>
#include <cstddef>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

namespace ui {

namespace detail {

template <class T>
T* rawPointer(const std::unique_ptr<T>& slot) { return slot.get(); }
template <class T>
T* rawPointer(T* slot) { return slot; }

}  // namespace detail

// The part every collection shares: a vector of slots (std::unique_ptr<T>
// for owning collections, T* for non-owning ones) with lookup, iteration
// and removal. Insertion is left to the kinds, because a sorted collection
// decides the position itself.
template <class T, class Slot>
class CollectionBase {
 public:
  static constexpr bool kOwning = std::is_same_v<Slot, std::unique_ptr<T>>;
  // What insertion takes: an owning collection takes the entry by rvalue
  // reference and moves from it only when it accepts it, so a refused entry
  // stays with the caller; a non-owning one takes a plain pointer.
  using Incoming = std::conditional_t<kOwning, Slot&&, Slot>;

  CollectionBase() = default;
  CollectionBase(const CollectionBase&) = delete;
  CollectionBase& operator=(const CollectionBase&) = delete;
  CollectionBase(CollectionBase&&) noexcept = default;
  CollectionBase& operator=(CollectionBase&&) noexcept = default;

  int count() const { return static_cast<int>(items_.size()); }
  bool empty() const { return items_.empty(); }

  // Entry i, or nullptr when i is outside the collection.
  T* at(int i) const { return valid(i) ? detail::rawPointer(items_[i]) : nullptr; }

  // Index of the entry at that address, or -1.
  int indexOf(const T* item) const {
    for (int i = 0; i < count(); ++i)
      if (detail::rawPointer(items_[i]) == item) return i;
    return -1;
  }

  // Takes entry i out of the collection without disposing it: an owning
  // collection hands the entry's ownership to the caller. Gives an empty
  // slot when i is outside the collection.
  [[nodiscard]] Slot removeAt(int i) {
    if (!valid(i)) return Slot{};
    Slot taken = std::move(items_[i]);
    items_.erase(items_.begin() + i);
    return taken;
  }
  [[nodiscard]] Slot remove(const T* item) { return removeAt(indexOf(item)); }

  // Takes every entry out without disposing any (non-owning collections).
  void removeAll() requires(!kOwning) { items_.clear(); }

  // Removes entry i and disposes it at once.
  void freeAt(int i) requires kOwning { (void)removeAt(i); }
  void free(const T* item) requires kOwning { freeAt(indexOf(item)); }
  void freeAll() requires kOwning { items_.clear(); }

  // Calls action(entry) for every entry, front to back. The action must not
  // insert or remove entries.
  template <class Action>
  void forEach(Action action) const {
    for (const Slot& slot : items_)
      if (T* item = detail::rawPointer(slot)) action(*item);
  }

  // The first (last) entry for which test(entry) holds, or nullptr.
  template <class Test>
  T* firstThat(Test test) const {
    for (const Slot& slot : items_)
      if (T* item = detail::rawPointer(slot); item && test(*item)) return item;
    return nullptr;
  }
  template <class Test>
  T* lastThat(Test test) const {
    for (auto it = items_.rbegin(); it != items_.rend(); ++it)
      if (T* item = detail::rawPointer(*it); item && test(*item)) return item;
    return nullptr;
  }

  // Iteration yields T* (null for an empty slot of an unsorted collection).
  class Iterator {
   public:
    using Base = typename std::vector<Slot>::const_iterator;
    explicit Iterator(Base at) : at_(at) {}
    T* operator*() const { return detail::rawPointer(*at_); }
    Iterator& operator++() { ++at_; return *this; }
    bool operator==(const Iterator&) const = default;
   private:
    Base at_;
  };
  Iterator begin() const { return Iterator(items_.begin()); }
  Iterator end() const { return Iterator(items_.end()); }

 protected:
  bool valid(int i) const { return i >= 0 && i < count(); }
  void place(int i, Incoming item) { items_.insert(items_.begin() + i, std::move(item)); }

  std::vector<Slot> items_;
};

// An unsorted collection: entries stay where they are put. Null entries are
// allowed (a table of optional slots).
template <class T, class Slot>
class BasicCollection : public CollectionBase<T, Slot> {
  using Base = CollectionBase<T, Slot>;

 public:
  using typename Base::Incoming;

  // Appends item; returns its index.
  int insert(Incoming item) {
    Base::place(Base::count(), std::move(item));
    return Base::count() - 1;
  }

  // Puts item at index i (0 … count), moving later entries back; returns i.
  // An index outside that range is refused with -1 and item is left with
  // the caller.
  int insertAt(int i, Incoming item) {
    if (i < 0 || i > Base::count()) return -1;
    Base::place(i, std::move(item));
    return i;
  }

  // Puts item in place of entry i; an owning collection disposes the old
  // entry at once. Refused (false, item left with the caller) outside the
  // collection.
  bool replaceAt(int i, Incoming item) {
    if (!Base::valid(i)) return false;
    Base::items_[i] = std::move(item);
    return true;
  }
};

// Whether a sorted collection takes a second entry with an equal key.
enum class Duplicates { kRefused, kAllowed };

// A collection kept in ascending order of each entry's key, as given by a
// compare function over keys (default: the key type's <=>). With duplicates
// allowed, an entry goes after the entries with an equal key, so equal keys
// keep their insertion order.
template <class T, class Key, class Slot>
class BasicSortedCollection : public CollectionBase<T, Slot> {
  using Base = CollectionBase<T, Slot>;

 public:
  using typename Base::Incoming;
  using KeyOf = std::function<Key(const T&)>;
  using Compare = std::function<std::weak_ordering(const Key&, const Key&)>;

  explicit BasicSortedCollection(KeyOf keyOf, Duplicates duplicates = Duplicates::kRefused,
                                 Compare compare = std::compare_three_way{})
      : keyOf_(std::move(keyOf)), compare_(std::move(compare)), duplicates_(duplicates) {}

  // Binary search over the entries from index `from` on: index becomes the
  // position of the first of them whose key is not less than key (count()
  // when there is none); true when that entry's key equals key.
  bool search(const Key& key, int& index, int from = 0) const {
    index = lowerBound(key, std::clamp(from, 0, Base::count()));
    return index < Base::count() && is_eq(compare(index, key));
  }

  // The first entry whose key equals key, or nullptr.
  T* find(const Key& key) const {
    int index = 0;
    return search(key, index) ? Base::at(index) : nullptr;
  }

  // Inserts item at its place in the order and returns its index. A null
  // item, or an item whose key is already present while duplicates are
  // refused, is refused with -1 and left with the caller.
  int insert(Incoming item) {
    if (!item) return -1;
    const Key key = keyOf_(*item);
    int index = 0;
    if (search(key, index)) {
      if (duplicates_ == Duplicates::kRefused) return -1;
      while (index < Base::count() && is_eq(compare(index, key))) ++index;
    }
    Base::place(index, std::move(item));
    return index;
  }

  Duplicates duplicates() const { return duplicates_; }

 private:
  std::weak_ordering compare(int i, const Key& key) const {
    return compare_(keyOf_(*Base::at(i)), key);
  }
  int lowerBound(const Key& key, int low) const {
    int high = Base::count();
    while (low < high) {
      const int middle = low + (high - low) / 2;
      if (is_lt(compare(middle, key)))
        low = middle + 1;
      else
        high = middle;
    }
    return low;
  }

  KeyOf keyOf_;
  Compare compare_;
  Duplicates duplicates_;
};

template <class T>
using Collection = BasicCollection<T, std::unique_ptr<T>>;
template <class T>
using PointerCollection = BasicCollection<T, T*>;
template <class T, class Key>
using SortedCollection = BasicSortedCollection<T, Key, std::unique_ptr<T>>;
template <class T, class Key>
using SortedPointerCollection = BasicSortedCollection<T, Key, T*>;

}  // namespace ui
