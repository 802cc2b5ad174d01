// SPDX-License-Identifier: Apache-2.0
#pragma once

// True in a build with AddressSanitizer. Such a build keeps freed memory in
// quarantine (no memory bounds hold) and its instrumented libraries cannot
// be preloaded into programs we did not build.
#include "platform/SanitizerBuild.h"

namespace testsupport {
constexpr bool kAddressSanitizer = PS_ADDRESS_SANITIZER != 0;
}
