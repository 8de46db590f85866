/*
 * Rounds a number, then copies its digits into a new string with blanks between thousands.
 */
#include "game/core/Utils.h"

#include <cmath>
#include <cstdint>
#include <limits>

std::string Utils::FormatSpaceNumber(double number) {
    if (!std::isfinite(number)) return "0";
    // Half the 64-bit range, so neither the cast nor the negation below can overflow.
    constexpr double kLimit = static_cast<double>(std::numeric_limits<std::int64_t>::max() / 2);
    const double rounded = std::round(std::fmax(-kLimit, std::fmin(kLimit, number)));
    const auto whole = static_cast<std::int64_t>(rounded);
    const std::string digits = std::to_string(whole < 0 ? -whole : whole);

    std::string grouped;
    grouped.reserve(digits.size() + digits.size() / 3 + 1);
    if (whole < 0) grouped += '-';
    for (size_t i = 0; i < digits.size(); ++i) {
        // For 12345 the blank goes in at i = 2, where three digits remain.
        if (i > 0 && (digits.size() - i) % 3 == 0) grouped += ' ';
        grouped += digits[i];
    }
    return grouped;
}
