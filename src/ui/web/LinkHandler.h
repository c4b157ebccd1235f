#pragma once
// What a page writer hands to the browser window that shows its page: the operation
// that a link the user activates in that page is given to (the browser window and the
// link text, "data:" + table + "/" + Identifier for the program's own links).
#include <QString>

#include <functional>

class TfrmBrowser;

using TLinkHandler = std::function<void(TfrmBrowser* browser, const QString& link)>;
