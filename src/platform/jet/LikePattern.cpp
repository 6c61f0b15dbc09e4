/*
 * Compiles a wildcard pattern once into a list of tokens, then tests texts against that list. The
 * constructor folds letter case before splitting the pattern, and Matches folds the text the same
 * way, so the comparisons between them are plain character comparisons. Matches handles runs
 * itself and leaves tokens that take one character to TokenMatches, which passes lists on to
 * InSet.
 */
#include "platform/jet/LikePattern.h"

#include "platform/jet/JetError.h"

namespace jet {

LikePattern::LikePattern(const QString& pattern) {
    const QString folded = pattern.toCaseFolded();
    for (qsizetype i = 0; i < folded.size(); ++i) {
        const QChar c = folded[i];
        if (c == QLatin1Char('*')) {
            // Adjacent stars collapse into one token, so "a**b" gives the same tokens as "a*b".
            if (tokens_.empty() || tokens_.back().kind != Token::Kind::AnyRun) {
                tokens_.push_back({Token::Kind::AnyRun, {}, false});
            }
        } else if (c == QLatin1Char('?')) {
            tokens_.push_back({Token::Kind::AnyOne, {}, false});
        } else if (c == QLatin1Char('#')) {
            tokens_.push_back({Token::Kind::Digit, {}, false});
        } else if (c == QLatin1Char('[')) {
            // The first "]" ends the list, so a list cannot contain "]" itself.
            const qsizetype close = folded.indexOf(QLatin1Char(']'), i + 1);
            if (close < 0) {
                throw MakeError(
                    Error::kBadCondition,
                    QStringLiteral("the pattern '%1' has a '[' without ']'.").arg(pattern));
            }
            Token set{Token::Kind::Set, folded.mid(i + 1, close - i - 1), false};
            if (set.chars.startsWith(QLatin1Char('!'))) {
                set.negated = true;
                set.chars.remove(0, 1);
            }
            tokens_.push_back(set);
            i = close;
        } else {
            tokens_.push_back({Token::Kind::Literal, QString(c), false});
        }
    }
}

bool LikePattern::InSet(const Token& token, QChar c) {
    const QString& list = token.chars;
    for (qsizetype i = 0; i < list.size(); ++i) {
        // A "-" makes a range only between two characters; first or last in the list, as in "a-",
        // it stands for itself. A range written backwards, such as "z-a", holds nothing.
        if (i + 2 < list.size() && list[i + 1] == QLatin1Char('-')) {
            if (c >= list[i] && c <= list[i + 2]) return true;
            i += 2;
        } else if (list[i] == c) {
            return true;
        }
    }
    return false;
}

bool LikePattern::TokenMatches(const Token& token, QChar c) const {
    switch (token.kind) {
        case Token::Kind::Literal:
            return token.chars[0] == c;
        case Token::Kind::AnyOne:
            return true;
        case Token::Kind::Digit:
            return c.isDigit();
        case Token::Kind::Set:
            return InSet(token, c) != token.negated;
        case Token::Kind::AnyRun:
            return false;
    }
    return false;
}

bool LikePattern::Matches(const QString& original) const {
    const QString text = original.toCaseFolded();
    // Greedy matching with one backtrack point at the last "*": linear for these patterns.
    size_t t = 0;
    qsizetype s = 0;
    size_t starToken = SIZE_MAX;
    qsizetype starText = 0;
    while (s < text.size()) {
        if (t < tokens_.size() && tokens_[t].kind == Token::Kind::AnyRun) {
            starToken = t++;
            starText = s;
        } else if (t < tokens_.size() && TokenMatches(tokens_[t], text[s])) {
            ++t;
            ++s;
        } else if (starToken != SIZE_MAX) {
            // Lets the last star take one more character and retries the tokens after it. With
            // "a*bc" on "abbc", the "c" fails at index 2, so "b" is tried again there and the
            // match succeeds.
            t = starToken + 1;
            s = ++starText;
        } else {
            return false;
        }
    }
    while (t < tokens_.size() && tokens_[t].kind == Token::Kind::AnyRun) ++t;
    // Tokens left over here still need a character, so "ab?" fails on "ab".
    return t == tokens_.size();
}

}  // namespace jet
