#pragma once
// Exact fixed-point number with four decimals for quantities and money: a 64-bit
// integer scaled by 10 000, so that sums and the stored CURRENCY columns never round.
#include <cstdint>
#include <compare>

struct Currency {
    static constexpr int64_t Scale = 10000;
    int64_t raw = 0; // value * 10000

    constexpr Currency() = default;
    static constexpr Currency fromRaw(int64_t r) { Currency c; c.raw = r; return c; }
    static constexpr Currency fromInt(int64_t v) { return fromRaw(v * Scale); }
    // Rounds half to even at the fourth decimal, as the conversion to Currency did.
    static Currency fromDouble(double d);

    double toDouble() const { return double(raw) / double(Scale); }
    int64_t wholePart() const { return raw / Scale; } // truncated toward zero

    constexpr auto operator<=>(const Currency &) const = default;
    constexpr Currency operator+(Currency o) const { return fromRaw(raw + o.raw); }
    constexpr Currency operator-(Currency o) const { return fromRaw(raw - o.raw); }
    constexpr Currency operator-() const { return fromRaw(-raw); }
    Currency &operator+=(Currency o) { raw += o.raw; return *this; }
    Currency &operator-=(Currency o) { raw -= o.raw; return *this; }
    // Multiplication by a whole number is exact.
    constexpr Currency operator*(int64_t k) const { return fromRaw(raw * k); }
    bool isZero() const { return raw == 0; }
};
