/*
 * A configuration value is stored as a kind, a source and one payload field that matches the kind.
 * The factories set these together, and the readers choose the field by kind. The Try methods
 * accept a matching kind or a missing value; BooleanValue and LongValue ask them first and then
 * fall back to interpreting text.
 */
#include "packages/remoteconfig/ConfigValue.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace {

// The whole text must be a number: "42" passes, while "42x", " 42" and the empty string fail.
bool ParseLong(const std::string& text, int64_t& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end && !text.empty();
}

}  // namespace

// Here and in the other factories the unused payload fields keep their initial values, so the
// defaulted equality compares just what matters.
ConfigValue ConfigValue::Boolean(bool value, Source source) {
    ConfigValue v;
    v.kind_ = Kind::Boolean, v.source_ = source, v.boolean_ = value;
    return v;
}
ConfigValue ConfigValue::Integer(int64_t value, Source source) {
    ConfigValue v;
    v.kind_ = Kind::Integer, v.source_ = source, v.integer_ = value;
    return v;
}
ConfigValue ConfigValue::Real(double value, Source source) {
    ConfigValue v;
    v.kind_ = Kind::Real, v.source_ = source, v.real_ = value;
    return v;
}
ConfigValue ConfigValue::String(std::string value, Source source) {
    ConfigValue v;
    v.kind_ = Kind::String, v.source_ = source, v.text_ = std::move(value);
    return v;
}
// The JSON text shares text_ with strings; the kind tells them apart.
ConfigValue ConfigValue::Other(std::string json, Source source) {
    ConfigValue v;
    v.kind_ = Kind::Other, v.source_ = source, v.text_ = std::move(json);
    return v;
}

bool ConfigValue::BooleanValue() const {
    bool out = false;
    if (TryBoolean(out)) return out;
    // The match is exact, so "True" reads as false. The integer 1 also reads as false, unlike the
    // string "1".
    if (kind_ == Kind::String) return text_ == "true" || text_ == "1";
    return false;
}

int64_t ConfigValue::LongValue() const {
    int64_t out = 0;
    if (TryLong(out)) return out;
    if (kind_ == Kind::String && ParseLong(text_, out)) return out;
    // Zero is returned instead of out, because a failed parse of "12x" has already left 12 there.
    return 0;
}

std::string ConfigValue::StringValue() const {
    switch (kind_) {
        case Kind::Missing:
            return {};
        case Kind::Boolean:
            return boolean_ ? "true" : "false";
        case Kind::Integer:
            return std::to_string(integer_);
        case Kind::Real:
            // std::to_string writes six decimals, so 0.5 becomes "0.500000".
            return std::to_string(real_);
        default:
            return text_;
    }
}

bool ConfigValue::TryBoolean(bool& out) const {
    // A missing value succeeds with the static default; a wrong kind returns false and leaves out
    // untouched.
    if (kind_ == Kind::Missing) return out = false, true;
    if (kind_ != Kind::Boolean) return false;
    out = boolean_;
    return true;
}

// Whole numbers only: 30.0 counts, 30.5 does not.
bool ConfigValue::TryLong(int64_t& out) const {
    if (kind_ == Kind::Missing) return out = 0, true;
    if (kind_ == Kind::Integer) return out = integer_, true;
    // The int64 maximum rounds up to 2^63 as a double, so the strict comparison keeps the cast in
    // range. It also rejects infinity, and NaN fails the trunc equality.
    if (kind_ == Kind::Real && std::trunc(real_) == real_ &&
        std::fabs(real_) < static_cast<double>(std::numeric_limits<int64_t>::max()))
        return out = static_cast<int64_t>(real_), true;
    return false;
}

// Quotes distinguish the string "12" from the number 12 in messages, and long JSON is cut to 40
// characters plus dots.
std::string ConfigValue::Describe() const {
    switch (kind_) {
        case Kind::Missing:
            return "nothing";
        case Kind::String:
            return "\"" + text_ + "\"";
        case Kind::Other:
            return text_.size() > 40 ? text_.substr(0, 40) + "..." : text_;
        default:
            return StringValue();
    }
}
