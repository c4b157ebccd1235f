/*
 * Holds one process-wide window pointer, null until one is installed, and never deletes it.
 */
#include "foundation/PleaseWait.h"

namespace {
IPleaseWaitForm* g_form = nullptr;
}

IPleaseWaitForm* TPleaseWait::form()
{
    return g_form;
}

IPleaseWaitForm* TPleaseWait::setForm(IPleaseWaitForm* form)
{
    IPleaseWaitForm* before = g_form;
    g_form = form;
    return before;
}
