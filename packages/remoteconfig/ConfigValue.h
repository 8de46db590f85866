#pragma once

#include <cstdint>
#include <string>

// One remote configuration value. A key that neither the server nor the defaults define
// reads as the static default: false, 0, "".
class ConfigValue {
  public:
    enum class Kind { Missing, Boolean, Integer, Real, String, Other };
    enum class Source { Static, Default, Remote };

    static ConfigValue Boolean(bool value, Source source = Source::Remote);
    static ConfigValue Integer(int64_t value, Source source = Source::Remote);
    static ConfigValue Real(double value, Source source = Source::Remote);
    static ConfigValue String(std::string value, Source source = Source::Remote);
    static ConfigValue Other(std::string json, Source source = Source::Remote);

    ConfigValue WithSource(Source source) const {
        ConfigValue copy = *this;
        copy.source_ = source;
        return copy;
    }

    bool operator==(const ConfigValue&) const = default;

    Kind kind() const { return kind_; }
    Source source() const { return source_; }

    // The service's lenient readings: "true"/"false" strings are booleans, numbers in strings
    // are numbers; anything else reads as the static default.
    bool BooleanValue() const;
    int64_t LongValue() const;
    std::string StringValue() const;

    // Strict readings for callers that reject what is not of the expected type.
    bool TryBoolean(bool& out) const;
    bool TryLong(int64_t& out) const;
    // A short description for messages: 12, true, "text", a JSON object.
    std::string Describe() const;

  private:
    Kind kind_ = Kind::Missing;
    Source source_ = Source::Static;
    bool boolean_ = false;
    int64_t integer_ = 0;
    double real_ = 0.0;
    std::string text_;
};
