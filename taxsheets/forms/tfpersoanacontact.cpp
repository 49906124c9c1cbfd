/*
 * Asks for the contact person's name and keeps it in an ini file. Showing the dialog reads the
 * stored name into the edit; Enter and Esc both go through store() before closing. The edit holds
 * the focus, so an event filter hands its key presses to the dialog's own handler first.
 */
#include "tfpersoanacontact.h"

#include <inifile.h>
#include <messageboxes.h>

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

namespace zv::taxsheets {

namespace {
const QString kSectiune = QStringLiteral("Configurari");
const QString kCheie = QStringLiteral("persoana");
} // namespace

QString persoanaContact(const QString &iniPath) { return IniFile(iniPath).readString(kSectiune, kCheie, QString()); }

TfPersoanaContact::TfPersoanaContact(QString iniPath, QWidget *parent) : QDialog(parent), m_iniPath(std::move(iniPath))
{
    setObjectName(QStringLiteral("fPersoanaContact"));
    setWindowTitle(QStringLiteral("PersoanaContact"));
    auto *l = new QHBoxLayout(this);
    l->addWidget(new QLabel(QStringLiteral("Persoana contact"), this));
    pers = new QLineEdit(this);
    pers->setObjectName(QStringLiteral("pers"));
    pers->setMinimumWidth(260);
    pers->installEventFilter(this);
    l->addWidget(pers);
    setFixedSize(sizeHint());
}

// Reads the file again on each show, so text left from an earlier showing is replaced by the
// stored name.
void TfPersoanaContact::showEvent(QShowEvent *event)
{
    pers->setText(persoanaContact(m_iniPath));
    pers->setFocus();
    QDialog::showEvent(event);
}

void TfPersoanaContact::store()
{
    IniFile ini(m_iniPath);
    ini.writeString(kSectiune, kCheie, pers->text());
    QString error;
    if (!ini.save(&error))
        zv::ui::showError(error);
}

bool TfPersoanaContact::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == pers && event->type() == QEvent::KeyPress) {
        keyPressEvent(static_cast<QKeyEvent *>(event));
        // Enter and Esc come back accepted and stop here; other keys come back ignored, so the
        // filter returns false and the edit receives them as typing.
        return event->isAccepted();
    }
    return QDialog::eventFilter(watched, event);
}

void TfPersoanaContact::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        store();
        accept();
        event->accept();
        return;
    case Qt::Key_Escape:
        store();
        reject();
        event->accept();
        return;
    default:
        event->ignore();
    }
}

} // namespace zv::taxsheets
