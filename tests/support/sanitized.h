// SPDX-License-Identifier: GPL-3.0-or-later
// Whether the tests run under the address sanitizer. It tests whether memory
// can be read through a pipe of its own, so with no handle left it takes the
// error object for a broken one: tests that use up every handle are left to
// the plain build.
#pragma once

#if defined(__SANITIZE_ADDRESS__)
constexpr bool SanitizedBuild = true;
#elif defined(__has_feature)
constexpr bool SanitizedBuild = __has_feature(address_sanitizer);
#else
constexpr bool SanitizedBuild = false;
#endif
