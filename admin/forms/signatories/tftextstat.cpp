/*
 * Keeps the list of signatories of kind tipLista and a free text stored in a file of the given
 * folder. The left list shows the employees and the right one the chosen persons; adding or
 * removing goes through m_responsabili, after which the query is reopened and both lists are
 * rebuilt. The list the mouse last touched, kept in listaActiva, decides whether an add or a
 * removal takes effect. tipLista has to be set before the window is shown, because showEvent()
 * picks the heading and the rows by it.
 */
#include "tftextstat.h"

#include "semnatari.h"

#include <reported.h>
#include <dataset.h>
#include <dataseterror.h>
#include <messageboxes.h>

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>

namespace zv::admin {

using zv::core::reported;

TfTextStat::TfTextStat(zv::data::DataSet &tPersonal, zv::data::DataSet &tresponsabili, zv::data::Query &qTextStat,
                       zv::data::DataSet &tParametrii, QString folder, QWidget *parent)
    : QDialog(parent), m_personal(tPersonal), m_responsabili(tresponsabili), m_textStat(qTextStat),
      m_parametri(tParametrii), m_folder(std::move(folder))
{
    setObjectName(QStringLiteral("fTextStat"));
    setWindowFlag(Qt::FramelessWindowHint);
    auto *grid = new QGridLayout(this);
    heading = new QLabel(this);
    grid->addWidget(heading, 0, 0, 1, 3);
    DBLookupListBox1 = new QListWidget(this);
    DBLookupListBox2 = new QListWidget(this);
    for (QListWidget *l : {DBLookupListBox1, DBLookupListBox2}) {
        // Without tracking, mouse moves arrive only while a button is held, and listaActiva would
        // not follow the pointer. The viewport needs the filter too, since it receives the mouse
        // events while the list itself gets the keys.
        l->setMouseTracking(true);
        l->installEventFilter(this);
        l->viewport()->installEventFilter(this);
    }
    j2 = new QPushButton(QStringLiteral(">>"), this);
    JvgExtSpeedButton1 = new QPushButton(QStringLiteral("<<"), this);
    j4 = new QPushButton(QStringLiteral("Inchide"), this);
    for (QPushButton *b : {j2, JvgExtSpeedButton1, j4})
        b->setAutoDefault(false);
    auto *buttons = new QVBoxLayout;
    buttons->addStretch();
    buttons->addWidget(j2);
    buttons->addWidget(JvgExtSpeedButton1);
    buttons->addStretch();
    grid->addWidget(DBLookupListBox1, 1, 0);
    grid->addLayout(buttons, 1, 1);
    grid->addWidget(DBLookupListBox2, 1, 2);
    text = new QPlainTextEdit(this);
    QFont f(QStringLiteral("Courier New"));
    f.setStyleHint(QFont::Monospace);
    f.setBold(true);
    text->setFont(f);
    grid->addWidget(text, 2, 0, 1, 3);
    grid->addWidget(j4, 3, 2, Qt::AlignRight);
    connect(j2, &QPushButton::clicked, this, [this] { reported([this] { j2Click(); }); });
    connect(JvgExtSpeedButton1, &QPushButton::clicked, this, [this] { reported([this] { JvgExtSpeedButton1Click(); }); });
    connect(j4, &QPushButton::clicked, this, [this] { reported([this] { j4Click(); }); });
    // Keeps m_personal on the selected person, because j2Click() takes the id from the current
    // record and not from the list. A row of -1 has no item and is ignored.
    connect(DBLookupListBox1, &QListWidget::currentRowChanged, this, [this](int row) {
        if (QListWidgetItem *item = DBLookupListBox1->item(row))
            reported([&] { m_personal.locate(QStringLiteral("id"), item->data(Qt::UserRole)); });
    });
    resize(760, 560);
}

void TfTextStat::fillLists()
{
    const auto fill = [](QListWidget *list, zv::data::DataSet &set, const QString &key) {
        // Clearing and filling can change the current row, and the handler of the left list would
        // then move m_personal in the middle of the loop that walks it.
        const QSignalBlocker block(list);
        list->clear();
        if (!set.isActive())
            return;
        // The loop runs the set to its end, so the position is remembered here and put back
        // afterwards when it was a real record, 1 or higher.
        const int at = set.recNo();
        for (set.first(); !set.eof(); set.next()) {
            auto *item = new QListWidgetItem(set[QStringLiteral("nume")].asString() + QLatin1Char(' ') +
                                             set[QStringLiteral("prenume")].asString(), list);
            item->setData(Qt::UserRole, set[key].value());
        }
        if (at >= 1)
            set.setRecNo(at);
    };
    // Each item carries a person's id, but the column differs: id in the personnel set, idpers in
    // the signatory query. Removal depends on the latter.
    fill(DBLookupListBox1, m_personal, QStringLiteral("id"));
    fill(DBLookupListBox2, m_textStat, QStringLiteral("idpers"));
    // Records count from 1 and rows from 0, so record 3 selects row 2; -1 selects nothing when
    // there are no employees.
    DBLookupListBox1->setCurrentRow(m_personal.isEmpty() ? -1 : m_personal.recNo() - 1);
    JvgExtSpeedButton1->setEnabled(DBLookupListBox2->count() > 0);
}

void TfTextStat::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    reported([this] {
        heading->setText(tipLista == 0 ? QStringLiteral("Persoanele selectate mai jos apar la sfarsitul statelor si centralizatoarelor")
                                       : QStringLiteral("Responsabil declaratii"));
        // Must come before fillLists(), which reads the right list from this query.
        rules::deschideTextStat(m_textStat, tipLista);
        fillLists();
        text->setPlainText(readTextStat(m_folder));
    });
}

