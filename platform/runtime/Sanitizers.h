#pragma once
// ORVEX_ADDRESS_SANITIZER is defined when this translation unit is built with AddressSanitizer, under
// GCC (__SANITIZE_ADDRESS__) or clang (__has_feature).
#if defined(__SANITIZE_ADDRESS__)
#define ORVEX_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ORVEX_ADDRESS_SANITIZER 1
#endif
#endif
