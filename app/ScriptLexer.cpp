/*
 * Walks one line from left to right and cuts it into tokens that remember whether they were quoted
 * or marked with '@'. Next picks the reader by the first character, and the reader moves pos_ past
 * what it took. Split asks for the tokens before the command text, because Command depends on
 * where the last token ended.
 */
#include "app/ScriptLexer.h"

#include "app/ScriptError.h"

namespace app {

namespace {
// '\r' counts as a blank, so a line from a file with CRLF endings needs no special care.
bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}
bool EndsWord(char c) {
    return IsBlank(c) || c == '"' || c == '#' || c == '[' || c == ']';
}
}  // namespace

std::vector<ScriptToken> ScriptLexer::Split(std::string_view line, int lineNumber,
                                            std::string& commandText) {
    ScriptLexer lexer(line, lineNumber);
    std::vector<ScriptToken> tokens = lexer.Tokens();
    commandText = std::string(lexer.Command());
    return tokens;
}

std::vector<ScriptToken> ScriptLexer::Tokens() {
    std::vector<ScriptToken> tokens;
    while (true) {
        while (pos_ < line_.size() && IsBlank(line_[pos_])) ++pos_;
        if (pos_ >= line_.size() || line_[pos_] == '#') return tokens;
        tokens.push_back(Next());
        // Noted after a real token, so Command can cut off a trailing comment without mistaking a
        // '#' inside quotes for its start: from tap "A#1" # go it keeps tap "A#1".
        end_ = pos_;
    }
}

std::string_view ScriptLexer::Command() const {
    std::string_view text = line_.substr(0, end_);
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    return text;
}

ScriptToken ScriptLexer::Next() {
    const char c = line_[pos_];
    // Brackets are tokens of their own even without blanks around them: [1 2 3] gives five tokens.
    if (c == '[' || c == ']') {
        ++pos_;
        return ScriptToken{std::string(1, c)};
    }
    if (c == '"') return ScriptToken{QuotedString(), true};
    if (c == '@' && pos_ + 1 < line_.size() && line_[pos_ + 1] == '"') {
        ++pos_;
        return ScriptToken{QuotedString(), true, true};
    }
    return Word();
}

ScriptToken ScriptLexer::Word() {
    const size_t start = pos_;
    while (pos_ < line_.size() && !EndsWord(line_[pos_])) ++pos_;
    if (pos_ < line_.size() && line_[pos_] == '"')
        Fail("a quote inside a word: put a blank before the \"string\"");
    std::string word(line_.substr(start, pos_ - start));
    if (word[0] != '@') return ScriptToken{word};
    if (word.size() == 1) Fail("'@' needs an object path after it");
    return ScriptToken{word.substr(1), false, true};
}

std::string ScriptLexer::QuotedString() {
    ++pos_;  // the opening quote
    std::string text;
    while (pos_ < line_.size()) {
        const char c = line_[pos_++];
        if (c == '"') {
            if (pos_ < line_.size() && !EndsWord(line_[pos_]))
                Fail("a string must end at a blank: add one after the closing quote");
            return text;
        }
        if (c != '\\') {
            text += c;
            continue;
        }
        // A backslash at the very end has nothing to escape, so the line is reported as an
        // unterminated string.
        if (pos_ >= line_.size()) break;
        const char escaped = line_[pos_++];
        if (escaped != '"' && escaped != '\\')
            Fail(std::string("unknown escape \\") + escaped + " (only \\\" and \\\\ exist)");
        text += escaped;
    }
    Fail("unterminated string: the closing \" is missing");
}

void ScriptLexer::Fail(const std::string& message) const {
    throw ScriptError(ScriptError::Kind::BadScript, lineNumber_, message);
}

}  // namespace app
