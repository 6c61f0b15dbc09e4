#include "frame/TempFolder.h"

#include <QDir>
#include <QFile>

TempFolder::TempFolder(const QString& base) {
    if (base.isEmpty() || !QDir(base).exists()) return;
    dir_ = std::make_unique<QTemporaryDir>(base + QStringLiteral("/tabulon-XXXXXX"));
    if (!dir_->isValid()) {
        dir_.reset();
        return;
    }
    // QTemporaryDir makes the folder for its owner only; say so outright rather than rely on it.
    QFile::setPermissions(dir_->path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

TempFolder::~TempFolder() = default;

QString TempFolder::Path() const {
    return dir_ ? dir_->path() : QString();
}

QString TempFolder::BaseFolder() {
    for (const char* name : {"TEMP", "TMPDIR"}) {
        const QString value = qEnvironmentVariable(name);
        if (!value.isEmpty()) return value;
    }
    return QDir::tempPath();
}
