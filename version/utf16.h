// UTF-8 <-> UTF-16 for the version record's keys and texts.
//
// The record holds its keys and values as UTF-16LE; the build's settings and
// the window's texts are UTF-8. Both directions are done here rather than by
// the C library's iconv, whose UTF-16 converter is a module of its own that
// every start of the window would open and map to read its caption's version.
// Bad input is not an error, since a record written by other hands may
// hold anything and the caption must still come up: every byte of UTF-8 that
// starts no valid character (a stray continuation byte, an overlong form, an
// encoded surrogate, a code point above U+10FFFF, a sequence cut short) becomes
// one U+FFFD, and every unpaired surrogate of UTF-16 becomes one "?".
#pragma once

#include <string>
#include <string_view>

namespace brickcalc {

// Neither fails on any input; the UTF-16 is in the host's own units.
std::u16string Utf8ToUtf16(std::string_view text);
std::string Utf16ToUtf8(std::u16string_view text);

}  // namespace brickcalc
