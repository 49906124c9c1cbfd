/*
 * Builds and prints an employee's record sheet: personal data in the title, one detail line per
 * row of a second dataset, and languages and job in the summary. The constructor lays out the
 * bands with empty, named labels and installs two hooks. At the start of a run titlu() looks the
 * labels up by name and fills them from the person's row; before each detail line rand() adjusts
 * its look to the kind of row. TiparesteFisaEvidenta opens both queries first, then builds the
 * report and hands it to the caller's function.
 */
#include "qrfisaevidenta.h"

#include <cards.h>

#include <lookup.h>

#include <dataset.h>

using namespace zv::report;

namespace zv::personnel {

namespace {

constexpr double Latime = 190; // A4 portrait inside margins of 10 mm

QFont font(double points, bool bold = false)
{
    QFont f(QStringLiteral("Liberation Sans"));
    f.setPointSizeF(points);
    f.setBold(bold);
    return f;
}

// The name is what label() later finds the item by, so a label to be filled at run time needs the
// exact name titlu() uses. Clipping keeps a long text from running over its neighbour.
Label *eticheta(Band *b, const QString &name, const QRectF &g, const QString &caption, double points = 9,
                bool bold = false, Qt::Alignment align = Qt::AlignLeft)
{
    Label *l = b->addLabel(name, g, caption);
    l->setFont(font(points, bold));
    l->setAlignment(align);
    l->setClip(true);
    return l;
}

// A missing column and a null value both give an empty text, so the sheet prints a blank in that
// place.
QString text(const zv::data::DataSet &ds, const char *column)
{
    const zv::data::Field *f = ds.findField(QLatin1String(column));
    return f && !f->isNull() ? f->asString() : QString();
}

/// The captions and columns of the title's grids, row by row, three to a row.
struct Celula {
    const char *titlu;
    // Serves twice: as the name of the value label and as the dataset column that fills it. Names
    // must therefore differ across both grids and from the other labels.
    const char *camp;
};
// The null pair leaves the last slot of the fourth row empty; both the layout and the filling test
// for it.
const Celula Adresa[][3] = {{{"Localitate", "localitate"}, {"Judet", "judet"}, {"Sector", "sector"}},
                            {{"Strada", "strada"}, {"Numar", "nr"}, {"Bloc", "bloc"}},
                            {{"Scara", "scara"}, {"Etaj", "etaj"}, {"Ap:", "ap"}},
                            {{"Cod postal", "codpostal"}, {"Telefon", "telefon"}, {nullptr, nullptr}}};
// `stare` is the exception among these names: its text is worked out in titlu(), not copied from a
// column.
const Celula Buletin[][3] = {{{"Seria:", "seriabi"}, {"Nmar:", "numarulbi"}, {"CNP", "cnp"}},
                             {{"Starecivila:", "stare"}, {"Data elib:", "elibla"}, {"Elib. pol", "elibde"}}};

} // namespace

// Only lays out the page; no personal data is read here. The row source works on the address of
// `randuri`, so that dataset must outlive the report.
TqrFisaEvidenta::TqrFisaEvidenta(zv::data::DataSet &date, zv::data::DataSet &randuri, const QString &numefirma, int anulLucru)
    : Report(QStringLiteral("qrFisaEvidenta")), m_date(date), m_randuri(randuri), m_rows(&randuri), m_anul(anulLucru)
{
    setPage(QPageSize::A4, QPageLayout::Portrait);
    setMargins(10, 10, 10, 10);
    setDefaultFont(font(9));
    setRowSource(&m_rows);

    // Positions are in millimetres from the band's corner. The last line sits at 112, so the
    // height of 115 leaves a small gap before the first detail row; moving a grid down means
    // raising it.
    Band *t = addBand(BandType::Title, QStringLiteral("QRBand1"), 115);
    eticheta(t, QStringLiteral("firma"), {0, 0, 120, 6}, numefirma, 11, true);
    t->addShape(QStringLiteral("QRShape1"), {0, 7, Latime, 1}, ShapeKind::HorizontalLine);
    eticheta(t, QStringLiteral("QRLabel1"), {0, 12, Latime, 8}, QStringLiteral("FISA DE EVIDENTA NR:"), 14, true, Qt::AlignHCenter);
    eticheta(t, QStringLiteral("QRLabel2"), {0, 24, 30, 6}, QStringLiteral("Numele:"));
    eticheta(t, QStringLiteral("nume"), {30, 24, 65, 6}, QString(), 10, true);
    eticheta(t, QStringLiteral("QRLabel3"), {95, 24, 30, 6}, QStringLiteral("Prenumele"));
    eticheta(t, QStringLiteral("prenume"), {125, 24, 65, 6}, QString(), 10, true);
    eticheta(t, QStringLiteral("QRLabel4"), {0, 31, 30, 6}, QStringLiteral("Data nasterii"));
    eticheta(t, QStringLiteral("data"), {30, 31, 65, 6}, QString());
    // Lays out one grid, three cells to a row, 7 mm between rows. A cell is 190 / 3 = 63.3 wide:
    // 22 for the caption, 39.3 for the value and 2 of gap. For `Buletin` row 1, cell 2, the
    // caption `bt12` lands at x 126.7, y 92, and the value `elibde` at x 148.7. The prefix keeps
    // caption names apart, as `at12` exists too.
    const auto grila = [t](const Celula (*celule)[3], int randuri, double y, const QString &prefix) {
        for (int r = 0; r < randuri; ++r)
            for (int k = 0; k < 3; ++k) {
                const Celula &c = celule[r][k];
                if (!c.titlu)
                    continue;
                const double x = k * (Latime / 3);
                eticheta(t, QStringLiteral("%1t%2%3").arg(prefix).arg(r).arg(k), {x, y + r * 7, 22, 6},
                         QString::fromLatin1(c.titlu));
                eticheta(t, QString::fromLatin1(c.camp), {x + 22, y + r * 7, Latime / 3 - 24, 6}, QString());
            }
    };
    eticheta(t, QStringLiteral("QRLabel5"), {0, 40, Latime, 6}, QStringLiteral("ADRESA"), 10, true);
    grila(Adresa, 4, 47, QStringLiteral("a"));
    eticheta(t, QStringLiteral("QRLabel6"), {0, 78, Latime, 6}, QStringLiteral("BULETIN IDENTITATE"), 10, true);
    grila(Buletin, 2, 85, QStringLiteral("b"));
    eticheta(t, QStringLiteral("QRLabel7"), {0, 104, Latime, 6}, QStringLiteral("Copii si persoane deduse"), 10, true);
    t->addShape(QStringLiteral("QRShape2"), {0, 112, Latime, 1}, ShapeKind::HorizontalLine);

    Band *d = addBand(BandType::Detail, QStringLiteral("QRBand2"), 6);
    d->addField(QStringLiteral("QRDBText1"), {0, 0, 50, 6}, QStringLiteral("nume"))->setClip(true);
    d->addField(QStringLiteral("QRDBText2"), {50, 0, 45, 6}, QStringLiteral("prenume"))->setClip(true);
    // Shares the frame of the `cnp` field and is added before it. White is just the starting
    // state, since rand() recolours it for each row.
    Shape *fond = d->addShape(QStringLiteral("QRShape3"), {95, 0, 50, 6}, ShapeKind::Rectangle);
    fond->setFill(Qt::white);
    fond->setColor(Qt::white);
    d->addField(QStringLiteral("QRDBText3"), {95, 0, 50, 6}, QStringLiteral("cnp"))->setClip(true);
    // Right-aligned up to 165, with the dash at 166 and the end date from 170, so the two dates
    // read as one range.
    Item *start = d->addField(QStringLiteral("QRDBText4"), {145, 0, 20, 6}, QStringLiteral("startintretinere"));
    start->setAlignment(Qt::AlignRight);
    eticheta(d, QStringLiteral("liniuta"), {166, 0, 3, 6}, QStringLiteral("-"));
    d->addField(QStringLiteral("QRDBText5"), {170, 0, 20, 6}, QStringLiteral("stopintretinere"));

    // These labels hold data of the person, not of the rows, so titlu() fills them at the start
    // although they print last.
    Band *s = addBand(BandType::Summary, QStringLiteral("QRBand3"), 24);
    s->addShape(QStringLiteral("QRShape4"), {0, 1, Latime, 1}, ShapeKind::HorizontalLine);
    eticheta(s, QStringLiteral("QRLabel8"), {0, 4, 45, 6}, QStringLiteral("Limbi straine cunoscute:"));
    eticheta(s, QStringLiteral("limbi"), {45, 4, 145, 6}, QString(), 9, true);
    eticheta(s, QStringLiteral("QRLabel9"), {0, 12, 20, 6}, QStringLiteral("Functia:"));
    eticheta(s, QStringLiteral("functie"), {20, 12, 110, 6}, QString());
    eticheta(s, QStringLiteral("QRLabel10"), {130, 12, 20, 6}, QStringLiteral("Gradatia"));
    eticheta(s, QStringLiteral("gradatie"), {150, 12, 40, 6}, QString());

    // The hooks capture this object, and the named labels must exist by the time they run, which
    // is why they are set after the layout.
    onStart = [this](Report &) { titlu(); };
    d->beforePrint = [this](Band &, bool &) { rand(); };
}

// Without an open, non-empty person dataset the value labels keep their empty captions and the
// fixed captions still print.
void TqrFisaEvidenta::titlu()
{
    const zv::data::DataSet &p = m_date;
    if (!p.isActive() || p.isEmpty())
        return;
    const QString cnp = text(p, "cnp");
    for (const char *camp : {"nume", "prenume"})
        label(QString::fromLatin1(camp))->setCaption(text(p, camp));
    // The birth date is derived from the `cnp` and the working year, not read from a column; an
    // invalid result prints as blank.
    const QDate nastere = dataNasteriiDinCnp(cnp, m_anul);
    label(QStringLiteral("data"))->setCaption(nastere.isValid() ? nastere.toString(QStringLiteral("dd.MM.yyyy")) : QString());
    // A missing or null flag counts as false. The `cnp` goes along because the wording depends on
    // it as well.
    const zv::data::Field *stare = p.findField(QStringLiteral("starecivila"));
    label(QStringLiteral("stare"))->setCaption(stareCivila(stare && !stare->isNull() && stare->asBoolean(), cnp));
    // Each pointer stands for one row of three cells, which lets both grids share a loop. `stare`
    // is left out so that the text set just above is not overwritten.
    for (const auto *grila : {&Adresa[0], &Adresa[1], &Adresa[2], &Adresa[3], &Buletin[0], &Buletin[1]})
        for (const Celula &c : *grila)
            if (c.camp && QLatin1String(c.camp) != QLatin1String("stare"))
                label(QString::fromLatin1(c.camp))->setCaption(text(p, c.camp));
    // The columns' own text is printed, in this fixed order. If only the first and third hold
    // text, say "A" and "B", the caption is "A B", with no double blank for the empty one between.
    QStringList limbi;
    for (const char *l : {"engleza", "franceza", "germana", "italiana", "rusa"})
        if (const QString t = text(p, l); !t.isEmpty())
            limbi << t;
    label(QStringLiteral("limbi"))->setCaption(limbi.join(QLatin1Char(' ')));
    label(QStringLiteral("functie"))->setCaption(text(p, "functie"));
    label(QStringLiteral("gradatie"))->setCaption(text(p, "gradatie"));
}

// Runs before each detail line. Part 1 is a separator with a grey background; part 0 is a
// dependant, with the dash; any other part gets neither.
void TqrFisaEvidenta::rand()
{
    const int parte = m_randuri[QStringLiteral("parte")].asInteger();
    const bool separator = parte == 1;
    auto *fond = item<Shape>(QStringLiteral("QRShape3"));
    // Both colours are set on every row, because the same shape serves all lines and would
    // otherwise stay grey after a separator.
    fond->setFill(separator ? QColor(Qt::lightGray) : QColor(Qt::white));
    fond->setColor(separator ? QColor(Qt::lightGray) : QColor(Qt::white));
    // the dash between the maintenance dates: the dependants' rows only
    label(QStringLiteral("liniuta"))->setEnabled(parte == 0);
}

// Both datasets must be of type Query, as they are opened anew for the given person; if either is
// not, the function returns without printing.
void TiparesteFisaEvidenta(QObject &dataModule, const zv::core::Company &company, qlonglong idpers,
                           const std::function<void(zv::report::Report &)> &arata)
{
    auto *date = dynamic_cast<zv::data::Query *>(&zv::core::dataSet(dataModule, QStringLiteral("qManevra")));
    auto *randuri = dynamic_cast<zv::data::Query *>(&zv::core::dataSet(dataModule, QStringLiteral("qManevra2")));
    if (!date || !randuri)
        return;
    // Has to come before the report is shown, since titlu() and rand() read from these two
    // queries.
    deschideFisaEvidenta(*date, *randuri, company, idpers);
    const zv::data::DataSet &firma = zv::core::dataSet(dataModule, QStringLiteral("tMonitor"));
    // The company name comes from `tMonitor` and stays blank when that dataset is closed or empty.
    TqrFisaEvidenta r(*date, *randuri, firma.isActive() && !firma.isEmpty() ? text(firma, "numefirma") : QString(),
                      company.anul());
    // The report is a local object, so the function passed in must be done with it before
    // returning. Without one, the queries are opened but nothing is shown.
    if (arata)
        arata(r);
}

} // namespace zv::personnel
