/*
 * Builds the two annex layouts in the constructors and fills them in the umple methods, so control
 * passes first through a constructor and then through umple before a report is shown. The link
 * between the two phases is the item name: the constructors name labels after the columns of cap2,
 * and umple finds them again by that name to set their captions. Annex 1 prints its list through a
 * row source held in the object, with fields in the order of coloaneCap1, while annex 2 has one
 * Title band and no rows. Renaming a label or a column on one side therefore breaks the filling on
 * the other.
 */
#include "anexesomaj.h"

#include <eticheta.h>

#include <somaj/somajdb.h>

using namespace zv::report;

namespace zv::declarations {

namespace {

// Looks the column up by name and reads the value at that position. An unknown name gives index
// -1, and a position outside the list makes QList::value return an invalid QVariant, so an empty
// cap2 row is accepted here without an out-of-range access.
QString din(const QVariantList &cap2, const char *column)
{
    return textOf(cap2.value(int(coloaneCap2().indexOf(QString::fromLatin1(column)))));
}

// Annex 1's columns: heading, column of cap1 (empty: the row number), left edge and width.
struct Coloana {
    // The column name serves twice in the Detail band: as the field to read and, after "f_", as
    // the item's name. An empty name selects the record number expression instead.
    const char *heading, *column;
    double x, w;
};
// The edges are absolute, so widening one column means moving those after it. Each left edge is
// the previous edge plus its width, for example 62 + 26 = 88, and the last column ends at 262 + 15
// = 277, which is the 297 mm of a landscape A4 page less two margins of 10.
constexpr Coloana kColoane[] = {
    {"Nr.crt.", "", 0, 10},
    {"Nume si prenume  asigurat", "nume", 10, 52},
    {"Cod numeric personal al asiguratului (CNP)", "cnp", 62, 26},
    {"Cod numeric personal  anterior al asiguratului (CNPANT)", "cnpant", 88, 26},
    {"Tip contract (TC)", "tc", 114, 11},
    {"Nr.ore norma in luna (NOL)", "nol", 125, 13},
    {"Nr. ore lucrate in luna (NOEL)", "noel", 138, 13},
    {"Nr. ore susp. in luna (OS)", "nos", 151, 13},
    {"Baza de calcul (BC)", "bc", 164, 20},
    {"Contributia individuala datorata (CID)", "cid", 184, 20},
    {"Tip asigurat (TA)", "ta", 204, 11},
    {"REC", "rec", 215, 9},
    {"NO SS T", "nosst", 224, 12},
    {"NZ SS T", "nzsst", 236, 11},
    {"SB", "sb", 247, 15},
    {"TA SC A", "tasca", 262, 15},
};

} // namespace

TqCap1::TqCap1() : Report(QStringLiteral("qCap1"))
{
    setPage(QPageSize::A4, QPageLayout::Landscape);
    setMargins(10, 10, 10, 10);
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPointSizeF(8);
    setDefaultFont(font);
    setPrintIfEmpty(true);
    setFirstPageHeader(true);
    setLastPageFooter(true);
    // The report gets the address of the member, so umple refills this same object and never has
    // to set a new source.
    setRowSource(&m_rows);
    std::vector<FieldInfo> fields;
    // The field order must be that of coloaneCap1, because umple adds the rows by position and the
    // Detail band then reads them by field name.
    for (const QString &c : coloaneCap1())
        fields.emplace_back(c);
    m_rows.setFields(fields);

    Band *h = addBand(BandType::PageHeader, QStringLiteral("QRBand1"), 50);
    text(h, "QRLabel1", {0, 0, 40, 5}, QStringLiteral("Capitol 1"), 10, true);
    text(h, "QRLabel2", {207, 0, 70, 5}, QStringLiteral("ANEXA Nr.1 (inlocuieste Anexa nr.1 la procedura)"), 7, false, Qt::AlignRight);
    text(h, "QRLabel3", {0, 5, 277, 5}, QStringLiteral("DECLARATIE"), 11, true, Qt::AlignHCenter);
    text(h, "QRLabel4", {0, 10, 277, 5},
         QStringLiteral("privind evidenta nominala a asiguratilor si a obligatiilor de plata la  bugetul asigurarilor pentru somaj"),
         9, true, Qt::AlignHCenter);
    text(h, "QRLabel5", {100, 15, 20, 5}, QStringLiteral("pentru luna "), 9);
    text(h, "ld", {120, 15, 10, 5}, QString(), 9, true);
    text(h, "QRLabel6", {132, 15, 10, 5}, QStringLiteral("anul"), 9);
    text(h, "ad", {142, 15, 14, 5}, QString(), 9, true);
    text(h, "QRLabel7", {0, 21, 28, 5}, QStringLiteral("CUI(Cod Fiscal)"), 8);
    text(h, "CF", {28, 21, 30, 5}, QString(), 9, true);
    text(h, "QRLabel8", {60, 21, 15, 5}, QStringLiteral("sau  CNP"), 8);
    text(h, "cnpa", {75, 21, 35, 5}, QString(), 9, true);
    text(h, "QRLabel9", {115, 21, 35, 5}, QStringLiteral("Denumire angajator"), 8);
    text(h, "den", {150, 21, 127, 5}, QString(), 9, true);
    // Numbers the columns from 0 and also makes the item names unique, as in QRShapeH0 and
    // QRLabelH0.
    int n = 0;
    for (const Coloana &c : kColoane) {
        // The frame runs from 28 to 50, exactly the bottom of the band. Inside it the heading
        // takes 28.5 to 44.5 and the column number 45 to 49, so a taller heading would run into
        // the number.
        h->addShape(QStringLiteral("QRShapeH%1").arg(n), {c.x, 28, c.w, 22}, ShapeKind::Rectangle);
        text(h, QStringLiteral("QRLabelH%1").arg(n), {c.x + 0.5, 28.5, c.w - 1, 16}, QString::fromLatin1(c.heading), 6, false,
             Qt::AlignHCenter, true);
        // The printed numbers stop at 14. There are sixteen columns, counted 0 to 15, so the last
        // one, tasca, gets a frame and a heading but no number.
        if (n <= 14)
            text(h, QStringLiteral("QRLabelN%1").arg(n), {c.x, 45, c.w, 4}, QString::number(n), 6, false, Qt::AlignHCenter);
        ++n;
    }

    Band *d = addBand(BandType::Detail, QStringLiteral("QRBand2"), 5);
    for (const Coloana &c : kColoane) {
        const QString col = QString::fromLatin1(c.column);
        // The cell is inset by 0.5 on both sides, like the heading above it, so that the text
        // stays off the column edges.
        const QRectF g(c.x + 0.5, 0.5, c.w - 1, 4);
        // The casts give both branches of the conditional the same type, so that the font size and
        // alignment can be set once for either kind of item.
        Item *i = col.isEmpty() ? static_cast<Item *>(d->addExpression(QStringLiteral("nrcrt"), g, QStringLiteral("RECORDNUMBER")))
                                : static_cast<Item *>(d->addField(QStringLiteral("f_") + col, g, col));
        i->setFontSize(8);
        // Only the name reads from the left. The record number has an empty column name, so it is
        // aligned right together with the codes and amounts.
        i->setAlignment(col == QLatin1String("nume") ? Qt::AlignLeft : Qt::AlignRight);
    }

    Band *s = addBand(BandType::Summary, QStringLiteral("QRBand3"), 7);
    text(s, "QRLabelTotal", {10, 1, 52, 5}, QStringLiteral("TOTAL"), 9, true);
    text(s, "QRLabelP1", {62, 1, 26, 5}, QStringLiteral("..."), 9, false, Qt::AlignHCenter);
    text(s, "QRLabelP2", {88, 1, 26, 5}, QStringLiteral("..."), 9, false, Qt::AlignHCenter);
    // The two totals repeat the left edges of bc (164) and cid (184) from kColoane by hand, so
    // they must be moved together with those columns. They show 0 until umple sets them.
    text(s, "sumbc", {164, 1, 19.5, 5}, QStringLiteral("0"), 9, true, Qt::AlignRight);
    text(s, "sumcid", {184, 1, 19.5, 5}, QStringLiteral("0"), 9, true, Qt::AlignRight);

    Band *f = addBand(BandType::PageFooter, QStringLiteral("QRBand4"), 10);
    text(f, "QRLabelNota", {0, 1, 277, 8},
         QStringLiteral("NOTA:Evidenta asiguratilo conform art.20 din Legea nr. 76/2002 , cu modificarile si completarile ulterioare, "
                        "se tin de agentiile teritoriale pentru ocuparea fortei de munca, respectiv a municipiului Bucuresti  in "
                        "baza contractelor incheiate cu asiguratii."),
         7, false, Qt::AlignLeft, true);
}

void TqCap1::umple(const QList<QVariantList> &randuri, const QVariantList &cap2)
{
    // The old rows are dropped first, so the same report object can be filled again without
    // repeating an earlier list.
    m_rows.clearRows();
    qlonglong bc = 0, cid = 0;
    // The positions are looked up once before the loop. Should a column be absent, the index is -1
    // and r.value gives an invalid value, which counts as 0 in the sum.
    const int kBc = int(coloaneCap1().indexOf(QStringLiteral("bc"))), kCid = int(coloaneCap1().indexOf(QStringLiteral("cid")));
    for (const QVariantList &r : randuri) {
        // The whole row is passed on by position, so a row must hold its values in the order of
        // coloaneCap1, which is also the order of the fields set in the constructor.
        m_rows.addRow(std::vector<QVariant>(r.begin(), r.end()));
        bc += r.value(kBc).toLongLong();
        cid += r.value(kCid).toLongLong();
    }
    // The source is opened only after the last row has been added and before the report is used.
    m_rows.setOpen(true);
    // The totals are summed here rather than by the report. The label is used without a null test,
    // so the constructor must keep creating it under this name.
    label(QStringLiteral("sumbc"))->setCaption(QString::number(bc));
    label(QStringLiteral("sumcid"))->setCaption(QString::number(cid));
    for (const char *c : {"ld", "ad", "cf", "cnpa", "den"})
        label(QString::fromLatin1(c))->setCaption(din(cap2, c));
}

TqCap2::TqCap2() : Report(QStringLiteral("qCap2"))
{
    setPage(QPageSize::A4, QPageLayout::Landscape);
    setMargins(10, 10, 10, 10);
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPointSizeF(8);
    setDefaultFont(font);
    setPrintIfEmpty(true);

    // The whole page is one band of fixed height. The last note starts at 179 and is 8 high, so it
    // ends at 187, just inside the 188. One more table row of 6 would need space freed elsewhere.
    Band *t = addBand(BandType::Title, QStringLiteral("QRBand1"), 188);
    text(t, "QRLabel1", {0, 0, 40, 5}, QStringLiteral("Capitol 2"), 10, true);
    text(t, "QRLabel2", {207, 0, 70, 5}, QStringLiteral("ANEXA NR.2"), 9, true, Qt::AlignRight);
    text(t, "QRLabel3", {207, 5, 70, 4}, QStringLiteral("(inlocuieste Anexa nr.2 la procedurI)"), 7, false, Qt::AlignRight);
    text(t, "QRLabel4", {0, 6, 277, 5}, QStringLiteral("DATE DESPRE ANGAJATOR - SUBVENTII, SCUTIRI SI REDUCERI"), 10, true,
         Qt::AlignHCenter);
    text(t, "QRLabel5", {100, 12, 20, 5}, QStringLiteral("pentru luna"), 9);
    text(t, "v_ld", {120, 12, 10, 5}, QString(), 9, true);
    text(t, "QRLabel6", {132, 12, 10, 5}, QStringLiteral("anul"), 9);
    text(t, "v_ad", {142, 12, 14, 5}, QString(), 9, true);

    // captions and their fields, two columns of lines
    const struct {
        // The field is the cap2 column whose value stands beside the caption. It is left empty for
        // the one line whose amount is computed in umple and not read from a column.
        const char *caption, *field;
        // The width wc belongs to the caption alone. The value starts where the caption ends, at x
        // + wc.
        double x, y, wc;
    } items[] = {
        {"Total contributii datorate de asigurati (TCID):", "tcid", 0, 20, 70},
        {"Total contrib. dat de PF (TCIDACC):", "tcidacc", 0, 25, 70},
        {"Contributie diminuata CAD1:", "cad1", 0, 30, 70},
        {"Contributie nediminuata CAD2:", "cad2", 0, 35, 70},
        {"Total contributii datorate de angajator TCAD", "", 0, 40, 70},
        {"Scutire contributie angajator SCA", "sca", 0, 45, 70},
        {"Subventii , scutiri si reduceri  recuperate (SSRR)", "ssrr", 0, 50, 70},
        {"Rest de plata (RP):", "rp", 0, 55, 70},
        {"Rest de incasat (RI):", "ri", 0, 60, 70},
        {"Rectificativa", "rec", 140, 20, 90},
        {"Nr. de asig.(CNP-uri unice) din capitolul 1:", "na", 140, 25, 90},
        {"Nr. de asig. cu TA=2:", "nta", 140, 30, 90},
        {"Nr. de asig. cu TASCA", "ntasca", 140, 35, 90},
        {"Numarul de inregistrari (total contracte de munca ) din capitolul 1:", "ni", 140, 40, 90},
        {"CUI(Cod Fiscal)", "cf", 140, 47, 25},
        {"sau CNP", "cnpa", 200, 47, 15},
        {"Cod CAEN", "caen", 140, 52, 25},
        {"Denumire angajator", "den", 140, 57, 30},
        {"CUI(Cod Fiscal)", "cfant", 140, 62, 25},
        {"sau CNP anterior", "cnpaant", 200, 62, 27},
    };
    int n = 0;
    for (const auto &i : items) {
        text(t, QStringLiteral("QRLabelT%1").arg(++n), {i.x, i.y, i.wc, 4.5}, QString::fromLatin1(i.caption), 7);
        const QString f = QString::fromLatin1(i.field);
        // The computed line gets the plain name tcad, without the "v_" prefix, so that the loop in
        // umple does not touch it. The employer's name gets a wider box: it starts at 140 + 30 =
        // 170 and 107 more reaches the right edge at 277. The other values are 30 wide.
        text(t, f.isEmpty() ? QStringLiteral("tcad") : QStringLiteral("v_") + f, {i.x + i.wc, i.y, f == QLatin1String("den") ? 107 : 30, 4.5},
             QString(), 9, true);
    }
    text(t, "QRLabelAdr", {0, 68, 15, 4.5}, QStringLiteral("Adresa"), 8, true);
    const struct {
        // Here w is the width of the value, unlike wc above, because the captions in this block
        // share a fixed width of 12.
        const char *caption, *field;
        double x, y, w;
    } address[] = {
        {"Loc.", "loc", 15, 68, 45},   {"Str.", "str", 70, 68, 50},  {"Nr.", "nra", 130, 68, 15}, {"Bl.", "bl", 155, 68, 15},
        {"Sc.", "sc", 180, 68, 10},    {"Et.", "et", 200, 68, 10},   {"Ap.", "ap", 220, 68, 10},  {"Sector", "sect", 240, 68, 10},
        {"Jud", "jud", 15, 74, 40},    {"Tara", "tara", 70, 74, 15}, {"Telefon", "tel", 95, 74, 30}, {"Fax", "fax", 140, 74, 30},
        {"e-mail", "mail", 180, 74, 50}, {"Cod postal", "cpost", 15, 80, 20}, {"IBAN", "iban", 55, 80, 60},
        {"Banca", "banca", 130, 80, 50}, {"FS1 (lei)", "fs1", 190, 80, 20}, {"FS2 (lei)", "fs2", 235, 80, 20},
    };
    for (const auto &a : address) {
        const QString f = QString::fromLatin1(a.field);
        text(t, QStringLiteral("QRLabelA_") + f, {a.x, a.y, 12, 4.5}, QString::fromLatin1(a.caption), 7);
        // The value begins right after the caption's 12, so for "jud" it runs from 15 + 12 = 27 to
        // 67.
        text(t, QStringLiteral("v_") + f, {a.x + 12, a.y, a.w, 4.5}, QString(), 8, true);
    }

    const double y0 = 88;
    const char *heads[] = {"Nr. crt", "Subventii, scutiri si reduceri (dupa caz)", "Recuperanta prin deducere din contributia datorata",
                           "De restituit de la Bugetul Asigurarilor pentru Somaj"};
    // The four columns adjoin: 12, 190 and 233 are each the previous edge plus its width, and 233
    // + 44 = 277. The row loop below repeats these edges as literals, so a change here has to be
    // made there too.
    const double hx[] = {0, 12, 190, 233}, hw[] = {12, 178, 43, 44};
    for (int k = 0; k < 4; ++k) {
        t->addShape(QStringLiteral("QRShapeS%1").arg(k), {hx[k], y0, hw[k], 10}, ShapeKind::Rectangle);
        text(t, QStringLiteral("QRLabelS%1").arg(k), {hx[k] + 0.5, y0 + 0.5, hw[k] - 1, 6}, QString::fromLatin1(heads[k]), 6.5, true,
             Qt::AlignHCenter, true);
        text(t, QStringLiteral("QRLabelSN%1").arg(k), {hx[k], y0 + 6.5, hw[k], 3.5}, QString::number(k), 6, false, Qt::AlignHCenter);
    }
    const struct {
        // The column is only a stem. Each line shows two columns of cap2, the stem followed by
        // "rec" and by "res", for example sub80rec and sub80res.
        const char *caption, *column;
    } rows[] = {
        {"Subventii  conform art.80 din Legea nr.76/2002,cu modificarile  si completarile ulterioare", "sub80"},
        {"Scutire de la plata contributiei  datorate  de angajator, conform  art.80  din Legea  nr.76/2002 , cu modificarile si "
         "completarile ulterioare", "sc80144"},
        {"Subventii   conform art.85 din Legea nr.76/2002, cu modificarile si completarile ulterioare", "sub85"},
        {"Scutire de la plata contributiei datorate de angajator, conform art.85 alin.(1) din Legea nr.76/2002, cu modificarile si "
         "completarile ulterioare", "sc85144"},
        {"Subventi conform art7.alin.(3) din OUG 58/2001 , cu modificarile si completarile ulterioare", "sub58"},
        {"Subventii in baza legii nr.116/2002 si a Normelor  metotologice aprobate prin Hotararea Guvernului nr.149/2002", "sub116"},
        {"Reduceri ale contributiei  datorate de angajator , conform art.93 si art. 94 din Legea nr 76/2002 , cu modificarile si "
         "completarile", "red9394"},
        {"Subventii conform art.17 alin.(1) lit.a) din Legea 179/2005", "sub17a"},
        {"Subventii conform art.17 alin.(1) lit b)  din Legea 279/2005", "sub17b"},
        {"Subventii conform art.1 din Legea nr. 72/2007", "sub172"},
    };
    // From here on y carries the position down the page. The ten rows of 6 take it from 98 to 158,
    // and the closing lines then add their own steps.
    double y = y0 + 10;
    int r = 0;
    for (const auto &row : rows) {
        ++r;
        const QString c = QString::fromLatin1(row.column);
        t->addShape(QStringLiteral("QRShapeR%1").arg(r), {0, y, 277, 6}, ShapeKind::Rectangle);
        text(t, QStringLiteral("QRLabelRN%1").arg(r), {0, y + 0.5, 12, 5}, QStringLiteral("%1.").arg(r), 7, false, Qt::AlignHCenter);
        text(t, QStringLiteral("QRLabelR%1").arg(r), {13, y + 0.3, 176, 5.5}, QString::fromLatin1(row.caption), 6.5, false,
             Qt::AlignLeft, true);
        // These names must be "v_" plus the exact cap2 column, since umple finds the amounts by
        // that name and leaves a label it cannot match blank.
        text(t, QStringLiteral("v_") + c + QStringLiteral("rec"), {190, y + 0.5, 42, 5}, QString(), 8, false, Qt::AlignRight);
        text(t, QStringLiteral("v_") + c + QStringLiteral("res"), {233, y + 0.5, 43, 5}, QString(), 8, false, Qt::AlignRight);
        y += 6;
    }
    y += 3;
    text(t, "QRLabelD1", {0, y, 277, 4.5},
         QStringLiteral("Sub sanctiunile aplicate in acte publice , declar  ca am examinat aceasta declaratie si in conformitate  u "
                        "informatiile furnizate , o decalr corecta si completa"),
         7);
    y += 6;
    text(t, "QRLabelD2", {0, y, 45, 4.5}, QStringLiteral("Persoana autorizata: Numele"), 7);
    text(t, "v_numea", {45, y, 50, 4.5}, QString(), 8, true);
    text(t, "QRLabelD3", {100, y, 20, 4.5}, QStringLiteral("Prenumele:"), 7);
    text(t, "v_prea", {120, y, 50, 4.5}, QString(), 8, true);
    text(t, "QRLabelD4", {175, y, 15, 4.5}, QStringLiteral("Functia"), 7);
    text(t, "v_functa", {190, y, 87, 4.5}, QString(), 8, true);
    y += 6;
    text(t, "QRLabelD5", {0, y, 100, 4.5}, QStringLiteral("Semnatura si stampila_______________________"), 7);
    text(t, "QRLabelD6", {150, y, 80, 4.5}, QStringLiteral("Nr. inreg________________/_______________"), 7);
    text(t, "QRLabelD7", {230, y, 47, 4.5}, QStringLiteral("A.J.O.F.M./A.N.O.F.M."), 7);
    y += 6;
    text(t, "QRLabelD8", {0, y, 277, 8},
         QStringLiteral("NOTA:Angajatorii care depun declaratia lunara pe CD sau discheta  si angajatorii care au incheiat  conventii "
                        "cu AJOFM/AMOFM depun acest formular si pe suport si pe hartie"),
         7, false, Qt::AlignLeft, true);
}

void TqCap2::umple(const QVariantList &cap2)
{
    // Walks the columns and not the labels, so a column that has no label on the page is passed
    // over. Labels that do match are overwritten even when the row is empty, which clears the
    // values of an earlier month.
    for (int k = 0; k < coloaneCap2().size(); ++k)
        if (Label *l = label(QStringLiteral("v_") + coloaneCap2()[k]))
            l->setCaption(textOf(cap2.value(k)));
    // The sum is made from the row and not from the captions. With cad1 = 120 and cad2 = 30 it
    // prints 150; a missing or blank amount counts as 0.
    label(QStringLiteral("tcad"))->setCaption(QString::number(din(cap2, "cad1").toLongLong() + din(cap2, "cad2").toLongLong()));
}

} // namespace zv::declarations
