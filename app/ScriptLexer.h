#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "app/ScriptToken.h"

namespace app {

// Splits one script line into tokens: blanks separate words, '#' outside quotes starts a
// comment, "double-quoted strings" know the escapes \" and \\.
class ScriptLexer {
  public:
    // Throws ScriptError (a bad script, at `lineNumber`) for an unterminated string or an
    // unknown escape. `commandText` receives the line without its comment, trimmed.
    static std::vector<ScriptToken> Split(std::string_view line, int lineNumber,
                                          std::string& commandText);

  private:
    ScriptLexer(std::string_view line, int lineNumber) : line_(line), lineNumber_(lineNumber) {}

    std::vector<ScriptToken> Tokens();
    std::string_view Command() const;
    ScriptToken Next();
    ScriptToken Word();
    std::string QuotedString();
    [[noreturn]] void Fail(const std::string& message) const;

    std::string_view line_;
    int lineNumber_;
    size_t pos_ = 0;
    size_t end_ = 0;  // just past the last token read
};

}  // namespace app
