/*
 * Recognises rich-text tags and removes them in one pass, without checking that opening and
 * closing tags pair up.
 */
#include "engine/ui/Text.h"

#include <array>

#include "engine/reflection/Reflect.h"

namespace engine {

namespace {

constexpr std::array<std::string_view, 5> kRichTags{"b", "i", "color", "size", "material"};

// Whether `tag` (the text between '<' and '>') is an opening or closing rich-text tag.
bool IsRichTag(std::string_view tag) {
    const bool closing = !tag.empty() && tag.front() == '/';
    if (closing) tag.remove_prefix(1);
    const size_t equals = tag.find('=');
    const std::string_view name = tag.substr(0, equals);
    // A closing tag carries no value, so "</color=red>" stays as text; so does "<b=1>" by the next
    // check. A bare "<color>" still counts as a tag.
    if (closing && equals != std::string_view::npos) return false;
    if (!closing && (name == "b" || name == "i") && equals != std::string_view::npos) return false;
    for (std::string_view known : kRichTags)
        if (name == known) return true;
    return false;
}

}  // namespace

std::string Text::StripRichText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '<') {
            const size_t close = text.find('>', i + 1);
            if (close != std::string_view::npos && IsRichTag(text.substr(i + 1, close - i - 1))) {
                i = close + 1;
                continue;
            }
        }
        // After a '<' that starts no tag, only that character is copied and the scan goes on right
        // behind it, so "<x<b>" still loses its "<b>" and leaves "<x".
        out.push_back(text[i++]);
    }
    return out;
}

HT_REFLECT(Text, Graphic) {
    type.Field("text", &Text::text);
    type.Field("fontSize", &Text::fontSize);
    type.Field("alignment", &Text::alignment);
    type.Field("supportRichText", &Text::supportRichText);
}

}  // namespace engine
