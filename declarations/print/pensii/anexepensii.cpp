/*
 * Lays out two landscape A4 pension forms and fills them with one month's data. The constructors
 * draw the boxes, fixed texts and empty labels under fixed names, and the later umple call finds
 * those labels by name and puts the values in, so a form must be filled before it is printed. The
 * first form repeats a five-line block per person from an in-memory row source. The second has no
 * rows and takes its values from the employer's row. Renaming a label or column on one side breaks
 * the link, because the names are plain strings.
 */
#include "anexepensii.h"

#include <eticheta.h>

#include <decimal.h>

using namespace zv::report;

namespace zv::declarations {

namespace {

/// A box of the paper form with its tick, switched on by the form.
void casuta(Band *b, const QString &box, const QString &tick, double x, double y)
{
    // The box is 4 mm square; the X starts half a millimetre higher and is 4.5 mm tall. The caller
    // picks both names, and umple later looks up the tick's name.
    b->addShape(box, {x, y, 4, 4}, ShapeKind::Rectangle);
    // The tick starts switched off, so an unfilled form shows two empty boxes. Each umple call
    // sets both ticks of a pair, one on and the other off.
    text(b, tick, {x, y - 0.5, 4, 4.5}, QStringLiteral("X"), 9, true, Qt::AlignHCenter)->setEnabled(false);
}

// Shortens the reads in both umple methods: it looks a column up by its Latin-1 name and turns the
// value into printable text.
QString valoare(const RandA12 &r, const char *column) { return textOf(r.valoare(QString::fromLatin1(column))); }

// Annex 1.1: the columns' left edges and widths (millimetres); column 1 holds the row captions.
constexpr double kX[] = {0, 38, 56, 76, 96, 116, 136, 158, 182, 206, 230};
// Each width reaches exactly to the next left edge, for example 56 + 20 = 76, so neighbouring
// boxes share a border. Change an edge and its neighbour's width together. The last column runs
// from 230 to 282.
constexpr double kW[] = {38, 18, 20, 20, 20, 20, 22, 24, 24, 24, 52};
// Height of one text line in a person's block; five of them make 22 mm.
constexpr double kLine = 4.4;

} // namespace

// Draws the whole of annex 1.1 without any data. The header values are empty labels for umple,
// while the person fields are bound to columns of m_rows and take a new value for each row.
TqrAnexa11::TqrAnexa11() : Report(QStringLiteral("qrAnexa11"))
{
    setPage(QPageSize::A4, QPageLayout::Landscape);
    // The margins leave about 281.8 mm of the 297 mm width, which is why the full-width texts are
    // 281 wide.
    setMargins(7.62, 12.7, 7.62, 12.7);
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPointSizeF(10);
    setDefaultFont(font);
    // A month without insured persons leaves m_rows empty, and the employer's header is still
    // wanted on paper.
    setPrintIfEmpty(true);
    // The report gets the address of its own member, so umple can refill the rows later without
    // connecting the source again.
    setRowSource(&m_rows);
    std::vector<FieldInfo> fields;
    // The field list comes from the same coloaneA11() that umple walks when it builds a row.
    // Values are matched to fields by position, so both must keep using that one list.
    for (const QString &c : coloaneA11())
        fields.emplace_back(c);
    m_rows.setFields(fields);

    // The caption rows end at 76 + 18 = 94 mm, which fits the band's 96. A further caption row
    // needs a taller band.
    Band *t = addBand(BandType::Title, QStringLiteral("QRBand1"), 96);
    text(t, "QRLabel1", {0, 0, 120, 4}, QStringLiteral("Nr.                    din ziua          ,luna          ,anul"), 8);
    text(t, "QRLabel2", {70, 6, 40, 5}, QStringLiteral("DECLARATIE initiala"), 10, true);
    // The tick "bifainit" belongs to the initial box and "bifa" to the corrective one below; umple
    // switches them as opposites.
    casuta(t, "init", "bifainit", 111, 6.5);
    text(t, "QRLabel3", {118, 6, 28, 5}, QStringLiteral("rectificativa"), 10, true);
    casuta(t, "rect", "bifa", 146, 6.5);
    text(t, "QRLabel4", {240, 6, 41, 5}, QStringLiteral("ANEXA 1.1"), 10, true, Qt::AlignRight);
    text(t, "QRLabel5", {0, 12, 281, 5},
         QStringLiteral("privind evidenta nominala a asiguratilor si a obligatiilor de plata catre bugetul asigurarilor sociale de stat"),
         9, true, Qt::AlignHCenter);
    text(t, "QRLabel6", {100, 18, 22, 5}, QStringLiteral("pentru luna"), 9);
    // Empty until umple sets the month; LN, AN, den, QRDBText3 and registru are all looked up by
    // these exact names.
    text(t, "LN", {122, 18, 10, 5}, QString(), 10, true);
    text(t, "QRLabel7", {134, 18, 10, 5}, QStringLiteral("anul"), 9);
    text(t, "AN", {144, 18, 14, 5}, QString(), 10, true);
    text(t, "QRLabel8", {0, 25, 45, 5}, QStringLiteral("DENUMIRE ANGAJATOR"), 8, true);
    text(t, "den", {45, 25, 110, 5}, QString(), 10);
    text(t, "QRLabel9", {160, 25, 35, 5}, QStringLiteral("CUI (COD FISCAL)"), 8, true);
    text(t, "QRDBText3", {195, 25, 40, 5}, QString(), 10);
    text(t, "QRLabel10", {0, 31, 60, 5}, QStringLiteral("NR. INREG. REG. COMERTULUI"), 8, true);
    text(t, "registru", {60, 31, 60, 5}, QString(), 10);

    // The column captions, in three rows over the block's lines 1-2, 3 and 5.
    const double y0 = 40, y1 = 58, y2 = 76;
    // Each entry gives the column index, the top of its row and the text. The top row lists
    // columns 0 to 2 here, because the name and code boxes drawn after the loop cover columns 3 to
    // 10 at that height.
    const struct {
        int col;
        double y;
        const char *caption;
    } captions[] = {
        {0, y0, "NR. CRT."},
        {0, y1, "Contract de munca\nContract de munca cu timp partial ***)\nPensionar ****)\nSomer"},
        {1, y0, "Tip rectificare **)\nNORMA zilnica *)"},
        {1, y1, "TOTAL ZILE"},
        {1, y2, "TOTAL ZILE PRESTATII in conditii NORMALE"},
        {2, y0, "CFP conf. art6 alin. 1. OUG 148/2005******)"},
        {2, y1, "ZILE IN CONDITII NORMALE"},
        {2, y2, "TOTAL ZILE PRESTATII in conditii DEOSEBITE"},
        {3, y1, "ZILE IN CONDITII DEOSEBITE"},
        {3, y2, "TOTAL ZILE PRESTATII in conditii SPECIALE"},
        {4, y1, "ZILE IN CONDITII SPECIALE"},
        {4, y2, "din care: ZILE PRESTATII SUPORTATE din BAAS"},
        {5, y1, "Indicativ conditii  spec.     *****)"},
        {5, y2, "din care: ZILE PRESTATII SUPORTATE din FAAMBP"},
        {6, y1, "TOTAL din care :"},
        {6, y2, "CAS DATORATA DE ASIGURAT"},
        {7, y1, "VENIT REALIZAT DE ASIGURAT IN CONDITII NORMALE"},
        {7, y2, "TOTAL PRESTATII DE ASIGURARI SOCIALE, din care :"},
        {8, y1, "VENIT REALIZAT DE ASIGURAT IN CONDITII DEOSEBITE"},
        {8, y2, "SUPORTATE DIN BASS"},
        {9, y1, "VENIT REALIZAT DE ASIGURAT IN CONDITII SPECIALE"},
        {9, y2, "SUPORTATE DIN FAAMBP"},
    };
    // Numbers the controls so that each name is unique; it is used again for the footer legends.
    int n = 0;
    for (const auto &c : captions) {
        // The counter goes up here and is reused unchanged for the label, so QRShapeC1 and
        // QRLabelC1 belong to the same caption.
        t->addShape(QStringLiteral("QRShapeC%1").arg(++n), {kX[c.col], c.y, kW[c.col], 18}, ShapeKind::Rectangle);
        // The text is inset by half a millimetre on every side, hence the width less 1 and the
        // height 17 inside a box of 18.
        text(t, QStringLiteral("QRLabelC%1").arg(n), {kX[c.col] + 0.5, c.y + 0.5, kW[c.col] - 1, 17},
             QString::fromLatin1(c.caption), 5.5, false, Qt::AlignHCenter, true);
    }
    // One box spans columns 3 to 9, 230 - 76 = 154 mm, and holds the current name above the name
    // before correction. The person block places its two name fields over the same span.
    t->addShape(QStringLiteral("QRShapeN"), {kX[3], y0, kX[10] - kX[3], 18}, ShapeKind::Rectangle);
    text(t, "QRLabelN1", {kX[3] + 1, y0 + 1, 120, 5}, QStringLiteral("NUME SI PRENUME ASIGURAT"), 6);
    text(t, "QRLabelN2", {kX[3] + 1, y0 + 9, 120, 5}, QStringLiteral("NUME SI PRENUME ASIGURAT (inainte de rectificare)"), 6);
    t->addShape(QStringLiteral("QRShapeK"), {kX[10], y0, kW[10], 18}, ShapeKind::Rectangle);
    text(t, "QRLabelK1", {kX[10] + 1, y0 + 1, kW[10] - 2, 5}, QStringLiteral("COD ASIGURAT"), 6);
    text(t, "QRLabelK2", {kX[10] + 1, y0 + 9, kW[10] - 2, 5}, QStringLiteral("COD ASIGURAT (inainte de rectificare)"), 6);

    // The band is 23.5 mm high and the frame below is 23, which leaves half a millimetre between
    // one person and the next. On a page carrying both the title (96) and the footer (34), 54.6 mm
    // remain, room for two blocks.
    Band *d = addBand(BandType::Detail, QStringLiteral("QRBand2"), 5 * kLine + 1.5);
    d->addShape(QStringLiteral("QRShapeD"), {0, 0, kX[10] + kW[10], 5 * kLine + 1}, ShapeKind::Rectangle);
    const auto field = [&](const QString &column, int col, int line, Qt::Alignment align = Qt::AlignHCenter) {
        const double x = col == 0 ? 28 : kX[col];
        const double w = col == 0 ? 10 : kW[col];
        DataField *f = d->addField(QStringLiteral("f_") + column, {x, 0.5 + line * kLine, w, kLine}, column);
        f->setFontSize(col == 0 ? 8 : 9);
        f->setAlignment(align);
    };
    // The running number is an expression worked out by the report, not a value stored with the
    // person, so it follows the order in which umple adds the rows.
    d->addExpression(QStringLiteral("nrcrt"), {0.5, 0.5, 20, kLine}, QStringLiteral("RECORDNUMBER"))->setFontSize(9);
    // The order of these captions must match the four field calls after the loop: "cm" stands
    // beside the first, "som" beside the last.
    const char *rows[] = {"Contract de munca", "Ctr. m. t. partial ***)", "Pensionar ****)", "Somer"};
    for (int i = 0; i < 4; ++i)
        text(d, QStringLiteral("QRLabelR%1").arg(i + 1), {0.5, 0.5 + (i + 1) * kLine, 27, kLine}, QString::fromLatin1(rows[i]), 6);
    field(QStringLiteral("cm"), 0, 1);
    field(QStringLiteral("cv"), 0, 2);
    field(QStringLiteral("pe"), 0, 3);
    field(QStringLiteral("som"), 0, 4);
    text(d, "QRLabelTR", {kX[1], 0.5, kW[1], kLine}, QStringLiteral("Tip rect. **)"), 6, false, Qt::AlignHCenter);
    field(QStringLiteral("tipr"), 2, 0);
    field(QStringLiteral("norma"), 1, 1);
    field(QStringLiteral("nrz_cfp"), 2, 1);
    // Two parallel lists for columns 1 to 9, printed on the block's third and fifth lines under
    // the middle and lower caption rows. An entry's position decides its column: "ind_cs" is at
    // index 4 and lands in column 5, with "ppfaambp" two lines below it.
    const char *line3[] = {"tt", "nn", "dd", "ss", "ind_cs", "tv", "tvn", "tvd", "tvs"};
    const char *line5[] = {"pp", "ppd", "pps", "ppcas", "ppfaambp", "casat", "castot", "bass", "faambp"};
    for (int i = 0; i < 9; ++i) {
        // From index 5, which is column 6, the entries are amounts and are aligned right so their
        // digits line up; the entries before that are centred.
        const Qt::Alignment a = i >= 5 ? Qt::AlignRight : Qt::AlignHCenter;
        field(QString::fromLatin1(line3[i]), i + 1, 2, a);
        field(QString::fromLatin1(line5[i]), i + 1, 4, a);
    }
    // The name needs the span of seven columns, wider than the field helper can give, so it is
    // added directly. The earlier name goes one line lower.
    DataField *name = d->addField(QStringLiteral("f_nume"), {kX[3], 0.5, kX[10] - kX[3], kLine}, QStringLiteral("nume"));
    name->setFontSize(10);
    DataField *old = d->addField(QStringLiteral("f_numeant"), {kX[3], 0.5 + kLine, kX[10] - kX[3], kLine}, QStringLiteral("numeant"));
    old->setFontSize(9);
    field(QStringLiteral("cnp"), 10, 0, Qt::AlignRight);
    field(QStringLiteral("cnpant"), 10, 1, Qt::AlignRight);

    Band *f = addBand(BandType::PageFooter, QStringLiteral("QRBand3"), 34);
    const char *legends[] = {
        "   *) Program normal de lucru (8, 7, 6 ore). Se completeaza numai dupa 01.03.2003",
        "  **) M = modificare; A = adaugare asigurat; S = stergere asigurat",
        " ***) 1 pt. perioada de pana la 01.03.2003; 2 pt. CM timp partial de 2 ore; 3 pt. CM timp partial de 3 ore; 4 pt. CM "
        "timp partial de 4 ore; 5 pt. CM timp partial de 5 ore; 6 pt. CM timp partial de 6 ore; 7 pt. CM timp partial de 7 "
        "ore;(CM=contr.munca)",
        "****) 1 pt. perioada de pana la 01.03.2003; 2 pt. CM timp partial de 2 ore; 3 pt. CM timp partial de 3 ore; 4 pt. CM "
        "timp partial de 4 ore; 5 pt. CM timp partial de 5 ore; 6 pt. CM timp partial de 6 ore; 7 pt. CM timp partial de 7 "
        "ore; 8 pt. CM norma intreaga;(CM=contract de munca)",
        "*****) 1- art 20 alin.(1) lit.a) din Legea19/2000; 2 - art 20 alin.(1) lit.b) din Legea 19/2000, zona I de radiatii; 3 "
        "- art 20 alin.(1) lit.b), zona II de radiatii;4 - art 20 alin.(1) lit.c) din Legea 19/2000;5 - art 20 alin.(1) lit.d) "
        "din Legea 19/2000; 6 - Legea 226/2006",
        "******) Zile concediu fara plata indemnizatiei pentru cresterea copilului conform art.6 alin. 1-2 din OUG 148/2005 "
        "modificata si completata prin Legea 7/2007.",
    };
    double y = 1;
    // Starting again from zero is harmless because the legend labels have a prefix of their own,
    // QRLabelL.
    n = 0;
    for (const char *l : legends) {
        // A legend of more than 200 characters gets 5 mm instead of 3. Three of the six are that
        // long, so y goes from 1 to 1 + 3 * 3 + 3 * 5 = 25, and the signature line still fits the
        // 34 mm band. Longer legends may need a higher band.
        const bool longOne = qstrlen(l) > 200;
        text(f, QStringLiteral("QRLabelL%1").arg(++n), {0, y, 281, longOne ? 5.0 : 3.0}, QString::fromLatin1(l), 5, false,
             Qt::AlignLeft, true);
        y += longOne ? 5 : 3;
    }
    text(f, "QRLabelV", {230, y + 1, 51, 4}, QStringLiteral("Anexe v. 10/2010"), 7, false, Qt::AlignRight);
    text(f, "QRLabelF", {0, y + 2, 20, 4}, QStringLiteral("Nr. fila:"), 8);
    f->addExpression(QStringLiteral("fila"), {20, y + 2, 20, 4}, QStringLiteral("PAGENUMBER"))->setFontSize(8);
    text(f, "QRLabelS", {200, y + 2, 81, 4}, QStringLiteral("Semnatura,"), 8, false, Qt::AlignRight);
}

// Replaces the rows and sets every header value, so the same report can be filled again for
// another month. The persons are printed in the order of the list.
void TqrAnexa11::umple(const QList<QVariantMap> &persoane, const RandA12 &a, bool rectificativa, bool cuCnpa)
{
    // Without this, a second call would add its persons after those of the first.
    m_rows.clearRows();
    for (const QVariantMap &p : persoane) {
        std::vector<QVariant> row;
        // A column missing from the person's map gives an empty QVariant instead of being skipped,
        // so later values stay under their own fields.
        for (const QString &c : coloaneA11())
            row.push_back(p.value(c));
        m_rows.addRow(std::move(row));
    }
    // Opened once all rows are in and after the earlier ones were cleared.
    m_rows.setOpen(true);
    label(QStringLiteral("bifa"))->setEnabled(rectificativa);
    label(QStringLiteral("bifainit"))->setEnabled(!rectificativa);
    label(QStringLiteral("LN"))->setCaption(valoare(a, "ln"));
    label(QStringLiteral("AN"))->setCaption(valoare(a, "an"));
    label(QStringLiteral("den"))->setCaption(valoare(a, "den"));
    // The one box shows either the personal code or the fiscal code; annex 1.2 has a separate
    // label for each.
    label(QStringLiteral("QRDBText3"))->setCaption(valoare(a, cuCnpa ? "cnpa" : "cf"));
    // Joins the three parts of the registration number with slashes, for example J40, 12 and 2005
    // into J40/12/2005. The slashes are printed even if a part is empty.
    label(QStringLiteral("registru"))->setCaption(valoare(a, "rj") + QLatin1Char('/') + valoare(a, "rn") + QLatin1Char('/') +
                                                  valoare(a, "ra"));
}

// Draws both sides of annex 1.2 as two bands, a detail band for the front and a summary band for
// the back. A label meant to receive a column is named "v_" plus the column's name, which lets
// umple fill most of the form in one loop.
TqrAnexa12::TqrAnexa12() : Report(QStringLiteral("qrAnexa12"))
{
    setPage(QPageSize::A4, QPageLayout::Landscape);
    // These margins leave 184.6 mm of the page's 210 mm height. The front band takes 180 of them,
    // so the 120 mm back band cannot fit beneath it and moves to a new sheet side.
    setMargins(12.7, 12.7, 12.7, 12.7);
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPointSizeF(10);
    setDefaultFont(font);
    setPrintIfEmpty(true);

    // The front page fills the page, so the back page that follows it starts the second.
    Band *t = addBand(BandType::Detail, QStringLiteral("QRBand1"), 180);
    text(t, "QRLabel1", {0, 0, 120, 4}, QStringLiteral("Nr.                    din ziua          ,luna          ,anul"), 8);
    text(t, "QRLabel2", {70, 5, 40, 5}, QStringLiteral("DECLARATIE initiala"), 10, true);
    casuta(t, "init", "bifinit", 111, 5.5);
    text(t, "QRLabel3", {118, 5, 28, 5}, QStringLiteral("rectificativa"), 10, true);
    casuta(t, "rect", "bifrec", 146, 5.5);
    text(t, "QRLabel4", {220, 5, 51, 5}, QStringLiteral("ANEXA 1.2 / FATA"), 10, true, Qt::AlignRight);
    text(t, "QRLabel5", {0, 11, 271, 5},
         QStringLiteral("privind evidenta nominala a asiguratilor si a obligatiilor de plata catre bugetul asigurarilor sociale de stat"),
         9, true, Qt::AlignHCenter);
    text(t, "QRLabel6", {100, 16, 22, 5}, QStringLiteral("pentru luna"), 9);
    text(t, "v_ln", {122, 16, 10, 5}, QString(), 10, true);
    text(t, "QRLabel7", {134, 16, 10, 5}, QStringLiteral("anul"), 9);
    text(t, "v_an", {144, 16, 14, 5}, QString(), 10, true);
    text(t, "QRLabel8", {0, 22, 95, 5}, QStringLiteral("Data stabilita pentru lichidarea drepturilor salariale : zi"), 8);
    text(t, "v_dczz", {95, 22, 8, 5}, QString());
    text(t, "QRLabel9", {103, 22, 10, 5}, QStringLiteral(",luna"), 8);
    text(t, "v_dcll", {113, 22, 8, 5}, QString());
    text(t, "QRLabel10", {121, 22, 8, 5}, QStringLiteral(",an"), 8);
    text(t, "v_dcaa", {129, 22, 14, 5}, QString());
    text(t, "QRLabel11", {190, 22, 25, 5}, QStringLiteral("COD CAEN :"), 8);
    text(t, "v_codcaen", {215, 22, 20, 5}, QString());

    // Each entry becomes a letter, a caption and a value label. The column name also selects the
    // extra controls in the loop below, so renaming one here means changing those comparisons too.
    // The bold flag applies to the value alone.
    const struct {
        const char *letter, *caption, *field;
        bool bold;
    } lines[] = {
        {"A.", "Denumire angajator:", "den", false},
        {"B.", "CUI (Cod fiscal)", "cf", false},
        {"C.", "Nr. inreg. Registrul Comertului :", "registru", false},
        {"D.", "Nr. mediu asigurati:", "nrm", false},
        {"E.", "Total fond salarii brute realizate:", "fs", false},
        {"F.", "In conditii normale de munca", "fsn", false},
        {"G.", "In conditii deosebite de munca", "fsd", false},
        {"H.", "In conditii speciale de munca", "fss", false},
        {"I.", "Total baza de calcul a contributiei la BASS aferenta indemnizatiilor cf. OUG nr. 158/2005,", "tbass", false},
        {"J.", "In conditii normale de munca", "tbass_n", false},
        {"K.", "In conditii deosebite de munca", "tbass_d", false},
        {"L.", "In conditii speciale de munca", "tbass_s", false},
        {"M.", "Total contributii individuale de asigurari sociale de virat "
               "___________________________________________________________________________:", "cass", true},
        {"N.", "Total CAS datorata de angajator :", "casan", false},
        {"O.", "TOTAL CAS datorata de angajator conform OUG 158/2005, modificata si completata:", "casan_cm", true},
        {"P.", "Ajutoare de deces de suportat din Bugetul Asigurarilor Sociale de stat :", "bass", false},
        {"Q.", "Total CAS angajator de virat (Legea 19/2000, modificata si completata) :", "casvir", true},
        {"R.", "Contributia de asigurari ptr. accidente de munca si boli profesionale datorata de angajator (Legea 346/2002, "
               "modificata si completata) :", "caambp", false},
        {"S.", "Total cuantum prestatii de asigurari sociale suportate din FAAMBP (Legea 346/2002, modificata si completata) :",
         "pfaambp", false},
    };
    // Running top of the next line. Nineteen lines of 4.2 plus the extra steps of 4, 4 and 4.2
    // bring it from 28 to 120, where the benefits table starts; the whole page ends near 162,
    // within the band's 180.
    double y = 28;
    for (const auto &l : lines) {
        const QString f = QString::fromLatin1(l.field);
        text(t, QStringLiteral("QRLabelL_") + f, {0, y, 6, 4.2}, QString::fromLatin1(l.letter), 8, true);
        text(t, QStringLiteral("QRLabelC_") + f, {6, y, f == QLatin1String("den") ? 34.0 : 205.0, 4.2},
             QString::fromLatin1(l.caption), 7, false, Qt::AlignLeft, true);
        // The employer's name is the one left-aligned value. It starts at 40, right after a
        // caption cut to 34 mm, and so leaves room for the personal code at 150 on the same line.
        const bool name = f == QLatin1String("den");
        text(t, QStringLiteral("v_") + f, name ? QRectF(40, y, 108, 4.2) : QRectF(215, y, 56, 4.2), QString(), 10, l.bold,
             name ? Qt::AlignLeft : Qt::AlignRight);
        if (name) {
            text(t, "QRLabelCNP", {150, y, 12, 4.5}, QStringLiteral("CNP:"), 8);
            text(t, "v_cnpa", {162, y, 40, 4.5}, QString(), 10);
        } else if (f == QLatin1String("fs") || f == QLatin1String("tbass")) {
            // Moves down after the value has been placed, so "din care:" gets a row of its own.
            // For "fs" the value is at 44.8, this text at 48.8 and the next line at 53.
            y += 4;
            text(t, QStringLiteral("QRLabelDin_") + f, {10, y, 30, 4}, QStringLiteral("din care:"), 7);
        } else if (f == QLatin1String("bass")) {
            text(t, "QRLabelNrCaz", {150, y, 22, 4.5}, QStringLiteral("numar cazuri"), 7);
            text(t, "v_nrcazd", {172, y, 14, 4.5}, QString(), 10);
            text(t, "QRLabelSumaP", {195, y, 12, 4.5}, QStringLiteral("suma:"), 7);
        } else if (f == QLatin1String("caambp")) {
            // The yes and no boxes and the percentage go one row below the caption; the common
            // step at the end of the loop then moves past that row.
            y += 4.2;
            text(t, "QRLabelDat", {10, y, 20, 4.5}, QStringLiteral("datoreaza"), 7);
            text(t, "QRLabelDA", {32, y, 8, 4.5}, QStringLiteral("DA"), 8, true);
            casuta(t, "da", "bifda", 40, y + 0.3);
            text(t, "QRLabelNU", {50, y, 8, 4.5}, QStringLiteral("NU"), 8, true);
            casuta(t, "nu", "bifnu", 58, y + 0.3);
            text(t, "QRLabelProc", {70, y, 18, 4.5}, QStringLiteral("procent"), 7);
            text(t, "v_pcambp", {88, y, 20, 4.5}, QString(), 10);
            text(t, "QRLabelSumaR", {195, y, 12, 4.5}, QStringLiteral("suma:"), 7);
        }
        y += 4.2;
    }
    // S1-S4: the accident benefits typed on the form.
    const char *heads[] = {"Numar cazuri", "Nr.total zile prestatii", "Cuantum  total indemnizatie accidente de munca",
                           "Suma din FAAMBP"};
    // Four columns of 30 mm starting at 150, the same positions the benefit cells use below.
    for (int k = 0; k < 4; ++k)
        text(t, QStringLiteral("QRLabelG%1").arg(k + 1), {150 + k * 30.0, y, 30, 7}, QString::fromLatin1(heads[k]), 6, false,
             Qt::AlignHCenter, true);
    y += 7;
    const struct {
        const char *caption, *suffix;
    } benefits[] = {
        {"Indemnizatie pt. incapacitate temporara de munca datorata accidentelor de munca si bolilor profesionale", "it"},
        {"Indemnizatie pt. trecerea temporara in alt loc de munca datorata accidentelor de munca si bolilor profesionale", "tt"},
        {"Indemnizatie pentru reducerea timpului de lucru datorata accidentelor de munca si bolilor profesionale", "rt"},
        {"Indemnizatie pe durata cursurilor de calificare si reconversie profesionala", "cc"},
    };
    int s = 0;
    for (const auto &b : benefits) {
        const QString x = QString::fromLatin1(b.suffix);
        ++s;
        text(t, QStringLiteral("QRLabelS%1").arg(s), {0, y, 148, 4}, QStringLiteral("S%1. ").arg(s) + QString::fromLatin1(b.caption),
             6.5);
        // Builds the four column names of a benefit from its suffix: "it" gives nrcazit, nrppit,
        // tsumait and sumait, shown in labels such as v_nrcazit. Their order must follow the
        // headings above.
        const QString cells[] = {QStringLiteral("nrcaz") + x, QStringLiteral("nrpp") + x, QStringLiteral("tsuma") + x,
                                 QStringLiteral("suma") + x};
        for (int k = 0; k < 4; ++k)
            text(t, QStringLiteral("v_") + cells[k], {150 + k * 30.0, y, 30, 4}, QString(), 9, false, Qt::AlignRight);
        y += 4.2;
    }
    const struct {
        const char *letter, *caption, *field;
        bool bold;
    } tail[] = {
        {"T.", "Contributie de asigurari sociale  de sanatate  conform Legii 95/2006 , art.260 alin 3:", "cass145a", false},
        {"U.", "Contributia pentru concedii si indemnizatii cf. art.6, alin.(7) din OUG 158/2005, modif. si completata, "
               "suportata din FAAMBP:", "contr_cm", false},
        {"V.", "Contributie de asigurari pentru accidente de munca si boli profesionale de virat (Legea 346/2002, modificata si "
               "completata ) :", "fambpv", true},
    };
    // Continues from the y left by the benefits table, with a step of 4.6 because these rows are
    // 4.5 high.
    for (const auto &l : tail) {
        const QString f = QString::fromLatin1(l.field);
        text(t, QStringLiteral("QRLabelL_") + f, {0, y, 6, 4.5}, QString::fromLatin1(l.letter), 8, true);
        text(t, QStringLiteral("QRLabelC_") + f, {6, y, 205, 4.5}, QString::fromLatin1(l.caption), 7, false, Qt::AlignLeft, true);
        if (f == QLatin1String("cass145a"))
            text(t, "QRLabelTot", {195, y, 15, 4.5}, QStringLiteral("Total:"), 7);
        text(t, QStringLiteral("v_") + f, {215, y, 56, 4.5}, QString(), 10, l.bold, Qt::AlignRight);
        y += 4.6;
    }
    text(t, "QRLabelV1", {220, y, 51, 4}, QStringLiteral("Anexe v. 10 /2010"), 7, false, Qt::AlignRight);

    // The back page.
    Band *d = addBand(BandType::Summary, QStringLiteral("QRBand2"), 120);
    text(d, "QRLabelB1", {220, 0, 51, 5}, QStringLiteral("ANEXA 1.2/VERSO"), 10, true, Qt::AlignRight);
    text(d, "QRLabelW", {0, 8, 6, 5}, QStringLiteral("W."), 8, true);
    text(d, "QRLabelB2", {6, 8, 40, 5}, QStringLiteral("Adresa angajator"), 9, true);
    text(d, "QRLabelB3", {6, 14, 25, 5}, QStringLiteral("Localaitatea :"), 8);
    text(d, "v_a_loca", {31, 14, 60, 5}, QString());
    text(d, "QRLabelB4", {95, 14, 15, 5}, QStringLiteral("Strada :"), 8);
    text(d, "v_a_str", {110, 14, 80, 5}, QString());
    const struct {
        const char *caption, *field;
        double x, w;
    } address[] = {{"Nr.", "a_nr", 6, 20},  {"Bl.", "a_bl", 36, 16}, {"Sc.", "a_sc", 62, 14},
                   {"Et.", "a_et", 86, 10}, {"Ap.", "a_ap", 106, 12}, {"Tel.", "telefon", 128, 35}};
    // The caption takes 8 mm and the value follows it directly, so an entry occupies w + 8 mm from
    // its x: "Nr." runs from 6 to 34, and "Bl." starts at 36.
    for (const auto &a : address) {
        text(d, QStringLiteral("QRLabelA_") + QString::fromLatin1(a.field), {a.x, 20, 8, 5}, QString::fromLatin1(a.caption), 8);
        text(d, QStringLiteral("v_") + QString::fromLatin1(a.field), {a.x + 8, 20, a.w, 5}, QString());
    }
    text(d, "QRLabelB5", {6, 26, 12, 5}, QStringLiteral("Judet"), 8);
    text(d, "v_a_jud", {18, 26, 15, 5}, QString());
    text(d, "QRLabelB6", {35, 26, 18, 5}, QStringLiteral("/ Sector:"), 8);
    text(d, "v_A_SECT", {53, 26, 10, 5}, QString());
    text(d, "QRLabelB7", {70, 26, 15, 5}, QStringLiteral("E-mail:"), 8);
    text(d, "v_e_mail", {85, 26, 100, 5}, QString());
    text(d, "QRLabelB8", {0, 34, 271, 8},
         QStringLiteral("Sub sanctiunile aplicate falsului in acte publice, declar ca am examinat aceasta declaratie si in "
                        "conformitate cu informatiile furnizate o declar completa si corecta."),
         8, false, Qt::AlignLeft, true);
    // Lines for writing by hand. They stay on paper unless umple replaces them with the
    // signatory's surname, first name and function in QRLabel57 to QRLabel59.
    const QString underscores(30, QLatin1Char('_'));
    text(d, "QRLabelB9", {6, 46, 20, 5}, QStringLiteral("Numele"), 8);
    text(d, "QRLabel57", {26, 46, 70, 5}, underscores);
    text(d, "QRLabelB10", {100, 46, 20, 5}, QStringLiteral("Prenumele"), 8);
    text(d, "QRLabel58", {120, 46, 70, 5}, underscores);
    text(d, "QRLabelB11", {200, 46, 20, 5}, QStringLiteral("Data"), 8);
    text(d, "QRLabelB12", {6, 54, 20, 5}, QStringLiteral("Functia *)"), 8);
    text(d, "QRLabel59", {26, 54, 70, 5}, underscores);
    text(d, "QRLabelB13", {6, 62, 120, 5}, QStringLiteral("*) Director General sau alta persoana autorizata"), 7);
    text(d, "QRLabelB14", {150, 62, 121, 5}, QStringLiteral("Semnatura si stampila _______________________________"), 8);
    text(d, "QRLabelB15", {6, 72, 90, 5}, QStringLiteral("Declaratie nominala pe suport magnetic _____"), 8);
    text(d, "QRLabelB16", {100, 72, 60, 5}, QStringLiteral("Nr. dischete / CD ROM : _____"), 8);
    text(d, "QRLabelB17", {165, 72, 45, 5}, QStringLiteral("Nr. total file ANEXA 1.1"), 8);
    d->addShape(QStringLiteral("QRShapeB1"), {210, 72, 15, 5}, ShapeKind::Rectangle);
    text(d, "QRLabelB18", {6, 80, 120, 5}, QStringLiteral("Declaratie nominala transmisa pe cale electronica _____"), 8);
    text(d, "QRLabelB19", {6, 88, 60, 5}, QStringLiteral("Verificat corectitudinea fisierelor :"), 8);
    text(d, "QRLabelB20", {66, 88, 150, 5},
         QStringLiteral("Nume: _________________________________ Semnatura : __________________"), 8);
    text(d, "QRLabelB21", {220, 100, 51, 4}, QStringLiteral("Anexe v. 10/2010"), 7, false, Qt::AlignRight);
}

// Fills the labels in two stages: first every column that has a matching label, then the few
// values that need rounding or joining. The second stage must stay after the loop, which would
// otherwise overwrite it.
void TqrAnexa12::umple(const RandA12 &a, bool rectificativa, const std::optional<QStringList> &semnatar)
{
    label(QStringLiteral("bifrec"))->setEnabled(rectificativa);
    label(QStringLiteral("bifinit"))->setEnabled(!rectificativa);
    // An empty or non-numeric value converts to 0 and so ticks the "NU" box.
    const bool datorat = a.valoare(QStringLiteral("datorat")).toLongLong() > 0;
    label(QStringLiteral("bifda"))->setEnabled(datorat);
    label(QStringLiteral("bifnu"))->setEnabled(!datorat);
    for (const QString &c : a.coloane)
        if (Label *l = label(QStringLiteral("v_") + c))
            l->setCaption(textOf(a.valoare(c)));
    // The loop has already shown the average as stored; here it is replaced by the value rounded
    // to two decimals. An empty average is left blank instead of being parsed as a number.
    const QString nrm = valoare(a, "nrm");
    if (!nrm.isEmpty())
        label(QStringLiteral("v_nrm"))->setCaption(zv::rtl::Decimal::fromString(nrm).round(2).toString());
    label(QStringLiteral("v_registru"))->setCaption(valoare(a, "rj") + QLatin1Char('/') + valoare(a, "rn") + QLatin1Char('/') +
                                                    valoare(a, "ra"));
    // Exactly three entries are needed, since they are read by position. Otherwise the labels are
    // not touched, not even to restore the underscores after an earlier call.
    if (semnatar && semnatar->size() == 3) {
        label(QStringLiteral("QRLabel57"))->setCaption(semnatar->at(0));
        label(QStringLiteral("QRLabel58"))->setCaption(semnatar->at(1));
        label(QStringLiteral("QRLabel59"))->setCaption(semnatar->at(2));
    }
}

} // namespace zv::declarations
