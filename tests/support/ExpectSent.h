#pragma once
// GoogleTest form of the trace comparisons in tests/support/Trace.h:
//
//   EXPECT_TRUE(expectSent(sim.trace(), {fill(10), {0x11, 0x11, '0', '1'}, fill(10)}));
//   EXPECT_TRUE(expectBytes(receivedBytes(trace), {{0x06, 0x0a}, bytesOf("2;1;")}));

#include <gtest/gtest.h>

#include "tests/support/Trace.h"

namespace ks {

inline ::testing::AssertionResult expectBytes(const Bytes& actual, std::initializer_list<Bytes> parts) {
  const std::string difference = byteDifference(actual, join(parts));
  if (difference.empty()) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << difference;
}

inline ::testing::AssertionResult expectSent(const Trace& trace, std::initializer_list<Bytes> parts) {
  return expectBytes(sentBytes(trace), parts);
}

}  // namespace ks
