#pragma once
// The error classes of the main window and of what hangs on it.
#include "foundation/VantrellException.h"

QUILLORY_UNIT_ERROR(EMainError, "TFrmMain::");
QUILLORY_UNIT_ERROR(EAboutError, "TFrmAbout::");
