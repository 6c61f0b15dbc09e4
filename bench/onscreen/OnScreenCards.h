#pragma once

#include <QDir>
#include <QFileInfo>
#include <QString>
#include <QTemporaryDir>
#include <map>

#include "../cards/model/BenchCards.h"

// The card files the on-screen scenarios open, one per size, made once per run: names in a
// scrambled order, a line of free text, two keywords, six text fields ("value i.n") and a
// number field (Field7), all in one transaction. With TABULON_ONSCREEN_FILES naming a folder,
// the files are kept there and used again by later runs (and can be opened in the program).
namespace OnScreenCards {

inline const QString& CardsFile(int cards) {
    static QTemporaryDir folder;
    static std::map<int, QString> files;
    if (const auto found = files.find(cards); found != files.end()) return found->second;
    const QString kept = qEnvironmentVariable("TABULON_ONSCREEN_FILES");
    const QString file = QDir(kept.isEmpty() ? folder.path() : kept)
                             .filePath(QStringLiteral("cards%1.tbr").arg(cards));
    if (!kept.isEmpty() && QFileInfo::exists(file)) return files.emplace(cards, file).first->second;
    WriteJobCardFile(file, cards);
    return files.emplace(cards, file).first->second;
}

}  // namespace OnScreenCards
