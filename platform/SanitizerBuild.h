// SPDX-License-Identifier: Apache-2.0
#pragma once

// PS_ADDRESS_SANITIZER is 1 in a build with AddressSanitizer (GCC or Clang).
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
