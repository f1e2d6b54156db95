#include "currency.h"
#include <cmath>

Currency Currency::fromDouble(double d)
{
    const double scaled = d * double(Scale);
    double r = std::nearbyint(scaled); // default rounding mode: half to even
    // Guard against representation noise such as 1.23449999999 for 1.2345.
    const double diff = scaled - std::floor(scaled);
    if (std::fabs(diff - 0.5) < 1e-7) {
        const double fl = std::floor(scaled);
        r = (std::fmod(fl, 2.0) == 0.0) ? fl : fl + 1.0;
    }
    return fromRaw(static_cast<int64_t>(r));
}
