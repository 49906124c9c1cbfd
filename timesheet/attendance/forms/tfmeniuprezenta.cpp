/*
 * Builds the attendance menu, the editor of the attendance codes and the printed list of the codes
 * used by each person. A click runs its slot inside `reported`. The two entries that work on a
 * section first get its id from `sectia()` and end quietly without one. The list report holds its
 * own rows, so `umple` has to fill it before it goes to a preview. The menu keeps references to
 * the data modules and the attendance window, which must outlive it, and its slots move and open
 * datasets of those modules.
 */
#include "tfmeniuprezenta.h"

#include "tfpontajprezenta.h"

#include <reported.h>
#include <udm.h>
#include <uextra_dm.h>
#include <uselsectie.h>
#include <uvextorpreview.h>

#include <dataset.h>
#include <messageboxes.h>

#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace zv::timesheet {

using zv::data::DataSet;
using zv::core::reported;
using namespace zv::report;

// --- the codes --------------------------------------------------------------------------------------

TfCausale::TfCausale(Textra_dm &extra, std::function<std::optional<zv::core::Company>()> company, QWidget *parent)
    : NomenclatureEditor(extra, std::move(company), [](const QString &m) { zv::ui::showMessage(m); },
                         {"tCausale", "sCausale", "causale", QStringLiteral("Coduri prezenta")}, parent)
{
    setObjectName(QStringLiteral("fCausale"));
    resize(420, 420);
    prescurtare = boundText("prescurtare");
    prescurtare->setObjectName(QStringLiteral("prescurtare"));
    // QLineEdit cuts longer text at this limit, so "ABCD" would end up as "ABC".
    prescurtare->setMaxLength(3);
    addField(QStringLiteral("Prescurtare"), prescurtare);
}

// --- the list of the codes used ----------------------------------------------------------------------

TqrListaCausala::TqrListaCausala() : Report(QStringLiteral("qrListaCausala"))
{
    // The printable width in millimetres: 210 for portrait A4 less the two side margins of 10.
    constexpr double w = 190;
    setPage(QPageSize::A4, QPageLayout::Portrait);
    setMargins(10, 10, 10, 10);
    setUnitsPerMm(1);
    // A month without any code use still prints its title page instead of nothing.
    setPrintIfEmpty(true);
    // The order here is the order in which `umple` gives the values, and the names are those the
    // bands bind to; change them together.
    m_rows.setFields({{"nume"}, {"idpers", {}, QMetaType::LongLong}, {"codice"}, {"descrizione"}});
    setRowSource(&m_rows);
    Band *t = addBand(BandType::Title, QStringLiteral("QRBand1"), 26);
    t->addLabel(QStringLiteral("firma"), {0, 0, 120, 5})->setBold(true);
    Label *title = t->addLabel(QStringLiteral("QRLabel1"), {0, 7, w, 7}, QStringLiteral("Lista prezenta pe cauze"));
    title->setFontSize(14);
    title->setBold(true);
    title->setAlignment(Qt::AlignHCenter);
    t->addLabel(QStringLiteral("luna"), {0, 15, w, 5})->setAlignment(Qt::AlignHCenter);
    t->addLabel(QStringLiteral("cap_cod"), {10, 21, 20, 5}, QStringLiteral("Cod"))->setBold(true);
    t->addLabel(QStringLiteral("cap_den"), {32, 21, 150, 5}, QStringLiteral("Denumire"))->setBold(true);
    // Grouping by `idpers` and not by `nume` keeps two employees of the same name under separate
    // headings.
    Band *g = addGroupHeader(QStringLiteral("QRGroup1"), QStringLiteral("idpers"), 7);
    g->setFrame({true, false, false, false, 0.2});
    g->addField(QStringLiteral("nume"), {0, 1, w, 5}, QStringLiteral("nume"))->setBold(true);
    // The detail fields repeat the x positions and widths of the headings in the title band: the
    // code fills 10 to 30, the description 32 to 182, inside the width of 190.
    Band *d = addBand(BandType::Detail, QStringLiteral("QRBand3"), 5);
    d->addField(QStringLiteral("codice"), {10, 0, 20, 5}, QStringLiteral("codice"));
    d->addField(QStringLiteral("descrizione"), {32, 0, 150, 5}, QStringLiteral("descrizione"));
    Band *pf = addBand(BandType::PageFooter, QStringLiteral("QRBand2"), 6);
    pf->addExpression(QStringLiteral("pagina"), {0, 1, w, 4}, QStringLiteral("'Pagina ' + STR(PAGENUMBER)"))
        ->setAlignment(Qt::AlignHCenter);
}

