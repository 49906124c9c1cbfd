/*
 * Edits the extra sums of one person: hourly pay or cumul lines, each with its hours and amount.
 * The user picks a page (`tipSume`), then a person by number or from the grid; `AfiseazaSume`
 * takes the person from the current record of `tPersonal`, lists the lines and locks the search.
 * Adding or changing copies a line into `m_linie` and opens the entry panel, whose fields
 * `citesteLinia` reads back for calculating and saving. Closing the panel, by saving or by giving
 * up, writes the person's total again and reloads the list.
 */
#include "tfcumulsialtele.h"

#include <atentie.h>
#include <company.h>
#include <liniidetalii.h>
#include <reported.h>
#include <messageboxes.h>
#include <udm.h>

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTableWidget>
#include <QVBoxLayout>

using zv::rtl::Decimal;

namespace zv::reports {

namespace {

// A read-only grid with whole-row, single selection, so the current row is enough to know which
// record is meant.
QTableWidget *tabel(QWidget *parent, const QStringList &titluri)
{
    auto *t = new QTableWidget(0, int(titluri.size()), parent);
    t->setHorizontalHeaderLabels(titluri);
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    t->setSelectionMode(QAbstractItemView::SingleSelection);
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->verticalHeader()->hide();
    t->horizontalHeader()->setStretchLastSection(true);
    return t;
}

/// A number typed in an edit ("" counts as 0); none when it is not a number.
std::optional<Decimal> numar(const QLineEdit *e)
{
    // A comma serves as the decimal point: "12,5" is read as 12.5.
    const QString t = e->text().trimmed().replace(QLatin1Char(','), QLatin1Char('.'));
    if (t.isEmpty())
        return Decimal();
    // At most 12 digits before the point and 2 after it: "1.234" is refused, and so is "1.234,50",
    // which has two points after the replacement.
    static const QRegularExpression rx(QStringLiteral("^-?\\d{1,12}(\\.\\d{1,2})?$"));
    if (!rx.match(t).hasMatch())
        return std::nullopt;
    return Decimal::fromString(t);
}

} // namespace

TfCumulSiAltele::TfCumulSiAltele(Tdm &dm, QWidget *parent) : QDialog(parent), m_dm(dm)
{
    setObjectName(QStringLiteral("fCumulSiAltele"));
    setWindowTitle(QStringLiteral("Plata cu ora/Cumul"));
    resize(900, 640);
    auto *layout = new QVBoxLayout(this);

    auto *paginiRand = new QHBoxLayout;
    const char *titluri[] = {"Plata cu ora", "Cumul", "IDD"};
    // The index is cast to FelAlteSume and compared with it in `arataPagina`, so the order of the
    // titles must follow the values of that enum.
    for (int i = 0; i < 3; ++i) {
        pagini[i] = new QPushButton(QString::fromLatin1(titluri[i]), this);
        pagini[i]->setCheckable(true);
        pagini[i]->setAutoDefault(false);
        paginiRand->addWidget(pagini[i]);
        connect(pagini[i], &QPushButton::clicked, this, [this, i] { arataPagina(FelAlteSume(i)); });
    }
    // The third page cannot be chosen; `AfiseazaSume` keeps it disabled when it enables the others
    // again.
    pagini[2]->setEnabled(false);
    paginiRand->addStretch();
    layout->addLayout(paginiRand);

    auto *Panel1 = new QGroupBox(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    auto *p1 = new QGridLayout(Panel1);
    Edit1 = new QLineEdit(Panel1);
    SpeedButton1 = new QPushButton(QStringLiteral("Cauta"), Panel1);
    SpeedButton1->setAutoDefault(false);
    p1->addWidget(Edit1, 0, 0);
    p1->addWidget(SpeedButton1, 0, 1);
    nume = new QLabel(Panel1);
    functia = new QLabel(Panel1);
    sectia = new QLabel(Panel1);
    p1->addWidget(new QLabel(QStringLiteral("Nume:"), Panel1), 1, 0);
    p1->addWidget(nume, 1, 1);
    p1->addWidget(new QLabel(QStringLiteral("Functia:"), Panel1), 2, 0);
    p1->addWidget(functia, 2, 1);
    p1->addWidget(new QLabel(QStringLiteral("Sectia:"), Panel1), 3, 0);
    p1->addWidget(sectia, 3, 1);
    dbg = tabel(Panel1, {QStringLiteral("Nume"), QStringLiteral("Prenume"), QStringLiteral("Extern"), QStringLiteral("marca")});
    p1->addWidget(dbg, 4, 0, 1, 2);
    inchide = new QPushButton(QStringLiteral("I&nchide"), Panel1);
    inchide->setAutoDefault(false);
    p1->addWidget(inchide, 5, 1);
    layout->addWidget(Panel1);
    connect(SpeedButton1, &QPushButton::clicked, this, &TfCumulSiAltele::cauta);
    connect(inchide, &QPushButton::clicked, this, &QDialog::reject);

    Panel2 = new QWidget(this);
    auto *p2 = new QVBoxLayout(Panel2);
    dbg2 = tabel(Panel2, {QStringLiteral("Ore/curs"), QStringLiteral("Ore seminar"), QStringLiteral("Pozitie grila"), QStringLiteral("Suma")});
    p2->addWidget(dbg2);
    auto *butoane = new QHBoxLayout;
    j1 = new QPushButton(QStringLiteral("&Adauga (ins)"), Panel2);
    j2 = new QPushButton(QStringLiteral("&Modifica (enter)"), Panel2);
    j3 = new QPushButton(QStringLiteral("&Sterge (del)"), Panel2);
    for (QPushButton *b : {j1, j2, j3}) {
        b->setAutoDefault(false);
        butoane->addWidget(b);
    }
    p2->addLayout(butoane);
    layout->addWidget(Panel2);
    connect(j1, &QPushButton::clicked, this, &TfCumulSiAltele::adauga);
    connect(j2, &QPushButton::clicked, this, &TfCumulSiAltele::modifica);
    connect(j3, &QPushButton::clicked, this, &TfCumulSiAltele::sterge);

    panel = new QGroupBox(this);
    panel->setObjectName(QStringLiteral("panel"));
    auto *p3 = new QGridLayout(panel);
    Label5 = new QLabel(panel);
    p3->addWidget(Label5, 0, 0, 1, 2);
    p3->addWidget(new QLabel(QStringLiteral("Sectia unde se efectueaza"), panel), 1, 0);
    cbSectie = new QComboBox(panel);
    p3->addWidget(cbSectie, 1, 1);
    rgFunctia = new QGroupBox(QStringLiteral(" Functia "), panel);
    auto *rl = new QVBoxLayout(rgFunctia);
    functie = new QButtonGroup(this);
    const char *pozitii[] = {"&1  -   PROFESOR", "&2  -   CONFERENTIAR", "&3  -   SEF LUCRARI",
                             "&4  -   ASISTENT", "&5  -   PREPARATOR", "&6  -   LECTOR"};
    for (int i = 0; i < 6; ++i) {
        auto *r = new QRadioButton(QString::fromLatin1(pozitii[i]), rgFunctia);
        // The button ids 1 to 6 are the values stored in a line's `idgrila`; ids start at 1
        // because 0 means no position.
        functie->addButton(r, i + 1);
        rl->addWidget(r);
        r->installEventFilter(this);
    }
    p3->addWidget(rgFunctia, 2, 0, 6, 1);
    cumulInfo = new QLabel(panel);
    // Shares its cells with the group of positions; `arataLinia` shows one of the two at a time.
    p3->addWidget(cumulInfo, 2, 0, 6, 1);
    Label1 = new QLabel(panel);
    eOre = new QLineEdit(panel);
    eOreSeminar = new QLineEdit(panel);
    eBaza = new QLineEdit(panel);
    cb115 = new QCheckBox(QStringLiteral("impartit la 1,15"), panel);
    bCalcul = new QPushButton(QStringLiteral("Calcul!"), panel);
    eSuma = new QLineEdit(panel);
    jx1 = new QPushButton(QStringLiteral("&De acord (Validare)"), panel);
    jx2 = new QPushButton(QStringLiteral("Re&nunta"), panel);
    p3->addWidget(Label1, 2, 1);
    p3->addWidget(eOre, 2, 2);
    p3->addWidget(new QLabel(QStringLiteral("Ore seminar"), panel), 3, 1);
    p3->addWidget(eOreSeminar, 3, 2);
    p3->addWidget(new QLabel(QStringLiteral("Baza de calcul"), panel), 4, 1);
    p3->addWidget(eBaza, 4, 2);
    p3->addWidget(cb115, 5, 2);
    p3->addWidget(bCalcul, 6, 1);
    p3->addWidget(new QLabel(QStringLiteral("Suma"), panel), 7, 1);
    p3->addWidget(eSuma, 7, 2);
    p3->addWidget(jx1, 8, 1);
    p3->addWidget(jx2, 8, 2);
    // Esc and Enter in these controls are handled by `eventFilter`. The buttons give up
    // auto-default so that Enter in a field does not press one of them.
    for (QWidget *w : std::initializer_list<QWidget *>{eOre, eOreSeminar, eBaza, cb115, bCalcul, eSuma, jx1, jx2, cbSectie}) {
        w->installEventFilter(this);
        if (auto *b = qobject_cast<QPushButton *>(w))
            b->setAutoDefault(false);
    }
    layout->addWidget(panel);
    connect(bCalcul, &QPushButton::clicked, this, &TfCumulSiAltele::calcul);
    connect(jx1, &QPushButton::clicked, this, &TfCumulSiAltele::salveaza);
    connect(jx2, &QPushButton::clicked, this, &TfCumulSiAltele::renunta);
    Edit1->installEventFilter(this);
    dbg->installEventFilter(this);
    dbg2->installEventFilter(this);
    Panel2->hide();
    panel->hide();
}

void TfCumulSiAltele::showEvent(QShowEvent *event)
{
    // Each showing starts with no person and no line open, on the first page, and fills the lists
    // again from the datasets.
    QDialog::showEvent(event);
    m_idpers = 0;
    m_linie.reset();
    arataPagina(FelAlteSume::PlataCuOra);
    cbSectie->clear();
    // The first item carries no id and stands for "no section"; `arataLinia` and `citesteLinia`
    // rely on it being at index 0 with invalid data.
    cbSectie->addItem(QString(), QVariant());
    zv::data::DataSet &s = m_dm.tSectii;
    if (s.isActive()) {
        // The dataset is shared with the rest of the program, so its position is noted before the
        // walk and restored after it; an empty one has no position to keep.
        const int inapoi = s.isEmpty() ? -1 : s.bookmark();
        for (s.first(); !s.eof(); s.next())
            cbSectie->addItem(s[QStringLiteral("denumire")].asString(), s[QStringLiteral("id")].asInteger());
        if (inapoi >= 0)
            s.gotoBookmark(inapoi);
    }
    incarcaPersoane();
    // Whether the grid of persons is shown also decides where `AfiseazaSume` puts the focus.
    dbg->setVisible(m_dm.vistrel);
    AfiseazaSume(false);
}

void TfCumulSiAltele::incarcaPersoane()
{
    dbg->setRowCount(0);
    zv::data::DataSet &p = m_dm.tPersonal;
    if (!p.isActive())
        return;
    // The walk leaves `tPersonal` past its last record, so a person must be located before
    // `AfiseazaSume(true)` reads the current one; both the search and the grid do so.
    for (p.first(); !p.eof(); p.next()) {
        const int r = dbg->rowCount();
        dbg->insertRow(r);
        dbg->setItem(r, 0, new QTableWidgetItem(p[QStringLiteral("nume")].asString()));
        dbg->setItem(r, 1, new QTableWidgetItem(p[QStringLiteral("prenume")].asString()));
        dbg->setItem(r, 2, new QTableWidgetItem(p[QStringLiteral("angajatextern")].asBoolean() ? QStringLiteral("Da") : QString()));
        // This column is the key by which Enter in the grid finds the record again.
        dbg->setItem(r, 3, new QTableWidgetItem(p[QStringLiteral("marca")].asString()));
    }
}

void TfCumulSiAltele::arataPagina(FelAlteSume fel)
{
    tipSume = fel;
    // Sets all three buttons, since a click on the checked one would otherwise uncheck it.
    for (int i = 0; i < 3; ++i)
        pagini[i]->setChecked(i == int(fel));
}

void TfCumulSiAltele::cauta()
{
    // Cleared before the search, so a number that is not found leaves no details of the previous
    // person.
    nume->clear();
    functia->clear();
    sectia->clear();
    zv::data::DataSet &p = m_dm.tPersonal;
    // `locate` also moves the dataset to the person found, and that record is the one
    // `AfiseazaSume` opens below.
    if (!p.isActive() || !p.locate(QStringLiteral("marca"), Edit1->text().trimmed()))
        return;
    nume->setText(p[QStringLiteral("nume")].asString() + QLatin1Char(' ') + p[QStringLiteral("prenume")].asString());
    functia->setText(p[QStringLiteral("functia")].asString());
    if (m_dm.tSectii.isActive() && m_dm.tSectii.locate(QStringLiteral("id"), p[QStringLiteral("idsectie")].value()))
        sectia->setText(m_dm.tSectii[QStringLiteral("denumire")].asString());
    AfiseazaSume(true);
}

void TfCumulSiAltele::incarcaLinii()
{
    m_linii.clear();
    dbg2->setRowCount(0);
    const auto company = m_dm.company();
    if (!company)
        return;
    // Row i of the grid shows `m_linii[i]`; changing and deleting use the row number as the index,
    // so the two must be filled together and in the same order.
    m_linii = LiniiAlteSume(*company, m_idpers, tipSume);
    for (int i = 0; i < m_linii.size(); ++i) {
        const LinieAlteSume &l = m_linii[i];
        dbg2->insertRow(i);
        dbg2->setItem(i, 0, new QTableWidgetItem(FormatGeneral(l.ore)));
        dbg2->setItem(i, 1, new QTableWidgetItem(FormatGeneral(l.oreSeminar)));
        dbg2->setItem(i, 2, new QTableWidgetItem(l.denumireTreapta));
        dbg2->setItem(i, 3, new QTableWidgetItem(QString::number(l.suma)));
    }
    if (!m_linii.isEmpty())
        dbg2->selectRow(0);
}

// Switches between the two states of the dialog. False: no person, the search and the pages
// usable, the lines hidden. True: the current person's lines shown, with the search and the pages
// locked.
void TfCumulSiAltele::AfiseazaSume(bool arata)
{
    // The parent of `Edit1` is the whole search group, so its fields, grid and close button are
    // enabled or disabled together.
    const QWidget *persoane = Edit1->parentWidget();
    if (!arata) {
        // 0 means that no person is open; `adauga` and the writing of the total do nothing then.
        m_idpers = 0;
        const_cast<QWidget *>(persoane)->setEnabled(true);
        for (QPushButton *b : pagini)
            b->setEnabled(b != pagini[2]);
        Panel2->hide();
        panel->hide();
        if (m_dm.vistrel)
            dbg->setFocus();
        else
            Edit1->setFocus();
        return;
    }
    zv::data::DataSet &p = m_dm.tPersonal;
    if (!p.isActive() || p.isEmpty())
        return;
    m_idpers = p[QStringLiteral("id")].asInteger();
    incarcaLinii();
    const_cast<QWidget *>(persoane)->setEnabled(false);
    // The page decides which lines are loaded, saved and totalled, so it may not change while a
    // person is open.
    for (QPushButton *b : pagini)
        b->setEnabled(false);
    Panel2->show();
    panel->hide();
    // A person without lines goes straight to entering the first one.
    if (m_linii.isEmpty())
        adauga();
    else
        dbg2->setFocus();
}

void TfCumulSiAltele::adauga()
{
    if (m_idpers == 0)
        return;
    LinieAlteSume l;
    l.idpers = m_idpers;
    l.fel = tipSume;
    // The new line lives in memory alone until `salveaza`; giving up leaves nothing behind.
    m_linie = l;
    AfiseazaPanou(true);
}

void TfCumulSiAltele::modifica()
{
    const int r = dbg2->currentRow();
    if (r < 0 || r >= m_linii.size())
        return;
    // A copy: the list keeps its own values until it is loaded again.
    m_linie = m_linii[r];
    AfiseazaPanou(true);
}

void TfCumulSiAltele::sterge()
{
    const int r = dbg2->currentRow();
    if (r < 0 || r >= m_linii.size())
        return;
    // The second question is asked after a yes to the first; a no to either leaves the line
    // untouched.
    if (!zv::core::atentieStergere(QStringLiteral("Doriti stergerea inregistrarii curente?"))
        || !zv::core::atentieStergere(QStringLiteral("SIGUR ?")))
        return;
    if (const auto company = m_dm.company())
        StergeLinieAlteSume(*company, m_linii[r].id, m_idpers, tipSume);
    m_linie.reset();
    // Besides closing the panel, this writes the total without the deleted line and reloads the
    // list.
    AfiseazaPanou(false);
}

void TfCumulSiAltele::arataLinia()
{
    // `m_linie` must hold a line; `AfiseazaPanou` checks that before calling.
    const LinieAlteSume &l = *m_linie;
    const bool cumul = tipSume == FelAlteSume::Cumul;
    Label5->setText(cumul ? QStringLiteral("Cumul") : tipSume == FelAlteSume::Idd ? QStringLiteral("I.D.D.") : QStringLiteral("Plata cu ora"));
    Label1->setText(cumul ? QStringLiteral("Ore cumul") : QStringLiteral("Ore curs"));
    // Cumul has no seminar hours, base or position to enter; the person's own cumul data are shown
    // in their place.
    for (QWidget *w : std::initializer_list<QWidget *>{eOreSeminar, eBaza, cb115, rgFunctia})
        w->setVisible(!cumul);
    // These two captions have no member of their own and are found by their text, so changing the
    // text in the constructor means changing it here too.
    for (QLabel *l2 : panel->findChildren<QLabel *>())
        if (l2->text() == QLatin1String("Ore seminar") || l2->text() == QLatin1String("Baza de calcul"))
            l2->setVisible(!cumul);
    cumulInfo->setVisible(cumul);
    if (cumul) {
        zv::data::DataSet &p = m_dm.tPersonal;
        cumulInfo->setText(QStringLiteral("Functie suplinita cumul: %1\nSalariul functiei suplinite %2\nProcent acordare %3")
                               .arg(p[QStringLiteral("venitdela")].asString(), p[QStringLiteral("idformatie")].asString(),
                                    FormatGeneral(p[QStringLiteral("postvacant")].asDecimal())));
    }
    if (QAbstractButton *b = functie->button(l.idgrila))
        b->setChecked(true);
    eOre->setText(FormatGeneral(l.ore));
    eOreSeminar->setText(FormatGeneral(l.oreSeminar));
    eBaza->setText(QString::number(l.bazaCalcul));
    cb115->setChecked(l.cu115);
    eSuma->setText(QString::number(l.suma));
    // A line without a section, or with one that is not in the list, shows the empty first item.
    const int idx = l.idsectie ? cbSectie->findData(*l.idsectie) : 0;
    cbSectie->setCurrentIndex(idx < 0 ? 0 : idx);
}

// Opens the panel on `m_linie` with the list locked, or closes it. A call to open without a line
// takes the closing path.
void TfCumulSiAltele::AfiseazaPanou(bool arata)
{
    if (arata && m_linie) {
        Panel2->setEnabled(false);
        arataLinia();
        panel->show();
        if (tipSume == FelAlteSume::Cumul)
            eOre->setFocus();
        else if (QAbstractButton *b = functie->checkedButton())
            b->setFocus();
        return;
    }
    m_linie.reset();
    Panel2->setEnabled(true);
    panel->hide();
    // The total is written on every close while a person is open, also after giving up, and before
    // the list is read again.
    if (const auto company = m_dm.company(); company && m_idpers != 0)
        ScrieTotalAlteSume(*company, m_idpers, tipSume);
    incarcaLinii();
    dbg2->setFocus();
}

// Reads the panel into a line, or gives none after naming the first field that is not a number and
// moving the focus there.
std::optional<LinieAlteSume> TfCumulSiAltele::citesteLinia()
{
    if (!m_linie)
        return std::nullopt;
    // Starting from the line being edited keeps what the panel does not show, such as its id,
    // person and kind.
    LinieAlteSume l = *m_linie;
    const struct {
        QLineEdit *e;
        const char *nume;
    } campuri[] = {{eOre, "ore"}, {eOreSeminar, "ore seminar"}, {eBaza, "baza de calcul"}, {eSuma, "suma"}};
    std::optional<Decimal> v[4];
    // All four fields are checked, also those hidden for cumul, which hold what `arataLinia` put
    // there.
    for (int i = 0; i < 4; ++i) {
        v[i] = numar(campuri[i].e);
        if (!v[i]) {
            zv::ui::showMessage(QStringLiteral("Valoare incorecta pentru %1: \"%2\"").arg(QString::fromLatin1(campuri[i].nume),
                                                                                          campuri[i].e->text()));
            campuri[i].e->setFocus();
            return std::nullopt;
        }
    }
    l.ore = *v[0];
    l.oreSeminar = *v[1];
    // The base is kept as a whole number by cutting off its decimals: a mantissa of 123456 with
    // scale 2 becomes 12345, then 1234.
    l.bazaCalcul = v[2]->mantissa();
    for (int s = v[2]->scale(); s > 0; --s)
        l.bazaCalcul /= 10;
    l.suma = Rotunjeste(*v[3]);
    // The group gives -1 when no position is checked; that is stored as 0.
    l.idgrila = functie->checkedId() > 0 ? functie->checkedId() : 0;
    l.cu115 = cb115->isChecked();
    const QVariant sectie = cbSectie->currentData();
    l.idsectie = sectie.isValid() ? std::optional<int>(sectie.toInt()) : std::nullopt;
    return l;
}

// Works out the amount from the fields as they stand and writes it into the amount field. Nothing
// is saved, and the user may still type another amount before validating.
void TfCumulSiAltele::calcul()
{
    const std::optional<LinieAlteSume> l = citesteLinia();
    if (!l)
        return;
    qint64 suma = 0;
    if (tipSume == FelAlteSume::Cumul) {
        // the hours per day of the person being edited, from the person's own record
        const auto company = m_dm.company();
        if (!company)
            return;
        const std::optional<DateCumul> p = DateCumulPersoana(*company, m_idpers);
        if (!p)
            return;
        // Without the hours per day the cumul is not worked out, and the amount field keeps its
        // value.
        if (p->orePeZi == 0) {
            zv::ui::showMessage(QStringLiteral("Persoana nu are completate orele pe zi: suma cumulului nu se poate calcula."));
            return;
        }
        // The salary, the percentage and the hours per day come from the person's record, the
        // number of working days from the parameters; only the hours are taken from the panel.
        suma = SumaCumul(l->ore, p->salariu, p->procent, m_dm.tParametrii[QStringLiteral("zilelucratoare")].asInteger(), p->orePeZi);
    } else {
        suma = SumaPeOra(Decimal(l->bazaCalcul), l->ore, l->oreSeminar, l->idgrila, l->cu115);
    }
    eSuma->setText(QString::number(suma));
    jx1->setFocus();
}

void TfCumulSiAltele::salveaza()
{
    const std::optional<LinieAlteSume> l = citesteLinia();
    // With a wrong field the panel stays open and keeps what was typed.
    if (!l)
        return;
    // The line as it was before editing goes along when it already has an id; a new one is saved
    // with no earlier state. This must come before `AfiseazaPanou(false)`, which clears `m_linie`.
    if (const auto company = m_dm.company())
        SalveazaLinieAlteSume(*company, *l, m_linie && m_linie->id != 0 ? m_linie : std::nullopt);
    AfiseazaPanou(false);
}

void TfCumulSiAltele::renunta() { AfiseazaPanou(false); }

void TfCumulSiAltele::propuneBaza()
{
    const auto company = m_dm.company();
    if (!company || !m_linie || functie->checkedId() <= 0)
        return;
    // With nothing to propose, the base already in the field stays; otherwise it is replaced.
    if (const std::optional<qint64> baza = BazaPropusa(*company, m_idpers, functie->checkedId()))
        eBaza->setText(QString::number(*baza));
}

bool TfCumulSiAltele::eventFilter(QObject *watched, QEvent *event)
{
    // Leaving the grid positions (for a control outside them, not another window) proposes the
    // base of the person's earliest line of the position checked.
    if (event->type() == QEvent::FocusOut && functie->buttons().contains(qobject_cast<QAbstractButton *>(watched))) {
        const Qt::FocusReason why = static_cast<QFocusEvent *>(event)->reason();
        // Moving from one position to another stays inside the group and proposes nothing.
        QWidget *next = QApplication::focusWidget();
        if (why != Qt::ActiveWindowFocusReason && why != Qt::PopupFocusReason && (!next || !rgFunctia->isAncestorOf(next)))
            zv::core::reported([this] { propuneBaza(); });
        // The event still goes on, so the button can handle its own loss of focus.
        return QDialog::eventFilter(watched, event);
    }
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent *>(event)->key();
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    if (watched == Edit1) {
        if (enter)
            cauta();
        else if (key == Qt::Key_Escape)
            reject();
        // True for the handled keys keeps them from the dialog, which would react to Enter and Esc
        // itself; the other keys go on to the edit.
        return enter || key == Qt::Key_Escape;
    }
    if (watched == dbg) {
        if (enter) {
            const int r = dbg->currentRow();
            // The record is found by the number in the fourth column, because the dataset's
            // position does not follow the grid's selection.
            if (r >= 0 && m_dm.tPersonal.locate(QStringLiteral("marca"), dbg->item(r, 3)->text()))
                AfiseazaSume(true);
        } else if (key == Qt::Key_Escape) {
            reject();
        }
        return enter || key == Qt::Key_Escape;
    }
    if (watched == dbg2) {
        // Keys of the list of lines: Esc goes back to choosing a person and leaves the dialog
        // open, while keys not named here, such as the arrows, are left to the grid.
        if (key == Qt::Key_Insert)
            adauga();
        else if (enter)
            modifica();
        else if (key == Qt::Key_Delete)
            sterge();
        else if (key == Qt::Key_Escape)
            AfiseazaSume(false);
        else
            return false;
        return true;
    }
    // the entry panel: Enter moves on, Esc cancels the line
    if (key == Qt::Key_Escape) {
        // Caught here because QDialog would close the whole dialog on Esc.
        renunta();
        return true;
    }
    // the positions are one stop of the panel's order, the last: Enter on one goes round to the hours
    if (enter && functie->buttons().contains(qobject_cast<QAbstractButton *>(watched))) {
        eOre->setFocus(Qt::TabFocusReason);
        return true;
    }
    if (enter && !qobject_cast<QPushButton *>(watched)) {
        focusNextChild();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace zv::reports
