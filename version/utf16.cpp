#include "version/utf16.h"

#include <iconv.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstring>
#include <string>
#include <system_error>

namespace brickcalc {

namespace {

// iconv is always given little-endian UTF-16 (naming the order keeps it from
// writing or expecting a byte-order mark, which plain "UTF-16" does), and a
// big-endian host swaps its char16_t units on the way: glibc's decoder of
// UTF-16 in the host's own order on a big-endian machine (s390x) lets a lone
// low surrogate through, where the little-endian one stops at it.
constexpr const char* kUtf16 = "UTF-16LE";

// The units as little-endian bytes, or back: a no-op on a little-endian host.
std::u16string HostOrderSwapped(std::u16string_view text) {
    std::u16string out(text);
    if constexpr (std::endian::native == std::endian::big) {
        for (char16_t& unit : out) {
            unit = static_cast<char16_t>((unit >> 8) | (unit << 8));
        }
    }
    return out;
}

class TConverter {
  public:
    TConverter(const char* to, const char* from) : cd_(iconv_open(to, from)) {
        if (cd_ == reinterpret_cast<iconv_t>(-1)) {
            throw std::system_error(errno, std::generic_category(),
                                    std::string("iconv from ") + from + " to " + to);
        }
    }
    ~TConverter() { iconv_close(cd_); }
    TConverter(const TConverter&) = delete;
    TConverter& operator=(const TConverter&) = delete;

    // Converts all of `in`. iconv stops at a sequence the source encoding does
    // not allow (or one cut off at the end); there `replacement` goes out and
    // the input resumes `step` bytes on, so one bad unit costs one replacement
    // and the rest of the text still converts.
    std::string convert(std::string_view in, std::size_t step, std::string_view replacement) {
        std::string out;
        out.reserve(in.size() * 2);
        // iconv's prototype takes a non-const input pointer but never writes
        // through it.
        char* inPos = const_cast<char*>(in.data());
        std::size_t inLeft = in.size();
        char buffer[512];
        while (inLeft > 0) {
            char* outPos = buffer;
            std::size_t outLeft = sizeof buffer;
            const std::size_t result = iconv(cd_, &inPos, &inLeft, &outPos, &outLeft);
            out.append(buffer, static_cast<std::size_t>(outPos - buffer));
            if (result != static_cast<std::size_t>(-1)) {
                continue;  // all of the input taken
            }
            if (errno == E2BIG) {
                continue;  // the buffer is full; go on with an empty one
            }
            if (errno != EILSEQ && errno != EINVAL) {
                throw std::system_error(errno, std::generic_category(), "iconv");
            }
            out.append(replacement);
            const std::size_t skip = std::min(step, inLeft);
            inPos += skip;
            inLeft -= skip;
        }
        return out;
    }

  private:
    iconv_t cd_;
};

}  // namespace

std::u16string Utf8ToUtf16(std::string_view text) {
    // U+FFFD, little-endian like the rest of the converter's output.
    constexpr std::string_view kReplacement("\xFD\xFF", 2);
    const std::string bytes = TConverter(kUtf16, "UTF-8").convert(text, 1, kReplacement);
    std::u16string out(bytes.size() / sizeof(char16_t), u'\0');
    std::memcpy(out.data(), bytes.data(), out.size() * sizeof(char16_t));
    return HostOrderSwapped(out);
}

std::string Utf16ToUtf8(std::u16string_view text) {
    const std::u16string little = HostOrderSwapped(text);
    const std::string_view bytes(reinterpret_cast<const char*>(little.data()),
                                 little.size() * sizeof(char16_t));
    return TConverter("UTF-8", kUtf16).convert(bytes, sizeof(char16_t), "?");
}

}  // namespace brickcalc
