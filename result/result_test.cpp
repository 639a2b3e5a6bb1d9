/*
 * Exercises Result in its three uses: with a copyable value, with a move-only value, and with no
 * value at all. Half supplies both outcomes for the first.
 */
#include "result/result.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace kanbelogen {
namespace {

enum class TestFailure { kFirst, kSecond };

Result<int, TestFailure> Half(int value) {
  // Both returns rely on Result's constructors being implicit. The kind is kSecond because a
  // value-initialised Kind equals kFirst, which would hide a kind that got lost.
  if (value % 2 != 0) return Failure<TestFailure>{TestFailure::kSecond, "奇数です"};
  return value / 2;
}

TEST(ResultTest, HoldsEitherTheValueOrTheFailure) {
  const Result<int, TestFailure> half = Half(8);
  ASSERT_TRUE(half.ok());
  EXPECT_EQ(*half, 4);

  const Result<int, TestFailure> odd = Half(7);
  ASSERT_FALSE(odd);
  EXPECT_EQ(odd.failure().kind, TestFailure::kSecond);
  EXPECT_EQ(odd.failure().message, "奇数です");
}

TEST(ResultTest, GivesUpAValueThatCanOnlyBeMoved) {
  Result<std::unique_ptr<std::string>, TestFailure> held(std::make_unique<std::string>("walk"));
  // The std::move selects the && overload of value(), which lets the unique_ptr be moved out; the
  // overloads for lvalues give a reference, and a unique_ptr cannot be copied from it.
  const std::unique_ptr<std::string> taken = std::move(held).value();
  ASSERT_NE(taken, nullptr);
  EXPECT_EQ(*taken, "walk");
}

TEST(ResultTest, AnOperationWithoutAValueSucceedsOrFails) {
  const Result<void, TestFailure> done;
  EXPECT_TRUE(done.ok());
  const Result<void, TestFailure> failed = Failure<TestFailure>{TestFailure::kFirst, "x"};
  ASSERT_FALSE(failed.ok());
  EXPECT_EQ(failed.failure(), (Failure<TestFailure>{TestFailure::kFirst, "x"}));
  EXPECT_NE(done, failed);
}

}  // namespace
}  // namespace kanbelogen