void TfTextStat::j2Click()
{
    // Adds only if the mouse was last over the left list; otherwise the click does no more than
    // enable the remove button.
    if (listaActiva != 0) {
        JvgExtSpeedButton1->setEnabled(true);
        return;
    }
    // With no employees an invalid QVariant is passed on, which leaves that case to
    // addSignatory().
    const QVariant id = m_personal.isEmpty() ? QVariant() : m_personal[QStringLiteral("id")].value();
    addSignatory(m_responsabili, id, tipLista);
    rules::deschideTextStat(m_textStat, tipLista);
    fillLists();
    JvgExtSpeedButton1->setEnabled(true);
}

void TfTextStat::JvgExtSpeedButton1Click()
{
    if (listaActiva == 1) {
        if (QListWidgetItem *item = DBLookupListBox2->currentItem()) {
            // The query and the lists are rebuilt only when something was really removed, so a
            // refused removal keeps the current selection.
            if (removeSignatory(m_responsabili, item->data(Qt::UserRole), tipLista)) {
                rules::deschideTextStat(m_textStat, tipLista);
                fillLists();
            }
        }
    }
    // Goes grey once the last signatory is gone.
    JvgExtSpeedButton1->setEnabled(DBLookupListBox2->count() > 0);
}

void TfTextStat::j4Click()
{
    if (m_parametri.isActive() && !m_parametri.isEmpty()) {
        // A row already in edit or insert state takes the value as it is. Nothing is posted here,
        // so the row is still being edited when the window closes.
        if (m_parametri.state() == zv::data::DataSetState::Browse)
            m_parametri.edit();
        m_parametri[QStringLiteral("text")].setValue(parametriText(text->toPlainText()));
    }
    // Leads to done(), which also writes the text to its file.
    accept();
}

void TfTextStat::done(int result)
{
    // Every close keeps the text in its file, Esc included.
    reported([this] {
        writeTextStat(m_folder, text->toPlainText());
        // The query is open only while the window is up; the next showEvent() opens it again for
        // the kind then set.
        m_textStat.close();
    });
    QDialog::done(result);
}

bool TfTextStat::eventFilter(QObject *watched, QEvent *event)
{
    const bool left = watched == DBLookupListBox1 || watched == DBLookupListBox1->viewport();
    const bool right = watched == DBLookupListBox2 || watched == DBLookupListBox2->viewport();
    // Hovering alone switches the active list, without a click; moving on to the buttons leaves
    // the last value in place.
    if (event->type() == QEvent::MouseMove || event->type() == QEvent::Enter) {
        if (left)
            listaActiva = 0;
        else if (right)
            listaActiva = 1;
    } else if (event->type() == QEvent::KeyPress && (left || right)) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Escape) {
            reject();
            return true;
        }
        // Insert works in the left list and Delete in the right. The handlers still test
        // listaActiva, so the key takes effect only if the mouse was last over that same list.
        if (left && key == Qt::Key_Insert) {
            reported([this] { j2Click(); });
            return true;
        }
        if (right && key == Qt::Key_Delete) {
            reported([this] { JvgExtSpeedButton1Click(); });
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace zv::admin
