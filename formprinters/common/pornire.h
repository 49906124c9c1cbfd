#pragma once

// What each form printer does around its form, the same in the three programs: Qt's dialogs in
// Romanian, message boxes in windows (not on the terminal), a Romanian title on the main window
// and on the preview, and the form shown once the event loop runs.

#include <QString>

#include <functional>

class QWidget;

namespace zv::formprinters {

/// The printers' titles ("Declaratia 100 - tiparire", ...), by program name.
QString titluProgram(const QString &program);

/// Installs the Romanian translation of Qt's dialogs and the message boxes in windows; the
/// boxes stay installed until the program ends.
void pregatesteProgramul();

/// Shows `fereastra` titled `titlu` and, from the event loop, runs `arata` (which reads the
/// hand-off file and shows the preview); an error it throws is told in a window. The window
/// closes when `arata` returns.
void pornesteFormularul(QWidget &fereastra, const QString &titlu, const std::function<void()> &arata);

} // namespace zv::formprinters
