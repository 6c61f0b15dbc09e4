/*
 * Translates a condition written by the user into an SQL expression whose literal values travel
 * apart, as parameters for its "?" marks. Translate cuts the text into tokens, and Parser descends
 * through them from OR to AND to NOT or brackets to single predicates, each level returning
 * finished SQL and adding its values to one shared list. That list must grow in the order in which
 * the marks stand in the SQL, since nothing else ties a value to its place. The result names SQL
 * functions such as tb_like and tb_sortkey and the collation TBTEXT, so the connection that runs
 * it must have them. Input that cannot be read ends in an exception, never in a partial
 * translation.
 */
#include "platform/jet/ConditionTranslator.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QTimeZone>

#include "platform/jet/JetError.h"
#include "platform/jet/LikePattern.h"

namespace jet {
namespace {

// Bracketed is kept apart from Name because words are recognised among Name tokens only: [And] is
// a field, while And is an operator.
enum class TokenKind { Name, Bracketed, Number, Text, Date, Symbol, End };

struct Token {
    TokenKind kind = TokenKind::End;
    QString text;    // the name, the text value, the symbol
    QVariant value;  // Number and Date
    // Counts from 1, for the messages shown to the user; the End token stands one place past the
    // last character.
    qsizetype position = 0;
};

const QString kAnd = QStringLiteral(" AND ");
const QString kOr = QStringLiteral(" OR ");
constexpr qsizetype kChainGroup = 64;
constexpr int kMaxNesting = 15;
constexpr qsizetype kMaxConditionLength = 1000000;

// Being noreturn, it may stand as the last statement of functions that return a value, as in
// Quoted and SymbolToken.
[[noreturn]] void Refuse(const QString& what) {
    throw MakeError(Error::kBadCondition, what);
}

// Cuts the text into tokens in one pass, with at_ as the cursor. Each reader starts with at_ on
// its first character and must leave it just past its last one, or Run would read the same
// characters again. The text is held by reference and must outlive the tokenizer; the tokens own
// their strings.
class Tokenizer {
  public:
    explicit Tokenizer(const QString& text) : text_(text) {}

    std::vector<Token> Run() {
        std::vector<Token> tokens;
        while (true) {
            SkipBlanks();
            Token token;
            token.position = at_ + 1;
            if (at_ >= text_.size()) {
                // The list closes with an End token even for blank text, so it is never empty;
                // Parser::Peek and Take rely on that.
                tokens.push_back(token);
                return tokens;
            }
            const QChar c = text_[at_];
            if (c == QLatin1Char('[')) {
                token = Bracketed(token);
            } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
                token = Quoted(token, c);
            } else if (c == QLatin1Char('#')) {
                // A point opens a number only when a digit follows, as in ".5"; a lone point goes
                // on to SymbolToken, which refuses it.
                token = DateToken(token);
            } else if (c.isDigit() || (c == QLatin1Char('.') && Next().isDigit())) {
                token = NumberToken(token);
            } else if (c.isLetter() || c == QLatin1Char('_')) {
                token = NameToken(token);
            } else {
                token = SymbolToken(token);
            }
            tokens.push_back(token);
        }
    }

  private:
    QChar Next() const { return at_ + 1 < text_.size() ? text_[at_ + 1] : QChar(); }

    void SkipBlanks() {
        while (at_ < text_.size() && text_[at_].isSpace()) ++at_;
    }

    // The name runs to the first ']' and is kept exactly as written, blanks included. There is no
    // way to escape a ']' inside it.
    Token Bracketed(Token token) {
        const qsizetype close = text_.indexOf(QLatin1Char(']'), at_ + 1);
        if (close < 0) Refuse(QStringLiteral("a '[' at position %1 has no ']'.").arg(at_ + 1));
        token.kind = TokenKind::Bracketed;
        token.text = text_.mid(at_ + 1, close - at_ - 1);
        at_ = close + 1;
        return token;
    }

    // Reads a text up to the same kind of quote that opened it. A doubled quote stands for one, so
    // 'it''s' gives it's, and the other kind needs no doubling. Two quotes with nothing between
    // them give an empty text.
    Token Quoted(Token token, QChar quote) {
        QString value;
        for (qsizetype i = at_ + 1; i < text_.size(); ++i) {
            if (text_[i] != quote) {
                value += text_[i];
            } else if (i + 1 < text_.size() && text_[i + 1] == quote) {
                value += quote;
                ++i;
            } else {
                token.kind = TokenKind::Text;
                token.text = value;
                at_ = i + 1;
                return token;
            }
        }
        Refuse(
            QStringLiteral("the text starting at position %1 has no closing quote.").arg(at_ + 1));
    }

