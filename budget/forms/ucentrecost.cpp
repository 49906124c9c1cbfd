/*
 * Runs the dialog that lists the cost centres and lets the user add, change or delete one, with
 * its name and colour. It is either browsing or editing, and `m_editat` tells which: -1 while
 * browsing, 0 for a new centre, otherwise the id being changed. Adding and changing enter the edit
 * mode through editare(true); saving and cancelling leave it and reload the list. Row i of the
 * list widget stands for element i of `m_centre`, so both are refilled together. Database work
 * goes through incearca, which turns exceptions into messages.
 */
#include "ucentrecost.h"

#include <culori.h>

#include <company.h>
#include <dberror.h>
#include <messageboxes.h>

#include <QColorDialog>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace zv::budget {

// The company is asked for through `firma` at each load, save and deletion rather than stored, so
// the dialog works on whatever the function returns at that moment.
TfActualizare_CentreCost::TfActualizare_CentreCost(std::function<std::optional<zv::core::Company>()> firma, QWidget *parent)
    : QDialog(parent), m_firma(std::move(firma))
{
    setObjectName(QStringLiteral("fActualizare_CentreCost"));
    setWindowTitle(QStringLiteral("Centre de cost"));
    auto *bar = new QHBoxLayout;
    adauga = new QPushButton(QStringLiteral("Adauga"), this);
    sterge = new QPushButton(QStringLiteral("Sterge"), this);
    modifica = new QPushButton(QStringLiteral("Modifica"), this);
    deAcord = new QPushButton(QStringLiteral("De acord"), this);
    renunta = new QPushButton(QStringLiteral("Renunta"), this);
    inapoi = new QPushButton(QStringLiteral("Inapoi [ESC]"), this);
    for (QPushButton *b : {adauga, sterge, modifica, deAcord, renunta, inapoi})
        bar->addWidget(b);
    dbg = new QListWidget(this);
    // The list and the name field send their events through eventFilter first, which gives keys
    // such as Escape and Enter their own meaning in each.
    dbg->installEventFilter(this);
    panel = new QWidget(this);
    auto *p = new QHBoxLayout(panel);
    p->addWidget(new QLabel(QStringLiteral("Denumire centru de cost:"), panel));
    DBEdit1 = new QLineEdit(panel);
    DBEdit1->installEventFilter(this);
    p->addWidget(DBEdit1);
    p->addWidget(new QLabel(QStringLiteral("Culoare de reprezentare"), panel));
    sape1 = new QLabel(panel);
    sape1->setFixedSize(40, 20);
    // Without this the label would not paint the palette's Window colour, which is how
    // aplicaCuloare shows the colour.
    sape1->setAutoFillBackground(true);
    p->addWidget(sape1);
    SpeedButton1 = new QPushButton(QStringLiteral("..."), panel);
    p->addWidget(SpeedButton1);
    auto *l = new QVBoxLayout(this);
    l->addLayout(bar);
    l->addWidget(new QLabel(QStringLiteral("Centru de cost"), this));
    l->addWidget(dbg);
    l->addWidget(panel);
    // Has to follow the creation of the widgets, since it enables or disables nearly all of them;
    // it also puts `m_editat` at -1.
    editare(false);

    connect(adauga, &QPushButton::clicked, this, &TfActualizare_CentreCost::Adauga);
    connect(modifica, &QPushButton::clicked, this, &TfActualizare_CentreCost::Modifica);
    connect(sterge, &QPushButton::clicked, this, &TfActualizare_CentreCost::Sterge);
    connect(deAcord, &QPushButton::clicked, this, &TfActualizare_CentreCost::DeAcord);
    connect(renunta, &QPushButton::clicked, this, &TfActualizare_CentreCost::Renunta);
    connect(inapoi, &QPushButton::clicked, this, &QDialog::reject);
    connect(SpeedButton1, &QPushButton::clicked, this, &TfActualizare_CentreCost::SpeedButton1Click);
    // the swatch follows the current row while browsing
    connect(dbg, &QListWidget::currentRowChanged, this, [this](int row) {
        if (m_editat == -1 && row >= 0 && row < m_centre.size())
            aplicaCuloare(m_centre.at(row).culoare);
    });
    // Kept as a callable that can be replaced. A cancelled dialog returns an invalid colour, which
    // becomes an empty optional and leaves the current colour alone.
    ColorDialog1 = [this](const QColor &initial) -> std::optional<QColor> {
        const QColor c = QColorDialog::getColor(initial, this);
        return c.isValid() ? std::optional<QColor>(c) : std::nullopt;
    };
}

// An exception skips the rest of `fn`, so steps that depend on success belong inside the callable,
// as in DeAcord. Returns true only when `fn` ran to its end.
bool TfActualizare_CentreCost::incearca(const std::function<void()> &fn)
{
    try {
        fn();
        return true;
    } catch (const zv::db::DbError &e) {
        zv::ui::showError(e.message());
    } catch (const std::exception &e) {
        zv::ui::showError(QString::fromUtf8(e.what()));
    }
    return false;
}

void TfActualizare_CentreCost::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    incearca([this] { reincarca(0); });
    dbg->setFocus();
}

