// The two samples of the preferences dialog: a small report and the opening of a letter,
// drawn with the dialog's current choices into the report folder and shown on their pages.
#include "shell/Preferences.h"

void TfrmPreferences::refreshSampleReport()
{
    if (m_loading)
        return;
}

void TfrmPreferences::refreshSampleLetter()
{
    if (m_loading)
        return;
}
