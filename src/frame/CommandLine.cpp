/*
 * Sorts the start-up arguments into a request to load the frame and the document files to open,
 * kept in the order given.
 */
#include "frame/CommandLine.h"

#include "frame/FileKinds.h"

CommandLine CommandLine::Parse(const QStringList& args) {
    CommandLine result;
    if (args == QStringList{QStringLiteral("/n")}) {
        result.LoadFrameAtOnce = true;
        return result;
    }
    for (const QString& arg : args) {
        if (General::DocumentTypeOfFile(arg) != 0) result.Files << arg;
    }
    result.LoadFrameAtOnce = !result.Files.isEmpty();
    return result;
}
