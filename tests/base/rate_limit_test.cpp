#include "base/rate_limit.h"

#include <gmock/gmock.h>

#include <vector>

namespace tarnex {
namespace {

using testing::HasSubstr;
using testing::Optional;

TEST(LogLimit, FloodedKindsTogetherLetThroughOnlyTheProcessShare) {
    LogLimit::RefillShare();
    std::vector<LogLimit> kinds(1000);
    long let = 0;
    for (int second = 0; second < 100; ++second) {
        for (LogLimit& kind : kinds) {
            for (int i = 0; i < 10; ++i) let += kind.Take(second).has_value() ? 1 : 0;
        }
    }
    EXPECT_EQ(let, LogLimit::kProcessShare);
    // What was held back is still counted in the next line let through.
    LogLimit::RefillShare();
    EXPECT_THAT(kinds.back().Take(1000), Optional(HasSubstr("more like it, not logged")));
    LogLimit::RefillShare();
}

}  // namespace
}  // namespace tarnex
