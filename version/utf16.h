// UTF-8 <-> UTF-16 for the version record's keys and texts.
//
// The record holds its keys and values as UTF-16LE; the build's settings and
// the window's texts are UTF-8. Both directions go through the C library's
// iconv. Bad input is not an error, since a record written by other hands may
// hold anything and the caption must still come up: every byte of UTF-8 that
// starts no valid character (a stray continuation byte, an overlong form, an
// encoded surrogate, a code point above U+10FFFF, a sequence cut short) becomes
// one U+FFFD, and every unpaired surrogate of UTF-16 becomes one "?".
#pragma once

#include <string>
#include <string_view>

namespace brickcalc {

// Both throw std::system_error only when the C library has no converter
// between the two (its iconv modules are missing).
std::u16string Utf8ToUtf16(std::string_view text);
std::string Utf16ToUtf8(std::u16string_view text);

}  // namespace brickcalc
