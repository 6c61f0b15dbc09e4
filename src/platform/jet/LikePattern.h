#pragma once

#include <QString>
#include <vector>

namespace jet {

// A pattern of the engine's LIKE: "*" any run of characters, "?" one character, "#" one
// digit, "[abc]" / "[a-z]" one character of the list, "[!abc]" one character not in it; a
// special character in brackets stands for itself ("[*]"). Letter case is ignored.
class LikePattern {
  public:
    // Throws kBadCondition for an unclosed "[".
    explicit LikePattern(const QString& pattern);

    bool Matches(const QString& text) const;

  private:
    struct Token {
        enum class Kind { Literal, AnyOne, Digit, AnyRun, Set } kind;
        QString chars;  // Literal: the character; Set: the list, ranges as "a-z"
        bool negated = false;
    };
    static bool InSet(const Token& token, QChar c);
    bool TokenMatches(const Token& token, QChar c) const;

    std::vector<Token> tokens_;
};

}  // namespace jet
