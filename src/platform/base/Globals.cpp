/*
 * Holds the single definition of four shared strings, each initially empty.
 */
#include "platform/base/Globals.h"

namespace General {

QString RegistryKey;
QString TempPath;
QString TempPictureFile;
QString CurrencySymbol;

}  // namespace General
