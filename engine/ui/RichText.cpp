/*
 * Turns marked-up text into runs by scanning once with a stack of looks. Plain characters gather
 * in a pending string; a tag flushes them with the look on top, then Apply pushes or pops a look.
 * For example, "a<b>c</b>" gives "a" plain and "c" bold.
 */
#include "engine/ui/RichText.h"

#include <array>
#include <charconv>
#include <utility>

#include "engine/ui/Text.h"

namespace engine {

namespace {

struct Look {
    Color color;
    float size;
    bool bold;
    bool italic;
};

constexpr std::array<std::pair<std::string_view, Color>, 14> kNamedColors{{
    {"red", Color::Red()},
    {"green", {0.0f, 0.5f, 0.0f, 1.0f}},
    {"lime", Color::Green()},
    {"blue", Color::Blue()},
    {"yellow", {1.0f, 1.0f, 0.0f, 1.0f}},
    {"orange", {1.0f, 0.65f, 0.0f, 1.0f}},
    {"white", Color::White()},
    {"black", Color::Black()},
    {"grey", Color::Gray()},
    {"gray", Color::Gray()},
    {"cyan", Color::Cyan()},
    {"aqua", Color::Cyan()},
    {"magenta", Color::Magenta()},
    {"purple", {0.5f, 0.0f, 0.5f, 1.0f}},
}};

std::string_view Unquoted(std::string_view value) {
    // Quotes come off only as a matching pair; a lone or mismatched quote stays in the value and
    // makes it fail to read.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front())
        return value.substr(1, value.size() - 2);
    return value;
}

bool ParseSize(std::string_view value, float& out) {
    float size = 0.0f;
    auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), size);
    // The whole value must be a number, so "20px" is refused. The negated comparison refuses NaN
    // along with zero and negatives, and out is left alone on failure.
    if (error != std::errc() || end != value.data() + value.size() || !(size > 0.0f)) return false;
    out = size;
    return true;
}

// Applies one tag (the text between '<' and '>') to the stack of looks; false when it is no
// markup and so stays in the text.
bool Apply(std::string_view tag, std::vector<Look>& looks) {
    // Asking StripRichText keeps one definition of a tag, so the runs and the stripped text agree.
    // Parse passes no empty tag, which front() below relies on.
    if (Text::StripRichText("<" + std::string(tag) + ">").size() != 0) return false;
    if (tag.front() == '/') {
        // The first look is the caller's and must stay, as looks.back() needs one. The closing
        // name is not compared: the last opened tag ends.
        if (looks.size() > 1) looks.pop_back();
        return true;
    }
    Look look = looks.back();
    const size_t equals = tag.find('=');
    const std::string_view name = tag.substr(0, equals);
    const std::string_view value =
        equals == std::string_view::npos ? std::string_view{} : Unquoted(tag.substr(equals + 1));
    if (name == "b") look.bold = true;
    if (name == "i") look.italic = true;
    if (name == "color") RichText::ParseColor(value, look.color);
    if (name == "size") ParseSize(value, look.size);
    // Pushed even when nothing changed, as for material or an unreadable size, so that the closing
    // tag has its own entry to pop.
    looks.push_back(look);
    return true;
}

}  // namespace

bool RichText::ParseColor(std::string_view value, Color& out) {
    if (Color::TryParseHtml(value, out)) return true;
    // Names in this table match exactly, including case.
    for (const auto& [name, color] : kNamedColors) {
        if (name == value) {
            out = color;
            return true;
        }
    }
    return false;
}

std::vector<RichText::Run> RichText::Parse(std::string_view text, Color color, float size) {
    std::vector<Look> looks{{color, size, false, false}};
    std::vector<Run> runs;
    std::string pending;
    auto flush = [&] {
        if (pending.empty()) return;
        const Look& look = looks.back();
        runs.push_back({std::move(pending), look.color, look.size, look.bold, look.italic});
        pending.clear();
    };
    size_t i = 0;
    while (i < text.size()) {
        const size_t close = text[i] == '<' ? text.find('>', i + 1) : std::string_view::npos;
        if (close != std::string_view::npos && close > i + 1) {
            std::vector<Look> before = looks;
            // Must come before Apply, since flush reads the top look and the gathered text belongs
            // to the old one. Brackets that prove to be no tag also split here, so neighbouring
            // runs can share a look.
            flush();
            if (Apply(text.substr(i + 1, close - i - 1), looks)) {
                i = close + 1;
                continue;
            }
            looks = std::move(before);
        }
        pending.push_back(text[i++]);
    }
    flush();
    return runs;
}

}  // namespace engine
