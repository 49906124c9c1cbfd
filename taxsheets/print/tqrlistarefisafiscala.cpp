/*
 * Prints the annual tax sheet of one employee as a single framed page. There are no detail rows:
 * the constructor draws the whole form in one title band, and umple writes the values into its
 * empty labels. Repeated cells get names built from a stem and numbers, such as L3_2 or vbrut_1,
 * and both methods must build them in the same way. umple writes every value label on each call,
 * blanks included, so nothing of a previous employee stays behind.
 */
#include "tqrlistarefisafiscala.h"

using namespace zv::report;

namespace zv::taxsheets {

namespace {

// Creates a label with its style. Those made with an empty caption are the cells that umple fills,
// and the name is how it finds them.
Label *text(Band *b, const QString &name, const QRectF &g, const QString &caption, double pt = 8, bool bold = false,
            Qt::Alignment align = Qt::AlignLeft)
{
    Label *l = b->addLabel(name, g, caption);
    l->setFontSize(pt);
    l->setBold(bold);
    l->setAlignment(align);
    return l;
}

// Row captions of the monthly table. The thirteenth entry is the total row, so the table loops run
// to 13 and not to 12.
const char *const kLuni[] = {"1. Ian.", "2. Febr.", "3. Martie", "4. Apr.", "5. Mai", "6. Iunie", "7. Iulie",
                             "8. Aug.", "9. Sept.", "10. Oct.", "11. Nov.", "12. Dec.", "13. Total"};
// Name stems of the amount cells. Their order is also the index order of the amounts in f.luni and
// f.total, and that of the table headings after "Luna"; reordering one alone puts amounts under
// the wrong heading.
const char *const kSume[] = {"vbrut", "dedu", "altded", "venit", "impozit"};

// An invalid date gives an empty string, so the cell for the end of employment stays blank when
// there is no such date.
QString data(const QDate &d) { return d.isValid() ? d.toString(QStringLiteral("dd.MM.yyyy")) : QString(); }

} // namespace

TqrListareFisaFiscala::TqrListareFisaFiscala() : Report(QStringLiteral("qrListareFisaFiscala"))
{
    setPage(QPageSize::A4, QPageLayout::Portrait);
    // Margins of 10 mm leave 190 by 277 mm of an A4 page. The frame of 190 by 275 uses the full
    // width and nearly all the height, so a taller band would no longer fit on one page.
    setMargins(10, 10, 10, 10);
    QFont font(QStringLiteral("Liberation Serif"));
    font.setPointSizeF(8);
    setDefaultFont(font);
    setPrintIfEmpty(true);

    Band *t = addBand(BandType::Title, QStringLiteral("QRBand1"), 275);
    t->addShape(QStringLiteral("cadru"), {0, 0, 190, 275}, ShapeKind::Rectangle);
    text(t, "QRLabel1", {3, 2, 20, 7}, QStringLiteral("210"), 14, true);
    text(t, "QRLabel2", {40, 2, 110, 7}, QStringLiteral("FISA FISCALA"), 14, true, Qt::AlignHCenter);
    text(t, "QRLabel3", {130, 2, 58, 4}, QStringLiteral("MINISTERUL FINANTELOR PUBLICE A.N.A.F."), 7, false, Qt::AlignRight);
    text(t, "QRLabel4", {130, 6, 58, 4}, QStringLiteral("Numar de operator de date cu caracter personal - 1067"), 6, false, Qt::AlignRight);
    text(t, "QRLabel5", {30, 10, 110, 5}, QStringLiteral("privind impozitul pe veniturile din salarii pentru anul:"), 9, true,
         Qt::AlignRight);
    text(t, "an", {142, 10, 20, 5}, QString(), 9, true);

    const struct {
        const char *box, *caption;
    } kinds[] = {{"are", "1.la functia de baza"},
                 {"nuare", "2. in afara functiei de baza"},
                 {"rec", "3. Fisa fiscala rectificativa"},
                 {"misiune", "4. Pentru personalul trimis in cursul anului, in misiune permanenta in strainatate."}};
    double y = 17;
    int n = 0;
    // Each kind gets a drawn square and, at the same place, an empty label for its X. With steps
    // of 5 the squares stand at y = 17, 22, 27 and 32. The strings are, nuare, rec and misiune are
    // the label names that umple uses.
    for (const auto &k : kinds) {
        t->addShape(QStringLiteral("box%1").arg(++n), {3, y, 4, 4}, ShapeKind::Rectangle);
        text(t, QString::fromLatin1(k.box), {3, y, 4, 4}, QString(), 8, true, Qt::AlignHCenter);
        text(t, QStringLiteral("kind%1").arg(n), {9, y, 120, 4}, QString::fromLatin1(k.caption));
        y += 5;
    }
    text(t, "QRLabel6", {130, 17, 20, 4}, QStringLiteral("Tip venit"), 8, true);
    // Seven income types, 8 mm apart: the squares start at x = 131 and the last one at 179, inside
    // the 190 mm frame. The pattern "0%1" gives "01" to "07" and suits single digits only.
    for (int i = 1; i <= 7; ++i) {
        text(t, QStringLiteral("htv%1").arg(i), {130.0 + (i - 1) * 8, 22, 7, 4}, QStringLiteral("0%1").arg(i), 7, false, Qt::AlignHCenter);
        t->addShape(QStringLiteral("btv%1").arg(i), {131.0 + (i - 1) * 8, 26, 5, 5}, ShapeKind::Rectangle);
        text(t, QStringLiteral("tv%1").arg(i), {131.0 + (i - 1) * 8, 26, 5, 5}, QString(), 8, true, Qt::AlignHCenter);
    }

    text(t, "QRLabel7", {3, 39, 120, 4}, QStringLiteral("I. Date de identificare angajator"), 9, true);
    text(t, "QRLabel8", {3, 44, 45, 4}, QStringLiteral("Cod de identificare fiscala"));
    text(t, "cod_a", {50, 44, 60, 4}, QString(), 8, true);
    text(t, "QRLabel9", {3, 48, 45, 4}, QStringLiteral("Denumire sau Nume si Prenume"));
    text(t, "nume", {50, 48, 138, 4}, QString(), 8, true);
    text(t, "QRLabel10", {3, 52, 185, 4},
         QStringLiteral("Adresa (Judet/Sector, Localitate, Strada, Nr., Bloc, Scara, Ap., Cod postal, Tel., Fax, E-mail)"), 7);
    text(t, "adresa", {3, 56, 185, 4}, QString(), 8, true);

    text(t, "QRLabel11", {3, 62, 120, 4}, QStringLiteral("II. Date de identificare angajat"), 9, true);
    text(t, "QRLabel12", {3, 67, 45, 4}, QStringLiteral("Cod de identificare fiscala"));
    text(t, "cod", {50, 67, 60, 4}, QString(), 8, true);
    text(t, "QRLabel13", {3, 71, 45, 4}, QStringLiteral("Nume si Prenume"));
    text(t, "denumire", {50, 71, 138, 4}, QString(), 8, true);
    text(t, "QRLabel14", {3, 75, 185, 4}, QStringLiteral("Adresa (Judet/Sector, Localitate, Strada, Nr., Bloc, Scara, Ap., Cod postal)"), 7);
    text(t, "adresa_s", {3, 79, 185, 4}, QString(), 8, true);

    text(t, "QRLabel15", {3, 85, 120, 4}, QStringLiteral("III. Date privind perioada angajarii"), 9, true);
    text(t, "QRLabel16", {3, 90, 40, 4}, QStringLiteral("Data angajarii"));
    text(t, "QRLabel17", {45, 90, 30, 4}, QStringLiteral("Ziua/ Luna/ Anul"), 7);
    text(t, "data_angaj", {75, 90, 25, 4}, QString(), 8, true);
    text(t, "QRLabel18", {103, 90, 40, 4}, QStringLiteral("Data incetarii activitatii"));
    text(t, "QRLabel19", {145, 90, 20, 4}, QStringLiteral("Ziua/ Luna/ Anul"), 7);
    text(t, "data_incet", {165, 90, 23, 4}, QString(), 8, true);

    text(t, "QRLabel20", {3, 96, 60, 4}, QStringLiteral("IV. Deduceri personale"), 9, true);
    text(t, "QRLabel21", {65, 96, 60, 4}, QStringLiteral("Persoane aflate in intretinere"), 8);
    // Eight dependants in two columns of four: 1 to 4 on the left, 5 to 8 on the right, 9 mm per
    // block. Number 6 gets x = 97 and (5 % 4) * 9 = 9, so y = 110. The last blocks end at 137,
    // just above section V at 139.
    for (int k = 1; k <= 8; ++k) {
        const double x = k <= 4 ? 3 : 97;
        const double yy = 101 + ((k - 1) % 4) * 9;
        text(t, QStringLiteral("nrd%1").arg(k), {x, yy, 5, 4}, QStringLiteral("%1.").arg(k));
        text(t, QStringLiteral("hcnp%1").arg(k), {x + 5, yy, 12, 4}, QStringLiteral("CNP/NIF"), 7);
        text(t, QStringLiteral("cnp_%1").arg(k), {x + 17, yy, 30, 4}, QString(), 8, true);
        for (int m = 1; m <= 12; ++m) {
            // Twelve months at 7 mm each: on the left the twelfth starts at 3 + 5 + 77 = 85 and
            // ends at 91, before the right column at 97.
            const double mx = x + 5 + (m - 1) * 7;
            text(t, QStringLiteral("hl%1_%2").arg(m).arg(k), {mx, yy + 4, 6, 2.5}, QStringLiteral("%1").arg(m, 2, 10, QLatin1Char('0')), 5,
                 false, Qt::AlignHCenter);
            // The month comes first in the name and the dependant second: L3_2 is March of the
            // second dependant.
            text(t, QStringLiteral("L%1_%2").arg(m).arg(k), {mx, yy + 6, 6, 3}, QString(), 7, true, Qt::AlignHCenter);
        }
    }

    text(t, "QRLabel22", {3, 139, 150, 4}, QStringLiteral("V. Calculul impozitului pe veniturile din salarii"), 9, true);
    text(t, "QRLabel23", {160, 139, 28, 4}, QStringLiteral("- lei -"), 8, false, Qt::AlignRight);
    const char *heads[] = {"Luna", "Venit brut", "Deduceri personale", "Alte deduceri", "Venit baza de calcul", "Impozit lunar"};
    // Left edges of the six columns. Index 0 is the month, so amount c stands at colX[c + 1]. The
    // last column ends at 159 + 30 = 189, still inside the frame.
    const double colX[] = {3, 35, 66, 97, 128, 159};
    for (int c = 0; c < 6; ++c) {
        text(t, QStringLiteral("hcol%1").arg(c), {colX[c], 144, 30, 4}, QString::fromLatin1(heads[c]), 7, true, Qt::AlignHCenter);
        text(t, QStringLiteral("ncol%1").arg(c), {colX[c], 148, 30, 3}, QString::number(c), 6, false, Qt::AlignHCenter);
    }
    for (int m = 1; m <= 13; ++m) {
        // Rows are 5 mm high. The total row, m = 13, lies at 152 + 60 = 212 with its rule at
        // 216.5, which leaves room before the signer's lines at 222.
        const double yy = 152 + (m - 1) * 5;
        text(t, QStringLiteral("luna%1").arg(m), {colX[0], yy, 30, 4}, QString::fromLatin1(kLuni[m - 1]), 8, m == 13);
        // Makes the cells vbrut_1 to impozit_13, with the total row in bold.
        for (int c = 0; c < 5; ++c)
            text(t, QStringLiteral("%1_%2").arg(QLatin1String(kSume[c])).arg(m), {colX[c + 1], yy, 29, 4}, QString(), 8, m == 13,
                 Qt::AlignRight);
        t->addShape(QStringLiteral("rand%1").arg(m), {3, yy + 4.5, 186, 0.2}, ShapeKind::HorizontalLine);
    }

    text(t, "QRLabel24", {3, 222, 30, 4}, QStringLiteral("Nume si prenume"));
    text(t, "numer", {35, 222, 80, 4}, QString(), 8, true);
    text(t, "QRLabel25", {3, 227, 30, 4}, QStringLiteral("Functia"));
    text(t, "functie", {35, 227, 80, 4}, QString(), 8, true);
    text(t, "QRLabel26", {120, 222, 68, 4}, QStringLiteral("Stampila si semnatura angajatorului"), 8, false, Qt::AlignHCenter);
    Label *s = text(t, "QRLabel27", {3, 240, 185, 8},
                    QStringLiteral("Sub sanctiunile aplicate faptei de fals in acte publice, declar ca datele din aceasta fisa fiscala "
                                   "sunt corecte si complete."),
                    8);
    // The declaration is too long for one line of 185 mm, so it wraps within its height of 8.
    s->setWordWrap(true);
    text(t, "QRLabel28", {3, 268, 60, 4}, QStringLiteral("Cod 14 13.01.13/1"), 7);
}

// A tip of 1 marks the first kind and any other value the second, so one of the two always has its
// X. The correction mark comes from rectificativa and can stand beside either. The signer is
// optional; without one both of his cells are blank.
void TqrListareFisaFiscala::umple(const FisaFiscala &f, const FirmaFisa &firma, int anul, bool rectificativa,
                                  const std::optional<SemnatarFise> &semnatar)
{
    const auto set = [this](const QString &name, const QString &caption) { label(name)->setCaption(caption); };
    const QString X = QStringLiteral("X");
    set("an", QString::number(anul));
    set("are", f.tip == 1 ? X : QString());
    set("nuare", f.tip == 1 ? QString() : X);
    set("rec", rectificativa ? X : QString());
    set("misiune", QString());
    // Labels count from 1 and f.tv from 0. A type without a value clears its square.
    for (int i = 1; i <= 7; ++i)
        set(QStringLiteral("tv%1").arg(i), f.tv[size_t(i - 1)].value_or(QString()));
    set("cod_a", firma.cui);
    set("nume", firma.numefirma);
    set("adresa", adresaFirma(firma));
    set("cod", f.cod);
    set("denumire", f.denumire);
    set("adresa_s", f.adresa);
    set("data_angaj", data(f.dataAngaj));
    set("data_incet", data(f.dataIncet));
    for (size_t k = 0; k < 8; ++k) {
        // Guards the index: with three dependants, k = 3 to 7 write blanks. In the month loop
        // below, are is tested first, so luni is not read for a missing dependant. Entries after
        // the eighth have no place on the form and are not read.
        const bool are = k < f.intretinuti.size();
        set(QStringLiteral("cnp_%1").arg(k + 1), are ? f.intretinuti[k].cnp : QString());
        for (size_t m = 0; m < 12; ++m)
            set(QStringLiteral("L%1_%2").arg(m + 1).arg(k + 1), are && f.intretinuti[k].luni[m] ? X : QString());
    }
    for (size_t m = 0; m < 13; ++m)
        for (size_t c = 0; c < 5; ++c) {
            QString v;
            // The total row is tested first, so f.luni is indexed with 0 to 11 only. Totals are
            // taken from f.total and not added up here. A month without data leaves its five cells
            // empty, while a month that holds zeros prints "0".
            if (m == 12)
                v = QString::number(f.total[c]);
            else if (f.luni[m])
                v = QString::number((*f.luni[m])[c]);
            set(QStringLiteral("%1_%2").arg(QLatin1String(kSume[c])).arg(m + 1), v);
        }
    set("numer", semnatar ? semnatar->nume + QLatin1Char(' ') + semnatar->prenume : QString());
    set("functie", semnatar ? semnatar->functia : QString());
}

} // namespace zv::taxsheets
