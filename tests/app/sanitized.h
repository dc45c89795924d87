#pragma once
// OSTRAFEN_SANITIZED is 1 in builds under AddressSanitizer or
// ThreadSanitizer: tests that load the display and bus stack skip there, as
// that stack is not instrumented and its reports would not be about our code.

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define OSTRAFEN_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define OSTRAFEN_SANITIZED 1
#endif
#endif
