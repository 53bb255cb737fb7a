// A small unsigned big integer for exact decimal <-> binary conversion.
//
// Only what the number rules need: build from a 64-bit value, multiply by
// powers of ten, shift, compare, subtract and read bits. It lives on the stack
// with a fixed capacity large enough for any extended value scaled by any
// power of ten the conversions ask for (about 16,600 bits), so formatting a
// number never allocates.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace brickcalc::detail {

class BigUInt {
  public:
    static constexpr int kMaxLimbs = 640;  // 20,480 bits

    BigUInt() = default;
    explicit BigUInt(std::uint64_t v) { Set(v); }
    // Copies only the limbs in use: the capacity is large.
    BigUInt(const BigUInt& other) : size_(other.size_) {
        for (int i = 0; i < size_; ++i) {
            limbs_[i] = other.limbs_[i];
        }
    }
    BigUInt& operator=(const BigUInt& other) {
        size_ = other.size_;
        for (int i = 0; i < size_; ++i) {
            limbs_[i] = other.limbs_[i];
        }
        return *this;
    }

    void Set(std::uint64_t v) {
        size_ = 0;
        while (v != 0) {
            limbs_[size_++] = static_cast<std::uint32_t>(v);
            v >>= 32;
        }
    }

    bool IsZero() const { return size_ == 0; }
    int BitLength() const {
        if (size_ == 0) {
            return 0;
        }
        return (size_ - 1) * 32 + (32 - __builtin_clz(limbs_[size_ - 1]));
    }
    bool TestBit(int bit) const {
        const int limb = bit / 32;
        return limb < size_ && ((limbs_[limb] >> (bit % 32)) & 1u) != 0;
    }
    // Whether any bit below `bit` is set.
    bool AnyBitBelow(int bit) const {
        const int whole = bit / 32;
        for (int i = 0; i < whole && i < size_; ++i) {
            if (limbs_[i] != 0) {
                return true;
            }
        }
        if (whole < size_ && bit % 32 != 0) {
            return (limbs_[whole] & ((1u << (bit % 32)) - 1)) != 0;
        }
        return false;
    }
    // The 64 bits starting at `bit` (bits above the top read as 0).
    std::uint64_t Bits64At(int bit) const {
        const int limb = bit / 32;
        const int shift = bit % 32;
        const std::uint64_t lo = LimbAt(limb);
        const std::uint64_t mid = LimbAt(limb + 1);
        const std::uint64_t hi = LimbAt(limb + 2);
        if (shift == 0) {
            return lo | (mid << 32);
        }
        return (lo >> shift) | (mid << (32 - shift)) | (hi << (64 - shift));
    }

    void MulSmall(std::uint32_t factor) {
        std::uint64_t carry = 0;
        for (int i = 0; i < size_; ++i) {
            const std::uint64_t p = std::uint64_t{limbs_[i]} * factor + carry;
            limbs_[i] = static_cast<std::uint32_t>(p);
            carry = p >> 32;
        }
        if (carry != 0) {
            limbs_[size_++] = static_cast<std::uint32_t>(carry);
        }
    }
    void MulPow10(int n) {
        static constexpr std::uint32_t kPow10[] = {
            1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000, 1000000000};
        while (n >= 9) {
            MulSmall(kPow10[9]);
            n -= 9;
        }
        if (n > 0) {
            MulSmall(kPow10[n]);
        }
    }
    void ShiftLeft(int bits) {
        if (size_ == 0 || bits == 0) {
            return;
        }
        const int whole = bits / 32;
        const int part = bits % 32;
        // The limb above the new top is counted below before Trim: it must be
        // written on every path, the storage is not cleared.
        limbs_[size_ + whole] = 0;
        if (part == 0) {
            for (int i = size_ - 1; i >= 0; --i) {
                limbs_[i + whole] = limbs_[i];
            }
        } else {
            for (int i = size_ - 1; i >= 0; --i) {
                limbs_[i + whole + 1] |= limbs_[i] >> (32 - part);
                limbs_[i + whole] = limbs_[i] << part;
            }
        }
        for (int i = 0; i < whole; ++i) {
            limbs_[i] = 0;
        }
        size_ += whole + 1;
        Trim();
    }
    void ShiftRight1() {
        for (int i = 0; i < size_; ++i) {
            limbs_[i] = (limbs_[i] >> 1) | (i + 1 < size_ ? limbs_[i + 1] << 31 : 0);
        }
        Trim();
    }
    // a - b, with a >= b.
    void Sub(const BigUInt& b) {
        std::int64_t borrow = 0;
        for (int i = 0; i < size_; ++i) {
            std::int64_t d = std::int64_t{limbs_[i]} - (i < b.size_ ? b.limbs_[i] : 0) - borrow;
            borrow = d < 0 ? 1 : 0;
            limbs_[i] = static_cast<std::uint32_t>(d + (borrow << 32));
        }
        Trim();
    }
    friend int Compare(const BigUInt& a, const BigUInt& b) {
        if (a.size_ != b.size_) {
            return a.size_ < b.size_ ? -1 : 1;
        }
        for (int i = a.size_ - 1; i >= 0; --i) {
            if (a.limbs_[i] != b.limbs_[i]) {
                return a.limbs_[i] < b.limbs_[i] ? -1 : 1;
            }
        }
        return 0;
    }

  private:
    std::uint32_t LimbAt(int i) const { return i < size_ ? limbs_[i] : 0; }
    void Trim() {
        while (size_ > 0 && limbs_[size_ - 1] == 0) {
            --size_;
        }
    }

    int size_ = 0;
    std::array<std::uint32_t, kMaxLimbs> limbs_;  // only [0, size_) is meaningful
};

}  // namespace brickcalc::detail
