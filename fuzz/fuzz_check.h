/*
 * Gives the fuzz harnesses a check that stays active where assert() is compiled out, since it does
 * not look at NDEBUG.
 */
#pragma once
// Stops the fuzzer with a message when an invariant does not hold.

#include <cstdio>
#include <cstdlib>

// abort() makes libFuzzer report a crash. The do/while wrapper makes the macro one statement,
// usable as the body of an unbraced if.
#define FUZZ_REQUIRE(cond)                                                                                             \
    do {                                                                                                               \
        if (!(cond)) {                                                                                                 \
            std::fprintf(stderr, "invariant failed: %s (%s:%d)\n", #cond, __FILE__, __LINE__);                        \
            std::abort();                                                                                              \
        }                                                                                                              \
    } while (false)
