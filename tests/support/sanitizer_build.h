#pragma once
// Whether this is the sanitizer build (AddressSanitizer with UBSan): their
// run-times need descriptors and address space of their own, so limits
// that a plain program meets cannot be tried there.

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
#else
constexpr bool kSanitized = false;
#endif
