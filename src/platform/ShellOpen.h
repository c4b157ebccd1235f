#pragma once
// Opening a document or address with the user's default program through xdg-open, which
// gets the address as one argument, never through a shell, and is watched while it hands
// the address on (TDesktopHelper), so that what no program takes is reported as not
// opened, with what the system said. Only http, https and mailto addresses and existing
// local files are opened.
#include <QString>
#include <QUrl>

#include <functional>

#include "platform/DesktopHelper.h"

class TShellOpen {
public:
    // Results in the shell's manner: above 32 is success, else an error code.
    static constexpr int Opened = 33;
    static constexpr int FileNotFound = 2;  // a local file that does not exist
    static constexpr int AccessDenied = 5;  // an address of a kind that is never opened
    static constexpr int NoAssociation = 31;  // the opener could not open it

    // The address that would be opened for a document text: an http, https or mailto
    // address as it stands, a local file (a path or a file: address) as a file address.
    // An empty address, with the refusal code in *refusal, when it is not opened.
    static QUrl acceptedUrl(const QString& document, int* refusal = nullptr);
    // Opens the document; answers Opened or the refusal or failure code. When the opener
    // failed, *systemText (when given) holds what the system said, else it is emptied.
    static int open(const QString& document, QString* systemText = nullptr);

    // Replaces what opens an accepted address (tests record instead); an empty
    // function restores the desktop's opener.
    using Opener = std::function<TDesktopAnswer(const QUrl&)>;
    static void setOpener(Opener opener);
};
