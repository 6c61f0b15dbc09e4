/*
 * Fills in a CommonDialog's fields for picking a picture and shows nothing itself; the caller
 * opens it.
 */
#include "cards/windows/PictureOpenDialog.h"

#include "platform/controls/CommonDialog.h"
#include "platform/resources/InterfaceTexts.h"

namespace {

constexpr int32_t kOpenFlags = 0x281806;
const char* const kPictureFilter = "|*.bmp;*.dib;*.gif;*.jpg;*.jpeg;*.png;*.wmf;*.emf;*.ico";

}  // namespace

void PrepareToOpenPicture(CommonDialog& dialog, const QString& title) {
    dialog.DialogTitle = title;
    // The constant starts with the bar, so text and patterns make one entry, number 1.
    dialog.Filter = General::LoadResText(833) + QLatin1String(kPictureFilter);
    dialog.FilterIndex = 1;
    dialog.Flags = kOpenFlags;
    dialog.DefaultExt.clear();
    dialog.FileName.clear();
}
