#pragma once
// Handles between scene objects and components. A handle whose target was destroyed
// compares equal to null; dereferencing it raises NullReferenceError.
#include <cstddef>
#include <memory>
#include <string>
#include <type_traits>

#include "engine/core/errors.h"
#include "engine/core/type_name.h"

namespace engine {

// Shared by everything a handle can point at: alive while the token is held.
class Lifetime {
 public:
  Lifetime() : token_(std::make_shared<char>(0)) {}
  Lifetime(const Lifetime&) : Lifetime() {}
  Lifetime& operator=(const Lifetime&) { return *this; }

  bool alive() const { return token_ != nullptr; }
  std::weak_ptr<void> watch() const { return token_; }
  void End() { token_.reset(); }

 private:
  std::shared_ptr<char> token_;
};

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) {  // NOLINT: implicit like a pointer
    if (target && target->lifetime().alive()) {
      ptr_ = target;
      life_ = target->lifetime().watch();
    }
  }
  Ref(T& target) : Ref(&target) {}
  template <class U>
  requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other)
      : ptr_(other.ptr_), life_(other.life_) {}  // NOLINT

  bool alive() const { return ptr_ != nullptr && !life_.expired(); }
  T* get() const { return alive() ? ptr_ : nullptr; }
  explicit operator bool() const { return alive(); }

  T* operator->() const { return &Checked(); }
  T& operator*() const { return Checked(); }

  friend bool operator==(const Ref& a, std::nullptr_t) { return !a.alive(); }
  friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
  friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

  void reset() {
    ptr_ = nullptr;
    life_.reset();
  }

 private:
  template <class U>
  friend class Ref;

  T& Checked() const {
    if (!alive()) throw NullReferenceError("null reference to " + std::string(TypeName<T>()));
    return *ptr_;
  }

  T* ptr_ = nullptr;
  std::weak_ptr<void> life_;
};

}  // namespace engine
