/*
 * Prints one of two cards for the employee selected in a grid, working in two modes that
 * ModEditare() switches: either the grid or the period panel is enabled. eventFilter() drives the
 * flow: Enter in the grid runs PregatestePerioada(), which fills the four year and month lists,
 * and leaving a year list refills its month list. b1Click() then reads the lists and picks the
 * card. The lists carry their numbers as item data, and the captions are only for display. The
 * hire date kept in m_angajare is set by PregatestePerioada(), so c1anExit() relies on that having
 * run first.
 */
#include "tffisasalariat.h"

#include <qrfisaevidenta.h>
#include <reported.h>

#include <cards.h>

#include <lookup.h>
#include <uvextorpreview.h>
#include <vextorgrid.h>

#include <dataset.h>
#include <datasetmodel.h>
#include <messageboxes.h>

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <iterator>

namespace zv::personnel {

using zv::data::DataSet;

namespace {

// Qt gives the main Enter key and the keypad one different codes, and both must count.
bool isEnter(int key)
{
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

// An absent column and a null value both give an invalid QDate, so an employee with no
// `dataplecarii` reaches listePerioada() with an invalid leaving date.
QDate date(const DataSet &p, const char *column)
{
    const zv::data::Field *f = p.findField(QLatin1String(column));
    return f && !f->isNull() ? f->value().toDate() : QDate();
}

QString text(const DataSet &p, const char *column)
{
    const zv::data::Field *f = p.findField(QLatin1String(column));
    return f && !f->isNull() ? f->asString() : QString();
}

/// The 12th day of the month and year chosen in two lists (invalid when either has none).
QDate ziua(const QComboBox *an, const QComboBox *luna)
{
    // Index -1 means an empty list or one with nothing selected, as c2anExit() leaves the end
    // month. The invalid date returned then makes b1Click() refuse the period.
    if (an->currentIndex() < 0 || luna->currentIndex() < 0)
        return {};
    return ziuaFisei(luna->currentData().toInt(), an->currentData().toInt());
}

} // namespace

// `company` is stored as a function and called again at each step, so the work month is the one in
// force at that moment and not when the dialog was built.
TfFisaSalariat::TfFisaSalariat(QObject &dataModule, std::function<std::optional<zv::core::Company>()> company,
                               QWidget *parent)
    : LookDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), m_dm(dataModule), m_company(std::move(company))
{
    setObjectName(QStringLiteral("fFisaSalariat"));
    setWindowTitle(QStringLiteral("Fisa salariat..."));
    resize(659, 462);
    // fVextorPreview is read on each call, so the preview may be created after this dialog. While
    // there is none, the record card is not shown.
    arata = [](zv::report::Report &r) {
        if (fVextorPreview)
            fVextorPreview->ArataRaport(&r);
    };
    auto *layout = new QVBoxLayout(this);
    dbg = new VextorGrid(this);
    dbg->setObjectName(QStringLiteral("dbg"));
    dbg->setDataSource(&zv::core::dataSource(dataModule, QStringLiteral("sPersonal")));
    dbg->dataModel()->setColumns({QStringLiteral("nume"), QStringLiteral("prenume"), QStringLiteral("cnp")});
    dbg->setSelectionBehavior(QAbstractItemView::SelectRows);
    dbg->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dbg->installEventFilter(this);
    layout->addWidget(dbg, 1);

    panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("panel"));
    auto *grid = new QGridLayout(panel);
    const auto combo = [this](const char *name) {
        auto *c = new QComboBox(panel);
        c->setObjectName(QLatin1String(name));
        c->installEventFilter(this);
        return c;
    };
    c1an = combo("c1an");
    c1luna = combo("c1luna");
    c2an = combo("c2an");
    c2luna = combo("c2luna");
    cb = new QCheckBox(QStringLiteral("Cu defalcare"), panel);
    cb->setObjectName(QStringLiteral("cb"));
    cb->installEventFilter(this);
    b1 = new QPushButton(QStringLiteral("&Afiseaza"), panel);
    b1->setObjectName(QStringLiteral("b1"));
    // Without this, QDialog would make the button react to Enter pressed in other widgets.
    b1->setAutoDefault(false);
    b1->installEventFilter(this);
    r_venit = new QRadioButton(QStringLiteral("fisa venituri"), panel);
    r_venit->setObjectName(QStringLiteral("r_venit"));
    r_evidenta = new QRadioButton(QStringLiteral("fisa  evidenta"), panel);
    r_evidenta->setObjectName(QStringLiteral("r_evidenta"));
    grid->addWidget(new QLabel(QStringLiteral("De la"), panel), 0, 0);
    grid->addWidget(c1an, 0, 1);
    grid->addWidget(c1luna, 0, 2);
    grid->addWidget(new QLabel(QStringLiteral("Pana la"), panel), 1, 0);
    grid->addWidget(c2an, 1, 1);
    grid->addWidget(c2luna, 1, 2);
    grid->addWidget(cb, 0, 3);
    grid->addWidget(b1, 1, 3);
    grid->addWidget(r_venit, 0, 4);
    grid->addWidget(r_evidenta, 1, 4);
    layout->addWidget(panel);
    QWidget *order[] = {c1an, c1luna, c2an, c2luna, cb, b1, r_venit, r_evidenta};
    // Links each widget to the next, seven pairs for eight widgets. The chain matters beyond Tab,
    // since Enter in the panel moves on with focusNextChild().
    for (size_t i = 0; i + 1 < std::size(order); ++i)
        setTabOrder(order[i], order[i + 1]);
    connect(b1, &QPushButton::clicked, this, [this] { zv::core::reported([this] { b1Click(); }); });
    ModEditare(false);
}