    Token DateToken(Token token) {
        const qsizetype close = text_.indexOf(QLatin1Char('#'), at_ + 1);
        if (close < 0)
            Refuse(QStringLiteral("the date at position %1 has no closing '#'.").arg(at_ + 1));
        QDateTime when;
        const QString inside = text_.mid(at_ + 1, close - at_ - 1);
        if (!ReadDateLiteral(inside, &when)) {
            Refuse(QStringLiteral("#%1# is not a date.").arg(inside));
        }
        token.kind = TokenKind::Date;
        // The date is held as a day number, so from here on it is handled like any other numeric
        // literal.
        token.value = DateToDayNumber(when);
        at_ = close + 1;
        return token;
    }

    // Scanned by hand: a regular expression matched here would check the whole text's encoding
    // at every number, which makes a long condition take the square of its length.
    Token NumberToken(Token token) {
        const QString literal = text_.mid(at_, NumberLength());
        bool ok = false;
        const double value = literal.toDouble(&ok);
        if (!ok) Refuse(QStringLiteral("'%1' is not a number.").arg(literal));
        token.kind = TokenKind::Number;
        token.text = literal;
        // The spelling decides the type: 12 becomes an integer, while 12.0 and 1e3 become
        // floating-point values. Whole numbers from 9e15 up stay floating-point too, because a
        // double stops holding every integer exactly a little above that (at 2 to the power 53).
        const bool whole = !literal.contains(QLatin1Char('.')) &&
                           !literal.contains(QLatin1Char('e'), Qt::CaseInsensitive);
        token.value = whole && std::abs(value) < 9e15 ? QVariant(static_cast<qlonglong>(value))
                                                      : QVariant(value);
        at_ += literal.size();
        // Without this check "12ab" would fall into the number 12 and the name ab, and the message
        // would blame the name rather than the mistyped number.
        if (at_ < text_.size() && (text_[at_].isLetter() || text_[at_] == QLatin1Char('_'))) {
            Refuse(QStringLiteral("'%1' at position %2 cannot be read.")
                       .arg(literal + text_[at_])
                       .arg(token.position));
        }
        return token;
    }

    bool IsAsciiDigitAt(qsizetype at) const {
        return at < text_.size() && text_[at] >= QLatin1Char('0') && text_[at] <= QLatin1Char('9');
    }

    // The length of digits [ "." digits ] [ ("e" | "E") [ "+" | "-" ] digits ] at the cursor.
    qsizetype NumberLength() const {
        qsizetype end = at_;
        while (IsAsciiDigitAt(end)) ++end;
        if (end < text_.size() && text_[end] == QLatin1Char('.')) {
            ++end;
            while (IsAsciiDigitAt(end)) ++end;
        }
        if (end < text_.size() &&
            (text_[end] == QLatin1Char('e') || text_[end] == QLatin1Char('E'))) {
            qsizetype exponent = end + 1;
            if (exponent < text_.size() &&
                (text_[exponent] == QLatin1Char('+') || text_[exponent] == QLatin1Char('-'))) {
                ++exponent;
            }
            // The exponent counts only when it has a digit. In "2e" the length is 1, and
            // NumberToken then refuses the letter left over.
            if (IsAsciiDigitAt(exponent)) {
                while (IsAsciiDigitAt(exponent)) ++exponent;
                end = exponent;
            }
        }
        return end - at_;
    }

    // Takes letters, digits and underscores, so a field whose name holds a blank or another sign
    // has to be written in square brackets.
    Token NameToken(Token token) {
        qsizetype end = at_;
        while (end < text_.size() &&
               (text_[end].isLetterOrNumber() || text_[end] == QLatin1Char('_'))) {
            ++end;
        }
        token.kind = TokenKind::Name;
        token.text = text_.mid(at_, end - at_);
        at_ = end;
        return token;
    }

