#pragma once
// The error classes of the main window and of what hangs on it.
#include "foundation/VantrellException.h"

QUILLORY_UNIT_ERROR(EMainError, "TFrmMain::");
QUILLORY_UNIT_ERROR(EAboutError, "TFrmAbout::");

// The main window's operations wrap their failures by the program's convention: one of
// the program's own exceptions gains the operation's name as a trace line, any other
// becomes EMainError "TFrmMain::" + the operation + " - " + its message.
template <class F>
decltype(auto) mainGuarded(const char* operation, F&& body)
{
    return failure::guarded<EMainError>(0, operation, std::forward<F>(body));
}