DataSet &TfFisaSalariat::personal() const
{
    return zv::core::dataSet(m_dm, QStringLiteral("tPersonal"));
}

void TfFisaSalariat::showEvent(QShowEvent *event)
{
    LookDialog::showEvent(event);
    dbg->setEnabled(true);
    dbg->setFocus();
    // Each showing starts on the income card. The two radio buttons share a parent, so checking
    // this one unchecks the other.
    r_venit->setChecked(true);
}

void TfFisaSalariat::ModEditare(bool editare)
{
    // Enabling comes before setFocus() below, because a disabled widget cannot take the focus.
    panel->setEnabled(editare);
    dbg->setEnabled(!editare);
    if (editare) {
        QString title = QStringLiteral("Fisa salariat pentru : ");
        zv::core::reported([this, &title] {
            const DataSet &p = personal();
            if (p.isActive() && !p.isEmpty())
                title += text(p, "nume") + QLatin1Char(' ') + text(p, "prenume");
        });
        setWindowTitle(title);
        c1an->setFocus();
    } else {
        b1->setEnabled(true);
        setWindowTitle(QStringLiteral("Fisa salariat"));
        dbg->setFocus();
    }
}

void TfFisaSalariat::listeazaLuni(QComboBox *combo, const QList<int> &luni)
{
    combo->clear();
    // Months count from 1 and the names from 0: month 3 takes its name from position 2, while the
    // item data keeps 3.
    for (int l : luni)
        combo->addItem(numeLuniFisa().value(l - 1), l);
}

void TfFisaSalariat::listeazaAni(QComboBox *combo, const QList<int> &ani)
{
    combo->clear();
    for (int a : ani)
        combo->addItem(QString::number(a), a);
}

void TfFisaSalariat::PregatestePerioada()
{
    const DataSet &p = personal();
    const std::optional<zv::core::Company> company = m_company ? m_company() : std::nullopt;
    if (!company || !p.isActive() || p.isEmpty())
        return;
    ModEditare(true);
    // Kept for c1anExit(), which needs the hire date again when the start year changes.
    m_angajare = date(p, "dataangajarii");
    const ListePerioada l = listePerioada(m_angajare, date(p, "dataplecarii"), company->luna(), company->anul());
    listeazaLuni(c1luna, l.luniStart);
    listeazaAni(c1an, l.aniStart);
    listeazaLuni(c2luna, l.luniSfarsit);
    listeazaAni(c2an, l.aniSfarsit);
    // The start lists open on their first entry and the end lists on their last. For the end lists
    // count() - 1 needs no test: three items give index 2, and an empty list gives -1, which is no
    // selection.
    c1luna->setCurrentIndex(c1luna->count() > 0 ? 0 : -1);
    c1an->setCurrentIndex(c1an->count() > 0 ? 0 : -1);
    c2luna->setCurrentIndex(c2luna->count() - 1);
    c2an->setCurrentIndex(c2an->count() - 1);
}

