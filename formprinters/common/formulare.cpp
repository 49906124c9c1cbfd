/*
 * Builds printed forms as report objects: a declaration, Tqr100, and two payment forms, Tqfv and
 * Tqorop, on the common base FormularPlata. The constructors lay out bands and name the items;
 * `umple` later finds items by those names and sets captions, images and visibility, so a name
 * must agree in both places. Tqr100 prints a detail band for each row of its `rows`, which `umple`
 * does not fill. A payment form has no rows: tables of fields and rules describe it, `copie` draws
 * them twice on the page, and values are matched to fields by line number.
 */
#include "formulare.h"

using namespace zv::report;

namespace zv::formprinters {

namespace {

// Returns the new label so that a caller can chain a further setting, such as word wrap. The name
// is the key by which `umple` finds the label again.
Label *text(Band *b, const QString &name, const QRectF &g, const QString &caption, double pt = 9, bool bold = false,
            Qt::Alignment align = Qt::AlignLeft)
{
    Label *l = b->addLabel(name, g, caption);
    l->setFontSize(pt);
    l->setBold(bold);
    l->setAlignment(align);
    return l;
}

const QString TextCodBareImposibil = QStringLiteral("INFORMATIA NU POATE FI CRIPTATA IN COD DE BARE");

} // namespace

QString numeValoare(int copie, int linie) { return QStringLiteral("v%1_%2").arg(copie).arg(linie); }

// ---- Declaration -----------------------------------------------------------------------

Tqr100::Tqr100() : Report(QStringLiteral("qr100"))
{
    // Positions are in millimetres here: the 210 of A4 less margins of 10 and 10 leaves 190, the
    // width of the full-width lines. The designed band heights for two obligations, 92 + 2 * 40 +
    // 95 + 8 = 275, stay within the 277 that one page offers.
    setPage(QPageSize::A4, QPageLayout::Portrait);
    setMargins(10, 10, 10, 10);
    QFont font(FontTimes);
    font.setPointSizeF(9);
    setDefaultFont(font);
    // These names must match the addField calls below. `nrevidenta` has no item of its own; the
    // detail band derives the due date from it.
    rows.setFields({{"deno"}, {"datorata"}, {"deductibila"}, {"deplata"}, {"derecuperat"}, {"codbugetar"}, {"nrevidenta"}});
    setRowSource(&rows);

    // The labels created with an empty caption in this band wait for `umple`; the others are fixed
    // text, apart from the form number, which it sets by kind of declaration.
    Band *t = addBand(BandType::Title, QStringLiteral("QRBand4"), 92);
    text(t, "QRLabel4", {0, 0, 45, 5}, QStringLiteral("Agentia Nationala"), 9, true);
    text(t, "QRLabel5", {0, 5, 45, 5}, QStringLiteral("de Administrare"), 9, true);
    text(t, "QRLabel6", {0, 10, 45, 5}, QStringLiteral("Fiscala"), 9, true);
    text(t, "QRLabel7", {50, 2, 75, 8}, QStringLiteral("DECLARATIE"), 14, true, Qt::AlignRight);
    text(t, "osuta", {127, 2, 20, 8}, QStringLiteral("100"), 14, true);
    text(t, "subtitlu", {15, 13, 160, 12}, QString(), 9, true, Qt::AlignHCenter)->setWordWrap(true);
    text(t, "QRLabel8", {130, 27, 60, 5}, QStringLiteral("Perioada de raportare"), 9, true);
    text(t, "QRLabel9", {130, 33, 12, 5}, QStringLiteral("Luna:"));
    text(t, "luna", {142, 33, 12, 5}, QString(), 10, true);
    text(t, "QRLabel10", {156, 33, 12, 5}, QStringLiteral("Anul:"));
    text(t, "anul", {168, 33, 20, 5}, QString(), 10, true);
    t->addShape("QRShape1", {0, 40, 190, 1}, ShapeKind::HorizontalLine);
    text(t, "QRLabel11", {0, 42, 120, 5}, QStringLiteral("A. Date de identificare ale platitorului :"), 10, true);
    text(t, "QRLabel13", {0, 50, 50, 5}, QStringLiteral("Cod de identificare fiscala"));
    text(t, "ro", {52, 50, 10, 5}, QString(), 10, true);
    text(t, "cui", {62, 50, 60, 5}, QString(), 10, true);
    text(t, "QRLabel14", {0, 58, 50, 5}, QStringLiteral("Denumire/Nume, prenume"));
    text(t, "den", {52, 58, 138, 5}, QString(), 10, true);
    text(t, "QRLabel15", {0, 66, 190, 5},
         QStringLiteral("Domiciliul fiscal (judet,localit.,str., nr.,bl.,scara,ap.,cod postal,sector)"), 8);
    text(t, "dom", {0, 71, 190, 10}, QString(), 9, true)->setWordWrap(true);
    text(t, "QRLabel16", {0, 83, 40, 5}, QStringLiteral("Tel.,Fax, E-mail"));
    text(t, "tel", {42, 83, 148, 5}, QString(), 9, true);
    t->addShape("QRShape2", {0, 90, 190, 1}, ShapeKind::HorizontalLine);

    // Printed once for each row, so the heading and captions of part B repeat with every
    // obligation.
    Band *d = addBand(BandType::Detail, QStringLiteral("QRBand1"), 40);
    d->setFrame({false, true, false, false, 0.2});
    text(d, "QRLabel12", {0, 1, 190, 5}, QStringLiteral("B. Date privind obligatia bugetara"), 10, true);
    text(d, "QRLabel27", {0, 7, 12, 5}, QStringLiteral("Nr.cr."), 9, true);
    text(d, "QRLabel28", {14, 7, 80, 5}, QStringLiteral("Denumire obligatie bugetara"), 9, true, Qt::AlignHCenter);
    text(d, "QRLabel29", {150, 7, 40, 5}, QStringLiteral("Suma (lei)"), 9, true, Qt::AlignRight);
    d->addExpression("nrcrt", {0, 13, 12, 5}, QStringLiteral("RECORDNUMBER"));
    DataField *deno = d->addField("QRDBText1", {14, 13, 80, 15}, QStringLiteral("deno"));
    deno->setWordWrap(true);
    deno->setAlignment(Qt::AlignHCenter);
    text(d, "QRLabel30", {98, 13, 40, 5}, QStringLiteral("1.Datorata"));
    d->addField("QRDBText2", {140, 13, 50, 5}, QStringLiteral("datorata"))->setAlignment(Qt::AlignRight);
    text(d, "dedu", {98, 18, 40, 5}, QStringLiteral("2.Deductibila"));
    d->addField("QRDBText4", {140, 18, 50, 5}, QStringLiteral("deductibila"))->setAlignment(Qt::AlignRight);
    text(d, "deplata", {98, 23, 40, 5}, QStringLiteral("3.De plata (1-2)"));
    d->addField("QRDBText5", {140, 23, 50, 5}, QStringLiteral("deplata"))->setAlignment(Qt::AlignRight);
    // These two frames, the caption QRLabel17 and the field QRDBText3 make up one printed line,
    // which `umple` switches off as a whole for form 102.
    d->addShape("QRImage19", {97, 28, 42, 5}, ShapeKind::Rectangle);
    d->addShape("QRImage20", {139, 28, 51, 5}, ShapeKind::Rectangle);
    text(d, "QRLabel17", {98, 28.5, 40, 5}, QStringLiteral("3. De recuperat"));
    d->addField("QRDBText3", {140, 28.5, 49, 5}, QStringLiteral("derecuperat"))->setAlignment(Qt::AlignRight);
    text(d, "QRLabel31", {0, 34, 22, 5}, QStringLiteral("Cod bugetar"), 9, true);
    d->addField("QRDBText6", {22, 34, 30, 5}, QStringLiteral("codbugetar"))->setAlignment(Qt::AlignHCenter);
    text(d, "QRLabel3", {52, 34, 30, 5}, QStringLiteral("20470101XX"), 9, false, Qt::AlignHCenter);
    text(d, "QRLabel32", {98, 34, 30, 5}, QStringLiteral("Scadenta platii"), 9, true);
    text(d, "scadenta", {140, 34, 50, 5}, QString(), 9, false, Qt::AlignRight);
    // The due date changes from row to row, so its caption is set just before each band prints,
    // while value() gives the current row. The lambda holds `this`, so the report object must stay
    // in place for as long as the band can print.
    d->beforePrint = [this](Band &, bool &) { label(QStringLiteral("scadenta"))->setCaption(scadenta(value(QStringLiteral("nrevidenta")).toString())); };

    Band *s = addBand(BandType::Summary, QStringLiteral("QRBand2"), 95);
    text(s, "QRLabel1101", {0, 2, 35, 5}, QStringLiteral("(Suma de control :"));
    text(s, "QRLabel1102", {35, 2, 60, 5}, QString());
    text(s, "QRLabel2", {0, 9, 130, 5}, QStringLiteral("Total obligatii de plata"), 10, true);
    text(s, "totalPlata", {140, 9, 50, 5}, QString(), 10, true, Qt::AlignRight);
    text(s, "QRLabel18", {0, 17, 190, 10},
         QStringLiteral("Prezenta declaratie reprezinta titlu de creanta si produce efectele juridice ale instiintarii de plata "
                        "de la data depunerii acesteia, in conditiile legii."), 9)->setWordWrap(true);
    text(s, "QRLabel19", {0, 28, 190, 10},
         QStringLiteral("Sub sanctiunile aplicate faptei de fals în acte publice, declar ca datele din aceasta declaratie "
                        "sunt corecte si complete."), 9)->setWordWrap(true);
    // The image and the frame with its notice take the same area, 100 by 38 at (0, 40), so they
    // must not be enabled together; `umple` picks one.
    ImageItem *img = s->addImage("img", {0, 40, 100, 38});
    img->setKeepAspect(true);
    s->addShape("notbarc", {0, 40, 100, 38}, ShapeKind::Rectangle);
    text(s, "notbart", {5, 52, 90, 12}, TextCodBareImposibil, 10, true, Qt::AlignHCenter)->setWordWrap(true);
    text(s, "QRLabel20", {105, 40, 30, 5}, QStringLiteral("Nume, prenume"));
    text(s, "QRLabel1099", {135, 40, 55, 5}, QString(), 9, true);
    text(s, "QRLabel21", {105, 47, 30, 5}, QStringLiteral("Functia/ calitatea"));
    text(s, "QRLabel1100", {135, 47, 55, 5}, QString(), 9, true);
    text(s, "QRLabel22", {105, 55, 30, 5}, QStringLiteral("Semnatura si"));
    text(s, "QRLabel23", {105, 60, 30, 5}, QStringLiteral("stampila"));
    s->addShape("QRShape3", {104, 67, 86, 22}, ShapeKind::Rectangle);
    text(s, "QRLabel24", {105, 68, 85, 5}, QStringLiteral("Loc rezervat organului fiscal"), 9, true);
    text(s, "QRLabel25", {105, 74, 85, 5}, QStringLiteral("Nr. înregistrare: ................................................."));
    text(s, "QRLabel26", {105, 80, 85, 5}, QStringLiteral("Data: ......................................"));
    text(s, "vers", {0, 88, 100, 5}, QString(), 8);

    // The footer belongs to the page, so a declaration that runs over several pages carries the
    // identification code on each.
    Band *f = addBand(BandType::PageFooter, QStringLiteral("QRBand3"), 8);
    text(f, "chb", {0, 1, 95, 5}, QString(), 8);
    text(f, "nrop", {95, 1, 95, 5}, QString(), 8, false, Qt::AlignRight);
}

// Fills what does not depend on a row. The caller fills `rows` separately, and `cod` may be a null
// image.
void Tqr100::umple(const Declaratie &d, const QImage &cod, const QString &nrop)
{
    label("luna")->setCaption(d.luna);
    label("anul")->setCaption(d.anul);
    label("ro")->setCaption(d.ro);
    label("cui")->setCaption(d.cui);
    label("chb")->setCaption(QStringLiteral("(Cod de identificare fiscala ") + d.cui + QStringLiteral(" )"));
    label("den")->setCaption(d.den);
    label("dom")->setCaption(d.dom);
    label("tel")->setCaption(d.tel);
    label("QRLabel1099")->setCaption(d.semnatarNume);
    label("QRLabel1100")->setCaption(d.semnatarFunctie);
    label("QRLabel1102")->setCaption(d.sumaControl);
    label("totalPlata")->setCaption(d.totalPlata);
    label("nrop")->setCaption(QStringLiteral("Numar de operator de date cu caracter personal ") + nrop);

    // Two flags stand for three kinds: 102, 100 and everything else, which prints under number 100
    // as its part II. An unexpected `tip` therefore takes the third form and does not fail.
    const bool t102 = d.tip == 102, t100 = d.tip == 100;
    // The trailing blanks set this text apart from the part title that is appended to it in the
    // same label.
    const QString bs = QStringLiteral("PRIVIND OBLIGATIILE DE PLATA LA BUGETUL DE STAT              ");
    label("osuta")->setCaption(t102 ? QStringLiteral("102") : QStringLiteral("100"));
    label("subtitlu")->setCaption(t102 ? QStringLiteral("PRIVIND OBLIGATIILE DE PLATA LA BUGETELE ASIGURARILOR SOCIALE SI FONDURILOR SPECIALE")
                                  : t100 ? bs + QStringLiteral("I. Impozite si taxe care se platesc in contul unic")
                                         : bs + QStringLiteral("II. Impozite si taxe care nu se platesc in contul unic"));
    label("QRLabel12")->setCaption(QStringLiteral("B. Date privind creanta fiscală:"));
    label("QRLabel28")->setCaption(QStringLiteral("Denumire creantă fiscală"));
    label("QRLabel30")->setCaption(QStringLiteral("1.Datorata"));
    // The field `deductibila` prints under another caption on form 100, as sub-item 1.1, and so
    // the amount to pay is number 2 there instead of 3.
    label("dedu")->setCaption(t100 ? QStringLiteral("1.1.Impozit minim") : QStringLiteral("2.Deductibila"));
    label("deplata")->setCaption(t100 ? QStringLiteral("2.De plata") : QStringLiteral("3.De plata (1-2)"));
    // Set in both directions on each call, so the line comes back when a 102 is followed by
    // another kind.
    for (const char *n : {"QRLabel17", "QRImage19", "QRImage20", "QRDBText3"})
        item(QString::fromLatin1(n))->setEnabled(!t102);
    // Only the third kind sets this caption; form 100 relies on the constructor's text, and form
    // 102 does not show the line.
    if (!t100 && !t102)
        label("QRLabel17")->setCaption(QStringLiteral("De restituit"));
    label("vers")->setCaption(t102 ? QStringLiteral("Cod 14.13.01.40     v. 1.0.2/ 2010") : QStringLiteral("Cod 14.13.01.99/bs   v. 1.0.2/ 2010"));
    label("QRLabel3")->setCaption(t102 ? QStringLiteral("5502XXXXXX") : t100 ? QStringLiteral("20470101XX") : QStringLiteral("20360120XX"));
    label("QRLabel2")->setCaption(t102 ? QStringLiteral("Total obligatii de plata la BASFS")
                                  : t100 ? QStringLiteral("I.Total obligatii care se platesc in contul unic")
                                         : QStringLiteral("II.Total obligatii care nu se platesc in contul unic"));

    // Either the barcode or the frame with its notice is visible, so a missing barcode is stated
    // on paper instead of leaving a blank area.
    const bool areCod = !cod.isNull();
    item<ImageItem>("img")->setImage(cod);
    item("img")->setEnabled(areCod);
    item("notbarc")->setEnabled(!areCod);
    item("notbart")->setEnabled(!areCod);
}

// ---- Payment forms ---------------------------------------------------------------------

FormularPlata::FormularPlata(const QString &name, const QString &titlu, const QString &versiune,
                             const QList<Camp> &campuri, const QList<Regula> &reguli,
                             const std::function<void(Band &, int)> &extra)
    : Report(name), m_titlu(titlu), m_versiune(versiune), m_campuri(campuri), m_reguli(reguli)
{
    setPage(QPageSize::A4, QPageLayout::Portrait);
    setMargins(9, 12.7, 10, 12.7);
    // Band positions are in 1/96 inch: the margins leave 210 - 9 - 10 = 191 mm, and 191 * 96 /
    // 25.4 is about 722, the width of the dividing line and the widest rules. The bands, 435 + 55
    // + 435 = 925 high, fit into the roughly 1026 units between the top and bottom margins.
    setUnitsPerMm(96.0 / 25.4);
    QFont font(FontTimes);
    font.setPointSizeF(10);
    setDefaultFont(font);
    // The form has no row source; this lets it print without any rows.
    setPrintIfEmpty(true);
    // Keeps the highest line number, 12 for Tqfv and 17 for Tqorop, as the limit of the loop in
    // `umple`. Because it is a maximum, the fields may stand in any order in the table.
    for (const Camp &c : m_campuri)
        m_linii = std::max(m_linii, c.linie);

    const BandFrame cadru{true, true, true, true, 0.3};
    // The first copy is the title band and the second the summary band, with the detail band as
    // the strip between them. Having a band of its own, the second copy can be switched off
    // without touching the first.
    Band *b1 = addBand(BandType::Title, QStringLiteral("QRBand1"), 435);
    b1->setFrame(cadru);
    copie(*b1, 1);
    // `extra` runs while the base is still being constructed, before any member of the derived
    // class exists, so it may work only with the band and the copy number it is given.
    extra(*b1, 1);
    Band *b2 = addBand(BandType::Detail, QStringLiteral("QRBand2"), 55);
    b2->addShape("QRShape0", {0, 27, 722, 1}, ShapeKind::HorizontalLine)->setPenWidth(0.2);
    Band *b3 = addBand(BandType::Summary, QStringLiteral("QRBand3"), 435);
    b3->setFrame(cadru);
    copie(*b3, 2);
    extra(*b3, 2);
}

// Draws one copy from the two tables. The item names end in the copy number, because the same
// items are created twice in one report and must be told apart.
void FormularPlata::copie(Band &b, int n)
{
    const QString sfx = QStringLiteral("_%1").arg(n);
    text(&b, "titlu" + sfx, {8, 4, 300, 26}, m_titlu, 16, true);
    int i = 0;
    for (const Camp &c : m_campuri) {
        // Counts each field, even one without a caption or a box, so the numbers in the names
        // follow the position in the table.
        ++i;
        if (c.eticheta) {
            // A centred caption takes the left edge and width of its box and ignores `ex`; any
            // other starts at `ex` and has 220 units.
            const double w = c.centrat ? c.bw : 220;
            const double x = c.centrat ? c.bl : c.ex;
            text(&b, QStringLiteral("et%1").arg(i) + sfx, {x, double(c.ey), w, 14}, QString::fromUtf8(c.eticheta),
                 c.captionPt, c.captionBold, c.centrat ? Qt::AlignHCenter : Qt::AlignLeft);
        }
        // A width of 0 means a caption without a box. A box whose `linie` is 0 is drawn but gets
        // no value label, so `umple` has nothing to fill there.
        if (c.bw > 0) {
            b.addShape(QStringLiteral("cadru%1").arg(i) + sfx, {double(c.bl), double(c.bt), double(c.bw), double(c.bh)},
                       ShapeKind::Rectangle)->setPenWidth(0.2);
            if (c.linie > 0) {
                // The text centred in the box: one line of the font's height in the middle, or the
                // box's top for boxes of two lines.
                const double linie = c.pt * 96.0 / 72.0 * 1.2;
                // At 9 pt a line is 9 * 96 / 72 * 1.2 = 14.4 high, so in a box of 20 the text
                // starts (20 - 14.4) / 2 = 2.8 below the top. At 8 pt two lines need 25.6, so in a
                // box of 32 it starts 1 below the top and may wrap. The max keeps the text from
                // starting above a box lower than one line.
                const double top = c.bh < 2 * linie ? c.bt + std::max(0.0, (c.bh - linie) / 2) : c.bt + 1;
                // The text keeps 2 units from either side, and the height is reduced by the offset
                // so that the label ends at the box's lower edge.
                Label *v = text(&b, numeValoare(n, c.linie), {double(c.bl) + 2, top, double(c.bw) - 4, double(c.bh) - (top - c.bt)},
                                QString(), c.pt, false, Qt::AlignHCenter);
                v->setWordWrap(c.bh >= 2 * linie);
                // A value too long for its box is cut at the edge instead of running over the
                // neighbouring fields.
                v->setClip(true);
            }
        }
    }
    for (int r = 0; r < m_reguli.size(); ++r) {
        const Regula &g = m_reguli.at(r);
        // Equal x values mean a vertical rule: {404, 56, 404, 435} becomes a line at 404 that
        // starts at 56 and is 379 long. Anything else is drawn horizontally at `y1`, with `y2`
        // ignored.
        const bool vertical = g.x1 == g.x2;
        b.addShape(QStringLiteral("regula%1").arg(r) + sfx,
                   vertical ? QRectF(g.x1, g.y1, 1, g.y2 - g.y1) : QRectF(g.x1, g.y1, g.x2 - g.x1, 1),
                   vertical ? ShapeKind::VerticalLine : ShapeKind::HorizontalLine);
    }
    // Unlike the declaration's barcode, this image is stretched to the whole area, whatever its
    // proportions.
    ImageItem *img = b.addImage("cod" + sfx, {414, 49, 178, 108});
    img->setKeepAspect(false);
    text(&b, "nota" + sfx, {10, 410, 120, 14}, QStringLiteral("(1)"), 8);
    text(&b, "versiune" + sfx, {679, 409, 42, 14}, m_versiune, 7);
}

void FormularPlata::umple(const QStringList &valori, const QString &nota, const QImage &cod, bool oSinguraCopie)
{
    for (int n = 1; n <= 2; ++n) {
        // The test on the label passes over a number that no field of the table uses.
        for (int l = 1; l <= m_linii; ++l)
            if (Label *v = label(numeValoare(n, l)))
                v->setCaption(l <= valori.size() ? valori.at(l - 1) : QString());
        label(QStringLiteral("nota_%1").arg(n))->setCaption(nota);
        item<ImageItem>(QStringLiteral("cod_%1").arg(n))->setImage(cod);
    }
    // Set on each call, so the second copy returns when a later call asks for both.
    band(BandType::Summary)->setEnabled(!oSinguraCopie);
}

// The line numbers in this table fix the order of `valori`: the payer has 4 to 6, the beneficiary
// starts at 7 and the issue date is 12. A caller must build its list in that order.
Tqfv::Tqfv()
    : FormularPlata(QStringLiteral("qfv"), QStringLiteral("Foaie de varsamânt"), QStringLiteral("v.1.0.5"),
                    {
                        {"Nr.", 211, 8, 233, 9, 73, 20, 1, 9},
                        {"PLATITI", 318, 8, 375, 9, 254, 20, 2, 12},
                        {"LEI , adica", 646, 8, 0, 0, 0, 0, 0, 0},
                        {nullptr, 0, 0, 9, 32, 703, 21, 3, 10},
                        {"PLATITOR", 10, 62, 90, 63, 311, 20, 4, 8},
                        {"Cod de identificare fiscala", 10, 88, 163, 88, 143, 20, 5, 10},
                        {"Adresa", 335, 92, 10, 112, 391, 32, 6, 8},
                        {"BENEFICIAR", 10, 223, 87, 223, 314, 32, 7, 8},
                        {"Cod de identificare fiscala", 10, 263, 163, 263, 143, 20, 8, 10},
                        {"Cod IBAN benef.", 10, 288, 111, 287, 215, 20, 9, 9},
                        {"La", 10, 312, 41, 311, 360, 28, 10, 8},
                        {"Reprezentând :", 10, 359, 10, 378, 391, 32, 11, 8, false},
                        {"Data emiterii", 416, 332, 499, 333, 129, 21, 12, 9},
                        {"Semnatura platitorului si Stampila", 415, 393, 0, 0, 0, 0, 0, 0},
                    },
                    {{0, 55, 722, 55}, {0, 214, 409, 214}, {416, 391, 620, 391}, {404, 56, 404, 435}},
                    [](Band &, int) {})
{
}

Tqorop::Tqorop()
    : FormularPlata(QStringLiteral("qorop"), QStringLiteral("ORDIN DE PLATA"), QStringLiteral("v.2008"),
                    {
                        {"Nr.", 211, 8, 233, 9, 73, 20, 1, 9},
                        {"PLATITI", 318, 8, 375, 9, 254, 20, 2, 12},
                        {"LEI , adica", 646, 8, 0, 0, 0, 0, 0, 0},
                        {nullptr, 0, 0, 9, 32, 703, 21, 3, 10},
                        {"PLATITOR", 10, 62, 90, 63, 311, 20, 4, 8},
                        {"Cod de identificare fiscala", 10, 88, 163, 88, 143, 20, 5, 10},
                        {"Adresa", 335, 92, 10, 112, 391, 32, 6, 8},
                        {"Cod IBAN platitor", 10, 160, 111, 160, 215, 20, 7, 9},
                        {"Codul BIC", 336, 144, 325, 160, 76, 20, 8, 8, true, 9, true},
                        {"De la", 10, 183, 41, 184, 360, 28, 9, 8},
                        {"BENEFICIAR", 10, 223, 87, 223, 314, 32, 10, 8},
                        {"Cod de identificare fiscala", 10, 263, 163, 263, 143, 20, 11, 10},
                        {"Cod IBAN benef.", 10, 288, 111, 287, 215, 20, 12, 9},
                        {"Codul BIC", 336, 271, 325, 287, 76, 20, 13, 8, true, 9, true},
                        {"La", 10, 312, 41, 311, 360, 28, 14, 8},
                        {"Nr. de evidenta a platii", 10, 344, 129, 343, 272, 20, 15, 10, false},
                        {"Reprezentând :", 10, 359, 10, 378, 391, 32, 16, 8, false},
                        {"Data emiterii", 416, 332, 499, 333, 129, 21, 17, 9},
                        {"Primirea/ Acceptarea", 415, 209, 0, 0, 0, 0, 0, 0},
                        {"Semnatura", 415, 233, 0, 0, 0, 0, 0, 0},
                        {"Tipul transferului", 415, 282, 0, 0, 0, 0, 0, 0},
                        {"NORMAL", 520, 257, 536, 278, 25, 25, 0, 0},
                        {"URGENT", 594, 257, 601, 278, 25, 25, 0, 0},
                        {"Semnatura platitorului si Stampila", 415, 393, 0, 0, 0, 0, 0, 0},
                        {"EXP.", 637, 393, 0, 0, 0, 0, 0, 0},
                        {"Data debitarii :", 301, 410, 415, 410, 221, 19, 0, 0},
                        {nullptr, 0, 0, 635, 410, 38, 19, 0, 0},
                    },
                    {{0, 55, 722, 55}, {0, 214, 409, 214}, {409, 253, 721, 253}, {409, 308, 721, 308},
                     {416, 391, 620, 391}, {404, 56, 404, 435}, {538, 222, 632, 222}, {483, 246, 632, 246}},
                    [](Band &b, int n) {
                        for (int k = 0; k < 2; ++k) {
                            // Both the square's index and the copy number go into the name, as in
                            // "ls0_1" and "ls1_2", so the four squares of a page stay distinct.
                            const QString sfx = QStringLiteral("%1_%2").arg(k).arg(n);
                            const double top = k == 0 ? 203 : 334;
                            b.addShape("ls" + sfx, {666, top, 46, 46}, ShapeKind::Rectangle);
                            // The text is 14 high and starts 15 below the top, which puts its
                            // middle at 22, close to the centre of the 46 high square.
                            Label *ls = b.addLabel("lstext" + sfx, {666, top + 15, 46, 14}, QStringLiteral("L.S"));
                            ls->setFontFamily(FontCourier);
                            ls->setFontSize(8);
                            ls->setAlignment(Qt::AlignHCenter);
                        }
                    })
{
}

} // namespace zv::formprinters
