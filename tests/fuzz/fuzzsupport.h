#pragma once

#include <cstdlib>

// A property the target checks: when it does not hold, the fuzzer records the input that broke
// it as a crash.
inline void require(bool condition)
{
    if (!condition)
        abort();
}