// Refills the start months for the chosen year. The month returns to the first entry on every exit
// from the year list, even if the year stayed the same.
void TfFisaSalariat::c1anExit()
{
    const std::optional<zv::core::Company> company = m_company ? m_company() : std::nullopt;
    if (!company || c1an->currentIndex() < 0)
        return;
    listeazaLuni(c1luna, luniStartAn(c1an->currentData().toInt(), m_angajare, company->luna(), company->anul()));
    c1luna->setCurrentIndex(c1luna->count() > 0 ? 0 : -1);
}

void TfFisaSalariat::c2anExit()
{
    const std::optional<zv::core::Company> company = m_company ? m_company() : std::nullopt;
    if (!company || c2an->currentIndex() < 0)
        return;
    listeazaLuni(c2luna, luniSfarsitAn(c2an->currentData().toInt(), company->luna(), company->anul()));
    c2luna->setCurrentIndex(-1);  // the end month is picked again
}

void TfFisaSalariat::b1Click()
{
    const DataSet &p = personal();
    const std::optional<zv::core::Company> company = m_company ? m_company() : std::nullopt;
    if (!company || !p.isActive() || p.isEmpty())
        return;
    const qlonglong id = p[QStringLiteral("id")].asLargeInt();
    // The record card uses no period, so it is handled before the dates are checked and works with
    // no month selected.
    if (r_evidenta->isChecked()) {
        TiparesteFisaEvidenta(m_dm, *company, id, arata);
        return;
    }
    // Both dates fall on the 12th, so they compare by month: March to March of one year is
    // accepted as a single month, while May to March of the same year is refused.
    const QDate d1 = ziua(c1an, c1luna), d2 = ziua(c2an, c2luna);
    if (!d1.isValid() || !d2.isValid() || d1 > d2) {
        zv::ui::showMessage(QStringLiteral("Atentie la selectarea datelor!!!!"));
        return;
    }
    cuDefalcare = cb->isChecked();
    // An unset callback gives the same message as a period without rows.
    if (!fisaVenituri || !fisaVenituri(id, d1, d2, cuDefalcare))
        zv::ui::showMessage(QStringLiteral("Nu exista inregistrari"));
}

bool TfFisaSalariat::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (watched == dbg) {
            if (key == Qt::Key_Escape) {
                done(mrCancel);
                return true;
            }
            if (isEnter(key)) {
                zv::core::reported([this] { PregatestePerioada(); });
                return true;
            }
        } else if (watched == c1an || watched == c1luna || watched == c2an || watched == c2luna || watched == cb
                   || watched == b1) {
            // Enter only moves the focus on, even on `b1`, which is therefore pressed with Space
            // or the mouse. Returning true keeps the key from the widget itself.
            if (isEnter(key)) {
                cuDefalcare = cb->isChecked();
                focusNextChild();
                return true;
            }
            if (key == Qt::Key_Escape) {
                ModEditare(false);
                return true;
            }
        }
    } else if (event->type() == QEvent::FocusOut
               && static_cast<QFocusEvent *>(event)->reason() != Qt::PopupFocusReason) {
        // Opening a list's popup also takes the focus from it, with PopupFocusReason. Excluding
        // that case above keeps the months from being refilled while the year is still being
        // chosen.
        if (watched == c1an)
            zv::core::reported([this] { c1anExit(); });
        else if (watched == c2an)
            zv::core::reported([this] { c2anExit(); });
    }
    return LookDialog::eventFilter(watched, event);
}

} // namespace zv::personnel