    Token SymbolToken(Token token) {
        // The first match wins, so the two-character symbols must come before their one-character
        // beginnings; otherwise "<=" would be read as "<" followed by "=".
        static const QStringList symbols = {
            QStringLiteral("<>"), QStringLiteral("<="), QStringLiteral(">="), QStringLiteral("="),
            QStringLiteral("<"),  QStringLiteral(">"),  QStringLiteral("("),  QStringLiteral(")"),
            QStringLiteral(","),  QStringLiteral("-")};
        for (const QString& symbol : symbols) {
            if (text_.mid(at_, symbol.size()) == symbol) {
                token.kind = TokenKind::Symbol;
                token.text = symbol;
                at_ += symbol.size();
                return token;
            }
        }
        Refuse(QStringLiteral("the character '%1' at position %2 is not allowed.")
                   .arg(text_[at_])
                   .arg(at_ + 1));
    }

    const QString& text_;
    qsizetype at_ = 0;
};

// One side of a predicate, already translated.
struct Operand {
    QString sql;
    // One value for each "?" in sql, in the same order. Code that changes sql must keep the number
    // of marks.
    QVariantList params;
    const ConditionTranslator::Column* column = nullptr;  // when the operand is a column
    bool isLiteral = false;
    // FitLiteral may replace the bound value in params; this one stays as the user wrote it, for
    // the error message and the check of a LIKE pattern.
    QVariant literal;  // the literal's value before binding
    bool literalIsText = false;
};

// A recursive descent over the token list: Disjunction, Conjunction, Negation, Predicate and
// ReadOperand, from the loosest binding to the tightest. The methods share the cursor at_ and the
// nesting count depth_, so a parser serves for one Run. It borrows the translator, and operands
// point at the translator's columns.
class Parser {
  public:
    Parser(const ConditionTranslator& table, std::vector<Token> tokens)
        : table_(table), tokens_(std::move(tokens)) {}

    TranslatedCondition Run() {
        TranslatedCondition result;
        result.Sql = Disjunction(result.Params);
        // A complete condition may be followed by more tokens, such as a stray ")" or a second
        // predicate without AND; dropping them quietly would change what the user asked for.
        if (Peek().kind != TokenKind::End) Unexpected();
        return result;
    }

  private:
    const Token& Peek(size_t ahead = 0) const {
        // Reading past the end yields the End token again, so callers may look ahead without
        // checking. Take also moves at_ past the end, which keeps the step back in ReadOperand
        // correct there too.
        return tokens_[std::min(at_ + ahead, tokens_.size() - 1)];
    }
    Token Take() { return tokens_[std::min(at_++, tokens_.size() - 1)]; }

    bool IsWord(const Token& token, const char* word) const {
        return token.kind == TokenKind::Name &&
               token.text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
    }
    bool IsSymbol(const Token& token, const char* symbol) const {
        return token.kind == TokenKind::Symbol && token.text == QLatin1String(symbol);
    }
    bool TakeWord(const char* word) {
        if (!IsWord(Peek(), word)) return false;
        ++at_;
        return true;
    }
    void ExpectSymbol(const char* symbol) {
        if (!IsSymbol(Peek(), symbol)) {
            Refuse(QStringLiteral("'%1' expected at position %2.")
                       .arg(QLatin1String(symbol))
                       .arg(Peek().position));
        }
        ++at_;
    }

    [[noreturn]] void Unexpected() const {
        const Token& token = Peek();
        if (token.kind == TokenKind::End) Refuse(QStringLiteral("the condition ends too soon."));
        Refuse(QStringLiteral("'%1' at position %2 was not expected.")
                   .arg(token.kind == TokenKind::Text ? QStringLiteral("'") + token.text + "'"
                                                      : token.text)
                   .arg(token.position));
    }

    // Chains of terms come out flat, without a bracket per term: SQLite's parser keeps about a
    // hundred open brackets at most. Every result is one operand that needs no further brackets
    // (a bracketed chain, a NOT, a predicate in brackets).
    QString Disjunction(QVariantList& params) {
        // Conjunctions are gathered before any SQL is joined. For a = 1 OR b = 2 AND c = 3 on
        // number fields the result is (("a" = ?) OR ("b" = ?) AND ("c" = ?)).
        std::vector<QStringList> alternatives{Conjunction(params)};
        while (TakeWord("OR")) alternatives.push_back(Conjunction(params));
        if (alternatives.size() == 1) return Bracketed(alternatives.front(), kAnd);
        // AND binds more tightly than OR: the alternatives need no brackets of their own.
        QStringList terms;
        for (const QStringList& conjunction : alternatives) terms << Chain(conjunction, kAnd);
        return Bracketed(terms, kOr);
    }

