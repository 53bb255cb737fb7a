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

// char16_t strings are in the host's byte order; naming the order keeps iconv
// from writing or expecting a byte-order mark, which plain "UTF-16" does.
constexpr const char* kHostUtf16 =
    std::endian::native == std::endian::little ? "UTF-16LE" : "UTF-16BE";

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
    static constexpr char16_t kReplacement = u'\uFFFD';
    char replacement[sizeof kReplacement];
    std::memcpy(replacement, &kReplacement, sizeof kReplacement);

    const std::string bytes =
        TConverter(kHostUtf16, "UTF-8")
            .convert(text, 1, std::string_view(replacement, sizeof replacement));
    std::u16string out(bytes.size() / sizeof(char16_t), u'\0');
    std::memcpy(out.data(), bytes.data(), out.size() * sizeof(char16_t));
    return out;
}

std::string Utf16ToUtf8(std::u16string_view text) {
    const std::string_view bytes(reinterpret_cast<const char*>(text.data()),
                                 text.size() * sizeof(char16_t));
    return TConverter("UTF-8", kHostUtf16).convert(bytes, sizeof(char16_t), "?");
}

}  // namespace brickcalc
