/*
 * Reads RTF, or plain text when the input does not begin like RTF, in one pass, and hands runs of
 * text and paragraph ends to a sink. ParseRtf splits the input into braces, controls, hex bytes
 * and characters. Shown text from all of them meets in EmitText and gathers in run_ until the
 * character format changes. What a brace scopes (destination, character and paragraph format)
 * lives on the groups_ stack, while fonts, colours, waiting bytes and table cells are shared by
 * all groups. A paragraph mark is only noted in pendingEnd_ and sent once something follows it, so
 * a final \par adds no empty paragraph.
 */
#include "platform/richtext/RtfParser.h"

#include <algorithm>
#include <array>

// What a control word does.
enum class RtfWordKind : uint8_t {
    // Turns the current group to Destination::Skip. Groups inside it inherit that, so nothing in
    // them is shown until the closing brace brings back the outer state.
    SkipDestination,
    FontTable,
    ColourTable,
    RtfDocument,
    Binary,
    Unicode,
    FallbackCount,
    Ansi,
    AnsiCodePage,
    Mac,
    Pc,
    Pca,
    DefaultFont,
    // font table
    FontFamily,
    CharacterSet,
    FontCodePage,
    // colour table
    Red,
    Green,
    Blue,
    // characters
    Plain,
    Font,
    FontSize,
    Bold,
    Italic,
    Underline,
    UnderlineNone,
    StrikeOut,
    Hidden,
    Colour,
    // Set by \loch and \hich alike. Together with DoubleByteRun it decides in Resolve whether a
    // run takes the associated bold, italic and size.
    SingleByteRun,
    DoubleByteRun,
    // Kept apart from Bold and Italic, since a run can give both sets and its double-byte flag
    // picks between them only when the run is resolved.
    AssociatedBold,
    AssociatedItalic,
    AssociatedFontSize,
    // paragraphs
    ParagraphDefaults,
    Align,
    LeftIndent,
    RightIndent,
    FirstLineIndent,
    SpaceBefore,
    SpaceAfter,
    TabPosition,
    // Puts no stop by itself: it sets the kind that the next TabPosition takes.
    TabKind,
    BarTab,
    // tables
    RowDefaults,
    CellRight,
    RowLeft,
    RowGap,
    InTable,
    CellEnd,
    RowEnd,
    // breaks and special characters
    ParagraphMark,
    // One UTF-16 unit, held in the table's Value. \line is such a character (U+2028) and not a
    // ParagraphMark, so it breaks the line and leaves the paragraph open.
    Character,
};

// One row of the word table. Name views a string literal, so the table owns no text and can be
// built and checked at compile time.
struct RtfControlWord {
    std::string_view Name;
    RtfWordKind Kind = RtfWordKind::SkipDestination;
    int32_t Value = 0;  // the character, alignment, family or tab kind the word stands for
};