    QStringList Conjunction(QVariantList& params) {
        QStringList terms{Negation(params)};
        while (TakeWord("AND")) terms << Negation(params);
        return terms;
    }

    // SQLite reads a chain as a tree as deep as the chain is long and refuses trees deeper than a
    // thousand: a long chain is joined in groups, and the groups in groups.
    static QString Chain(QStringList terms, const QString& op) {
        // With groups of 64, 200 terms become four groups (64, 64, 64 and 8) joined in a single
        // chain. 5000 terms become 79 groups, still too many, so a second round makes two groups
        // of those. Regrouping leaves the meaning alone because AND and OR are associative, and
        // the terms keep their order, which the parameters depend on.
        while (terms.size() > kChainGroup) {
            QStringList groups;
            for (qsizetype i = 0; i < terms.size(); i += kChainGroup) {
                groups << Bracketed(terms.mid(i, kChainGroup), op);
            }
            terms = std::move(groups);
        }
        return terms.join(op);
    }

    static QString Bracketed(const QStringList& terms, const QString& op) {
        // A single term is already one operand, and an extra pair of brackets would only use up
        // the parser's depth.
        if (terms.size() == 1) return terms.front();
        return QLatin1Char('(') + Chain(terms, op) + QLatin1Char(')');
    }

    // Each NOT and each bracket the user wrote is one level; the limit keeps the deepest
    // statement that many levels can give within what SQLite's parser reads.
    QString Negation(QVariantList& params) {
        // The predicate at the bottom takes a level as well, so at most 14 NOTs and brackets can
        // stand around it. The count is not restored when a refusal throws, which does no harm
        // because the parser is then given up.
        if (++depth_ > kMaxNesting) Refuse(QStringLiteral("the condition is nested too deeply."));
        QString sql;
        if (TakeWord("NOT")) {
            sql = QStringLiteral("NOT ") + Negation(params);
        } else if (IsSymbol(Peek(), "(")) {
            // A bracket here opens a condition, not an operand: ([Age]) = 3 is refused, because
            // after [Age] a comparison is expected.
            ++at_;
            sql = Disjunction(params);
            ExpectSymbol(")");
        } else {
            sql = Predicate(params);
        }
        --depth_;
        return sql;
    }

    // Puts the collation on the tested side of BETWEEN, from where SQLite applies it to both
    // bounds.
    static QString Collated(const Operand& operand) {
        if (operand.column != nullptr && IsTextType(operand.column->Type)) {
            return QStringLiteral("(%1 COLLATE TBTEXT)").arg(operand.sql);
        }
        return operand.sql;
    }

    // A text field with current sort keys, compared with a literal, compares keys: the same
    // order as the collation, and its index finds the rows without reading every one.
    static bool HasSortKey(const Operand& operand) {
        return operand.column != nullptr && !operand.column->SortKey.isEmpty();
    }
    // Call it only when HasSortKey holds for the column. It changes the SQL alone: each literal
    // keeps its single "?", now wrapped in tb_sortkey, so the parameters stay valid before and
    // after.
    static void UseSortKey(Operand& column, std::initializer_list<Operand*> literals) {
        column.sql = QuoteIdentifier(column.column->SortKey);
        for (Operand* literal : literals) literal->sql = QStringLiteral("tb_sortkey(?)");
    }

    // A literal compared with a typed column is converted to the column's type, as the engine
    // converts it; one it cannot convert is a type mismatch.
    static void FitLiteral(Operand& literal, const Operand& other) {
        // Two literals, or a literal beside a DATEPART, have no column to fit and are bound as
        // they were read.
        if (!literal.isLiteral || other.column == nullptr) return;
        const JetType type = other.column->Type;
        // Text and binary columns take the literal unconverted.
        if (IsTextType(type) || type == JetType::Binary || type == JetType::LongBinary) return;
        try {
            literal.params = {ToStorage(type, literal.literal)};
        } catch (const AppError&) {
            const ConditionTranslator::Column& column = *other.column;
            Refuse(QStringLiteral("the value '%1' does not suit the field '%2'.")
                       .arg(literal.literal.toString(),
                            column.Caption.isEmpty() ? column.Name : column.Caption));
        }
    }