// Finds the two captions by the label names given in the constructor and copies the rows in the
// order received. Clearing first lets a second call replace the list instead of adding to it.
void TqrListaCausala::umple(const QString &numefirma, const QString &luna, const QList<CodeUse> &rows)
{
    label(QStringLiteral("firma"))->setCaption(numefirma);
    label(QStringLiteral("luna"))->setCaption(luna);
    m_rows.clearRows();
    for (const CodeUse &r : rows)
        m_rows.addRow({r.nume, r.idpers, r.codice, r.descrizione});
}

// --- the menu ------------------------------------------------------------------------------------------

TfMeniuPrezenta::TfMeniuPrezenta(Tdm &dm, Textra_dm &extra, TfPontajPrezenta &pontaj, QWidget *parent)
    : LookDialog(parent), m_dm(dm), m_extra(extra), m_pontaj(pontaj)
{
    setObjectName(QStringLiteral("fMeniuPrezenta"));
    setWindowTitle(QStringLiteral("Prezenta"));
    setFixedSize(300, 300);
    auto *layout = new QVBoxLayout(this);
    // Buttons appear from top to bottom in the order of these calls. Auto-default is turned off
    // because a QDialog would otherwise let Enter press one of them.
    const auto button = [&](QPushButton *&b, const char *name, const char *caption) {
        b = new QPushButton(QString::fromLatin1(caption), this);
        b->setObjectName(QLatin1String(name));
        b->setAutoDefault(false);
        layout->addWidget(b);
    };
    button(JvXPButton1, "JvXPButton1", "&Pontaj prezenta");
    button(JvXPButton2, "JvXPButton2", "&Fisa de prezenta");
    button(JvXPButton3, "JvXPButton3", "Prezenta pe &cauze");
    button(JvXPButton4, "JvXPButton4", "C&oduri prezenta");
    button(JvXPButton12, "JvXPButton12", "&Setare centre de cost");
    button(JvgButton1, "JvgButton1", "&Inapoi");
    // The company is asked for through a lambda at the time of use, so a change of company or
    // month after construction is taken into account.
    fCausale = new TfCausale(m_extra, [this] { return m_dm.company(); }, this);
    connect(JvXPButton1, &QPushButton::clicked, this, [this] { reported([this] { JvXPButton1Click(); }); });
    connect(JvXPButton2, &QPushButton::clicked, this, [this] { reported([this] { JvXPButton2Click(); }); });
    connect(JvXPButton3, &QPushButton::clicked, this, [this] { reported([this] { JvXPButton3Click(); }); });
    connect(JvXPButton4, &QPushButton::clicked, this, [this] { reported([this] { JvXPButton4Click(); }); });
    connect(JvXPButton12, &QPushButton::clicked, this, [this] { reported([this] { JvXPButton12Click(); }); });
    connect(JvgButton1, &QPushButton::clicked, this, &QDialog::reject);
}