// Selects the centre with id `curent`, or the first row when none matches. The new rows are read
// before the widget is cleared, so a failed read leaves the old list in place. Call it after
// editare(false), which enables the delete and change buttons even for an empty list.
void TfActualizare_CentreCost::reincarca(qint64 curent)
{
    const auto company = m_firma();
    m_centre = company ? CitesteCentre(*company) : QList<CentruCost>();
    // Clearing and refilling would otherwise fire currentRowChanged for passing rows; the colour
    // is therefore applied by hand once the final row is set.
    const QSignalBlocker blocker(dbg);
    dbg->clear();
    int rand = m_centre.isEmpty() ? -1 : 0;
    for (int i = 0; i < m_centre.size(); ++i) {
        dbg->addItem(m_centre.at(i).denumire);
        if (m_centre.at(i).id == curent)
            rand = i;
    }
    dbg->setCurrentRow(rand);
    if (rand >= 0)
        aplicaCuloare(m_centre.at(rand).culoare);
    sterge->setEnabled(!m_centre.isEmpty());
    modifica->setEnabled(!m_centre.isEmpty());
}

// A text that CitesteCuloare cannot read changes nothing: the swatch and `m_culoare` keep the
// previous colour.
void TfActualizare_CentreCost::aplicaCuloare(const QString &text)
{
    if (const auto c = CitesteCuloare(text)) {
        m_culoare = *c;
        QPalette pal = sape1->palette();
        pal.setColor(QPalette::Window, m_culoare);
        sape1->setPalette(pal);
    }
}

// Callers set `m_editat` before switching on; switching off resets it here. The panel is enabled
// before the focus is moved, because a disabled field cannot take the focus.
void TfActualizare_CentreCost::editare(bool on)
{
    panel->setEnabled(on);
    dbg->setEnabled(!on);
    for (QPushButton *b : {adauga, sterge, modifica, inapoi})
        b->setEnabled(!on);
    deAcord->setEnabled(on);
    renunta->setEnabled(on);
    if (on)
        DBEdit1->setFocus();
    else {
        m_editat = -1;
        dbg->setFocus();
    }
}

void TfActualizare_CentreCost::Adauga()
{
    m_editat = 0;
    // Otherwise the colour text of a centre edited earlier would be saved with the new one.
    m_text.clear();
    DBEdit1->clear();
    editare(true);
}

void TfActualizare_CentreCost::Modifica()
{
    // The list's Enter key calls this even when the button is disabled, so an empty list (row -1)
    // has to be caught here.
    const int r = dbg->currentRow();
    if (r < 0 || r >= m_centre.size())
        return;
    m_editat = m_centre.at(r).id;
    // The stored colour text is kept as it is, so a change of the name alone writes the same
    // colour back.
    m_text = m_centre.at(r).culoare;
    DBEdit1->setText(m_centre.at(r).denumire);
    editare(true);
}

void TfActualizare_CentreCost::Sterge()
{
    const int r = dbg->currentRow();
    if (r < 0 || r >= m_centre.size())
        return;
    using namespace zv::ui;
    // The second question appears only after the first is accepted.
    if (!confirmDeletion(QStringLiteral("Doriti stergerea inregistrarii curente?")) || !confirmDeletion(QStringLiteral("SIGUR ?")))
        return;
    incearca([this, r] {
        StergeCentru(*m_firma(), m_centre.at(r).id);
        reincarca(0);
    });
}

// When the save throws, the edit mode stays on with the typed text, so the user can correct it and
// try again. The returned id lets the reload select the saved centre, including a new one that was
// sent with id 0.
void TfActualizare_CentreCost::DeAcord()
{
    if (m_editat < 0)
        return;
    incearca([this] {
        const qint64 id = SalveazaCentru(*m_firma(), {m_editat, DBEdit1->text(), m_text});
        editare(false);
        reincarca(id);
    });
}

// Nothing has been written yet, so the reload only brings back the stored values and the first
// row's colour.
void TfActualizare_CentreCost::Renunta()
{
    editare(false);
    incearca([this] { reincarca(0); });
}

void TfActualizare_CentreCost::SpeedButton1Click()
{
    if (m_editat < 0 || !ColorDialog1)
        return;
    if (const auto c = ColorDialog1(m_culoare)) {
        // The picked colour is only held in `m_text` until DeAcord saves it. The swatch is set
        // from that text, not from the picked colour, so it shows what will be read back later.
        m_text = TextCuloare(*c);
        aplicaCuloare(m_text);
    }
}

bool TfActualizare_CentreCost::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent *>(event)->key();
        if (watched == dbg) {
            if (k == Qt::Key_Escape)
                reject();
            else if (k == Qt::Key_Insert)
                Adauga();
            else if (k == Qt::Key_Delete)
                Sterge();
            else if (k == Qt::Key_Return || k == Qt::Key_Enter)
                Modifica();
            else
                return QDialog::eventFilter(watched, event);
            return true;
        }
        // The event is consumed here because QDialog would otherwise close on Escape; in the name
        // field it only cancels the edit.
        if (watched == DBEdit1 && k == Qt::Key_Escape) {
            Renunta();
            return true;
        }
        // Moves to the next control and keeps Enter from reaching the dialog, where it could press
        // a default button.
        if (watched == DBEdit1 && (k == Qt::Key_Return || k == Qt::Key_Enter)) {
            focusNextChild();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace zv::budget
