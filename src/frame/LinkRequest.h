#pragma once

#include <QString>
#include <cstdint>
#include <optional>

// The text of an "open" request sent to the running program from outside (by `tabulon FILE` or
// a desktop launcher): "[open(path)]". One request carries one command; the verb is matched in
// any letter case, anything else in it exactly.
struct LinkRequest {
    // The request is refused: it does not start with "[", a "[" has no closing "]", or more
    // text follows the first command.
    bool Refused = false;
    // An "open" command was met, so the new-file chooser is to be hidden.
    bool OpenVerbSeen = false;
    // The path of the open command, blanks and quotation marks as they stand.
    std::optional<QString> OpenPath;
    // A runtime error number when the command could not be taken apart ("[open(]").
    int32_t ErrorNumber = 0;
};

// Takes a request text apart without acting on it. Commands other than "open" are ignored.
// The scan always ends: every pass moves to a "]" that lies beyond its start, or stops.
LinkRequest ParseLinkRequest(const QString& request);
