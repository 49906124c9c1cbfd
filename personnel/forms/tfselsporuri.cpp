/*
 * Two frameless pickers, one for bonus types and one for deduction types, each showing a single
 * list over a data module source. Neither hands back a value: the dialog ends with 1 or 2, and the
 * dataset's current row is the choice. Key presses reach each class's key method by two routes,
 * the event filter when the list has the focus and keyPressEvent otherwise.
 */
#include "tfselsporuri.h"

#include <formhelpers.h>
#include <reported.h>

#include <lookup.h>
#include <dataset.h>

#include <QKeyEvent>
#include <QTableView>
#include <QVBoxLayout>

namespace zv::personnel {

namespace {

// Qt gives the main Enter key and the keypad one different codes, so both are tested.
bool isEnter(int key)
{
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

} // namespace

TfSelSporuri::TfSelSporuri(QObject &dataModule, std::function<QString(const QString &)> selecteazaSpor, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), m_dm(dataModule), m_selecteaza(std::move(selecteazaSpor))
{
    setObjectName(QStringLiteral("fSelSporuri"));
    DBLookupListBox1 = zv::core::datasetList(&zv::core::dataSource(dataModule, QStringLiteral("sSporuri")),
                                   {QStringLiteral("denumire")}, this);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(DBLookupListBox1);
    // The list normally holds the focus, so without the filter it would handle Enter, Escape and
    // Insert before the dialog saw them.
    DBLookupListBox1->installEventFilter(this);
}

// True means the key was used and goes no further; false lets the list or QDialog handle it.
bool TfSelSporuri::key(int key)
{
    if (key == Qt::Key_Escape) {
        done(2);
        return true;
    }
    if (isEnter(key)) {
        done(1);
        return true;
    }
    if (key == Qt::Key_Insert) {
        if (m_selecteaza) {
            // The returned name is searched in tSporuri by denumire, so a type added in the editor
            // becomes the current row. An empty name leaves the row where it was.
            const QString name = m_selecteaza(QString());
            zv::core::reported([this, &name] {
                zv::data::DataSet &bonuses = zv::core::dataSet(m_dm, QStringLiteral("tSporuri"));
                // The cursor is moved only in Browse, so a row being edited is not left by the
                // search.
                if (bonuses.isActive() && bonuses.state() == zv::data::DataSetState::Browse && !name.isEmpty())
                    bonuses.locate(QStringLiteral("denumire"), name);
            });
            DBLookupListBox1->setFocus();
        }
        // Insert is consumed even when no editor function was given.
        return true;
    }
    return false;
}

void TfSelSporuri::keyPressEvent(QKeyEvent *event)
{
    if (!key(event->key()))
        QDialog::keyPressEvent(event);
}

bool TfSelSporuri::eventFilter(QObject *watched, QEvent *event)
{
    // The answer of key is returned as it is, so arrow keys give false and still move through the
    // list.
    if (watched == DBLookupListBox1 && event->type() == QEvent::KeyPress)
        return key(static_cast<QKeyEvent *>(event)->key());
    return QDialog::eventFilter(watched, event);
}

TfSelRetineri::TfSelRetineri(QObject &dataModule, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), m_dm(dataModule)
{
    setObjectName(QStringLiteral("fSelRetineri"));
    setWindowTitle(QStringLiteral("Selectati retinerea ..."));
    DBGrid1 = zv::core::datasetList(&zv::core::dataSource(dataModule, QStringLiteral("sRetineri")),
                          {QStringLiteral("denumire")}, this);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(DBGrid1);
    DBGrid1->installEventFilter(this);
}

void TfSelRetineri::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Each show starts at the first deduction type, so the row chosen last time is not offered
    // again. The bonus picker has no such step and opens on whatever row is current.
    zv::core::reported([this] {
        if (zv::data::DataSet &types = zv::core::dataSet(m_dm, QStringLiteral("tRetineri")); types.isActive())
            types.first();
    });
    DBGrid1->setFocus();
}

// Follows the same contract as the bonus picker's method, but Insert is not handled and goes on to
// the list.
bool TfSelRetineri::key(int key)
{
    if (key == Qt::Key_Escape) {
        done(2);
        return true;
    }
    if (isEnter(key)) {
        done(1);
        return true;
    }
    return false;
}

void TfSelRetineri::keyPressEvent(QKeyEvent *event)
{
    if (!key(event->key()))
        QDialog::keyPressEvent(event);
}

bool TfSelRetineri::eventFilter(QObject *watched, QEvent *event)
{
    // The filter consumes just Enter and Escape from the list; other keys keep their normal effect
    // there.
    if (watched == DBGrid1 && event->type() == QEvent::KeyPress)
        return key(static_cast<QKeyEvent *>(event)->key());
    return QDialog::eventFilter(watched, event);
}

} // namespace zv::personnel
