/*
 * Translates between input enumerators and their text through constant tables indexed by
 * enumerator value. Parsing scans a table without regard to case and turns the matching position
 * back into the enumerator; naming indexes the same table directly, so a canonical name survives
 * the round trip. Keys have a second table of aliases that is consulted after the canonical names,
 * and a separate set of short labels for display. Unknown text gives nullopt, while an enumerator
 * outside its table is named "None".
 */
#include "engine/input/InputNames.h"

#include <array>
#include <cctype>

namespace engine {

namespace {

// The position of a name is its KeyCode value, so this list must follow the enum's order exactly.
// Too many names fail to compile, but too few do not: the remaining entries would be empty
// strings.
constexpr std::array<std::string_view, static_cast<size_t>(KeyCode::Count)> kKeyNames{
    "None",        "A",
    "B",           "C",
    "D",           "E",
    "F",           "G",
    "H",           "I",
    "J",           "K",
    "L",           "M",
    "N",           "O",
    "P",           "Q",
    "R",           "S",
    "T",           "U",
    "V",           "W",
    "X",           "Y",
    "Z",           "Alpha0",
    "Alpha1",      "Alpha2",
    "Alpha3",      "Alpha4",
    "Alpha5",      "Alpha6",
    "Alpha7",      "Alpha8",
    "Alpha9",      "UpArrow",
    "DownArrow",   "LeftArrow",
    "RightArrow",  "Space",
    "Escape",      "Return",
    "Tab",         "Backspace",
    "LeftShift",   "RightShift",
    "LeftControl", "RightControl",
    "LeftAlt",     "RightAlt",
    "F1",          "F2",
    "F3",          "F4",
    "F5",          "F6",
    "F7",          "F8",
    "F9",          "F10",
    "F11",         "F12",
    "Minus",       "Equals",
    "LeftBracket", "RightBracket",
    "Semicolon",   "Quote",
    "Comma",       "Period",
    "Slash",       "Backslash",
    "BackQuote",   "Insert",
    "Delete",      "Home",
    "End",         "PageUp",
    "PageDown",    "Mouse0",
    "Mouse1",      "Mouse2",
};

// An extra spelling accepted when parsing; KeyName never returns it.
struct KeyAlias {
    std::string_view alias;
    KeyCode key;
};

// Where a short form could mean either side of the keyboard, it means the left key: "Shift" parses
// as LeftShift. Order matters only if an alias is repeated, when the first entry wins.
constexpr KeyAlias kKeyAliases[] = {
    {"0", KeyCode::Alpha0},
    {"1", KeyCode::Alpha1},
    {"2", KeyCode::Alpha2},
    {"3", KeyCode::Alpha3},
    {"4", KeyCode::Alpha4},
    {"5", KeyCode::Alpha5},
    {"6", KeyCode::Alpha6},
    {"7", KeyCode::Alpha7},
    {"8", KeyCode::Alpha8},
    {"9", KeyCode::Alpha9},
    {"Up", KeyCode::UpArrow},
    {"Down", KeyCode::DownArrow},
    {"Left", KeyCode::LeftArrow},
    {"Right", KeyCode::RightArrow},
    {"Esc", KeyCode::Escape},
    {"Enter", KeyCode::Return},
    {"Shift", KeyCode::LeftShift},
    {"Ctrl", KeyCode::LeftControl},
    {"Control", KeyCode::LeftControl},
    {"Alt", KeyCode::LeftAlt},
    {"Del", KeyCode::Delete},
    {"LeftMouse", KeyCode::Mouse0},
    {"RightMouse", KeyCode::Mouse1},
    {"MiddleMouse", KeyCode::Mouse2},
};

// Indexed by GamepadButton value, so the order must match that enum.
constexpr std::array<std::string_view, static_cast<size_t>(GamepadButton::Count)> kButtonNames{
    "A",
    "B",
    "X",
    "Y",
    "Back",
    "Start",
    "LeftStick",
    "RightStick",
    "LeftShoulder",
    "RightShoulder",
    "DPadUp",
    "DPadDown",
    "DPadLeft",
    "DPadRight",
};

// Indexed by GamepadAxis value, under the same ordering rule.
constexpr std::array<std::string_view, static_cast<size_t>(GamepadAxis::Count)> kAxisNames{
    "LeftX", "LeftY", "RightX", "RightY", "LeftTrigger", "RightTrigger",
};

// Compares byte by byte, so case folding follows the C locale in force and does not handle
// multi-byte characters. The casts to unsigned char are needed because tolower is undefined for
// negative char values other than EOF.
bool SameIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// Linear search from index first; the index of the match is the enumerator. Starting at 1 hides
// entry 0 from parsing: ParseKey does so to reject "None", while the gamepad tables start at 0
// because their first entry is a real input.
template <typename Enum, size_t N>
std::optional<Enum> FindName(const std::array<std::string_view, N>& names, std::string_view name,
                             size_t first) {
    for (size_t i = first; i < N; ++i)
        if (SameIgnoringCase(names[i], name)) return static_cast<Enum>(i);
    return std::nullopt;
}

}  // namespace

std::optional<KeyCode> InputNames::ParseKey(std::string_view name) {
    // "None" is not a key anyone presses.
    if (auto key = FindName<KeyCode>(kKeyNames, name, 1)) return key;
    // For example, "enter" matches no canonical name, then matches the alias "Enter" and gives
    // KeyCode::Return.
    for (const KeyAlias& a : kKeyAliases)
        if (SameIgnoringCase(a.alias, name)) return a.key;
    return std::nullopt;
}

std::string_view InputNames::KeyName(KeyCode key) {
    // A negative value becomes a huge size_t, so the single comparison below covers both ends of
    // the range.
    const auto i = static_cast<size_t>(key);
    return i < kKeyNames.size() ? kKeyNames[i] : std::string_view("None");
}

std::string InputNames::KeyLabel(KeyCode key) {
    // Relies on Alpha0 to Alpha9 being consecutive: Alpha3 is 3 past Alpha0, and '0' + 3 is '3'.
    const int k = static_cast<int>(key);
    if (k >= static_cast<int>(KeyCode::Alpha0) && k <= static_cast<int>(KeyCode::Alpha9))
        return std::string(1, static_cast<char>('0' + k - static_cast<int>(KeyCode::Alpha0)));
    switch (key) {
        case KeyCode::UpArrow:
            return "Up";
        case KeyCode::DownArrow:
            return "Down";
        case KeyCode::LeftArrow:
            return "Left";
        case KeyCode::RightArrow:
            return "Right";
        case KeyCode::Escape:
            return "Esc";
        case KeyCode::Return:
            return "Enter";
        // Left and right modifiers share one label, so a label cannot always be parsed back to the
        // key it came from: RightShift gives "Shift", which parses as LeftShift.
        case KeyCode::LeftShift:
        case KeyCode::RightShift:
            return "Shift";
        case KeyCode::LeftControl:
        case KeyCode::RightControl:
            return "Ctrl";
        case KeyCode::LeftAlt:
        case KeyCode::RightAlt:
            return "Alt";
        case KeyCode::Minus:
            return "-";
        case KeyCode::Equals:
            return "=";
        case KeyCode::LeftBracket:
            return "[";
        case KeyCode::RightBracket:
            return "]";
        case KeyCode::Semicolon:
            return ";";
        case KeyCode::Quote:
            return "'";
        case KeyCode::Comma:
            return ",";
        case KeyCode::Period:
            return ".";
        case KeyCode::Slash:
            return "/";
        case KeyCode::Backslash:
            return "\\";
        case KeyCode::BackQuote:
            return "`";
        case KeyCode::PageUp:
            return "PgUp";
        case KeyCode::PageDown:
            return "PgDn";
        case KeyCode::Mouse0:
            return "LMB";
        case KeyCode::Mouse1:
            return "RMB";
        case KeyCode::Mouse2:
            return "MMB";
        // Letters, function keys and others whose canonical name is already short enough keep it;
        // out-of-range values give "None".
        default:
            return std::string(KeyName(key));
    }
}

std::optional<GamepadButton> InputNames::ParseGamepadButton(std::string_view name) {
    return FindName<GamepadButton>(kButtonNames, name, 0);
}

std::string_view InputNames::GamepadButtonName(GamepadButton button) {
    const auto i = static_cast<size_t>(button);
    return i < kButtonNames.size() ? kButtonNames[i] : std::string_view("None");
}

std::optional<GamepadAxis> InputNames::ParseGamepadAxis(std::string_view name) {
    return FindName<GamepadAxis>(kAxisNames, name, 0);
}

std::string_view InputNames::GamepadAxisName(GamepadAxis axis) {
    const auto i = static_cast<size_t>(axis);
    return i < kAxisNames.size() ? kAxisNames[i] : std::string_view("None");
}

// Skips "None" at index 0, so each name returned is one ParseKey accepts. The views point at
// string literals and stay valid for the whole run.
std::vector<std::string_view> InputNames::AllKeyNames() {
    return {kKeyNames.begin() + 1, kKeyNames.end()};
}

}  // namespace engine
