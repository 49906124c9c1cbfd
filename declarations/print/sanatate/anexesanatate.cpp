/*
 * Builds five A4 health-insurance forms as banded reports with fixed geometry, then fills them
 * from query-style maps. Each constructor lays out the bands once and gives a known name to the
 * labels that vary, leaving them blank or with a default; `umple` later finds those labels by name
 * and sets their captions. The four forms that list rows also copy the maps into their own
 * `m_rows`, which the report reads by field name. So `umple` belongs between construction and
 * printing, and a label, field or column renamed in a constructor has to be renamed in the
 * matching `umple` too. Pieces that need no later lookup take generated names from a counter
 * shared by all the forms.
 */
#include "anexesanatate.h"

#include <eticheta.h>

#include <QDate>

using namespace zv::report;

namespace zv::declarations {

namespace {

// Shared by all reports in the process and not reset between them, so the number a given piece
// receives depends on which forms were built before it.
int g_fix = 0;
// Gives a new name to a piece that nothing looks up later: the first call yields QRLabelF1, the
// next QRLabelF2. The F keeps these apart from hand-named labels such as QRLabelZ1, QRLabelS1 and
// QRLabel66. Don't look up a generated name, since inserting one more piece earlier shifts all
// that follow.
QString fix() { return QStringLiteral("QRLabelF%1").arg(++g_fix); }

// Page setup common to the five forms, called first in each constructor. A4 less a margin of 10 on
// both sides leaves 277 by 190 in landscape and 190 by 277 in portrait, which is why full-width
// texts below are 277 or 190 wide.
void start(Report &r, QPageLayout::Orientation o)
{
    r.setPage(QPageSize::A4, o);
    r.setMargins(10, 10, 10, 10);
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPointSizeF(8);
    r.setDefaultFont(font);
    // The forms are to come out even without rows, as an employer with nothing to list still gets
    // the header and footer texts.
    r.setPrintIfEmpty(true);
}

/// A value as the annexes print it: dates dd.mm.yyyy, the rest as text.
QVariant tiparit(const QVariant &v)
{
    // Only a plain QDate is turned into text, so 5 March 2004 becomes 05.03.2004 and an invalid
    // date becomes an empty string. A QDateTime is a different type and passes through
    // unformatted.
    if (v.typeId() == QMetaType::QDate)
        return v.toDate().toString(QStringLiteral("dd.MM.yyyy"));
    // Numbers keep their own type here, so the row source receives them as numbers and not as
    // text, which matters for columns that are summed.
    return v;
}

// Column value of one map as caption text. The key must match exactly, as QVariantMap lookup is
// case-sensitive; an absent key gives an invalid variant, which goes on to `textOf`.
QString textDin(const QVariantMap &row, const char *column) { return textOf(tiparit(row.value(QString::fromLatin1(column)))); }

// Replaces the whole content of a row source with the named columns of `rows`. Keys of a map that
// are not in `fields` are dropped, and a listed field that a map lacks becomes an invalid variant,
// so each row has exactly one value per field.
void umpleRanduri(MemoryRowSource &src, const QStringList &fields, const QList<QVariantMap> &rows)
{
    std::vector<FieldInfo> f;
    for (const QString &c : fields)
        f.emplace_back(c);
    // The field list is set before the rows because the values carry no names: value number i of a
    // row belongs to field number i. Both loops walk the same `fields` list, which keeps the two
    // in step.
    src.setFields(f);
    // Drops rows from an earlier fill, so calling `umple` twice on one report does not print the
    // first list again.
    src.clearRows();
    for (const QVariantMap &m : rows) {
        std::vector<QVariant> row;
        for (const QString &c : fields)
            row.push_back(tiparit(m.value(c)));
        src.addRow(std::move(row));
    }
    // Opened last, once fields and rows are complete.
    src.setOpen(true);
}

// One table column: the heading printed in the title band and the source column printed below it.
// `x` and `w` are the outer edges of the heading box, in the same units as the band geometry;
// `right` aligns the value right and is used for amounts.
struct Coloana {
    const char *heading, *column;
    double x, w;
    bool right;
};

// Draws a table from its column list: boxed headings in `head` at height `y`, and one data field
// per column in `detail`. `y` and `h` concern the headings only; the fields sit 0.5 from the top
// of the detail band and are 4 high, which suits a detail band of 5. `n` must be the number of
// entries in `cols`, as an array passed by pointer does not carry its length.
void coloane(Band *head, Band *detail, const Coloana *cols, int n, double y, double h)
{
    for (int i = 0; i < n; ++i) {
        const Coloana &c = cols[i];
        // Box first, then the text inset by 0.5 on each side so it stays off the lines. For x 30,
        // w 50, y 38, h 12 the box is {30, 38, 50, 12} and the text {30.5, 38.5, 49, 11}.
        head->addShape(fix(), {c.x, y, c.w, h}, ShapeKind::Rectangle);
        text(head, fix(), {c.x + 0.5, y + 0.5, c.w - 1, h - 1}, QString::fromLatin1(c.heading), 7, true, Qt::AlignHCenter, true);
        // The field gets the name f_ plus the column, for example f_cnp, and is bound to the
        // column itself. That column has to be in the list given to `umpleRanduri`. It has the
        // same inset and width as the heading text, so values line up under it.
        DataField *d = detail->addField(QStringLiteral("f_") + QString::fromLatin1(c.column), {c.x + 0.5, 0.5, c.w - 1, 4},
                                        QString::fromLatin1(c.column));
        d->setFontSize(7);
        d->setAlignment(c.right ? Qt::AlignRight : Qt::AlignLeft);
    }
}

// Joins three columns with slashes, so J40, 123 and 1999 give J40/123/1999. The slashes are added
// unconditionally: an empty map still yields a caption with both of them.
QString registru(const QVariantMap &casa)
{
    return textDin(casa, "rj") + QLatin1Char('/') + textDin(casa, "rn") + QLatin1Char('/') + textDin(casa, "ra");
}

// Representative's name from two columns of the row, with two blanks between them that stay even
// if a part is empty.
QString reprezentant(const QVariantMap &casa) { return textDin(casa, "nrep") + QStringLiteral("  ") + textDin(casa, "prep"); }

} // namespace

// Annex 2a ------------------------------------------------------------------------------------

Tqa3a::Tqa3a() : Report(QStringLiteral("qa3a"))
{
    // Landscape form with one detail line per insured person. The labels created with {} as
    // caption are the ones `umple` fills; the rest of the text is fixed.
    start(*this, QPageLayout::Landscape);
    // The report is handed the address of this object's own member, so the rows put in by `umple`
    // are seen without setting the source again.
    setRowSource(&m_rows);
    Band *t = addBand(BandType::Title, QStringLiteral("QRBand1"), 52);
    text(t, fix(), {0, 0, 45, 5}, QStringLiteral("DENUMIRE ANGAJATOR"), 8, true);
    text(t, QStringLiteral("numefirma"), {45, 0, 140, 5}, {}, 9, true);
    text(t, fix(), {200, 0, 77, 5}, QStringLiteral("Anexa Nr.2a) la normele metodologice"), 8, false, Qt::AlignRight);
    text(t, fix(), {0, 6, 80, 5}, QStringLiteral("COD FISCAL(CUI)/CNP Angajator (Persoana fizica)"), 8);
    text(t, QStringLiteral("cui"), {80, 6, 40, 5}, {}, 9, true);
    text(t, fix(), {0, 12, 80, 5}, QStringLiteral("Nr.inregistrare  in Registrul  Comertului "), 8);
    text(t, QStringLiteral("registru"), {80, 12, 60, 5}, {}, 9, true);
    text(t, fix(), {0, 19, 277, 5}, QStringLiteral("LISTA*"), 11, true, Qt::AlignHCenter);
    text(t, fix(), {0, 24, 277, 5},
         QStringLiteral("Nominala cuprinzand persoanele  asigurate  pentru care se plateste contributia  de asigurari sociale de sanatate"),
         9, true, Qt::AlignHCenter);
    text(t, fix(), {105, 30, 12, 5}, QStringLiteral("Luna"), 9);
    text(t, QStringLiteral("luna"), {117, 30, 10, 5}, {}, 9, true);
    text(t, fix(), {135, 30, 12, 5}, QStringLiteral("Anul"), 9);
    text(t, QStringLiteral("anul"), {147, 30, 15, 5}, {}, 9, true);
    // Each x is the sum of the widths before it: 30 + 50 + 50 + 25 puts sdl at 155. Widening a
    // column means moving all those after it, and the two totals in the summary band as well.
    static const Coloana cols[] = {{"CNP", "cnp", 0, 30, false},
                                   {"Nume", "nume", 30, 50, false},
                                   {"Prenume", "prenume", 80, 50, false},
                                   {"Categoria de asigurat", "cat", 130, 25, false},
                                   {"Suma datorata", "sdl", 155, 25, true},
                                   {"Suma totala virata", "svl", 180, 25, true},
                                   {"Data angajarii", "ang", 205, 25, false},
                                   {"Data plecarii", "pl", 230, 25, false}};
    Band *d = addBand(BandType::Detail, QStringLiteral("QRBand2"), 5);
    // The 8 is the length of `cols` and must change with it. Headings run from 38 to 50, inside
    // the title band's height of 52.
    coloane(t, d, cols, 8, 38, 12);
    Band *s = addBand(BandType::Summary, QStringLiteral("QRBand3"), 16);
    text(s, fix(), {130, 1, 25, 5}, QStringLiteral("TOTAL"), 8, true);
    // Totals stand under their columns by repeating the inset by hand: sdl starts at 155 and is 25
    // wide, so its sum goes to 155.5 with width 24; svl at 180 gives 180.5. The name inside SUM is
    // a field of the row source, so it must stay in the list passed by `umple`.
    s->addExpression(QStringLiteral("sumsdl"), {155.5, 1, 24, 5}, QStringLiteral("SUM(sdl)"))->setAlignment(Qt::AlignRight);
    s->addExpression(QStringLiteral("sumsvl"), {180.5, 1, 24, 5}, QStringLiteral("SUM(svl)"))->setAlignment(Qt::AlignRight);
    text(s, fix(), {0, 8, 40, 5}, QStringLiteral("REPREZENTANT  LEGAL,"), 8, true);
    text(s, QStringLiteral("rep"), {40, 8, 100, 5}, {}, 8);
    Band *f = addBand(BandType::PageFooter, QStringLiteral("QRBand4"), 10);
    text(f, fix(), {0, 0, 277, 4},
         QStringLiteral("*Se va depune  lunar la casele de asigurari de sanatate , in termen de 25 de zile de la expirarea  perioadei "
                        "pentru care se datoreaza contributiile"),
         6);
    text(f, fix(), {0, 4, 277, 4},
         QStringLiteral("**Se va mentiona  categoria  de asigurat(S-salariat , CIC-concediu ingrijire copil)"), 6);
}

// Fills the person rows and the header captions. `casa` supplies only the register number and the
// representative; with an empty map the register caption is reduced to its separators.
void Tqa3a::umple(const AntetSanatate &a, const QList<QVariantMap> &persoane, const QVariantMap &casa)
{
    // These names must cover all columns of the constructor's table and the two summed ones. Their
    // order here is free as far as the layout goes, since the fields are bound by name.
    umpleRanduri(m_rows, {"cnp", "nume", "prenume", "cat", "sdl", "svl", "ang", "pl"}, persoane);
    label(QStringLiteral("numefirma"))->setCaption(a.numeComplet);
    label(QStringLiteral("cui"))->setCaption(a.cui);
    label(QStringLiteral("registru"))->setCaption(registru(casa));
    label(QStringLiteral("luna"))->setCaption(QString::number(a.luna));
    label(QStringLiteral("anul"))->setCaption(QString::number(a.anul));
    label(QStringLiteral("rep"))->setCaption(reprezentant(casa));
}

// Annex 2b ------------------------------------------------------------------------------------

Tqa3b::Tqa3b() : Report(QStringLiteral("qa3b"))
{
    // Portrait form for co-insured persons, 190 wide. Its detail band has a name of its own
    // because `umple` switches it on and off.
    start(*this, QPageLayout::Portrait);
    setRowSource(&m_rows);
    Band *t = addBand(BandType::Title, QStringLiteral("QRBand1"), 60);
    text(t, fix(), {0, 0, 45, 5}, QStringLiteral("DENUMIRE ANGAJATOR"), 8, true);
    text(t, QStringLiteral("numefirma"), {45, 0, 100, 5}, {}, 9, true);
    // Placed on the second line, not the first: it starts at 130, while the employer's name above
    // runs from 45 to 145 and would overlap it. The fiscal code on this line ends at 120, so there
    // is room.
    text(t, fix(), {130, 6, 60, 5}, QStringLiteral("Anexa Nr.2b) la normele metodologice"), 8, false, Qt::AlignRight);
    text(t, fix(), {0, 6, 80, 5}, QStringLiteral("COD FISCAL (CUI)/CNP Angajator (Persoana fizica)"), 8);
    text(t, QStringLiteral("cui"), {80, 6, 40, 5}, {}, 9, true);
    text(t, fix(), {0, 12, 80, 5}, QStringLiteral("Nr.inregistrare in Registrul Comertului "), 8);
    text(t, QStringLiteral("registru"), {80, 12, 60, 5}, {}, 9, true);
    text(t, fix(), {0, 19, 190, 5}, QStringLiteral("LISTA*"), 11, true, Qt::AlignHCenter);
    text(t, fix(), {0, 24, 190, 9},
         QStringLiteral("Nominala cuprinzand  persoanele  aflate  in inregistrarea asiguratilor pentru care se plateste  contributia  "
                        "de asigurari sociale de sanatate"),
         9, true, Qt::AlignHCenter, true);
    text(t, fix(), {60, 34, 12, 5}, QStringLiteral("Luna"), 9);
    text(t, QStringLiteral("luna"), {72, 34, 10, 5}, {}, 9, true);
    text(t, fix(), {95, 34, 12, 5}, QStringLiteral("Anul"), 9);
    text(t, QStringLiteral("anul"), {107, 34, 15, 5}, {}, 9, true);
    text(t, fix(), {35, 41, 130, 5}, QStringLiteral("Persoane co-asigurate"), 8, true, Qt::AlignHCenter);
    // cnp is the employee through whom the person is co-insured; the columns ending in c describe
    // the co-insured person. An employee with two co-insured persons therefore takes two rows with
    // the same cnp.
    static const Coloana cols[] = {{"CNP angajat", "cnp", 0, 35, false},
                                   {"CNP", "cnpc", 35, 35, false},
                                   {"Nume", "numec", 70, 45, false},
                                   {"Prenume", "prenumec", 115, 45, false},
                                   {"Tip**", "tipc", 160, 20, false}};
    Band *d = addBand(BandType::Detail, QStringLiteral("detail"), 5);
    // Headings take 47 to 57 of the title band's 60. The 5 is the number of entries in `cols`.
    coloane(t, d, cols, 5, 47, 10);
    addBand(BandType::Summary, QStringLiteral("QRBand2"), 2);
    Band *f = addBand(BandType::PageFooter, QStringLiteral("QRBand3"), 18);
    text(f, fix(), {0, 0, 190, 4},
         QStringLiteral("*Se va depune lunar la casele de asigurari de sanatate , in termen de 15 de zile de la expirarea perioadei  "
                        "pentru care se datoreaza  contributiile"),
         6, false, Qt::AlignLeft, true);
    text(f, fix(), {0, 7, 190, 4}, QStringLiteral("**Se va mentiona tipul de co-asigurat (sot/sotie -S , parinti-P)"), 6);
    text(f, fix(), {0, 12, 40, 5}, QStringLiteral("REPREZENTANT LEGAL,"), 8, true);
    // The representative is in the page footer here, whereas annexes 2a and 2c have it in the
    // summary band. The label lookup in `umple` goes by name, so the band makes no difference
    // there.
    text(f, QStringLiteral("rep"), {40, 12, 100, 5}, {}, 8);
}

// Fills the form like annex 2a, except that `casa` gives only the register number: the
// representative is the signatory from the header data, not the one stored in the row.
void Tqa3b::umple(const AntetSanatate &a, const QList<QVariantMap> &coasigurati, const QVariantMap &casa)
{
    umpleRanduri(m_rows, {"cnp", "cnpc", "numec", "prenumec", "tipc"}, coasigurati);
    label(QStringLiteral("numefirma"))->setCaption(a.numeComplet);
    label(QStringLiteral("cui"))->setCaption(a.cui);
    label(QStringLiteral("registru"))->setCaption(registru(casa));
    label(QStringLiteral("luna"))->setCaption(QString::number(a.luna));
    label(QStringLiteral("anul"))->setCaption(QString::number(a.anul));
    label(QStringLiteral("rep"))->setCaption(a.semnatarNume + QStringLiteral("  ") + a.semnatarPrenume);
    // Without co-insured persons the detail band is disabled, leaving the heading and the footer.
    // The condition is passed on both ways, so a later call with rows enables the band again.
    band(QStringLiteral("detail"))->setEnabled(!coasigurati.isEmpty());
}

// Annex 2c ------------------------------------------------------------------------------------

Tqa3c::Tqa3c() : Report(QStringLiteral("qa3c"))
{
    // Landscape summary with one line per insurance house and totals for four amounts.
    start(*this, QPageLayout::Landscape);
    setRowSource(&m_rows);
    Band *t = addBand(BandType::Title, QStringLiteral("QRBand1"), 56);
    text(t, fix(), {200, 0, 77, 5}, QStringLiteral("Anexa Nr.2c) la normele metodologice"), 8, false, Qt::AlignRight);
    text(t, fix(), {0, 0, 45, 5}, QStringLiteral("DENUMIRE ANGAJATOR"), 8, true);
    text(t, QStringLiteral("numefirma"), {45, 0, 140, 5}, {}, 9, true);
    text(t, fix(), {0, 6, 80, 5}, QStringLiteral("COD FISCAL(CUI)/CNP Angajator (Persoana fizica)"), 8);
    text(t, QStringLiteral("cui"), {80, 6, 40, 5}, {}, 9, true);
    text(t, fix(), {0, 12, 80, 5}, QStringLiteral("Nr.inregistrare  in Registrul  Comertului "), 8);
    text(t, QStringLiteral("registru"), {80, 12, 60, 5}, {}, 9, true);
    text(t, fix(), {0, 19, 277, 5}, QStringLiteral("CENTRALIZATOR*"), 11, true, Qt::AlignHCenter);
    text(t, fix(), {0, 24, 277, 5}, QStringLiteral("referitor la obligatiile de plata ale angajatorului la FNUASS"), 9, true,
         Qt::AlignHCenter);
    text(t, fix(), {105, 30, 12, 5}, QStringLiteral("luna"), 9);
    text(t, QStringLiteral("luna"), {117, 30, 10, 5}, {}, 9, true);
    text(t, fix(), {135, 30, 12, 5}, QStringLiteral("anul"), 9);
    text(t, QStringLiteral("anul"), {147, 30, 15, 5}, {}, 9, true);
    // Two group headings over pairs of amount columns. The first spans 60 to 140, that is sdla and
    // svta at 40 each, the second 140 to 220 for sdl_asig and svt_asig. They end at 37 + 6 = 43,
    // exactly where the column headings begin.
    t->addShape(fix(), {60, 37, 80, 6}, ShapeKind::Rectangle);
    text(t, fix(), {60.5, 37.5, 79, 5}, QStringLiteral("Contributie angajator"), 7, true, Qt::AlignHCenter);
    t->addShape(fix(), {140, 37, 80, 6}, ShapeKind::Rectangle);
    text(t, fix(), {140.5, 37.5, 79, 5}, QStringLiteral("Contributie asigurati"), 7, true, Qt::AlignHCenter);
    // Two pairs share the same heading texts; the group boxes above them tell the employer's
    // amounts from those of the insured, so the order of these columns must match the boxes.
    static const Coloana cols[] = {{"Casa de asigurari de sanatate **", "cas_asig", 0, 60, false},
                                   {"Suma datorata", "sdla", 60, 40, true},
                                   {"Suma totala virata", "svta", 100, 40, true},
                                   {"Suma datorata", "sdl_asig", 140, 40, true},
                                   {"Suma totala virata", "svt_asig", 180, 40, true}};
    Band *d = addBand(BandType::Detail, QStringLiteral("QRBand2"), 5);
    coloane(t, d, cols, 5, 43, 12);
    Band *s = addBand(BandType::Summary, QStringLiteral("QRBand3"), 26);
    text(s, fix(), {0, 1, 60, 5}, QStringLiteral("TOTAL"), 8, true);
    // Left edge of the first amount column, 60, plus the inset of 0.5. Steps of 40 then give 60.5,
    // 100.5, 140.5 and 180.5, which holds only while the four amount columns are equally wide and
    // in this order.
    double x = 60.5;
    for (const char *c : {"sdla", "svta", "sdl_asig", "svt_asig"}) {
        // Names come out as sumsdla, sumsvta and so on, and the expressions as SUM(sdla),
        // SUM(svta).
        s->addExpression(QStringLiteral("sum") + QString::fromLatin1(c), {x, 1, 39, 5},
                         QStringLiteral("SUM(%1)").arg(QString::fromLatin1(c)))
            ->setAlignment(Qt::AlignRight);
        x += 40;
    }
    text(s, fix(), {0, 8, 40, 5}, QStringLiteral("REPREZENTANT  LEGAL,"), 8, true);
    text(s, QStringLiteral("rep"), {40, 8, 100, 5}, {}, 8);
    text(s, fix(), {0, 15, 277, 4},
         QStringLiteral("*) Se depune lunar la casele de asigurari de sanatate, in termen de 25 de zile de  la expirarea perioadei "
                        "pentru care se datoreaza contributii."),
         6);
    text(s, fix(), {0, 19, 277, 4},
         QStringLiteral("**) Se vor inscrie toate casele de asigurari de sanatate alese in mod liber de salariati."), 6);
}

// Fills one row per house and takes the header captions from the same list, so no separate row is
// passed in as for annexes 2a and 2b.
void Tqa3c::umple(const AntetSanatate &a, const QList<QVariantMap> &case_)
{
    umpleRanduri(m_rows, {"cas_asig", "sdla", "svta", "sdl_asig", "svt_asig"}, case_);
    // The representative is read from the last row and the register number, further down, from the
    // first. With one house they are the same row. The empty check is required because `first()`
    // and `last()` may not be called on an empty list; an empty map stands in.
    const QVariantMap casa = case_.isEmpty() ? QVariantMap() : case_.last();
    label(QStringLiteral("numefirma"))->setCaption(a.numeComplet);
    label(QStringLiteral("cui"))->setCaption(a.cui);
    label(QStringLiteral("registru"))->setCaption(registru(case_.isEmpty() ? QVariantMap() : case_.first()));
    label(QStringLiteral("luna"))->setCaption(QString::number(a.luna));
    label(QStringLiteral("anul"))->setCaption(QString::number(a.anul));
    label(QStringLiteral("rep"))->setCaption(reprezentant(casa));
}

// Sick-leave annex 1 --------------------------------------------------------------------------

Tqcma1::Tqcma1() : Report(QStringLiteral("qcma1"))
{
    // One-page form with no row source and no detail band: all of it is drawn in a single title
    // band and filled through labels.
    start(*this, QPageLayout::Landscape);
    Band *t = addBand(BandType::Title, QStringLiteral("QRBand1"), 185);
    text(t, fix(), {0, 0, 50, 5}, QStringLiteral("Casa de Asigurari de Sanatate"), 8, true);
    text(t, QStringLiteral("casa"), {50, 0, 100, 5}, {}, 8, true);
    text(t, fix(), {0, 5, 150, 5}, QStringLiteral("Nr.                  din ziua                   luna                 anul"), 8);
    text(t, fix(), {240, 0, 37, 5}, QStringLiteral("Anexa nr.1"), 8, true, Qt::AlignRight);
    text(t, fix(), {90, 11, 40, 5}, QStringLiteral("DECLARATIE initiala"), 9, true);
    t->addShape(fix(), {131, 11, 5, 5}, ShapeKind::Rectangle);
    // The X lies exactly over its box. It and the one for the corrective declaration are both
    // created with their caption, and `umple` shows one by enabling it and disabling the other.
    text(t, QStringLiteral("bifinit"), {131, 11, 5, 5}, QStringLiteral("X"), 9, true, Qt::AlignHCenter);
    text(t, fix(), {140, 11, 25, 5}, QStringLiteral("rectificativa"), 9, true);
    t->addShape(fix(), {166, 11, 5, 5}, ShapeKind::Rectangle);
    text(t, QStringLiteral("bifrec"), {166, 11, 5, 5}, QStringLiteral("X"), 9, true, Qt::AlignHCenter);
    text(t, fix(), {0, 17, 277, 5},
         QStringLiteral("Privind evidenta obligatiilor  de plata catre bugetul Fondului National Unic de Asigurari Sociale de Sanatate"),
         9, true, Qt::AlignHCenter);
    text(t, fix(), {80, 22, 70, 5}, QStringLiteral("pentru concedii si indemnizatii pentru luna"), 8);
    // Month and year of the declaration are called lunaDecl and anulDecl here because `luna` and
    // `an` below are parts of the pay date. In the other annexes `luna` is the declaration month,
    // so the names can't be carried over blindly.
    text(t, QStringLiteral("lunaDecl"), {150, 22, 10, 5}, {}, 8, true);
    text(t, fix(), {162, 22, 10, 5}, QStringLiteral("anul"), 8);
    text(t, QStringLiteral("anulDecl"), {172, 22, 15, 5}, {}, 8, true);
    text(t, fix(), {0, 28, 95, 5}, QStringLiteral("Data stabilita pentru lichidarea drepturilor salariale    zi"), 8);
    text(t, QStringLiteral("zi"), {95, 28, 8, 5}, {}, 8, true);
    text(t, fix(), {105, 28, 10, 5}, QStringLiteral("luna"), 8);
    text(t, QStringLiteral("luna"), {115, 28, 8, 5}, {}, 8, true);
    text(t, fix(), {125, 28, 10, 5}, QStringLiteral("anul"), 8);
    text(t, QStringLiteral("an"), {135, 28, 15, 5}, {}, 8, true);
    // Running top edge of the next line; everything from here on is placed relative to it, so an
    // added line pushes the rest down. As it stands the last text starts at 163 and ends at 167.5,
    // within the band's 185.
    double y = 35;
    // Writes one lettered line: caption of width `w` from the left edge, then a blank
    // right-aligned value label of width 40 starting at `w`, and moves `y` down by 4.5. It holds
    // `y` by reference, so calls and manual changes to `y` can be mixed. `name` is the label that
    // `umple` looks up.
    const auto linie = [&](const char *caption, const char *name, double w = 150) {
        text(t, fix(), {0, y, w, 4.5}, QString::fromLatin1(caption), 7);
        text(t, QString::fromLatin1(name), {w, y, 40, 4.5}, {}, 7, true, Qt::AlignRight);
        y += 4.5;
    };
    linie("A.Denumire  angajator ", "DEN_ANG", 40);
    // Steps back to the line just written, 39.5 to 35, to reshape its value label: an employer's
    // name needs more than the standard 40 and reads better from the left. The step forward
    // afterwards restores the position for the next line.
    y -= 4.5;
    label(QStringLiteral("DEN_ANG"))->setGeometry({40, y, 150, 4.5});
    label(QStringLiteral("DEN_ANG"))->setAlignment(Qt::AlignLeft);
    y += 4.5;
    linie("B. CUI  (cod fiscal) ", "CUI", 40);
    linie("C.Nr. Inreg.Reg.Comertului", "REG_COM", 40);
    linie("D.  Nr.Angajati", "NR_ANGAJ", 40);
    linie("E. Total fond salarii brute realizate______________________________", "TOT_DUD_BR");
    linie("F. Total contributii datorate  pentru concedii  si indemnizatii ______________________", "TOT_CONTRI");
    linie("G. Total indemnizarii suportate din FAAMBP______________________", "faambp");
    linie("H. Total contributie pentru conc. si indemn. din FAMBP ______________________", "c_faambp");
    linie("I. Total contributii dataorate F.U.N.A.S.S. pentru concedii si indemnizatii ______________", "fond_contr");
    linie("Total cuantum prestatii de suportat din bugetul F.U.N.A.S.S. pentru concedii si indemnizatii ______", "totalFn");
    // The groups J1 to J5.
    static const char *const heads[] = {"Nr. Cazuri", "Total zile prestatii", "Total zile suportate de angajator",
                                        "Suma suportata de angajator", "Total zile pres. din F.N.U.A.S.S.",
                                        "Suma din F.N.U.A.S.S. pentru conc. si indemn."};
    // Order matters: entry r prints beside the labels numbered r + 1, so the first text goes with
    // CAZ_G1 and the last with CAZ_G5.
    static const char *const rows[] = {"J1.  Indemnizatii  pentru incapacitate  temporara de munca", "J2.Prevenire imbolnavire",
                                       "J3.  Sarcina si lauzie", "J4.  Ingrijire  copil bolnav", "J5. Indemnizatii  de risc maternal"};
    y += 1;
    // Six boxes of 30 starting at 90, the last one from 240 to 270, which stays inside the usable
    // width of 277. The value labels below repeat this grid, with 90.5 as their first left edge.
    for (int c = 0; c < 6; ++c) {
        t->addShape(fix(), {90 + c * 30.0, y, 30, 9}, ShapeKind::Rectangle);
        text(t, fix(), {90.5 + c * 30.0, y + 0.5, 29, 8}, QString::fromLatin1(heads[c]), 6, true, Qt::AlignHCenter, true);
    }
    y += 9;
    for (int r = 0; r < 5; ++r) {
        const QString k = QString::number(r + 1);
        text(t, fix(), {0, y, 90, 4.5}, QString::fromLatin1(rows[r]), 7);
        // Label names in the order of the headings. Group 1 gives CAZ_G1, ZI_PRE_G1, tot_zi_pre,
        // tot_sum, ZI_FN_G1, FN_G1; for r = 2 they are CAZ_G3, ZI_PRE_G3, QRLabelZ2, QRLabelS2,
        // ZI_FN_G3, FN_G3. Only the first group has employer-paid days and amount from the data.
        const QString names[] = {QStringLiteral("CAZ_G") + k, QStringLiteral("ZI_PRE_G") + k,
                                 r == 0 ? QStringLiteral("tot_zi_pre") : QStringLiteral("QRLabelZ%1").arg(r),
                                 r == 0 ? QStringLiteral("tot_sum") : QStringLiteral("QRLabelS%1").arg(r),
                                 QStringLiteral("ZI_FN_G") + k, QStringLiteral("FN_G") + k};
        // In groups 2 to 5 the two employer columns carry a fixed 0, which `umple` leaves alone.
        // All other cells start blank and are filled there.
        for (int c = 0; c < 6; ++c)
            text(t, names[c], {90.5 + c * 30.0, y, 28.5, 4.5}, (c == 2 || c == 3) && r > 0 ? QStringLiteral("0") : QString(), 7, false,
                 Qt::AlignRight);
        y += 4.5;
    }
    y += 1;
    text(t, fix(), {0, y, 150, 4.5},
         QStringLiteral("K. Total suma de recuperat de la F.N.U.A.S.S. pentru  concedii din luna/lunile anterioare "), 7);
    // Letter K, at the same positions `linie` would use. Its value is not a column of the row but
    // the text passed to `umple`.
    text(t, QStringLiteral("QRLabel66"), {150, y, 40, 4.5}, {}, 7, true, Qt::AlignRight);
    y += 4.5;
    linie("L. Total  suma recuperata de angajator din contributia lunii curente ", "compensat");
    linie("M. Total suma de virat la F.U.N.A.S.S. pentru concedii si indemnizatii  ", "TOT_VIRAT");
    linie("N. Total suma de recuperat de la F.U.N.A.S.S. pentru concedii si indemnizatii  ", "TOT_RECUP");
    y += 1;
    text(t, fix(), {0, y, 40, 4.5}, QStringLiteral("O. Adresa angajator"), 7, true);
    text(t, QStringLiteral("adresa"), {40, y, 237, 4.5}, {}, 7);
    y += 4.5;
    text(t, fix(), {0, y, 40, 4.5}, QStringLiteral("P. Conturi bancare"), 7, true);
    text(t, QStringLiteral("banci"), {40, y, 237, 4.5}, {}, 7);
    y += 6;
    text(t, fix(), {0, y, 277, 4.5},
         QStringLiteral("Sub sanctiunile  aplicate falsului  in acte publice, declar ca am examinat aceasta declaratie  si in conformitate "
                        "cu informatiile furnizate o declar corecta si completa :"),
         7);
    y += 5;
    text(t, fix(), {0, y, 20, 4.5}, QStringLiteral("Numele: "), 7);
    text(t, QStringLiteral("nume"), {20, y, 50, 4.5}, {}, 7, true);
    text(t, fix(), {75, y, 20, 4.5}, QStringLiteral("Prenumele: "), 7);
    text(t, QStringLiteral("prenume"), {95, y, 50, 4.5}, {}, 7, true);
    text(t, fix(), {150, y, 20, 4.5}, QStringLiteral("Functie   *)"), 7);
    text(t, QStringLiteral("functia"), {170, y, 60, 4.5}, {}, 7, true);
    y += 5;
    text(t, fix(), {0, y, 20, 4.5}, QStringLiteral("Data"), 7);
    text(t, fix(), {75, y, 60, 4.5}, QStringLiteral("Semnatura su stampila"), 7);
    text(t, fix(), {150, y, 80, 4.5}, QStringLiteral("Nr. total file Anexa 2"), 7);
    text(t, QStringLiteral("NRF"), {230, y, 20, 4.5}, {}, 7, true);
    y += 5;
    text(t, fix(), {0, y, 80, 4.5}, QStringLiteral("*) Director general sau alta persoana autorizata"), 6);
    text(t, fix(), {150, y, 127, 4.5},
         QStringLiteral("Declaratie nominala pe suport magnetic  /  Declaratie nominala  transmisa pe cale electronica"), 6);
    y += 5;
    text(t, fix(), {150, y, 127, 4.5},
         QStringLiteral("Verificat corectitudinea fisierelor:   Nume:                Nr. Dischete /Cd-Rom            Semnatura"), 6);
}

// Fills the form from one row. An empty `cm1` is accepted: the pay date stays blank and the
// declaration counts as initial, but computed captions still show something, such as 0 for the
// fund total.
void Tqcma1::umple(const AntetSanatate &a, const QVariantMap &cm1, const QString &sumaLuniAnterioare)
{
    const auto v = [&cm1](const char *c) { return textDin(cm1, c); };
    label(QStringLiteral("casa"))->setCaption(a.casa);
    label(QStringLiteral("lunaDecl"))->setCaption(QString::number(a.luna));
    label(QStringLiteral("anulDecl"))->setCaption(QString::number(a.anul));
    // Any nonzero number in tipd marks the declaration as corrective. A missing or non-numeric
    // value converts to 0 and so means initial, which leaves exactly one X enabled in every case.
    const bool rectificativa = cm1.value(QStringLiteral("tipd")).toLongLong() != 0;
    label(QStringLiteral("bifinit"))->setEnabled(!rectificativa);
    label(QStringLiteral("bifrec"))->setEnabled(rectificativa);
    // The pay date is split over three labels without padding: 5 March 2004 gives 5, 3 and 2004.
    // The validity check keeps all three blank when there is no date, instead of printing zeros.
    const QDate plata = cm1.value(QStringLiteral("data_lichi")).toDate();
    label(QStringLiteral("zi"))->setCaption(plata.isValid() ? QString::number(plata.day()) : QString());
    label(QStringLiteral("luna"))->setCaption(plata.isValid() ? QString::number(plata.month()) : QString());
    label(QStringLiteral("an"))->setCaption(plata.isValid() ? QString::number(plata.year()) : QString());
    // Label names keep their mixed case, while the row is read with lower-case keys: TOT_DUD_BR
    // takes its text from tot_dud_br. A caller's map must therefore have lower-case keys. The byte
    // array behind `constData()` lives until the end of the whole statement, so the pointer is
    // valid during the call to `v`.
    for (const char *c : {"DEN_ANG", "CUI", "REG_COM", "NR_ANGAJ", "TOT_DUD_BR", "TOT_CONTRI", "faambp", "c_faambp", "fond_contr",
                          "tot_zi_pre", "tot_sum", "compensat", "TOT_VIRAT", "TOT_RECUP", "NRF"})
        label(QString::fromLatin1(c))->setCaption(v(QString::fromLatin1(c).toLower().toLatin1().constData()));
    // The total over the five groups is added up here and not read from the row. Amounts are taken
    // as whole numbers and missing ones as 0, so fn_g1 = 100 and fn_g3 = 50 with the rest absent
    // give 150.
    qint64 fn = 0;
    for (int k = 1; k <= 5; ++k) {
        const QString n = QString::number(k);
        // Four labels per group, again read with lower-case keys: for k = 2 label CAZ_G2 takes
        // caz_g2.
        for (const QString &g : {QStringLiteral("CAZ_G"), QStringLiteral("ZI_PRE_G"), QStringLiteral("ZI_FN_G"), QStringLiteral("FN_G")})
            label(g + n)->setCaption(textOf(cm1.value((g + n).toLower())));
        fn += cm1.value(QStringLiteral("fn_g") + n).toLongLong();
    }
    label(QStringLiteral("totalFn"))->setCaption(QString::number(fn));
    label(QStringLiteral("QRLabel66"))->setCaption(sumaLuniAnterioare);
    // Each `arg` call belongs to the literal right before it, so numbering starts over at %1 in
    // the second part. Passing all values in one call also means that a %1 inside an address is
    // printed as it is and not replaced by a later value. Captions such as Bl: and Sc: stay even
    // when their value is empty.
    label(QStringLiteral("adresa"))->setCaption(
        QStringLiteral("Localitatea: %1  Strada %2  Nr.  %3  Bl: %4  Sc:  %5  Et:  %6  Ap:  %7  Tel:  %8  Judet:  %9")
            .arg(v("adr_loc"), v("adr_str"), v("adr_nr"), v("adr_bl"), v("adr_sc"), v("adr_et"), v("adr_ap"), v("adr_tel"), v("adr_jud")) +
        QStringLiteral("  Sector: %1  E-mail : %2").arg(v("adr_sect"), v("e_mail")));
    // Two accounts, each as bank, branch and account number; the texts for the second stay on
    // paper when it has no data.
    label(QStringLiteral("banci"))->setCaption(QStringLiteral("Banca  %1  Filiala %2  Cont %3   Banca %4  Filiala %5  Cont %6")
                                                    .arg(v("b1"), v("f1"), v("c1"), v("b2"), v("f2"), v("c2")));
    label(QStringLiteral("nume"))->setCaption(a.semnatarNume);
    label(QStringLiteral("prenume"))->setCaption(a.semnatarPrenume);
    label(QStringLiteral("functia"))->setCaption(a.semnatarFunctie);
}

// Sick-leave annex 2 --------------------------------------------------------------------------

Tqcma2::Tqcma2() : Report(QStringLiteral("qcma2"))
{
    // Portrait form with one framed block per certificate instead of a table line. Captions are
    // part of the detail band and so repeat with every block.
    start(*this, QPageLayout::Portrait);
    setRowSource(&m_rows);
    Band *t = addBand(BandType::Title, QStringLiteral("QRBand1"), 40);
    text(t, fix(), {0, 0, 50, 5}, QStringLiteral("Casa de Asigurari de Sanatate"), 8, true);
    text(t, QStringLiteral("casa"), {50, 0, 90, 5}, {}, 8, true);
    text(t, fix(), {0, 5, 120, 5}, QStringLiteral("Nr.              din ziua              luna              anul"), 8);
    text(t, fix(), {150, 0, 40, 5}, QStringLiteral("Anexa nr.2"), 8, true, Qt::AlignRight);
    text(t, fix(), {40, 11, 40, 5}, QStringLiteral("DECLARATIE initiala"), 9, true);
    t->addShape(fix(), {81, 11, 5, 5}, ShapeKind::Rectangle);
    text(t, QStringLiteral("bifinit"), {81, 11, 5, 5}, QStringLiteral("X"), 9, true, Qt::AlignHCenter);
    text(t, fix(), {90, 11, 25, 5}, QStringLiteral("rectificativa"), 9, true);
    t->addShape(fix(), {116, 11, 5, 5}, ShapeKind::Rectangle);
    text(t, QStringLiteral("bifrec"), {116, 11, 5, 5}, QStringLiteral("X"), 9, true, Qt::AlignHCenter);
    text(t, fix(), {0, 17, 190, 5},
         QStringLiteral("Privind evidenta nominala a asiguratilor care au beneficiat de concedii si indemnizatii "), 9, true,
         Qt::AlignHCenter);
    text(t, fix(), {60, 22, 20, 5}, QStringLiteral("pentru luna"), 8);
    text(t, QStringLiteral("luna"), {80, 22, 10, 5}, {}, 8, true);
    text(t, fix(), {92, 22, 10, 5}, QStringLiteral("anul"), 8);
    text(t, QStringLiteral("anul"), {102, 22, 15, 5}, {}, 8, true);
    text(t, fix(), {0, 29, 35, 5}, QStringLiteral("Denumire angajator"), 8);
    text(t, QStringLiteral("firma"), {35, 29, 100, 5}, {}, 8, true);
    text(t, fix(), {140, 29, 10, 5}, QStringLiteral("CUI"), 8);
    text(t, QStringLiteral("cui"), {150, 29, 40, 5}, {}, 8, true);

    Band *d = addBand(BandType::Detail, QStringLiteral("detail"), 40);
    d->setFrame({true, true, true, true, 0.2});
    // Puts a small caption at `y` and the bold value 4 below it, each 4 high, so a pair takes 8.
    // The block's rows start at 1, 10, 19 and 28, which leaves a gap of 1 between them. The field
    // is named f_ plus the column and needs that column in the list used by `umple`.
    const auto camp = [d](const char *caption, const char *field, double x, double y, double w) {
        text(d, fix(), {x, y, w, 4}, QString::fromLatin1(caption), 6);
        DataField *f = d->addField(QStringLiteral("f_") + QString::fromLatin1(field), {x, y + 4, w, 4}, QString::fromLatin1(field));
        f->setFontSize(7);
        f->setBold(true);
    };
    text(d, fix(), {1, 1, 10, 4}, QStringLiteral("Nr.crt"), 6);
    // Running number of the certificate, taken from the report's record counter and not from the
    // data. Its height of 5 matches the values that `camp` places for row 1.
    d->addExpression(QStringLiteral("nrcrt"), {1, 5, 10, 4}, QStringLiteral("RECORDNUMBER"))->setFontSize(7);
    camp("Tip rect", "tip_rectif", 12, 1, 12);
    camp("Serie  si numar certificat de Concediu Medical", "serie_ccm", 25, 1, 25);
    // The certificate number shares the caption of the series to its left, so it is added without
    // one. Its top edge of 5 is the row's 1 plus the 4 that `camp` leaves for the caption; the
    // initial certificate's number does the same at 14.
    d->addField(QStringLiteral("f_numar_ccm"), {50, 5, 25, 4}, QStringLiteral("numar_ccm"))->setFontSize(7);
    camp("Nume si prenume asigurat", "nume_asig", 76, 1, 60);
    camp("CNP asigurat", "cnp", 137, 1, 30);
    camp("Luat in evidenta la CAS", "cas_asig", 168, 1, 21);
    camp("Zile prestatii suportate de angajator", "zi_pre_ang", 1, 10, 30);
    camp("Zile prestatii suportate din FNUASS", "zi_fn", 32, 10, 30);
    camp("Cod Indemnizatie", "cod_indemn", 63, 10, 20);
    camp("Suma suportata din FNUASS", "fn", 84, 10, 25);
    camp("Serie si numar Certificat de concediu Medical Initial", "serie_ccm_", 110, 10, 40);
    d->addField(QStringLiteral("f_numar_ccm_"), {150, 14, 25, 4}, QStringLiteral("numar_ccm_"))->setFontSize(7);
    camp("Zile lucratoare ", "zi_lucrat", 1, 19, 20);
    camp("Total zile lucrate", "tot_zi_luc", 22, 19, 20);
    camp("Cod urgenta medico-chirurgicala", "cod_urg", 43, 19, 30);
    camp("Cod boala     infecto-contagioasa", "cod_contag", 74, 19, 30);
    camp("CNP copil", "cnp_copil", 105, 19, 30);
    camp("Data acordarii", "data_acord", 136, 19, 25);
    camp("Suma suportata de angajator", "sum_ang", 162, 19, 27);
    text(d, fix(), {1, 28, 30, 4}, QStringLiteral("Locul de prescriere"), 6);
    const char *const locuri[] = {"Medic de familie", "Spital", "Ambulatoriu", "CAS"};
    // Four places of prescription, 22 apart: captions at 1, 23, 45 and 67, boxes at 18, 40, 62 and
    // 84. The blank labels l1 to l4 lie over the boxes, and their number is the code expected in
    // loc_pres, so reordering the texts would change the meaning of the marks.
    for (int i = 0; i < 4; ++i) {
        text(d, fix(), {1 + i * 22.0, 32, 17, 4}, QString::fromLatin1(locuri[i]), 6);
        d->addShape(fix(), {18 + i * 22.0, 32, 4, 4}, ShapeKind::Rectangle);
        text(d, QStringLiteral("l%1").arg(i + 1), {18 + i * 22.0, 32, 4, 4}, {}, 7, true, Qt::AlignHCenter);
    }
    camp("Valabil de la", "data_inc", 90, 28, 20);
    camp("Valabil pana la", "data_sf", 111, 28, 20);
    camp("Venituri luate in baza de calcul", "baza_calc", 132, 28, 20);
    camp("Zile baza de calcul", "zi_bz_calc", 153, 28, 12);
    text(d, fix(), {166, 28, 23, 4}, QStringLiteral("Medie zilnica a bazei de calcul"), 5);
    // Added directly because `camp` has no parameter for a number mask. This one shows two
    // decimals and groups digits by three; the caption above it is set one size smaller to fit the
    // width of 23.
    d->addField(QStringLiteral("f_mzbci"), {166, 32, 23, 4}, QStringLiteral("mzbci"), QStringLiteral("### ### ### ##0.00"))->setFontSize(7);
    camp("Total zile prestatii", "zi_pre", 166, 19, 0.1);
    camp("Numar aviz medic expert", "me_nr", 1, 36, 0.1);
    // Sets the place mark for the certificate about to be printed. The labels are shared by all
    // blocks, so all four are cleared first; otherwise the X of the previous certificate would
    // remain beside the new one.
    d->beforePrint = [this](Band &, bool &) {
        for (int i = 1; i <= 4; ++i)
            label(QStringLiteral("l%1").arg(i))->setCaption(QString());
        bool ok = false;
        // Read as text, trimmed and converted, so 2 and " 2 " both mark l2, Spital. Empty,
        // non-numeric or out-of-range values such as 7 leave all boxes blank; the range check also
        // keeps the label lookup to names that exist.
        const int loc = static_cast<const RowSource &>(m_rows).value(QStringLiteral("loc_pres")).toString().trimmed().toInt(&ok);
        if (ok && loc >= 1 && loc <= 4)
            label(QStringLiteral("l%1").arg(loc))->setCaption(QStringLiteral("X"));
    };
    Band *s = addBand(BandType::Summary, QStringLiteral("QRBand2"), 8);
    text(s, fix(), {100, 2, 90, 5}, QStringLiteral("Semnatura/Stampila.............................."), 8);
    Band *f = addBand(BandType::PageFooter, QStringLiteral("QRBand3"), 6);
    text(f, fix(), {150, 1, 15, 4}, QStringLiteral("Pagina: "), 7);
    f->addExpression(QStringLiteral("pagina"), {165, 1, 10, 4}, QStringLiteral("PAGENUMBER"))->setFontSize(7);
}

// Fills one block per certificate. Whether the declaration is corrective comes in as a parameter
// here, while annex 1 derives it from its row, so the caller has to keep the two forms in
// agreement.
void Tqcma2::umple(const AntetSanatate &a, const QList<QVariantMap> &certificate, bool rectificativa)
{
    // Holds every column bound in the constructor, plus loc_pres, which no field prints: it is
    // there for the `beforePrint` handler and must not be dropped as unused.
    umpleRanduri(m_rows,
                 {"tip_rectif", "serie_ccm", "numar_ccm", "nume_asig", "cnp", "cas_asig", "zi_pre_ang", "zi_fn", "cod_indemn", "fn",
                  "serie_ccm_", "numar_ccm_", "zi_lucrat", "tot_zi_luc", "cod_urg", "cod_contag", "cnp_copil", "data_acord",
                  "sum_ang", "data_inc", "data_sf", "baza_calc", "zi_bz_calc", "mzbci", "zi_pre", "me_nr", "loc_pres"},
                 certificate);
    label(QStringLiteral("casa"))->setCaption(a.casa);
    label(QStringLiteral("luna"))->setCaption(QString::number(a.luna));
    label(QStringLiteral("anul"))->setCaption(QString::number(a.anul));
    label(QStringLiteral("firma"))->setCaption(a.numeComplet);
    label(QStringLiteral("cui"))->setCaption(a.cui);
    label(QStringLiteral("bifinit"))->setEnabled(!rectificativa);
    label(QStringLiteral("bifrec"))->setEnabled(rectificativa);
    // With no certificates the framed block is disabled, so no empty frame with captions is
    // printed; a later fill with rows turns it on again.
    band(QStringLiteral("detail"))->setEnabled(!certificate.isEmpty());
}

} // namespace zv::declarations