    QString Predicate(QVariantList& params) {
        Operand left = ReadOperand();
        // The reference stays valid while the cursor moves on, since the token list does not
        // change during parsing.
        const Token& next = Peek();
        if (IsWord(next, "IS")) {
            ++at_;
            const bool negated = TakeWord("NOT");
            if (!TakeWord("NULL")) Unexpected();
            Append(params, left);
            // Both values go to arg in one call, which fills the places in a single pass. In
            // chained calls, a field name containing "%2" would itself be filled in.
            return QStringLiteral("(%1 IS %2NULL)")
                .arg(left.sql, negated ? QStringLiteral("NOT ") : QString());
        }
        // NOT after the operand belongs to LIKE or BETWEEN; with neither following, as in [A] NOT
        // = 1, the predicate is refused below.
        const bool negated = TakeWord("NOT");
        if (TakeWord("LIKE")) {
            Operand pattern = ReadOperand();
            // A literal pattern is tried here so that a bad one is refused during translation. A
            // pattern taken from a field has no value yet and goes through unchecked.
            if (pattern.isLiteral)
                LikePattern check(pattern.literal.toString());  // throws when bad
            // The pattern's values come first although the user wrote it second, because tb_like
            // takes the pattern as its first argument.
            Append(params, pattern);
            Append(params, left);
            // A memo may hold rich text: it matches by the text it shows, not its markup.
            const QString subject = left.column != nullptr && left.column->Type == JetType::Memo
                                        ? QStringLiteral("tb_plaintext(%1)").arg(left.sql)
                                        : left.sql;
            return QStringLiteral("(%1tb_like(%2, %3))")
                .arg(negated ? QStringLiteral("NOT ") : QString(), pattern.sql, subject);
        }
        if (TakeWord("BETWEEN")) {
            Operand low = ReadOperand();
            // This AND belongs to BETWEEN and must be taken here; left in place, Conjunction would
            // take it for the start of another term.
            if (!TakeWord("AND")) Unexpected();
            Operand high = ReadOperand();
            // The bounds are fitted before they are appended, since fitting replaces the value in
            // the operand's own list and would not reach a copy already in params.
            FitLiteral(low, left);
            FitLiteral(high, left);
            Append(params, left);
            Append(params, low);
            Append(params, high);
            // Both bounds must be literals: the comparison has to be between keys throughout, and
            // a bound taken from a field supplies its text, not a key.
            if (HasSortKey(left) && low.isLiteral && high.isLiteral) {
                UseSortKey(left, {&low, &high});
                return QStringLiteral("(%1 %2BETWEEN %3 AND %4)")
                    .arg(left.sql, negated ? QStringLiteral("NOT ") : QString(), low.sql, high.sql);
            }
            return QStringLiteral("(%1 %2BETWEEN %3 AND %4)")
                .arg(Collated(left), negated ? QStringLiteral("NOT ") : QString(), low.sql,
                     high.sql);
        }
        if (negated) Unexpected();
        static const QStringList comparisons = {QStringLiteral("="),  QStringLiteral("<>"),
                                                QStringLiteral("<"),  QStringLiteral(">"),
                                                QStringLiteral("<="), QStringLiteral(">=")};
        if (next.kind != TokenKind::Symbol || !comparisons.contains(next.text)) Unexpected();
        const QString op = Take().text;
        Operand right = ReadOperand();
        // Fitting runs both ways because the literal may stand on either side, as in 5 < [Age]. At
        // most one call has an effect, as it needs a literal facing a column.
        FitLiteral(right, left);
        FitLiteral(left, right);
        Append(params, left);
        Append(params, right);
        if (HasSortKey(left) && right.isLiteral) {
            UseSortKey(left, {&right});
            return QStringLiteral("(%1 %2 %3)").arg(left.sql, op, right.sql);
        }
        // The sides keep their places, so the operator need not be turned round: 'm' < [Name]
        // becomes tb_sortkey(?) < the key column.
        if (HasSortKey(right) && left.isLiteral) {
            UseSortKey(right, {&left});
            return QStringLiteral("(%1 %2 %3)").arg(left.sql, op, right.sql);
        }
        // One text column on either side is enough. A COLLATE written after the right operand
        // governs the whole comparison in SQLite, so a single one serves both sides.
        const bool textual = (left.column != nullptr && IsTextType(left.column->Type)) ||
                             (right.column != nullptr && IsTextType(right.column->Type));
        return QStringLiteral("(%1 %2 %3%4)")
            .arg(left.sql, op, right.sql, textual ? QStringLiteral(" COLLATE TBTEXT") : QString());
    }

