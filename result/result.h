#pragma once

#include <string>
#include <type_traits>
#include <utility>
#include <variant>

namespace kanbelogen {

/// What went wrong in an operation of the core: a kind the caller can act on (an exit code, which
/// state to reset) and the exact message the user is shown, lines separated by CR LF. Each
/// operation names its kinds in an enum beside it.
template <typename Kind>
struct Failure {
  Kind kind{};
  std::string message;
  bool operator==(const Failure&) const = default;
};

/// The value of an operation that can fail, or its failure: one of the two, never both. The core
/// returns this instead of throwing for input it can meet; only the shells decide how a failure
/// is shown.
template <typename T, typename Kind>
class [[nodiscard]] Result {
 public:
  using Value = T;
  using FailureType = Failure<Kind>;

  Result(T value) : state_(std::in_place_index<0>, std::move(value)) {}
  Result(FailureType failure) : state_(std::in_place_index<1>, std::move(failure)) {}

  /// True when the operation gave a value.
  bool ok() const { return state_.index() == 0; }
  explicit operator bool() const { return ok(); }

  /// REQUIRES: ok().
  const T& value() const& { return std::get<0>(state_); }
  T& value() & { return std::get<0>(state_); }
  T&& value() && { return std::get<0>(std::move(state_)); }
  const T& operator*() const& { return value(); }
  T& operator*() & { return value(); }
  const T* operator->() const { return &value(); }
  T* operator->() { return &value(); }

  /// REQUIRES: !ok().
  const FailureType& failure() const { return std::get<1>(state_); }

  bool operator==(const Result&) const = default;

 private:
  std::variant<T, FailureType> state_;
};

/// The outcome of an operation that gives no value: success, or its failure.
template <typename Kind>
class [[nodiscard]] Result<void, Kind> {
 public:
  using FailureType = Failure<Kind>;

  Result() = default;
  Result(FailureType failure) : failure_(std::move(failure)), failed_(true) {}

  bool ok() const { return !failed_; }
  explicit operator bool() const { return ok(); }

  /// REQUIRES: !ok().
  const FailureType& failure() const { return failure_; }

  bool operator==(const Result&) const = default;

 private:
  FailureType failure_{};
  bool failed_ = false;
};

}  // namespace kanbelogen
