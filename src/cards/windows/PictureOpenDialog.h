#pragma once

#include <QString>

class CommonDialog;

// Readies the common dialog to choose a picture file to open, for a card's picture and for the
// picture library alike: the title, the filter of the picture kinds a card takes, and no
// extension or name left from the dialog's last use.
void PrepareToOpenPicture(CommonDialog& dialog, const QString& title);
