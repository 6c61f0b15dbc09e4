#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <memory>
#include <vector>

#include "cards/model/CardFile.h"
#include "cards/windows/CardTool.h"
#include "cards/windows/frmRecordia.h"
#include "common/StockSqlite.h"
#include "frame/Documents.h"
#include "frame/frmMDI.h"
#include "platform/controls/CommonDialog.h"
#include "platform/controls/MessageBox.h"
#include "platform/jet/JetType.h"

// What a file manager's drag of these files carries: their URLs.
inline std::unique_ptr<QMimeData> FileUrls(const QStringList& paths) {
    auto data = std::make_unique<QMimeData>();
    QList<QUrl> urls;
    for (const QString& path : paths) urls << QUrl::fromLocalFile(path);
    data->setUrls(urls);
    return data;
}

// Replaces what a box holds, key by key, as a user selecting it all and typing does.
inline void TypeInto(QWidget* box, const QString& text) {
    box->setFocus();
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(box, Qt::Key_Delete);
    if (!text.isEmpty()) QTest::keyClicks(box, text);
}

// Picture files of every kind the program reads, and a text file, in a folder of their own.
inline QString FolderOfPictureFiles(const QTemporaryDir& parent) {
    const QString path = parent.filePath(QStringLiteral("pictures"));
    QDir().mkpath(path);
    for (const char* name : {"a.png", "b.jpeg", "c.JPG", "d.bmp", "e.PNG", "notes.txt"}) {
        QFile file(QDir(path).filePath(QLatin1String(name)));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    }
    return path;
}

// The files of a folder that an open dialog lists under the first entry of its filter,
// letter case ignored as the dialog ignores it.
inline QStringList ListedFiles(const CommonDialog& dialog, const QString& folder) {
    const QString first = dialog.QtNameFilters().value(0);
    const QString patterns = first.mid(first.lastIndexOf(QLatin1Char('(')) + 1).chopped(1);
    return QDir(folder).entryList(patterns.split(QLatin1Char(' '), Qt::SkipEmptyParts), QDir::Files,
                                  QDir::Name);
}

// Card windows in a frame, as the program opens them; every window is closed after the test.
class CardWindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        General::ResetDocuments();
        RegisterCardTool();
        // A message no test expects fails the test instead of waiting for a click.
        MessageBox::SetResponder([](const MessageBox::Shown& shown) {
            ADD_FAILURE() << "unexpected message: " << shown.text.toStdString();
            return static_cast<int>(MessageBox::kOk);
        });
        frame = new frmMDI;
        frame->MDIForm_Load(false);
        frame->resize(1200, 900);
    }

    void TearDown() override {
        CommonDialog::SetResponder({});
        MessageBox::SetResponder({});
        // The windows go before the frame, as when the program ends.
        for (QMdiSubWindow* sub : frame->MdiArea()->findChildren<QMdiSubWindow*>()) delete sub;
        delete frame;
        QApplication::processEvents();
        General::ResetDocuments();
    }

    // A card window opened on a file through the document opener.
    frmRecordia* Open(const QString& path, int32_t view = kCardCardView) {
        const int32_t slot = General::OpenDocumentWindow(view, path);
        return dynamic_cast<frmRecordia*>(General::Documents[static_cast<size_t>(slot)].Form);
    }

    // A new card file made through the window's save dialog, answered with path.
    frmRecordia* New(const QString& path, int32_t view = kCardCardView) {
        AnswerDialog({path});
        const int32_t slot = General::OpenDocumentWindow(view, QString());
        return dynamic_cast<frmRecordia*>(General::Documents[static_cast<size_t>(slot)].Form);
    }

    // Answers the next save or open dialogs with these names in turn; Cancel after them.
    static void AnswerDialog(std::vector<QString> names) {
        auto queue = std::make_shared<std::vector<QString>>(std::move(names));
        CommonDialog::SetResponder([queue](CommonDialog::Kind, CommonDialog& dialog) {
            if (queue->empty()) return false;
            dialog.FileName = queue->front();
            queue->erase(queue->begin());
            return true;
        });
    }

    // A card file with the six user fields of a new file and the cards named.
    QString CardFileWith(const QString& name, const QStringList& cards, int16_t view = 3) {
        const QString path = folder.filePath(name);
        CardFile::CreateNewDataBase(path, view);
        auto file = CardFile::OpenDatabase(path, false);
        for (const QString& card : cards) {
            auto rs = file->DataBase().OpenDynaset(CardFile::kCardTable);
            rs->AddNew();
            rs->SetValue(QStringLiteral("CardName"), card);
            rs->SetValue(QStringLiteral("FreeText"), QStringLiteral("{\\rtf1 }"));
            rs->Update();
        }
        return path;
    }

    // A card file of count cards named "Card 000001" on, written by the stock sqlite3 as
    // another program writes them; empty when sqlite3 failed.
    QString StockCardFile(const QString& name, int count, int16_t view = 3) {
        const QString path = CardFileWith(name, {}, view);
        bool ok = false;
        TestSupport::RunStockSqlite(
            path,
            QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE "
                           "i < %1) INSERT INTO Tabulon_Card(CardName, FreeText) SELECT "
                           "printf('Card %06d', i), '{\\rtf1 }' FROM n;")
                .arg(count),
            &ok);
        return ok ? path : QString();
    }

    // Adds a user column with a kind, label and place, as design work would.
    static void AddField(CardFile& file, const QString& name, int32_t kind,
                         const QString& label = QStringLiteral("Extra"), int top = 6600) {
        jet::TableDef table = file.MainTableDef();
        const jet::Field field = table.AppendField(CardFile::ColumnSpecFor(name, kind));
        const jet::Properties properties = field.FieldProperties();
        CardFile::SetProperty(properties, QStringLiteral("FieldType"),
                              QVariant::fromValue<qint32>(kind));
        CardFile::SetProperty(properties, QStringLiteral("FieldLabel"), label);
        CardFile::SetProperty(properties, QStringLiteral("LabelLeft"),
                              QVariant::fromValue<qint16>(120));
        CardFile::SetProperty(properties, QStringLiteral("LabelTop"),
                              QVariant::fromValue<qint32>(top + 60));
        CardFile::SetProperty(properties, QStringLiteral("LabelWidth"),
                              QVariant::fromValue<qint16>(2655));
        CardFile::SetProperty(properties, QStringLiteral("FieldLeft"),
                              QVariant::fromValue<qint16>(2880));
        CardFile::SetProperty(properties, QStringLiteral("FieldTop"),
                              QVariant::fromValue<qint32>(top));
        CardFile::SetProperty(properties, QStringLiteral("FieldWidth"),
                              QVariant::fromValue<qint16>(2000));
        CardFile::SetProperty(properties, QStringLiteral("FieldVisible"), true);
    }

    static QMdiSubWindow* SubWindowOf(QWidget* window) {
        return qobject_cast<QMdiSubWindow*>(window->parentWidget());
    }

    QTemporaryDir folder;
    frmMDI* frame = nullptr;
};
