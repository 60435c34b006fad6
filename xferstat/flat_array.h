#pragma once
// A growing array of plain records that grows in place where it can
// (realloc: a large block is moved by the kernel's page tables, not
// copied), so growing it never holds the old and the new copy at once.

#include <cstdlib>
#include <new>
#include <type_traits>

template <class T>
class FlatArray {
  static_assert(std::is_trivially_copyable_v<T>, "records are moved as bytes");

 public:
  FlatArray() = default;
  FlatArray(const FlatArray&) = delete;
  FlatArray& operator=(const FlatArray&) = delete;
  ~FlatArray() { std::free(items_); }

  T& push_back(const T& item) {
    if (size_ == capacity_) Grow();
    items_[size_] = item;
    return items_[size_++];
  }
  // One more item, left as the memory held it, for the caller to fill in.
  T& push_back_unset() {
    if (size_ == capacity_) Grow();
    return items_[size_++];
  }
  T& operator[](size_t i) { return items_[i]; }
  const T& operator[](size_t i) const { return items_[i]; }
  size_t size() const { return size_; }

 private:
  void Grow() {
    size_t capacity = capacity_ == 0 ? 1024 : capacity_ * 2;
    // As operator new does when memory runs out: the new handler (the
    // command's end of run) is asked, and only without one is it thrown.
    void* moved = nullptr;
    while ((moved = std::realloc(items_, capacity * sizeof(T))) == nullptr) {
      const std::new_handler handler = std::get_new_handler();
      if (handler == nullptr) throw std::bad_alloc();
      handler();
    }
    items_ = static_cast<T*>(moved);
    capacity_ = capacity;
  }

  T* items_ = nullptr;
  size_t size_ = 0;
  size_t capacity_ = 0;
};