namespace {

constexpr int32_t Family(RtfFontFamily family) {
    return static_cast<int32_t>(family);
}

// Destinations whose text is not shown, besides those marked \*.
// clang-format off
constexpr std::string_view kSkippedDestinations[] = {
    "aftncn", "aftnsep", "aftnsepc", "annotation", "atnauthor", "atndate", "atnid", "atnref",
    "author", "background", "bkmkend", "bkmkstart", "buptim", "colorschememapping", "comment",
    "company", "creatim", "datafield", "datastore", "do", "doccomm", "docvar", "falt", "fldinst",
    "filetbl", "fontemb", "fontfile", "footer", "footerf", "footerl", "footerr", "footnote",
    "formfield", "ftncn", "ftnsep", "ftnsepc", "generator", "header", "headerf", "headerl",
    "headerr", "hlinkbase", "info", "keywords", "latentstyles", "listoverridetable", "listpicture",
    "listtable", "mmathPr", "nonesttables", "nonshppict", "object", "objdata", "operator", "panose",
    "passwordhash", "pgdsctbl", "pict", "pn", "pntxta", "pntxtb", "printim", "private",
    "protusertbl", "revtbl", "revtim", "rsidtbl", "rxe", "shp", "shpinst", "shprslt", "sn", "sp",
    "stylesheet", "subject", "sv", "tc", "template", "themedata", "title", "txe", "userprops",
    "wgrffmtfilter", "xe", "xmlnstbl",
};
// clang-format on

using K = RtfWordKind;

// clang-format off
constexpr RtfControlWord kReadWords[] = {
    // Destinations read, and the document.
    {"rtf", K::RtfDocument}, {"colortbl", K::ColourTable}, {"fonttbl", K::FontTable},
    {"ansi", K::Ansi}, {"ansicpg", K::AnsiCodePage}, {"bin", K::Binary}, {"deff", K::DefaultFont},
    {"mac", K::Mac}, {"pc", K::Pc}, {"pca", K::Pca}, {"u", K::Unicode}, {"uc", K::FallbackCount},
    // Fonts and colours.
    {"fbidi", K::FontFamily, Family(RtfFontFamily::Nil)},
    {"fdecor", K::FontFamily, Family(RtfFontFamily::Decor)},
    {"fmodern", K::FontFamily, Family(RtfFontFamily::Modern)},
    {"fnil", K::FontFamily, Family(RtfFontFamily::Nil)},
    {"froman", K::FontFamily, Family(RtfFontFamily::Roman)},
    {"fscript", K::FontFamily, Family(RtfFontFamily::Script)},
    {"fswiss", K::FontFamily, Family(RtfFontFamily::Swiss)},
    {"ftech", K::FontFamily, Family(RtfFontFamily::Tech)}, {"fcharset", K::CharacterSet},
    {"cpg", K::FontCodePage}, {"red", K::Red}, {"green", K::Green}, {"blue", K::Blue},
    // Characters.
    {"plain", K::Plain}, {"f", K::Font}, {"fs", K::FontSize}, {"b", K::Bold}, {"i", K::Italic},
    {"strike", K::StrikeOut}, {"striked", K::StrikeOut}, {"v", K::Hidden}, {"cf", K::Colour},
    {"ul", K::Underline}, {"uld", K::Underline}, {"uldash", K::Underline},
    {"uldashd", K::Underline}, {"uldashdd", K::Underline}, {"uldb", K::Underline},
    {"ulhwave", K::Underline}, {"ulldash", K::Underline}, {"ulth", K::Underline},
    {"ulthd", K::Underline}, {"ulthdash", K::Underline}, {"ulthdashd", K::Underline},
    {"ulthdashdd", K::Underline}, {"ulthldash", K::Underline}, {"ululdbwave", K::Underline},
    {"ulw", K::Underline}, {"ulwave", K::Underline}, {"ulnone", K::UnderlineNone},
    {"loch", K::SingleByteRun}, {"hich", K::SingleByteRun}, {"dbch", K::DoubleByteRun},
    {"ab", K::AssociatedBold}, {"ai", K::AssociatedItalic}, {"afs", K::AssociatedFontSize},
    // Paragraphs.
    {"pard", K::ParagraphDefaults}, {"ql", K::Align, Qt::AlignLeft},
    {"qc", K::Align, Qt::AlignHCenter}, {"qr", K::Align, Qt::AlignRight},
    {"qj", K::Align, Qt::AlignJustify}, {"li", K::LeftIndent}, {"ri", K::RightIndent},
    {"fi", K::FirstLineIndent}, {"sb", K::SpaceBefore}, {"sa", K::SpaceAfter},
    {"tx", K::TabPosition}, {"tqr", K::TabKind, QTextOption::RightTab},
    {"tqc", K::TabKind, QTextOption::CenterTab}, {"tqdec", K::TabKind, QTextOption::DelimiterTab},
    {"tb", K::BarTab},
    // Tables.
    {"trowd", K::RowDefaults}, {"cellx", K::CellRight}, {"trleft", K::RowLeft},
    {"trgaph", K::RowGap}, {"intbl", K::InTable}, {"cell", K::CellEnd}, {"row", K::RowEnd},
    // Breaks and special characters.
    {"par", K::ParagraphMark}, {"sect", K::ParagraphMark}, {"page", K::ParagraphMark},
    {"line", K::Character, 0x2028}, {"tab", K::Character, '\t'},
    {"nestcell", K::Character, '\t'},
    {"emdash", K::Character, 0x2014}, {"endash", K::Character, 0x2013},
    {"emspace", K::Character, 0x2003}, {"enspace", K::Character, 0x2002},
    {"qmspace", K::Character, 0x2005}, {"bullet", K::Character, 0x2022},
    {"lquote", K::Character, 0x2018}, {"rquote", K::Character, 0x2019},
    {"ldblquote", K::Character, 0x201C}, {"rdblquote", K::Character, 0x201D},
    {"zwj", K::Character, 0x200D}, {"zwnj", K::Character, 0x200C},
    {"ltrmark", K::Character, 0x200E}, {"rtlmark", K::Character, 0x200F},
};
// clang-format on

// Every control word known, sorted by name.
constexpr auto kWords = [] {
    // Both lists are joined and sorted while compiling, so a new word can go anywhere in either
    // list. The sort is what lets kFirstLetterStarts describe each letter's words as one unbroken
    // range.
    std::array<RtfControlWord, std::size(kSkippedDestinations) + std::size(kReadWords)> words{};
    std::size_t i = 0;
    for (std::string_view name : kSkippedDestinations) words[i++] = {name, K::SkipDestination};
    for (const RtfControlWord& word : kReadWords) words[i++] = word;
    std::sort(words.begin(), words.end(),
              [](const RtfControlWord& a, const RtfControlWord& b) { return a.Name < b.Name; });
    return words;
}();

// Comparing neighbours is enough because the table is sorted. A name in both lists would be found
// with whichever kind the sort happened to put first.
static_assert(std::adjacent_find(kWords.begin(), kWords.end(),
                                 [](const auto& a, const auto& b) { return a.Name == b.Name; }) ==
                  kWords.end(),
              "each control word once");

// FindWord turns the first letter into an index from 0 to 25. A name with another first character
// would lie outside the letter ranges and not be found.
static_assert(std::all_of(kWords.begin(), kWords.end(),
                          [](const auto& word) {
                              return !word.Name.empty() && word.Name[0] >= 'a' &&
                                     word.Name[0] <= 'z';
                          }),
              "each control word begins with a small letter");

// Where the words of each first letter begin in kWords ('a' to 'z', and one past the end).
constexpr auto kFirstLetterStarts = [] {
    // A letter's words run from its own entry to the next one's, which is why there are 27 entries
    // for 26 letters. No word begins with y, so its entry equals that of z and the range is empty.
    std::array<uint16_t, 27> starts{};
    std::size_t i = 0;
    for (char letter = 'a'; letter <= 'z'; ++letter) {
        while (i < kWords.size() && kWords[i].Name[0] < letter) ++i;
        starts[letter - 'a'] = static_cast<uint16_t>(i);
    }
    starts[26] = static_cast<uint16_t>(kWords.size());
    return starts;
}();

// Looks only through the words that share the first letter, and compares the exact case. Returns
// null for an unknown name, which ControlWord still counts as fallback before it ignores it.
const RtfControlWord* FindWord(std::string_view name) {
    if (name.empty() || name[0] < 'a' || name[0] > 'z') return nullptr;
    const std::size_t letter = name[0] - 'a';
    const RtfControlWord* end = kWords.data() + kFirstLetterStarts[letter + 1];
    for (const RtfControlWord* word = kWords.data() + kFirstLetterStarts[letter]; word != end;
         ++word) {
        if (word->Name.size() == name.size() && word->Name == name) return word;
    }
    return nullptr;
}

// At 1440 twips an inch, 22 * 1440 = 31680. Indents, spacing, cell edges and tab stops are clamped
// to this, so sums such as a cell edge plus the row gap stay far from overflowing.
constexpr int32_t kMaxTwips = 31680;  // 22 inches
// 1638 points.
constexpr int32_t kMaxHalfPoints = 3276;
constexpr int32_t kDefaultHalfPoints = 24;  // 12 points, where a document gives no size
// These limits bound what one document can make the parser keep. Fonts and colours beyond them are
// dropped, a longer font name is cut, and reading goes on.
constexpr int kMaxFonts = 4096;
constexpr int kMaxColours = 4096;
constexpr int kMaxFontNameLength = 256;
constexpr int kMaxFallbackCount = 16;

// ASCII letters only, so ReadControlWord can narrow each one to char without loss.
bool IsLetter(char16_t c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool IsDigit(char16_t c) {
    return c >= '0' && c <= '9';
}

int HexValue(char16_t c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool IsBlank(char16_t c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// A character a text document must not take as text: line ends and separators that would
// start a paragraph of their own, frame markers, object placeholders and other controls.
bool IsUnsafeInText(char16_t c) {
    return (c < 0x20 && c != '\t') || c == 0x2029 || c == 0xFDD0 || c == 0xFDD1 || c == 0xFFFC;
}

int32_t Clamp(int32_t value, int32_t low, int32_t high) {
    return std::clamp(value, low, high);
}

// Justified text counts as left-aligned here, so such a cell gets a left tab stop at its left
// edge.
bool IsLeftAligned(Qt::Alignment alignment) {
    return !(alignment & (Qt::AlignRight | Qt::AlignHCenter));
}

// The font's name when the document names only a family (a body \fswiss, as report markup
// writes it).
QString FamilyFontName(RtfFontFamily family) {
    switch (family) {
        case RtfFontFamily::Swiss:
            return QStringLiteral("Arial");
        case RtfFontFamily::Roman:
            return QStringLiteral("Times New Roman");
        case RtfFontFamily::Modern:
            return QStringLiteral("Courier New");
        default:
            // With no name, Resolve still passes on the family, and the choice of font is left to
            // the sink.
            return {};
    }
}

// Font numbers of the fonts a body family word stands for, apart from the document's own.
constexpr int32_t kFamilyFontBase = -100;

}  // namespace

RtfParser::RtfParser(RtfSink& sink) : sink_(sink) {}

// Takes a fragment such as {\b text} as well as a whole {\rtf1 ...} document; wholeDocument_ tells
// the two apart later. Leading blanks are allowed.
bool RtfParser::IsRtf(QStringView text) {
    qsizetype i = 0;
    while (i < text.size() && IsBlank(text[i].unicode())) ++i;
    return i + 1 < text.size() && text[i] == u'{' && text[i + 1] == u'\\';
}

// text_ points into the caller's characters without copying them, so they must stay in place until
// this returns.
void RtfParser::Parse(QStringView text) {
    text_ = reinterpret_cast<const char16_t*>(text.utf16());
    size_ = text.size();
    pos_ = 0;
    groups_.clear();
    // A base state below the document's own group, which CloseGroup leaves in place, so State()
    // has an entry to give even for text outside braces.
    groups_.emplace_back();
    if (IsRtf(text)) {
        ParseRtf();
    } else {
        ParsePlainText();
    }
}

void RtfParser::ParseRtf() {
    const qsizetype n = size_;
    const char16_t* text = text_;
    // Whatever follows the brace that closes the outermost group is not read.
    while (pos_ < n && !documentEnded_) {
        const char16_t c = text[pos_];
        // Handled before the flush below, so that neighbouring escapes gather in bytes_ and are
        // decoded together. In code page 932, \'82\'a0 is the single character U+3042; decoded one
        // byte at a time it would be lost.
        if (c == '\\' && pos_ + 1 < n && text[pos_ + 1] == u'\'') {
            pos_ += 2;
            ReadHexByte();
            continue;
        }
        if (!bytes_.isEmpty()) {
            // A double-byte character whose second byte, in the ASCII range that trail bytes
            // take, was written as itself.
            if (trailByteDue_ && c >= 0x40 && c <= 0x7E && c != '\\' && c != '{' && c != '}') {
                bytes_.append(static_cast<char>(c));
                trailByteDue_ = false;
                ++pos_;
                continue;
            }
            // Waiting bytes go out before the next token is acted on, so they get the format and
            // destination they were read under. In the font table this also puts them into the
            // name before its semicolon closes the entry.
            FlushBytes();
        }
        switch (c) {
            case '{':
                ++pos_;
                OpenGroup();
                break;
            case '}':
                ++pos_;
                CloseGroup();
                break;
            case '\\':
                ReadControl();
                break;
            case '\r':
            // Bare line ends only wrap the RTF source and are no text. A backslash before one
            // makes it a paragraph mark, in ReadControl.
            case '\n':
                ++pos_;
                break;
            default:
                ReadCharacters();
                break;
        }
    }
    FinishDocument();
}

// Uses the same run and paragraph steps as RTF, with the base state's default formats. A line ends
// at \r\n, \r or \n.
void RtfParser::ParsePlainText() {
    const qsizetype n = size_;
    const char16_t* text = text_;
    while (pos_ < n) {
        const qsizetype start = pos_;
        while (pos_ < n && text[pos_] != u'\r' && text[pos_] != u'\n') ++pos_;
        if (pos_ > start) EmitText(QStringView(text + start, pos_ - start));
        if (pos_ < n) {
            if (text[pos_] == u'\r' && pos_ + 1 < n && text[pos_ + 1] == u'\n') ++pos_;
            ++pos_;
            ParagraphMark();
        }
    }
    // Sends the mark still waiting, unlike at the end of RTF: "a\n" gives two paragraphs, "a" and
    // an empty one, while "a" gives one.
    OpenParagraph();  // the line after the last line end, empty or not
    FinishDocument();
}

void RtfParser::OpenGroup() {
    fallbackToSkip_ = 0;
    // groups_ also holds the base state, so kMaxGroupDepth real groups fit. Deeper ones are only
    // counted, to keep the closing braces matched, and share the state of the deepest group kept.
    if (static_cast<int>(groups_.size()) > kMaxGroupDepth) {
        ++overflowDepth_;
        return;
    }
    // The inner group starts as a copy of the outer one, so whatever changes inside it ends with
    // its closing brace.
    GroupState inner = groups_.back();
    groups_.push_back(std::move(inner));
}

void RtfParser::CloseGroup() {
    fallbackToSkip_ = 0;
    if (overflowDepth_ > 0) {
        --overflowDepth_;
        return;
    }
    if (groups_.size() <= 1) return;  // a stray brace before the document
    // Stores an entry that ends without a semicolon. After one that had it, entryFont_ is already
    // -1 and nothing is stored twice.
    if (State().Where == Destination::FontTable) FinishFontEntry();
    // The flag is checked so that closing the table right after a semicolon does not add an empty
    // colour at the end.
    if (State().Where == Destination::ColourTable && entryHasColour_) FinishColourEntry();
    // Two entries are the base state and the outermost group.
    if (groups_.size() == 2) {
        documentEnded_ = true;  // the outermost group keeps its state for the last paragraph
        return;
    }
    groups_.pop_back();
}

void RtfParser::ReadControl() {
    ++pos_;  // the backslash
    // A lone backslash at the end of the input is dropped.
    if (pos_ >= size_) return;
    const char16_t c = text_[pos_];
    if (IsLetter(c)) {
        ReadControlWord();
    } else if (c == '\'') {
        ++pos_;
        ReadHexByte();
    } else {
        ++pos_;
        if (c == '\r' || c == '\n') {
            ControlWord("par", false, 0);
        } else {
            ControlSymbol(c);
        }
    }
}

void RtfParser::ReadControlWord() {
    const qsizetype n = size_;
    std::array<char, 32> name{};
    std::size_t length = 0;
    while (pos_ < n && IsLetter(text_[pos_])) {
        // Letters past the 32nd are still consumed, so that they do not show up as text.
        if (length < name.size()) name[length++] = static_cast<char>(text_[pos_]);
        ++pos_;
    }
    // A longer name keeps its first 32 letters, which match no control word.
    bool negative = false;
    // A minus sign belongs to the word only when a digit follows; otherwise it stays in the input
    // as text.
    if (pos_ + 1 < n && text_[pos_] == u'-' && IsDigit(text_[pos_ + 1])) {
        negative = true;
        ++pos_;
    }
    bool hasParameter = false;
    int64_t value = 0;
    while (pos_ < n && IsDigit(text_[pos_])) {
        hasParameter = true;
        // Digits stop counting once the value reaches 2^32 but are still consumed. The largest
        // result is (2^32 - 1) * 10 + 9, well within 64 bits, and the clamp below brings it into
        // 32.
        if (value < (int64_t{1} << 32)) value = value * 10 + (text_[pos_] - '0');
        ++pos_;
    }
    if (pos_ < n && text_[pos_] == u' ') ++pos_;  // the delimiter belongs to the word
    if (negative) value = -value;
    value = std::clamp<int64_t>(value, INT32_MIN, INT32_MAX);
    ControlWord(std::string_view(name.data(), length), hasParameter, static_cast<int32_t>(value));
}

void RtfParser::ReadHexByte() {
    int value = 0;
    int digits = 0;
    while (digits < 2 && pos_ < size_) {
        const int digit = HexValue(text_[pos_]);
        if (digit < 0) break;
        value = value * 16 + digit;
        ++pos_;
        ++digits;
    }
    if (digits < 2) return;  // a bad escape is dropped, the text after it kept
    // A whole \'xx escape counts as one fallback character.
    if (SkipFallback()) return;
    const Destination where = State().Where;
    if (where != Destination::Text && where != Destination::FontTable) return;
    int32_t codePage = documentCodePage_;
    // In the font table the entry being read decides the code page, as its name may be written in
    // its own character set. 0 means that no code page was given, so the document's is used.
    if (where == Destination::FontTable) {
        if (entry_.CodePage != 0) codePage = entry_.CodePage;
    } else {
        codePage = CodePageOfFont(State().Characters.Font);
    }
    // Bytes are decoded with one code page at a time, so a font change between them closes the
    // batch.
    if (!bytes_.isEmpty() && codePage != bytesCodePage_) FlushBytes();
    bytesCodePage_ = codePage;
    const auto byte = static_cast<uint8_t>(value);
    bytes_.append(static_cast<char>(byte));
    // A byte that completes a pair is not tested as a lead byte, since trail bytes can have the
    // same values as lead bytes.
    trailByteDue_ = !trailByteDue_ && RtfCodePages::IsLeadByte(codePage, byte);
}

void RtfParser::ControlSymbol(char16_t symbol) {
    if (symbol == '*') {
        // Handled before the fallback count, and whatever word comes next, so every destination
        // marked \* is skipped, even one whose name the table knows.
        State().Where = Destination::Skip;
        return;
    }
    if (SkipFallback()) return;
    switch (symbol) {
        case '\\':
        case '{':
        case '}':
            Character(symbol);
            break;
        case '~':
            Character(0x00A0);
            break;
        case '-':
            Character(0x00AD);
            break;
        case '_':
            Character(0x2011);
            break;
        default:
            break;  // \: \| and symbols without meaning
    }
}

void RtfParser::ControlWord(std::string_view name, bool hasParameter, int32_t parameter) {
    const RtfControlWord* word = FindWord(name);
    // Comes before the fallback and skip checks, because raw data may hold braces and backslashes
    // that must not be read as syntax, also inside a skipped picture. The length is cut to what is
    // left of the input.
    if (word != nullptr && word->Kind == RtfWordKind::Binary) {
        // The data follows the delimiter; it counts as one fallback character.
        const qsizetype length = hasParameter ? std::max(parameter, 0) : 0;
        pos_ += std::min(length, size_ - pos_);
        SkipFallback();
        return;
    }
    if (SkipFallback() || word == nullptr) return;
    GroupState& state = State();
    if (state.Where == Destination::Skip) return;
    // \b and \b1 switch on, \b0 switches off.
    const bool on = !hasParameter || parameter != 0;
    // The words in this first switch act in the text, the font table and the colour table alike.
    // The code page and default font set here belong to the whole document and outlast the group.
    switch (word->Kind) {
        case RtfWordKind::SkipDestination:
            state.Where = Destination::Skip;
            return;
        case RtfWordKind::FontTable:
            state.Where = Destination::FontTable;
            return;
        case RtfWordKind::ColourTable:
            state.Where = Destination::ColourTable;
            return;
        case RtfWordKind::Unicode:
            if (hasParameter) {
                EmitUnicode(parameter);
                fallbackToSkip_ = state.FallbackCount;
            }
            return;
        case RtfWordKind::FallbackCount:
            state.FallbackCount = Clamp(parameter, 0, kMaxFallbackCount);
            return;
        case RtfWordKind::RtfDocument:
            wholeDocument_ = true;
            return;
        case RtfWordKind::Ansi:
            // The last of these words wins, so \ansicpg has its effect when it follows \ansi, as
            // in \ansi\ansicpg1251.
            documentCodePage_ = RtfCodePages::kAnsi;
            return;
        case RtfWordKind::AnsiCodePage:
            if (parameter > 0 && parameter < 65536) documentCodePage_ = parameter;
            return;
        case RtfWordKind::Mac:
            documentCodePage_ = 10000;
            return;
        case RtfWordKind::Pc:
            documentCodePage_ = 437;
            return;
        case RtfWordKind::Pca:
            documentCodePage_ = 850;
            return;
        case RtfWordKind::DefaultFont:
            defaultFont_ = std::max(parameter, 0);
            return;
        default:
            break;
    }
    switch (state.Where) {
        case Destination::FontTable:
            FontTableWord(*word, parameter);
            return;
        case Destination::ColourTable:
            if (word->Kind == RtfWordKind::Red) red_ = Clamp(parameter, 0, 255);
            if (word->Kind == RtfWordKind::Green) green_ = Clamp(parameter, 0, 255);
            if (word->Kind == RtfWordKind::Blue) blue_ = Clamp(parameter, 0, 255);
            // Tells black, written \red0\green0\blue0;, from an empty entry, which stands for the
            // default colour.
            entryHasColour_ = entryHasColour_ || word->Kind == RtfWordKind::Red ||
                              word->Kind == RtfWordKind::Green || word->Kind == RtfWordKind::Blue;
            return;
        default:
            break;
    }
    CharacterState& characters = state.Characters;
    RtfParagraphFormat& paragraph = state.Paragraph;
    switch (word->Kind) {
        case RtfWordKind::FontFamily:
            characters.Font = FamilyFont(static_cast<RtfFontFamily>(word->Value));
            break;
        case RtfWordKind::Plain:
            // Resets the characters only; alignment, indents and tab stops wait for \pard.
            characters = CharacterState();
            break;
        case RtfWordKind::Font:
            // Numbers from the document are kept at 0 or above, apart from the negative ones that
            // FamilyFont gives out.
            if (hasParameter) characters.Font = std::max(parameter, 0);
            break;
        case RtfWordKind::FontSize:
            // \fs0 stores 0, which Resolve takes as no size given.
            characters.HalfPoints = hasParameter ? Clamp(parameter, 0, kMaxHalfPoints) : 24;
            break;
        case RtfWordKind::Bold:
            characters.Bold = on;
            break;
        case RtfWordKind::Italic:
            characters.Italic = on;
            break;
        case RtfWordKind::Underline:
            characters.Underline = on;
            break;
        case RtfWordKind::UnderlineNone:
            characters.Underline = false;
            break;
        case RtfWordKind::StrikeOut:
            characters.StrikeOut = on;
            break;
        case RtfWordKind::Hidden:
            characters.Hidden = on;
            break;
        case RtfWordKind::Colour:
            characters.Colour = std::max(parameter, 0);
            break;
        case RtfWordKind::SingleByteRun:
            characters.DoubleByte = false;
            break;
        case RtfWordKind::DoubleByteRun:
            characters.DoubleByte = true;
            break;
        case RtfWordKind::AssociatedBold:
            // Three states: 1 and 0 are given values, and a negative one means the run gave none,
            // so that \ab0 can switch off a bold set by \b.
            characters.AssociatedBold = on ? 1 : 0;
            break;
        case RtfWordKind::AssociatedItalic:
            characters.AssociatedItalic = on ? 1 : 0;
            break;
        case RtfWordKind::AssociatedFontSize:
            characters.AssociatedHalfPoints =
                hasParameter ? Clamp(parameter, 0, kMaxHalfPoints) : kDefaultHalfPoints;
            break;
        case RtfWordKind::ParagraphDefaults:
            paragraph = RtfParagraphFormat();
            state.InTable = false;
            nextTabType_ = QTextOption::LeftTab;
            break;
        case RtfWordKind::RowDefaults:
            // The row layout is not scoped by groups and RowEnd leaves it alone, so a row without
            // its own \trowd takes the layout of the row before.
            row_ = TableRow();
            break;
        case RtfWordKind::CellRight:
            if (row_.CellRights.size() < kMaxTabStops) {
                row_.CellRights.push_back(Clamp(parameter, -kMaxTwips, kMaxTwips));
            }
            break;
        case RtfWordKind::RowLeft:
            row_.Left = Clamp(parameter, -kMaxTwips, kMaxTwips);
            break;
        case RtfWordKind::RowGap:
            row_.Gap = Clamp(parameter, 0, kMaxTwips);
            break;
        case RtfWordKind::InTable:
            state.InTable = true;
            break;
        case RtfWordKind::CellEnd:
            CellEnd();
            break;
        case RtfWordKind::RowEnd:
            RowEnd();
            break;
        case RtfWordKind::Align:
            paragraph.Alignment = Qt::Alignment(word->Value);
            break;
        case RtfWordKind::LeftIndent:
            paragraph.LeftIndent = Clamp(parameter, -kMaxTwips, kMaxTwips);
            break;
        case RtfWordKind::RightIndent:
            paragraph.RightIndent = Clamp(parameter, -kMaxTwips, kMaxTwips);
            break;
        case RtfWordKind::FirstLineIndent:
            paragraph.FirstLineIndent = Clamp(parameter, -kMaxTwips, kMaxTwips);
            break;
        case RtfWordKind::SpaceBefore:
            paragraph.SpaceBefore = Clamp(parameter, 0, kMaxTwips);
            break;
        case RtfWordKind::SpaceAfter:
            paragraph.SpaceAfter = Clamp(parameter, 0, kMaxTwips);
            break;
        case RtfWordKind::TabKind:
            nextTabType_ = static_cast<QTextOption::TabType>(word->Value);
            break;
        case RtfWordKind::BarTab:
            // A bar tab adds no stop; it only drops a kind set before it.
            nextTabType_ = QTextOption::LeftTab;
            break;
        case RtfWordKind::TabPosition:
            if (paragraph.TabStops.size() < kMaxTabStops) {
                paragraph.TabStops.append({Clamp(parameter, 0, kMaxTwips), nextTabType_});
            }
            // A kind holds for one stop: \tqr\tx5000\tx7000 gives a right stop at 5000 and a left
            // one at 7000.
            nextTabType_ = QTextOption::LeftTab;
            break;
        case RtfWordKind::ParagraphMark:
            ParagraphMark();
            break;
        case RtfWordKind::Character:
            EmitCharacter(static_cast<char16_t>(word->Value));
            break;
        default:
            break;
    }
}

// Other words, such as bold or a size, have no effect in the font table.
void RtfParser::FontTableWord(const RtfControlWord& word, int32_t parameter) {
    switch (word.Kind) {
        case RtfWordKind::Font:
            // A new number also closes the entry before it, for tables that leave out the
            // semicolon.
            FinishFontEntry();
            entryFont_ = std::max(parameter, 0);
            break;
        case RtfWordKind::FontFamily:
            entry_.Family = static_cast<RtfFontFamily>(word.Value);
            break;
        case RtfWordKind::CharacterSet:
            entry_.CodePage = RtfCodePages::FromCharacterSet(parameter);
            break;
        case RtfWordKind::FontCodePage:
            if (parameter > 0 && parameter < 65536) entry_.CodePage = parameter;
            break;
        default:
            break;
    }
}

void RtfParser::ReadCharacters() {
    const qsizetype n = size_;
    const qsizetype start = pos_;
    // Plain text is taken in one piece up to the next syntax character or line end. ParseRtf has
    // already ruled those out for the first character, so the loop moves on by at least one.
    if (fallbackToSkip_ == 0 && State().Where == Destination::Text) {
        while (pos_ < n) {
            const char16_t c = text_[pos_];
            if (c == '\\' || c == '{' || c == '}' || c == '\r' || c == '\n') break;
            ++pos_;
        }
        EmitText(QStringView(text_ + start, pos_ - start));
        return;
    }
    // One character at a time, because a semicolon ends a font or colour entry and each fallback
    // character has to be counted.
    const char16_t c = text_[pos_];
    ++pos_;
    if (!SkipFallback()) Character(c);
}

// Routes a single character by destination. In the colour table only the semicolon matters, as the
// values come from control words.
void RtfParser::Character(char16_t c) {
    switch (State().Where) {
        case Destination::Text:
            EmitCharacter(c);
            break;
        case Destination::FontTable:
            if (c == ';') {
                FinishFontEntry();
            } else if (entry_.Name.size() < kMaxFontNameLength) {
                entry_.Name.append(QChar(c));
            }
            break;
        case Destination::ColourTable:
            if (c == ';') FinishColourEntry();
            break;
        case Destination::Skip:
            break;
    }
}

void RtfParser::EmitText(QStringView text) {
    switch (State().Where) {
        case Destination::Text:
            break;
        case Destination::FontTable:
            entry_.Name.append(text.left(kMaxFontNameLength - entry_.Name.size()));
            return;
        default:
            return;
    }
    EndLoneHalf();  // text that is not its low half follows a high half
    // Checked before the cell step, so hidden text neither opens a row nor adds tabs.
    if (State().Characters.Hidden) return;
    if (InTableRow()) TabToCell();
    // Declared out here because text may become a view of it and is used after the block that
    // fills it.
    QString cleaned;
    const bool safe =
        std::none_of(text.begin(), text.end(), [](QChar c) { return IsUnsafeInText(c.unicode()); });
    if (!safe) {
        for (const QChar c : text) {
            if (c.unicode() == 0x2029) {
                cleaned.append(QChar(0x2028));
            } else if (!IsUnsafeInText(c.unicode())) {
                cleaned.append(c);
            }
        }
        text = cleaned;
    }
    AppendToRun(text);
}

// Takes text as it is, without the hidden, cell and clean-up steps of EmitText. TabToCell and
// ParagraphMark use it for their own tabs and line breaks.
void RtfParser::AppendToRun(QStringView text) {
    if (text.isEmpty()) return;
    // Compares the unresolved states, so fonts and colours are looked up once for each run and not
    // for each piece of text.
    if (!(State().Characters == runState_)) {
        FlushRun();
        runState_ = State().Characters;
    }
    // Must come before the append: it may end the previous paragraph, or put a line break in front
    // of this text.
    OpenParagraph();
    run_.append(text);
}

// cells_.Open keeps a row going when \pard has cleared the \intbl flag between its cells.
bool RtfParser::InTableRow() {
    return State().InTable || cells_.Open;
}

// Writes the tabs that bring the line to the current cell, just before its first text. If cell 0
// has text and cells 1 and 2 are empty, text in cell 3 gets three tabs at once; empty cells at the
// row's end get none.
void RtfParser::TabToCell() {
    cells_.Open = true;
    if (cells_.Cell == 0 && !IsLeftAligned(State().Paragraph.Alignment)) {
        // A centred or right-aligned first cell needs a stop of its own, and so one tab more on
        // each line of the row. The flag holds until the row ends and makes RowParagraph start its
        // stops at cell 0.
        cells_.FirstCellHasStop = true;
    }
    const int tabs = cells_.Cell + (cells_.FirstCellHasStop ? 1 : 0);
    if (tabs > cells_.TabsOnLine) {
        AppendToRun(QString(tabs - cells_.TabsOnLine, QLatin1Char('\t')));
        cells_.TabsOnLine = tabs;
    }
}

void RtfParser::CellEnd() {
    if (State().Where != Destination::Text) return;
    cells_.Open = true;
    const Qt::Alignment alignment = State().Paragraph.Alignment;
    if (cells_.Cell == 0 && !IsLeftAligned(alignment)) cells_.FirstCellHasStop = true;
    // Records the alignment in force at the end of the cell, one entry for each cell, to be
    // matched with the cell edges by index in RowParagraph.
    if (cells_.Alignments.size() < kMaxTabStops) cells_.Alignments.push_back(alignment);
    ++cells_.Cell;
}

void RtfParser::RowEnd() {
    if (State().Where != Destination::Text) return;
    if (!InTableRow()) {
        ParagraphMark();  // a row of nothing ends a paragraph as it stands
        return;
    }
    EndLoneHalf();
    FlushRun();
    // Sends the end of the paragraph before when this row wrote no text; otherwise AppendToRun has
    // done so already.
    OpenParagraph();
    // The row becomes one paragraph, with a tab stop for each column. The mark's format is
    // resolved now, as the state may change before it is sent.
    pendingEnd_ = PendingEnd{RowParagraph(), Resolve(State().Characters)};
    cells_ = RowCells();
}

RtfParagraphFormat RtfParser::RowParagraph() const {
    RtfParagraphFormat paragraph;
    paragraph.LeftIndent = Clamp(row_.Left + row_.Gap, -kMaxTwips, kMaxTwips);
    // Only cells that have both an alignment and a right edge get a stop.
    const std::size_t count = std::min(cells_.Alignments.size(), row_.CellRights.size());
    for (std::size_t i = cells_.FirstCellHasStop ? 0 : 1; i < count; ++i) {
        // A cell starts where the one before it ends. With \trgaph108, \cellx3000 and \cellx6000,
        // the second cell's stop is 3000 + 108 = 3108 if left-aligned, 6000 - 108 = 5892 if
        // right-aligned, and (3000 + 6000) / 2 = 4500 if centred.
        const int32_t left = i == 0 ? row_.Left : row_.CellRights[i - 1];
        const int32_t right = row_.CellRights[i];
        RtfTabStop stop{left + row_.Gap, QTextOption::LeftTab};
        if (cells_.Alignments[i] & Qt::AlignRight) {
            stop = {right - row_.Gap, QTextOption::RightTab};
        } else if (cells_.Alignments[i] & Qt::AlignHCenter) {
            stop = {(left + right) / 2, QTextOption::CenterTab};
        }
        stop.Position = Clamp(stop.Position, 0, kMaxTwips);
        paragraph.TabStops.append(stop);
    }
    return paragraph;
}

void RtfParser::EmitCharacter(char16_t c) {
    EmitText(QStringView(&c, 1));
}

void RtfParser::EmitUnicode(int32_t value) {
    constexpr char16_t kReplacement = 0xFFFD;
    if (value < -32768 || value > 65535) {
        EmitCharacter(kReplacement);
        return;
    }
    const auto unit = static_cast<char16_t>(value < 0 ? value + 65536 : value);  // signed 16-bit
    if (QChar::isHighSurrogate(unit)) {
        EndLoneHalf();
        highHalf_ = unit;  // its low half is due next
        return;
    }
    if (QChar::isLowSurrogate(unit) && highHalf_ != 0) {
        const char16_t pair[2] = {highHalf_, unit};
        // Cleared first, or EmitText would take the half for a lone one and put U+FFFD before the
        // pair.
        highHalf_ = 0;
        EmitText(QStringView(pair, 2));
        return;
    }
    EmitCharacter(QChar::isLowSurrogate(unit) ? kReplacement : unit);
}

void RtfParser::EndLoneHalf() {
    if (highHalf_ == 0) return;
    // Cleared before the replacement is sent, because EmitText calls this method again and would
    // otherwise never return.
    highHalf_ = 0;
    EmitCharacter(0xFFFD);
}

void RtfParser::ParagraphMark() {
    if (State().Where != Destination::Text) return;
    EndLoneHalf();
    if (InTableRow()) {
        // A cell's paragraphs stay with its row: the next one goes on after a line break,
        // in the cell's column.
        cells_.Open = true;
        // Sent past EmitText, which would put the cell's tabs in front of the break.
        AppendToRun(QStringView(u"\u2028"));
        // The new line has no tabs yet, so the next text is brought to the cell's column again.
        cells_.TabsOnLine = 0;
        return;
    }
    // The run goes out before the mark is noted, so that its text reaches the sink ahead of its
    // paragraph's end.
    FlushRun();
    OpenParagraph();  // a mark right after a mark ends an empty paragraph
    pendingEnd_ = PendingEnd{State().Paragraph, Resolve(State().Characters)};
}

// Ends the last paragraph without opening another, so even an empty input gives the sink one
// EndParagraph. A mark still waiting supplies the formats; without one they come from the current
// state.
void RtfParser::FinishDocument() {
    EndLoneHalf();
    FlushBytes();
    FlushRun();
    if (pendingEnd_) {
        sink_.EndParagraph(pendingEnd_->Paragraph, pendingEnd_->Mark);
    } else {
        sink_.EndParagraph(State().Paragraph, Resolve(State().Characters));
    }
    pendingEnd_.reset();
}

bool RtfParser::SkipFallback() {
    if (fallbackToSkip_ == 0) return false;
    --fallbackToSkip_;
    return true;
}

void RtfParser::FlushBytes() {
    if (bytes_.isEmpty()) return;
    const QString text = codePages_.Decode(bytes_, bytesCodePage_);
    bytes_.clear();
    trailByteDue_ = false;
    EmitText(text);
}

// An empty run is not sent, so the sink gets no Text call for an empty paragraph.
void RtfParser::FlushRun() {
    if (run_.isEmpty()) return;
    sink_.Text(run_, Resolve(runState_));
    run_.resize(0);  // keeps its room for the next run unless the sink shares it
}

void RtfParser::OpenParagraph() {
    if (!pendingEnd_) return;
    // The end sent by FinishDocument is counted in advance. If the limit were 3, two ends would go
    // out here and the third at the finish, with all later text joined to that last paragraph.
    if (paragraphs_ + 1 >= kMaxParagraphs) {
        run_.append(QChar(0x2028));  // the last paragraph goes on after a line break
    } else {
        sink_.EndParagraph(pendingEnd_->Paragraph, pendingEnd_->Mark);
        ++paragraphs_;
        sink_.StartParagraph();
    }
    pendingEnd_.reset();
}

void RtfParser::FinishFontEntry() {
    // When the table is full, a number already in it can still be given a new entry.
    if (entryFont_ >= 0 && (fonts_.size() < kMaxFonts || fonts_.contains(entryFont_))) {
        entry_.Name = entry_.Name.trimmed();
        fonts_.insert(entryFont_, entry_);
    }
    // -1 means no entry is open. Both fields are reset even when nothing was stored, so a name
    // without a number does not run into the next font.
    entryFont_ = -1;
    entry_ = Font();
}

void RtfParser::FinishColourEntry() {
    if (static_cast<int>(colours_.size()) < kMaxColours) {
        // In \colortbl;\red255; entry 0 has no colour and entry 1 is red, with the parts not given
        // at 0. Empty entries must be stored as well, since \cf counts them.
        colours_.push_back(entryHasColour_ ? std::optional<QRgb>(qRgb(red_, green_, blue_))
                                           : std::nullopt);
    }
    entryHasColour_ = false;
    red_ = green_ = blue_ = 0;
}

int32_t RtfParser::FamilyFont(RtfFontFamily family) {
    // Gives -100 less the family's value, below the numbers a document can use and the -1 for no
    // entry. The font is made at its first use and found again afterwards.
    const int32_t number = kFamilyFontBase - static_cast<int32_t>(family);
    if (!fonts_.contains(number)) fonts_.insert(number, Font{family, FamilyFontName(family), 0});
    return number;
}

int32_t RtfParser::CodePageOfFont(int32_t font) const {
    const Font* entry = FontOf(font);
    return entry != nullptr && entry->CodePage != 0 ? entry->CodePage : documentCodePage_;
}

// A number the table lacks falls back to the default font, and null is returned only if that is
// missing too. The pointer leads into fonts_, so it must not be kept across an insert.
const RtfParser::Font* RtfParser::FontOf(int32_t font) const {
    auto it = fonts_.constFind(font);
    if (it == fonts_.constEnd()) it = fonts_.constFind(defaultFont_);
    return it != fonts_.constEnd() ? &*it : nullptr;
}

// Turns numbers into names and colours when a run or mark is sent, so it goes by the tables as
// read up to then.
RtfCharacterFormat RtfParser::Resolve(const CharacterState& state) const {
    RtfCharacterFormat format;
    if (const Font* font = FontOf(state.Font)) {
        format.FontName = font->Name;
        format.Family = font->Family;
    }
    format.HalfPoints = state.HalfPoints;
    format.Bold = state.Bold;
    format.Italic = state.Italic;
    if (state.DoubleByte) {
        // Double-byte (Asian) text takes the associated bold, italic and size where the run
        // gives them, as LibreOffice writes them: {\dbch\afs28\ab text}.
        if (state.AssociatedHalfPoints > 0) format.HalfPoints = state.AssociatedHalfPoints;
        if (state.AssociatedBold >= 0) format.Bold = state.AssociatedBold != 0;
        if (state.AssociatedItalic >= 0) format.Italic = state.AssociatedItalic != 0;
    }
    // Only text with an \rtf word gets 12 points by default. A fragment's size stays 0, for not
    // given.
    if (format.HalfPoints == 0 && wholeDocument_) format.HalfPoints = kDefaultHalfPoints;
    format.Underline = state.Underline;
    format.StrikeOut = state.StrikeOut;
    // \cf0 and numbers past the table leave the colour unset, which means the default one.
    if (state.Colour > 0 && state.Colour < static_cast<int32_t>(colours_.size())) {
        format.Colour = colours_[state.Colour];
    }
    return format;
}
