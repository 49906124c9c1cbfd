#pragma once

// The clerk's guide from every window: F1, and the main window's "Ajutor", open it in the
// desktop's browser or viewer.

#include <QString>
#include <QUrl>

#include <functional>

class QObject;

namespace zv::shell {

/// The guide's first page: `doc/zovirav/luna.md` of the installation's documentation beside the
/// defaults folder (`share/zovirav`), else `doc/luna.md` of the defaults folder (the build
/// folder's copy). The installed place when neither exists.
QString guideFile(const QString &defaultsFolder);

/// Who opens a file for the clerk; empty: the desktop's (QDesktopServices::openUrl).
using UrlOpener = std::function<bool(const QUrl &)>;
/// Sets the opener (tests give a stub); returns the previous one.
UrlOpener setUrlOpener(UrlOpener opener);

/// Opens the guide; a guide that is missing or that the desktop cannot open is said in a
/// message naming the file. True when it was handed to the desktop.
bool openGuide(const QString &defaultsFolder);

/// F1 in any window of the program (a modal one too) calls `open`: an application event
/// filter owned by `owner`.
void installHelpKey(QObject *owner, std::function<void()> open);

} // namespace zv::shell