// A set `alegeSectia` replaces the picker completely. Otherwise the choice is the current row of
// `tSectii` after the picker is accepted, which is why a closed or empty table counts as no
// choice.
std::optional<qlonglong> TfMeniuPrezenta::sectia()
{
    if (alegeSectia)
        return alegeSectia();
    if (!fSelSectie || fSelSectie->exec() != QDialog::Accepted || !m_dm.tSectii.isActive() || m_dm.tSectii.isEmpty())
        return std::nullopt;
    return m_dm.tSectii[QStringLiteral("id")].asLargeInt();
}

void TfMeniuPrezenta::JvXPButton1Click()
{
    const std::optional<qlonglong> s = sectia();
    if (!s)
        return;
    // `alegeSectia` may return an id without moving `tSectii`, so the row is looked up again. An
    // id that is not found gives an empty name and the window still opens.
    const QString name = m_dm.tSectii.isActive() && m_dm.tSectii.locate(QStringLiteral("id"), *s)
                             ? m_dm.tSectii[QStringLiteral("denumire")].asString()
                             : QString();
    m_pontaj.deschide(*s, name);
}

void TfMeniuPrezenta::JvXPButton2Click()
{
    const std::optional<qlonglong> s = sectia();
    if (s && fisaPrezenta)
        fisaPrezenta(*s);
}

void TfMeniuPrezenta::JvXPButton3Click()
{
    const std::optional<zv::core::Company> company = m_dm.company();
    if (!company)
        return;
    // The report lives on the stack, so whatever shows it must be finished with it on return.
    TqrListaCausala r;
    const QString firma = m_dm.tMonitor.isActive() && !m_dm.tMonitor.isEmpty()
                              ? m_dm.tMonitor[QStringLiteral("numefirma")].asString()
                              : m_dm.firma.numefirma;
    // `numeLuni` is indexed by the month itself, with no shift by one. A month outside 1 to 12 is
    // printed as a number, so 13 gives "Luna 13".
    const QString luna = m_dm.luna >= 1 && m_dm.luna <= 12 ? m_dm.numeLuni[size_t(m_dm.luna)] : QString::number(m_dm.luna);
    r.umple(firma, QStringLiteral("Luna %1 %2").arg(luna).arg(m_dm.anul), prezentaPeCausale(*company));
    if (arata)
        arata(r);
    else if (fVextorPreview)
        fVextorPreview->ArataRaport(&r);
}

void TfMeniuPrezenta::JvXPButton4Click()
{
    DataSet &c = m_extra.tCausale;
    if (!c.isActive())
        c.open();
    fCausale->exec();
}

void TfMeniuPrezenta::JvXPButton12Click()
{
    // the person of the sheet's current row, or the current employee when no sheet is open
    DataSet &sheet = m_extra.tPrezenta;
    DataSet &p = m_dm.tPersonal;
    // Zero stands for nobody, and the slot then ends before opening anything.
    qlonglong idpers = 0;
    if (sheet.isActive() && !sheet.isEmpty())
        idpers = sheet[QStringLiteral("idpers")].asLargeInt();
    else if (p.isActive() && !p.isEmpty())
        idpers = p[QStringLiteral("id")].asLargeInt();
    if (idpers == 0 || !repartizareCentre)
        return;
    DataSet &centre = m_extra.tCentreCost;
    DataSet &split = m_extra.tRepartizare_centre;
    // Closes both tables on every way out, exceptions included. Destructors are noexcept by
    // default, so an exception leaving this one would end the program; hence `reported` around the
    // closing.
    struct CloseBoth {
        DataSet &a, &b;
        ~CloseBoth()
        {
            reported([this] {
                a.close();
                b.close();
            });
        }
    } closeBoth{centre, split};
    centre.open();
    split.open();
    // The sheet's row may belong to someone other than the current employee, so `tPersonal` is
    // moved to the same person before the split runs.
    if (p.isActive())
        p.locate(QStringLiteral("id"), idpers);
    repartizareCentre(idpers);
    // Ends the menu too; the tables are closed only after this, when the guard leaves scope.
    done(mrOk);
}

} // namespace zv::timesheet