    static void Append(QVariantList& params, const Operand& operand) { params += operand.params; }

    Operand Literal(const QVariant& value, bool isText) {
        Operand operand;
        operand.sql = QStringLiteral("?");
        operand.params = {value};
        operand.isLiteral = true;
        operand.literal = value;
        operand.literalIsText = isText;
        return operand;
    }

    Operand ColumnOperand(const QString& name, qsizetype position) {
        const ConditionTranslator::Column* column = table_.Find(name);
        if (column == nullptr) {
            // The translator's owner may supply a better explanation for a name; an empty answer
            // leaves the general message.
            const QString refusal = table_.UnknownNameRefusal(name);
            if (!refusal.isEmpty()) Refuse(refusal);
            Refuse(QStringLiteral("the card file has no field '%1' (position %2).")
                       .arg(name)
                       .arg(position));
        }
        Operand operand;
        // The name goes into the SQL as the column list spells it, not as the user typed it, and
        // always in quotes.
        operand.sql = QuoteIdentifier(column->Name);
        operand.column = column;
        return operand;
    }

    Operand ReadOperand() {
        const Token token = Take();
        switch (token.kind) {
            case TokenKind::Bracketed:
                return ColumnOperand(token.text, token.position);
            case TokenKind::Number:
                return Literal(token.value, false);
            case TokenKind::Text:
                return Literal(token.text, true);
            case TokenKind::Date:
                return Literal(token.value, false);
            case TokenKind::Symbol:
                // A minus is accepted as the sign of a number only: -5 is read as one literal,
                // while -[Age] is refused.
                if (token.text == QLatin1String("-") && Peek().kind == TokenKind::Number) {
                    const Token number = Take();
                    // The integer type is kept, so -5 is bound as an integer. Negating cannot
                    // overflow, since NumberToken makes integers only below 9e15.
                    const QVariant negative = number.value.typeId() == QMetaType::LongLong
                                                  ? QVariant(-number.value.toLongLong())
                                                  : QVariant(-number.value.toDouble());
                    return Literal(negative, false);
                }
                break;
            case TokenKind::Name:
                return NamedOperand(token);
            case TokenKind::End:
                break;
        }
        // Take has already moved past the token, and Unexpected reports the one at the cursor;
        // without the step back it would name the following token.
        --at_;
        Unexpected();
    }

    Operand NamedOperand(const Token& token) {
        // Truth is bound as -1 and falsehood as 0. These words win over field names, so a field
        // called On or Yes must be written in square brackets.
        for (const char* word : {"True", "Yes", "On"}) {
            if (IsWord(token, word)) return Literal(QVariant(static_cast<qlonglong>(-1)), false);
        }
        for (const char* word : {"False", "No", "Off"}) {
            if (IsWord(token, word)) return Literal(QVariant(static_cast<qlonglong>(0)), false);
        }
        if (IsWord(token, "DATEPART")) return DatePart();
        // Refused here so that a misplaced operator is reported as such and not as a missing
        // field. NULL is accepted after IS or IS NOT, so [A] = NULL ends here.
        for (const char* word : {"AND", "OR", "NOT", "LIKE", "BETWEEN", "IS", "NULL", "SELECT"}) {
            if (IsWord(token, word)) {
                --at_;
                Unexpected();
            }
        }
        return ColumnOperand(token.text, token.position);
    }

    // The result is neither a column nor a literal, so what it is compared with is not converted
    // and no collation or sort key comes in on its account.
    Operand DatePart() {
        ExpectSymbol("(");
        const Token part = Take();
        const QString which = part.text.toLower();
        if (part.kind != TokenKind::Text ||
            (which != QLatin1String("w") && which != QLatin1String("m"))) {
            Refuse(
                QStringLiteral("DATEPART takes \"w\" or \"m\" (position %1).").arg(part.position));
        }
        ExpectSymbol(",");
        Operand argument = ReadOperand();
        ExpectSymbol(")");
        Operand operand;
        operand.sql = QStringLiteral("tb_datepart(?, %1)").arg(argument.sql);
        // The part's "?" stands before the argument in the call, so its value must come first in
        // the list.
        operand.params = {which};
        operand.params += argument.params;
        return operand;
    }

