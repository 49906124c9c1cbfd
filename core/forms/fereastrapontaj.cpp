/*
 * Runs a modal window that switches between browsing a list and editing one employee. The exec
 * methods choose the starting mode in `m_startOnEmployee`; `showEvent` passes it to `ModEditare`
 * after `prepareShow`, and `ModEditare` stores the mode and sets the caption before it calls
 * `modeChanged`.
 */
#include "fereastrapontaj.h"

#include <dialogkeys.h>
#include <reported.h>

#include <QAbstractButton>
#include <QAction>
#include <QShowEvent>

namespace zv::core {

FereastraPontaj::FereastraPontaj(QWidget *parent)
    : LookDialog(parent), m_keys(new FieldKeys(this, [this] {
          // `escape` is read at each key press, so it can be set after construction.
          if (escape)
              reported(escape);
      }))
{
    auto *f12 = new QAction(this);
    f12->setShortcut(Qt::Key_F12);
    f12->setShortcutContext(Qt::WindowShortcut);
    addAction(f12);
    connect(f12, &QAction::triggered, this, [this] { confirmWithF12(); });
}

int FereastraPontaj::execOnEmployee()
{
    m_startOnEmployee = true;
    struct Reset {
        bool &flag;
        // The destructor clears the flag even when exec() is left by an exception.
        ~Reset() { flag = false; }
    } reset{m_startOnEmployee};
    return exec();
}

int FereastraPontaj::execBrowsing()
{
    m_startOnEmployee = false;
    return exec();
}

void FereastraPontaj::ModEditare(bool editing)
{
    m_editing = editing;
    setWindowTitle(editing ? editingCaption() + (employeeName ? employeeName() : QString()) : browsingCaption());
    modeChanged(editing);
}

void FereastraPontaj::confirmWithF12()
{
    if (m_confirm && m_confirm->isEnabled() && m_confirm->isVisible())
        m_confirm->click();
}

void FereastraPontaj::showEvent(QShowEvent *event)
{
    setWindowTitle(browsingCaption());
    LookDialog::showEvent(event);
    // A failure in `prepareShow` skips `ModEditare`, and the browsing caption set above stays.
    reported([this] {
        prepareShow();
        ModEditare(m_startOnEmployee);
    });
}

} // namespace zv::core
