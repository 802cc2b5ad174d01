#pragma once

// True in a build with AddressSanitizer. Such a build keeps freed memory in
// quarantine (no memory bounds hold) and its instrumented libraries cannot
// be preloaded into programs we did not build.
#if defined(__SANITIZE_ADDRESS__)
#define PS_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define PS_ADDRESS_SANITIZER 1
#endif
#endif
#ifndef PS_ADDRESS_SANITIZER
#define PS_ADDRESS_SANITIZER 0
#endif

namespace testsupport {
constexpr bool kAddressSanitizer = PS_ADDRESS_SANITIZER != 0;
}