    const ConditionTranslator& table_;
    std::vector<Token> tokens_;
    size_t at_ = 0;
    int depth_ = 0;
};

}  // namespace

// Gives an SQL identifier that cannot end early: a quote inside the name is doubled, so a"b
// becomes "a""b".
QString QuoteIdentifier(const QString& name) {
    QString quoted = name;
    quoted.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

// Reads month, day and year in that order, with an optional time, and leaves *when untouched when
// it returns false. DateLiteral writes a form that this function reads back.
bool ReadDateLiteral(const QString& text, QDateTime* when) {
    static const QRegularExpression pattern(
        QStringLiteral("^\\s*(\\d{1,2})[-/](\\d{1,2})[-/](\\d{1,4})"
                       "(?:\\s+(\\d{1,2}):(\\d{2})(?::(\\d{2}))?\\s*([AaPp][Mm])?)?\\s*$"));
    const auto match = pattern.match(text);
    if (!match.hasMatch()) return false;
    int year = match.captured(3).toInt();
    // Years of one or two digits are put in a century: 29 gives 2029, 30 gives 1930. Longer ones
    // are taken as they stand, so 0029 is the year 29.
    if (match.captured(3).size() <= 2) year += year < 30 ? 2000 : 1900;
    const QDate date(year, match.captured(1).toInt(), match.captured(2).toInt());
    if (!date.isValid()) return false;
    // Without a time the captures are empty and read as 0, which gives midnight.
    int hour = match.captured(4).toInt();
    const QString half = match.captured(7).toLower();
    if (!half.isEmpty()) {
        if (hour < 1 || hour > 12) return false;
        // On the twelve-hour clock 12 counts as 0: 12 AM becomes 0, 12 PM becomes 12 and 3 PM
        // becomes 15.
        hour = hour % 12 + (half == QLatin1String("pm") ? 12 : 0);
    }
    const QTime time(hour, match.captured(5).toInt(), match.captured(6).toInt());
    if (!time.isValid()) return false;
    *when = QDateTime(date, time, Qt::UTC);
    return true;
}

// The year is padded to four digits so that ReadDateLiteral does not move an early one into a
// modern century. Midnight is left out, as a date without a time means the same; parts of a second
// are not written.
QString DateLiteral(const QDateTime& when) {
    const QDate date = when.date();
    QString text = QStringLiteral("#%1-%2-%3")
                       .arg(date.month())
                       .arg(date.day())
                       .arg(date.year(), 4, 10, QLatin1Char('0'));
    const QTime time = when.time();
    if (time != QTime(0, 0)) text += QLatin1Char(' ') + time.toString(QStringLiteral("H:mm:ss"));
    return text + QLatin1Char('#');
}

// Writes a text as Tokenizer::Quoted reads it back: O'Neil becomes 'O''Neil'.
QString TextLiteral(const QString& text) {
    QString quoted = text;
    quoted.replace(QLatin1Char('\''), QLatin1String("''"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

ConditionTranslator::ConditionTranslator(std::vector<Column> columns, UnknownName unknownName)
    : columns_(std::move(columns)), unknownName_(std::move(unknownName)) {}

QString ConditionTranslator::UnknownNameRefusal(const QString& name) const {
    return unknownName_ ? unknownName_(name) : QString();
}

// The first column whose name matches wins, whatever the letter case. The pointer leads into
// columns_ and holds as long as this translator does.
const ConditionTranslator::Column* ConditionTranslator::Find(const QString& name) const {
    for (const Column& column : columns_) {
        if (column.Name.compare(name, Qt::CaseInsensitive) == 0) return &column;
    }
    return nullptr;
}

TranslatedCondition ConditionTranslator::Translate(const QString& condition) const {
    if (condition.trimmed().isEmpty()) Refuse(QStringLiteral("the condition is empty."));
    if (condition.size() > kMaxConditionLength)
        Refuse(QStringLiteral("the condition is too long."));
    // The tokenizer is a temporary that borrows condition, and it is gone before parsing starts;
    // the parser works on tokens of its own.
    Parser parser(*this, Tokenizer(condition).Run());
    return parser.Run();
}

}  // namespace jet
