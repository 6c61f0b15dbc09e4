#include "cards/model/CardReport.h"

#include <QSet>
#include <algorithm>
#include <atomic>
#include <exception>
#include <thread>
#include <utility>

#include "platform/base/FileSaving.h"
#include "platform/base/FreedMemory.h"
#include "platform/base/ParallelParts.h"
#include "platform/text/Cp1252.h"

#include "platform/resources/InterfaceTexts.h"
#include "platform/richtext/Rtf.h"
#include "platform/text/SharedFunctions.h"

namespace CardReport {
namespace {

constexpr int kKeywordSlots = 6;
constexpr int32_t kTextAreaText = 975;
constexpr int32_t kKeyPicturesText = 959;
constexpr int32_t kKeywordsText = 960;
constexpr int32_t kKeywordsLabelText = 823;
constexpr int32_t kCardNameText = 984;
// Each table column starts this many twips after the widest entry of the column before it.
constexpr double kColumnGap = 300;

const QString kParagraph = QStringLiteral("\\par ");
const QString kTab = QStringLiteral("\\tab ");
const QString kLine = QStringLiteral("\\line ");

QString Quoted(const QString& text) {
    QString doubled = text;
    doubled.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + doubled + QLatin1Char('"');
}

// Appends the text between double quotes, a double quote inside it doubled.
void AppendQuoted(QString& out, const QString& text) {
    out += QLatin1Char('"');
    if (text.contains(QLatin1Char('"'))) {
        for (const QChar c : text) {
            if (c == QLatin1Char('"')) out += c;
            out += c;
        }
    } else {
        out += text;
    }
    out += QLatin1Char('"');
}

QString KeywordLine(const Card& card) {
    QStringList texts;
    for (const QString& keyword : card.Keywords) {
        if (!keyword.isEmpty()) texts << keyword;
    }
    return texts.join(QStringLiteral(", "));
}

QString Value(const Card& card, int i) {
    return i < card.Values.size() ? card.Values[i] : QString();
}

QString Keyword(const Card& card, int slot) {
    return slot < card.Keywords.size() ? card.Keywords[slot] : QString();
}

const QString& NameOf(const Card& card) {
    return card.Name;
}

// The text textOf gives for each card, in the cards' order.
template <typename TextOf>
std::vector<QString> ColumnTexts(const std::vector<Card>& cards, TextOf textOf) {
    std::vector<QString> texts;
    texts.reserve(cards.size());
    for (const Card& card : cards) texts.push_back(textOf(card));
    return texts;
}

const QString kHead = QStringLiteral("{\\fswiss\\fs20");
// Each piece of a report holds this many cards, far fewer paragraphs than a reading takes.
constexpr size_t kCardsPerPiece = 1000;

// While a large report is written, the room of the cards already written goes back to the
// system each time this many pieces are done.
constexpr size_t kPiecesBetweenReturns = 10;

// The cards of a piece: [begin, end).
std::pair<size_t, size_t> PieceCards(size_t piece, size_t cards) {
    return {std::min(cards, piece * kCardsPerPiece), std::min(cards, (piece + 1) * kCardsPerPiece)};
}

// The texts of a report's or an export's pieces, kCardsPerPiece cards to each and at least one,
// written by several threads: writeCard(body, card) appends a card to its piece's body. The
// threads take the pieces in order, each the next one not taken, and each piece's cards go
// once it is written, let go by the calling thread while the others write on (the writers
// letting go of texts that the reading threads made would wait on each other for the heap's
// locks). The writers keep no more than a piece each and two more ahead of the letting go, so
// that the cards and the report are never both whole, also when the calling thread gets little
// time.
template <typename WriteCard>
std::vector<QString> PieceBodies(std::vector<Card>& cards, const WriteCard& writeCard) {
    const size_t pieces = std::max<size_t>((cards.size() + kCardsPerPiece - 1) / kCardsPerPiece, 1);
    std::vector<QString> bodies(pieces);
    std::vector<std::atomic<bool>> written(pieces);
    std::atomic<size_t> next{0};
    std::atomic<size_t> letGo{0};  // pieces whose cards have gone
    // The first failure a writer met; the pieces not yet written then stay unwritten.
    std::atomic<bool> failed{false};
    std::exception_ptr failure;
    const auto write = [&](size_t piece) {
        const auto [first, last] = PieceCards(piece, cards.size());
        for (size_t i = first; i < last; ++i) writeCard(bodies[piece], cards[i]);
        // The room the appending grew beyond the text goes: the bodies wait, all written, to be
        // taken over for showing.
        bodies[piece].squeeze();
    };
    const size_t threads = General::PartsFor(pieces, ReportPieces::kPiecesPerThread);
    const size_t ahead = threads + 2;
    std::jthread writing([&] {
        General::RunInParts(threads, threads, [&](size_t, size_t, size_t) {
            for (size_t piece = next++; piece < pieces; piece = next++) {
                for (size_t gone = letGo; piece >= gone + ahead; gone = letGo) letGo.wait(gone);
                if (!failed) {
                    try {
                        write(piece);
                    } catch (...) {
                        if (!failed.exchange(true)) failure = std::current_exception();
                    }
                }
                written[piece] = true;
                written[piece].notify_one();
            }
        });
    });
    for (size_t piece = 0; piece < pieces; ++piece) {
        written[piece].wait(false);
        const auto [first, last] = PieceCards(piece, cards.size());
        for (size_t i = first; i < last; ++i) cards[i] = Card();
        letGo = piece + 1;
        letGo.notify_all();
        // The cards' room lies in the arenas of the threads that read them, where the writers
        // mostly cannot take it: it goes back to the system as it comes free, so that the
        // pieces do not come on top of it.
        if ((piece + 1) % kPiecesBetweenReturns == 0) General::ReturnFreedMemory();
    }
    writing.join();
    if (failure) std::rethrow_exception(failure);
    return bodies;
}

}  // namespace

int ItemList::FieldItemCount() const {
    return static_cast<int>(Items.size()) - (HasTextArea ? 1 : 0);
}

const Item& ItemList::FieldItem(int i) const {
    return Items[static_cast<size_t>(i + (HasTextArea ? 1 : 0))];
}

bool ItemList::KeywordsTicked() const {
    return View != kFindView && FieldItemCount() > 0 && FieldItem(0).Ticked;
}

ItemList FillFieldList(int32_t view, bool labelLayout, int32_t exportType,
                       const QStringList& fieldLabels) {
    ItemList list;
    list.View = view;
    list.HasTextArea = labelLayout && exportType == kReport;
    if (list.HasTextArea) list.Items.push_back({General::LoadResText(kTextAreaText)});
    if (view == kPictureView) {
        list.Items.push_back({General::LoadResText(kKeyPicturesText)});
    } else if (view == kCardView) {
        list.Items.push_back({General::LoadResText(kKeywordsText)});
    } else if (view == kFindView) {
        for (const QString& label : fieldLabels) list.Items.push_back({label});
    }
    return list;
}

QString ExportText(const ItemList& list, std::vector<Card> cards) {
    const bool findView = list.View == kFindView;
    QStringList header{Quoted(General::LoadResText(kCardNameText))};
    if (findView) {
        for (int i = 0; i < list.FieldItemCount(); ++i) {
            if (list.FieldItem(i).Ticked) header << Quoted(list.FieldItem(i).Text);
        }
    } else if (list.KeywordsTicked()) {
        // One column per keyword slot, as the lines have them.
        for (int slot = 1; slot <= kKeywordSlots; ++slot)
            header << Quoted(list.FieldItem(0).Text + QLatin1Char(' ') + QString::number(slot));
    }
    // The lines go straight onto the text of their piece, without a list of fields or lines in
    // between; the pieces are joined after.
    const std::vector<QString> pieces = PieceBodies(cards, [&](QString& text, const Card& card) {
        text += QLatin1StringView("\r\n");
        AppendQuoted(text, card.Name);
        if (findView) {
            for (int i = 0; i < list.FieldItemCount(); ++i) {
                if (!list.FieldItem(i).Ticked) continue;
                text += QLatin1Char(',');
                AppendQuoted(text, Value(card, i));
            }
        } else if (list.KeywordsTicked()) {
            for (int slot = 0; slot < kKeywordSlots; ++slot) {
                text += QLatin1Char(',');
                AppendQuoted(text, Keyword(card, slot));
            }
        }
    });
    QString text = header.join(QLatin1Char(','));
    qsizetype length = text.size();
    for (const QString& piece : pieces) length += piece.size();
    text.reserve(length);
    for (const QString& piece : pieces) text += piece;
    return text;
}

void SaveExport(const QString& path, const QString& text) {
    General::SaveFileBytes(path, Cp1252::EncodeForExport(text));
}

int32_t Measure::Widest(const std::vector<QString>& texts) const {
    if (WidestOf) return WidestOf(texts);
    int32_t widest = 0;
    QSet<QStringView> measured;
    for (const QString& text : texts) {
        if (measured.contains(text)) continue;
        measured.insert(text);
        widest = std::max(widest, WidthOf(text));
    }
    return widest;
}

QString ReportPieces::Whole() const {
    QString whole = Head;
    for (const QString& body : Bodies) whole += body;
    return whole + QLatin1Char('}');
}

QString ReportPieces::Piece(size_t i) const {
    return Head + Bodies[i] + QLatin1Char('}');
}

QString LabelReport(const ItemList& list, std::vector<Card> cards) {
    return LabelReportPieces(list, std::move(cards)).Whole();
}

ReportPieces LabelReportPieces(const ItemList& list, std::vector<Card> cards, LabelLines lines) {
    // In one paragraph a card, its lines end in line breaks and the card in a paragraph mark.
    // Each card is written straight onto its piece's body.
    const QString& mark = lines == LabelLines::OneParagraphACard ? kLine : kParagraph;
    const QString keywordsLabel = General::LoadResText(kKeywordsLabelText);
    ReportPieces report;
    report.Head = kHead;
    report.Bodies = PieceBodies(cards, [&](QString& body, const Card& card) {
        body += QLatin1StringView("{\\b ");
        Rtf::AppendEscaped(body, card.Name);
        body += QLatin1Char('}');
        body += mark;
        body += mark;
        if (list.TextAreaTicked()) {
            Rtf::AppendEscaped(body, card.FreeText);
            body += mark;
        }
        if (list.View == kFindView) {
            for (int i = 0; i < list.FieldItemCount(); ++i) {
                if (!list.FieldItem(i).Ticked) continue;
                Rtf::AppendEscaped(body, list.FieldItem(i).Text);
                body += QLatin1Char(' ');
                Rtf::AppendEscaped(body, Value(card, i));
                body += mark;
            }
            body += mark;
        } else if (list.KeywordsTicked()) {
            Rtf::AppendEscaped(body, keywordsLabel);
            body += QLatin1Char(' ');
            Rtf::AppendEscaped(body, KeywordLine(card));
            body += mark;
            body += mark;
        }
        if (lines == LabelLines::OneParagraphACard) {
            body.chop(kLine.size());
            body += kParagraph;
        }
    });
    return report;
}

QString TableReport(const ItemList& list, std::vector<Card> cards, const Measure& measure) {
    return TableReportPieces(list, std::move(cards), measure).Whole();
}

ReportPieces TableReportPieces(const ItemList& list, std::vector<Card> cards,
                               const Measure& measure) {
    const bool findView = list.View == kFindView;
    const int n = list.FieldItemCount();
    QString head = kHead;
    const bool anyTicked = std::any_of(list.Items.begin(), list.Items.end(),
                                       [](const Item& item) { return item.Ticked; });
    if (anyTicked) {
        // Width 0 is the card names' column, width i + 1 that of item i. Only the columns
        // before a stop are measured.
        std::vector<int32_t> widths{std::max(measure.WidthOf(General::LoadResText(kCardNameText)),
                                             measure.Widest(ColumnTexts(cards, NameOf)))};
        for (int i = 0; i < n; ++i) {
            int32_t width = 0;
            if (findView && i + 1 < n && list.FieldItem(i).Ticked) {
                width = std::max(measure.WidthOf(list.FieldItem(i).Text),
                                 measure.Widest(ColumnTexts(
                                     cards, [i](const Card& card) { return Value(card, i); })));
            }
            widths.push_back(width);
        }
        const double twipsPerPixel = 1440.0 / measure.DpiX;
        int32_t stop = General::NearestInt(widths[0] * twipsPerPixel + kColumnGap);
        head += QStringLiteral("\\pard \\tx") + QString::number(stop);
        if (findView) {
            // The last item's column ends the line: it needs no stop after it.
            for (int i = 0; i + 1 < n; ++i) {
                if (!list.FieldItem(i).Ticked) continue;
                stop = General::NearestInt(widths[static_cast<size_t>(i + 1)] * twipsPerPixel +
                                           kColumnGap + stop);
                head += QStringLiteral("\\tx") + QString::number(stop);
            }
        }
    }
    QString header = QStringLiteral(" {\\b ") + Rtf::Escape(General::LoadResText(kCardNameText));
    if (findView) {
        for (int i = 0; i < n; ++i) {
            if (list.FieldItem(i).Ticked) header += kTab + Rtf::Escape(list.FieldItem(i).Text);
        }
    } else if (list.KeywordsTicked()) {
        header += kTab + Rtf::Escape(General::LoadResText(kKeywordsText));
    }
    header += QLatin1Char('}') + kParagraph + kParagraph;
    ReportPieces report;
    report.Head = std::move(head);
    report.Bodies = PieceBodies(cards, [&](QString& body, const Card& card) {
        Rtf::AppendEscaped(body, card.Name);
        if (findView) {
            for (int i = 0; i < n; ++i) {
                if (!list.FieldItem(i).Ticked) continue;
                body += kTab;
                Rtf::AppendEscaped(body, Value(card, i));
            }
        } else if (list.KeywordsTicked()) {
            body += kTab;
            Rtf::AppendEscaped(body, KeywordLine(card));
        }
        body += kParagraph;
    });
    report.Bodies.front().prepend(header);
    return report;
}

}  // namespace CardReport
