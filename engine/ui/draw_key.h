#pragma once
// A byte record of everything a widget's drawing reads. The UI module keeps each widget's
// quads from one frame to the next while its record stays the same, so the record must
// name every input of Draw besides the placement (toCanvas, localRect, finalAlpha), which
// the module adds itself.
#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string_view>
#include <type_traits>
#include <vector>

namespace engine {

class DrawKeyWriter {
 public:
  // Writes over record, whose first previousSize bytes are the last record: each value is
  // compared with what lies there and copied only from the first difference on, so that an
  // unchanged record costs a few comparisons and no copy. The buffer only grows.
  DrawKeyWriter(std::vector<std::byte>& record, size_t previousSize)
      : record_(record), previous_(previousSize) {}

  // Inlined so that each comparison is of a size known at compile time (a load and a
  // compare rather than a library call): a record is checked for every widget every frame.
  template <class T>
  requires std::is_trivially_copyable_v<T>
  [[gnu::always_inline]] DrawKeyWriter& Add(const T& value) {
    Put(&value, sizeof(T));
    return *this;
  }
  // Length and bytes, so that neighbouring strings cannot run into each other.
  DrawKeyWriter& Add(std::string_view text) {
    Add(text.size());
    Put(text.data(), text.size());
    return *this;
  }

  // Whether what was written is exactly the last record.
  bool unchanged() const { return same_ && size_ == previous_; }
  size_t size() const { return size_; }

 private:
  [[gnu::always_inline]] void Put(const void* data, size_t n) {
    if (same_ && size_ + n <= previous_ && std::memcmp(record_.data() + size_, data, n) == 0) {
      size_ += n;
      return;
    }
    Write(data, n);
  }
  void Write(const void* data, size_t n) {
    same_ = false;
    if (size_ + n > record_.size()) record_.resize(std::max(2 * record_.size(), size_ + n + 64));
    if (n) std::memcpy(record_.data() + size_, data, n);
    size_ += n;
  }

  std::vector<std::byte>& record_;
  size_t previous_;
  size_t size_ = 0;
  bool same_ = true;
};

}  // namespace engine
