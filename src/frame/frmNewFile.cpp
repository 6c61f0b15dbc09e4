/*
 * Shows the chooser for a new document or an existing file as a grid of picture buttons. One index
 * ties everything together: it selects the button in Command1, its place in kButtonPlaces and its
 * role in kButtons. The constructor creates the buttons, connects them and then loads captions and
 * icons. A click hides the chooser first and then either opens the frame's file dialog or starts a
 * document of the button's kind.
 */
#include "frame/frmNewFile.h"

#include <QFontMetrics>
#include <QLabel>
#include <QToolButton>

#include "frame/Documents.h"
#include "frame/frmMDI.h"
#include "platform/controls/HandlerGuard.h"
#include "platform/pictures/ToolbarImages.h"
#include "platform/resources/InterfaceTexts.h"

namespace {

// Pixel places of the controls (15 twips to the pixel).
constexpr int kClientWidth = 320;
constexpr int kClientHeight = 208;
constexpr int kButtonWidth = 97;
constexpr int kButtonHeight = 73;
constexpr int kButtonMargin = 4;
// Steps are the button size plus a gap of 7: 8 + 97 + 7 = 112 across and 48 + 73 + 7 = 128 down.
// createControls reads one place per row of kButtons, so both tables must have the same length.
constexpr QPoint kButtonPlaces[] = {{8, 48},  {112, 48},  {216, 48},
                                    {8, 128}, {112, 128}, {216, 128}};

// Per button: the text id below "New" (0 for the open button's own text), its picture, and
// the kind of document it starts.
// The open button shows the toolbar's open picture, the others the picture of their kind.
struct ButtonRole {
    int textId;
    int32_t docType;
};
// The open button must stay first and be the only row of type 0: Form_Load knows it by index 0,
// Command1_Click by its type.
constexpr ButtonRole kButtons[] = {
    {603, 0},
    {604, kGraphPlotter},
    {605, kSpreadsheet},
    {606, kCardPictureView},
    {607, kCardCardView},
    {608, kCardFindView},
};

// The text broken into lines at blanks wherever a line would be wider than width, as a
// picture button shows its caption; explicit line breaks stay.
QString WrapToWidth(const QString& text, const QFontMetrics& metrics, int width) {
    QStringList lines;
    for (const QString& paragraph : text.split(QLatin1Char('\n'))) {
        QString line;
        for (const QString& word : paragraph.split(QLatin1Char(' '))) {
            const QString candidate = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
            QString shown = candidate;
            // The ampersand marks the access key and is not drawn, so it must not count towards
            // the width.
            shown.remove(QLatin1Char('&'));
            // A word too wide by itself still gets a line, since an empty line is never broken.
            // With a width of 93, a word that would bring the line to 95 starts the next one.
            if (!line.isEmpty() && metrics.horizontalAdvance(shown) > width) {
                lines << line;
                line = word;
            } else {
                line = candidate;
            }
        }
        // The rest of the paragraph is added even when empty, which keeps blank lines in the text.
        lines << line;
    }
    return lines.join(QLatin1Char('\n'));
}

QFont ChooserFont(bool bold) {
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(9.75);
    font.setBold(bold);
    return font;
}

}  // namespace

frmNewFile::frmNewFile(QWidget* owner) : QDialog(owner) {
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(kClientWidth, kClientHeight);
    createControls();
    connectSignals();
    Form_Load();
}

int32_t frmNewFile::DocumentTypeOfButton(int index) {
    // An index out of range gives 0, the same answer as the open button.
    if (index < 0 || index >= static_cast<int>(std::size(kButtons))) return 0;
    return kButtons[index].docType;
}

void frmNewFile::createControls() {
    lblSelect = new QLabel(this);
    lblSelect->setObjectName(QStringLiteral("lblSelect"));
    lblSelect->setGeometry(8, 8, 305, 25);
    lblSelect->setFont(ChooserFont(true));
    lblSelect->setFrameShape(QFrame::Box);
    lblSelect->setAlignment(Qt::AlignCenter);
    for (int i = 0; i < static_cast<int>(std::size(kButtons)); ++i) {
        auto* button = new QToolButton(this);
        button->setObjectName(QStringLiteral("Command1_%1").arg(i));
        button->setGeometry(QRect(kButtonPlaces[i], QSize(kButtonWidth, kButtonHeight)));
        // The font has to be set before Form_Load, which wraps the caption by this button's font
        // metrics.
        button->setFont(ChooserFont(false));
        button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        button->setIconSize(QSize(32, 32));
        // By default a tool button takes the focus by Tab alone; this lets a click give it too.
        button->setFocusPolicy(Qt::StrongFocus);
        Command1 << button;
    }
    for (int i = 1; i < Command1.size(); ++i) setTabOrder(Command1[i - 1], Command1[i]);
}

void frmNewFile::connectSignals() {
    for (int i = 0; i < Command1.size(); ++i) {
        // The index is captured by value, so each button keeps its own number after the loop has
        // moved on.
        connect(Command1[i], &QToolButton::clicked, this, [this, i] { Command1_Click(i); });
    }
}

void frmNewFile::Form_Load() {
    setWindowTitle(General::LoadResText(600));
    lblSelect->setText(General::LoadResText(602));
    for (int i = 0; i < Command1.size(); ++i) {
        const ButtonRole& role = kButtons[i];
        const QString text = i == 0 ? General::LoadResText(role.textId)
                                    : General::LoadResText(601) + QLatin1Char('\n') +
                                          General::LoadResText(role.textId);
        // The caption gets 97 - 4 = 93 pixels, so that it stays clear of the button's edges.
        Command1[i]->setText(
            WrapToWidth(text, Command1[i]->fontMetrics(), kButtonWidth - kButtonMargin));
        Command1[i]->setIcon(i == 0 ? General::ToolbarImage(1)
                                    : General::DocumentIcon(role.docType));
        Command1[i]->setEnabled(true);
    }
}

void frmNewFile::Command1_Click(int index) {
    // The guard below gets the owner as its window, because the chooser itself is hidden by then.
    QWidget* owner = parentWidget();
    hide();  // the chooser goes first; its modal display ends with it
    // Hiding ends the modal loop only once this handler returns, so the chosen action still runs
    // inside the chooser's exec() call.
    RunGuarded(owner, [index] {
        const int32_t docType = DocumentTypeOfButton(index);
        if (docType == 0) {
            // Without a frame there is nothing to open into, and the click does no more than hide
            // the chooser.
            if (frmMDI* frame = MDIForm()) frame->FileOpen(1);
        } else {
            // The empty path means that no existing file is named for the document.
            General::OpenDocumentWindow(docType, QString());
        }
    });
}
