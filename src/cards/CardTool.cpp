#include "cards/CardTool.h"

void RegisterCardTool() {}
