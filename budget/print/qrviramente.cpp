/*
 * Prints the list of monthly transfers and prepares the same figures as a table for export. The
 * constructor lays out named labels whose captions umple fills from a map, so label names tie the
 * layout, the incoming figures and the export together. During a run the deductions are added up
 * line by line, the summary band prints that sum, and the end of the run rebuilds the export rows
 * from the captions as they then stand. Renaming a label therefore means changing the constructor,
 * umpleExport and the supplier of the figures.
 */
#include "qrviramente.h"

#include <QDateTime>

using namespace zv::report;

namespace zv::budget {

namespace {

// This overload takes ready-made strings and suits generated names; the one below converts Latin-1
// literals and forwards here.
Label *text(Band *b, const QString &name, const QRectF &g, const QString &caption = {}, double pt = 8, bool bold = false,
            Qt::Alignment align = Qt::AlignLeft)
{
    Label *l = b->addLabel(name, g, caption);
    l->setFontSize(pt);
    l->setBold(bold);
    l->setAlignment(align);
    return l;
}
Label *text(Band *b, const char *name, const QRectF &g, const char *caption = "", double pt = 8, bool bold = false,
            Qt::Alignment align = Qt::AlignLeft)
{
    return text(b, QString::fromLatin1(name), g, QString::fromLatin1(caption), pt, bold, align);
}

// Numbers the labels that nobody looks up later, giving L1, L2 and so on. The counter is shared by
// the helpers in this namespace, and the constructor sets it back to zero so that each report
// object gets the same names again.
int g_static = 0;
QString fix() { return QStringLiteral("L%1").arg(++g_static); }

/// One contribution row: name, rate "x" base "=" amount, optional note at the right.
void rand(Band *b, double y, const char *nume, const char *procent, const char *baza, const char *suma,
          const char *notaText = nullptr, const char *nota = nullptr)
{
    text(b, fix(), {2, y, 66, 4}, QString::fromLatin1(nume));
    // A null rate drops the "x" as well, and a null base leaves its column blank, so a plain total
    // shows just the name, "=" and the amount.
    if (procent) {
        text(b, QString::fromLatin1(procent), {68, y, 16, 4}, {}, 8, false, Qt::AlignRight);
        text(b, fix(), {85, y, 3, 4}, QStringLiteral("x"));
    }
    if (baza)
        text(b, QString::fromLatin1(baza), {88, y, 30, 4}, {}, 8, false, Qt::AlignRight);
    text(b, fix(), {119, y, 3, 4}, QStringLiteral("="));
    text(b, QString::fromLatin1(suma), {122, y, 24, 4}, {}, 8, true, Qt::AlignRight);
    if (notaText) {
        text(b, fix(), {148, y, 14, 4}, QString::fromLatin1(notaText));
        text(b, QString::fromLatin1(nota), {162, y, 20, 4}, {}, 8, false, Qt::AlignRight);
    }
}

/// A block of withheld contributions: title, head-count, four rows and the total.
/// `numeSanatate` names the health row's caption (so that it can be left out); else unnamed.
void retinute(Band *b, double x, double y, const char *titlu, const char *nr, const char *const nume[5],
              const char *const etichete[5], const char *numeSanatate = nullptr)
{
    text(b, fix(), {x, y, 60, 4}, QString::fromLatin1(titlu), 9, true);
    if (nr)
        text(b, QString::fromLatin1(nr), {x, y + 4, 60, 4});
    // Row 2 is health and may carry a fixed name; row 4 is the total and is set in bold. The rows
    // start 9 mm below the title and step by 4.5 mm, so with y = 150 the total lands at 150 + 9 +
    // 18 = 177.
    for (int i = 0; i < 5; ++i) {
        const QString caption = i == 2 && numeSanatate ? QString::fromLatin1(numeSanatate) : fix();
        text(b, caption, {x + 2, y + 9 + i * 4.5, 28, 4}, QString::fromLatin1(nume[i]), 8, i == 4);
        text(b, QString::fromLatin1(etichete[i]), {x + 30, y + 9 + i * 4.5, 26, 4}, {}, 8, i == 4, Qt::AlignRight);
    }
}

} // namespace

TqrViramente::TqrViramente() : Report(QStringLiteral("qrViramente"))
{
    setPage(QPageSize::A4, QPageLayout::Portrait);
    setMargins(12.7, 12.7, 12.7, 12.7);
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPointSizeF(8);
    setDefaultFont(font);
    setPrintIfEmpty(true);
    setFiguresOutsideRows(true); // the rows are the deductions; the transfers are above them
    rows.setFields({{"denumire"}, {"total"}});
    setRowSource(&rows);
    // Must come before the first call of fix() below, or the generated names would continue from
    // the previously built report.
    g_static = 0;

    Band *t = addBand(BandType::Title, QStringLiteral("QRBand1"), 182);
    text(t, "QRDBText2", {0, 0, 110, 5}, "", 10, true);
    text(t, "QRLabel45", {0, 5, 110, 5}, "", 9, true);
    text(t, "QRLabel1", {110, 0, 74, 6}, "Lista viramente", 12, true, Qt::AlignRight);
    text(t, "QRLabel2", {110, 6, 74, 5}, "", 10, false, Qt::AlignRight);

    // the gross-pay breakdown
    const char *titluri[] = {"Salarii de incadrare", "Odihna", "Med. unit.", "Med. asig.", "Prime", "Sporuri",
                             "Alte dr.", "Diminuari", "Pl. ora", "Cumul", "Total brut"};
    // Runs parallel to titluri: the value at index i is printed under the title at index i. Eleven
    // columns of 16.7 mm take 183.7 of the 184 mm available.
    const char *valori[] = {"incadrare", "co", "cm", "cma", "prima", "spor", "alte_dr", "penalizari", "pl_ora", "cumul", "brut"};
    t->addShape(QStringLiteral("QRShape1"), {0, 13, 184, 12}, ShapeKind::Rectangle);
    for (int i = 0; i < 11; ++i) {
        const double x = i * 16.7;
        // The headings of columns 8 and 9 get fixed names because umple can hide them together
        // with their values; the other headings are never looked up.
        const QString nume = i == 8 ? QStringLiteral("pl_ora1") : i == 9 ? QStringLiteral("cumul1") : fix();
        text(t, nume, {x, 14, 16.7, 4}, QString::fromLatin1(titluri[i]), 6.5, true, Qt::AlignHCenter);
        text(t, valori[i], {x, 19, 16.2, 4}, "", 8, false, Qt::AlignRight);
    }

    // the employer's contributions
    double y = 28;
    text(t, fix(), {0, y, 90, 5}, QStringLiteral("Viramente unitate"), 10, true);
    y += 6;
    rand(t, y, "Somaj (CAD1)", "q11", "q12", "q13", "(SCA-1)", "sca1");
    // The y += 4.5 inside the argument moves to the next line before drawing, so the order of
    // these calls is the order on paper. Adding or removing one shifts everything below it, down
    // to the withheld blocks that start at 150, while the closing line and the band height are
    // fixed numbers that have to be adjusted by hand.
    rand(t, y += 4.5, "Somaj (CAD2)", "q112", "QRLabel112", "QRLabel71", "(SCA-2)", "sca2");
    rand(t, y += 4.5, "Fond garantare", "q811", "q812", "q813");
    y += 4.5;
    text(t, fix(), {2, y, 40, 4}, QStringLiteral("C.A.S."), 8, true);
    text(t, fix(), {88, y, 16, 4}, QStringLiteral("Venit"), 7, true, Qt::AlignRight);
    text(t, fix(), {104, y, 15, 4}, QStringLiteral("Baza c.m."), 7, true, Qt::AlignRight);
    const char *grupe[] = {"grupa conditii speciale", "grupa conditii deosebite", "grupa conditii normale"};
    // For each group the names are a prefix plus the group number: q21 is the rate, q22 the
    // income, q24 the second base and q23 the amount. Group 2, for example, uses q212, q222, q242
    // and q232.
    for (int g = 1; g <= 3; ++g) {
        y += 4.5;
        const QString k = QString::number(g);
        text(t, fix(), {6, y, 62, 4}, QString::fromLatin1(grupe[g - 1]));
        text(t, QStringLiteral("q21") + k, {68, y, 16, 4}, {}, 8, false, Qt::AlignRight);
        text(t, fix(), {85, y, 4, 4}, QStringLiteral("x ("));
        text(t, QStringLiteral("q22") + k, {88, y, 16, 4}, {}, 8, false, Qt::AlignRight);
        text(t, fix(), {104, y, 2, 4}, QStringLiteral("+"));
        text(t, QStringLiteral("q24") + k, {106, y, 13, 4}, {}, 8, false, Qt::AlignRight);
        text(t, fix(), {119, y, 3, 4}, QStringLiteral("="));
        text(t, QStringLiteral("q23") + k, {122, y, 24, 4}, {}, 8, false, Qt::AlignRight);
    }
    rand(t, y += 4.5, "Ajutor deces", nullptr, nullptr, "ajutor_deces");
    rand(t, y += 4.5, "TOTAL C.A.S.", nullptr, nullptr, "q225");
    // A warning with a fixed text; umple decides from the hidden names whether it shows.
    text(t, "plafon", {0, y += 4.5, 184, 4}, "Baza C.A.S. depaseste plafonul !!!!", 7, true);
    rand(t, y += 4.5, "Sanatate", "q31", "q32", "q33");
    rand(t, y += 4.5, "Sanatate pentru accidente de munca", nullptr, nullptr, "QRLabel121");
    rand(t, y += 4.5, "F.A.M.B.P.", "q41", "q42", "q43");
    rand(t, y += 4.5, "Total accidente de munca", nullptr, nullptr, "QRLabel94");
    rand(t, y += 4.5, "Prestatii din F.A.M.B.P.", nullptr, nullptr, "QRLabel141");
    rand(t, y += 4.5, "CASS pentru prestatii din F.A.M.B.P.", nullptr, nullptr, "QRLabel142");
    rand(t, y += 4.5, "CCI pentru prestatii din F.A.M.B.P.", nullptr, nullptr, "QRLabel143");
    rand(t, y += 4.5, "F.A.M.B.P. de virat", nullptr, nullptr, "QRLabel144");
    rand(t, y += 4.5, "C.C.I.", "q51", "q52", "q53");
    rand(t, y += 4.5, "Prestatii suportate din C.C.I.", nullptr, nullptr, "q531");
    rand(t, y += 4.5, "CCI pentru prestatii din F.A.M.B.P.", nullptr, nullptr, "QRLabel118");
    y += 4.5;
    // The caption is itself a named label, so the figures can replace this wording; the export
    // takes over whatever it says.
    text(t, "q533", {2, y, 66, 4}, "C.C.I. de virat", 8, true);
    text(t, fix(), {119, y, 3, 4}, QStringLiteral("="));
    text(t, "q532", {122, y, 24, 4}, "", 8, true, Qt::AlignRight);
    y += 4.5;
    // Written out piece by piece instead of through rand because umple has to hide the whole row,
    // including the "x", "/2" and "=" signs, and generated names could not be addressed for that.
    text(t, "QRLabel10", {2, y, 66, 4}, "Fond handicapati");
    text(t, "q61", {68, y, 16, 4}, "", 8, false, Qt::AlignRight);
    text(t, "QRLabel22", {85, y, 3, 4}, "x");
    text(t, "q62", {88, y, 22, 4}, "", 8, false, Qt::AlignRight);
    text(t, "QRLabel67", {110, y, 6, 4}, "/2");
    text(t, "QRLabel28", {119, y, 3, 4}, "=");
    text(t, "q63", {122, y, 24, 4}, "", 8, true, Qt::AlignRight);
    rand(t, y += 4.5, "I.T.M.", "q71", "q72", "q73");
    rand(t, y += 4.5, "TOTAL", nullptr, nullptr, "q81");

    // withheld
    y += 8;
    const char *numeS[] = {"Somaj", "C.A.S.", "Sanatate", "Impozit", "TOTAL"};
    const char *numeC[] = {"Somaj", "CAS", "Sanatate", "Impozit", "TOTAL"};
    const char *etS[] = {"s1", "s2", "s3", "s4", "s5"};
    // The label numbers do not follow the printed order: c5 is the first line and c3 the total.
    // The same order is repeated in blocuri in umpleExport, and the two must stay in step.
    const char *etC[] = {"c5", "c4", "c1", "c2", "c3"};
    const char *etV[] = {"cv1", "cv2", "cv5", "cv3", "cv4"};
    retinute(t, 0, y, "Viramente salariati", "nrs", numeS, etS);
    retinute(t, 62, y, "Viramente colaboratori", "nrc", numeC, etC);
    // The health caption gets the name cv5t so that umple can hide it along with its amount cv5.
    retinute(t, 124, y, "Viramente conventii, dda", "nrcv", numeS, etV, "cv5t");
    t->addShape(QStringLiteral("QRShape2"), {0, 180, 184, 1}, ShapeKind::HorizontalLine);
    // the contracts' health contribution of a month that declares it nowhere: under the blocks,
    // printed only when the figures give it (the band then grows by the line)
    text(t, "cvcass_t", {2, 181.5, 116, 4}, "CASS conventii, dda (nu se declara in D112 si D100 pana in iunie 2012)");
    text(t, "cvcass_e", {119, 181.5, 3, 4}, "=");
    text(t, "cvcass", {122, 181.5, 24, 4}, "", 8, true, Qt::AlignRight);

    Band *d = addBand(BandType::Detail, QStringLiteral("QRBand2"), 4.5);
    d->addField(QStringLiteral("QRDBText1"), {2, 0, 116, 4}, QStringLiteral("denumire"));
    d->addField(QStringLiteral("total"), {122, 0, 24, 4}, QStringLiteral("total"))->setAlignment(Qt::AlignRight);
    // Adds the row being printed to the running sum, which is why the sum is complete only after
    // the last detail line.
    d->beforePrint = [this](Band &, bool &) { m_totalRetineri += value(QStringLiteral("total")).toLongLong(); };

    Band *s = addBand(BandType::Summary, QStringLiteral("QRBand3"), 30);
    s->addShape(QStringLiteral("QRShape3"), {0, 0, 184, 1}, ShapeKind::HorizontalLine);
    text(s, "QRLabel3", {2, 2, 60, 4}, "TOTAL RETINERI", 9, true);
    text(s, "TRETINERI", {100, 2, 46, 4}, "", 9, true, Qt::AlignRight);
    text(s, "QRLabel4", {150, 2, 12, 4}, "Avans", 8, true);
    text(s, "QRLabel123", {162, 2, 22, 4}, "", 8, false, Qt::AlignRight);
    text(s, "QRLabel5", {2, 7, 60, 5}, "TOTAL GENERAL", 10, true);
    text(s, "TGENERAL", {100, 7, 46, 5}, "", 10, true, Qt::AlignRight);
    text(s, "QRLabel6", {2, 14, 30, 4}, "Virat pe card:", 8, true);
    const char *card[] = {"Lichidare", "Avans", "Prime", "Stimulente", "Dud. 13"};
    const char *cardEt[] = {"lichidare", "avans", "prime", "stim", "dud13"};
    for (int i = 0; i < 5; ++i) {
        text(s, fix(), {34 + i * 30.0, 14, 28, 4}, QString::fromLatin1(card[i]), 7, true, Qt::AlignRight);
        text(s, cardEt[i], {34 + i * 30.0, 18, 28, 4}, "", 8, false, Qt::AlignRight);
    }
    text(s, "Datal", {100, 24, 84, 4}, "", 7, false, Qt::AlignRight);
    // The totals are written here because the deductions have not been summed any earlier. With
    // deductions of 300 and 200 and totalViramente at 5000, the captions become 500 and 5500.
    s->beforePrint = [this](Band &, bool &) {
        label(QStringLiteral("TRETINERI"))->setCaption(QString::number(m_totalRetineri));
        label(QStringLiteral("TGENERAL"))->setCaption(QString::number(m_totalRetineri + totalViramente));
    };

    // Without this reset, a second run of the same report would add its deductions on top of those
    // of the first.
    onStart = [this](Report &) { m_totalRetineri = 0; };
    exportRows.setFields({{QStringLiteral("denumire"), QStringLiteral("Denumire")},
                          {QStringLiteral("procent"), QStringLiteral("Procent")},
                          {QStringLiteral("baza"), QStringLiteral("Baza")},
                          {QStringLiteral("suma"), QStringLiteral("Suma")}});
    // Opened while still empty, so the source is already open before the first run has filled it.
    exportRows.setOpen(true);
    setExportRowSource(&exportRows);
    // Runs at the end because the export reads TRETINERI and TGENERAL, whose captions the summary
    // band sets during the run.
    onEnd = [this](Report &) { umpleExport(); };
}

// Rebuilds the export table from the label captions rather than from the original figures, so it
// shows the same texts as the paper. Most lines go through linie, which drops those with an empty
// amount; the C.A.S. groups and the deductions are added directly.
void TqrViramente::umpleExport()
{
    // A label's text as printed: none when the layout has no such label or does not print it.
    const auto figura = [this](const char *name) {
        const Label *l = label(QString::fromLatin1(name));
        return l && l->isEnabled() ? l->caption().trimmed() : QString();
    };
    exportRows.clearRows();
    // The amount decides whether a line exists: if it is blank or its label is hidden, nothing is
    // added. A missing rate or base merely leaves its cell empty.
    const auto linie = [&](const QString &denumire, const char *procent, const char *baza, const char *suma) {
        const QString s = figura(suma);
        if (!s.isEmpty())
            exportRows.addRow({denumire, procent ? figura(procent) : QString(), baza ? figura(baza) : QString(), s});
    };
    const char *brut[][2] = {{"Salarii de incadrare", "incadrare"}, {"Odihna", "co"}, {"Med. unit.", "cm"},
                             {"Med. asig.", "cma"}, {"Prime", "prima"}, {"Sporuri", "spor"}, {"Alte dr.", "alte_dr"},
                             {"Diminuari", "penalizari"}, {"Pl. ora", "pl_ora"}, {"Cumul", "cumul"},
                             {"Total brut", "brut"}};
    for (const auto &b : brut)
        linie(QString::fromLatin1(b[0]), nullptr, nullptr, b[1]);
    linie(QStringLiteral("Somaj (CAD1)"), "q11", "q12", "q13");
    // On paper this figure is a note at the right of the row above; the table has one amount
    // column, so it becomes a line of its own.
    linie(QStringLiteral("Somaj (SCA-1)"), nullptr, nullptr, "sca1");
    linie(QStringLiteral("Somaj (CAD2)"), "q112", "QRLabel112", "QRLabel71");
    linie(QStringLiteral("Somaj (SCA-2)"), nullptr, nullptr, "sca2");
    linie(QStringLiteral("Fond garantare"), "q811", "q812", "q813");
    const char *grupe[] = {"grupa conditii speciale", "grupa conditii deosebite", "grupa conditii normale"};
    // Done by hand because the base is made of two labels: an income of 1000 and a second base of
    // 200 are exported as "1000 + 200". An empty second base adds no plus sign.
    for (int g = 1; g <= 3; ++g) {
        const QByteArray k = QByteArray::number(g);
        const QString suma = figura(QByteArray("q23" + k).constData());
        if (suma.isEmpty())
            continue;
        QString baza = figura(QByteArray("q22" + k).constData());
        if (const QString cm = figura(QByteArray("q24" + k).constData()); !cm.isEmpty())
            baza += QStringLiteral(" + ") + cm;
        exportRows.addRow({QStringLiteral("C.A.S. ") + QString::fromLatin1(grupe[g - 1]), figura(QByteArray("q21" + k).constData()),
                           baza, suma});
    }
    linie(QStringLiteral("Ajutor deces"), nullptr, nullptr, "ajutor_deces");
    linie(QStringLiteral("TOTAL C.A.S."), nullptr, nullptr, "q225");
    linie(QStringLiteral("Sanatate"), "q31", "q32", "q33");
    linie(QStringLiteral("Sanatate pentru accidente de munca"), nullptr, nullptr, "QRLabel121");
    linie(QStringLiteral("F.A.M.B.P."), "q41", "q42", "q43");
    linie(QStringLiteral("Total accidente de munca"), nullptr, nullptr, "QRLabel94");
    linie(QStringLiteral("Prestatii din F.A.M.B.P."), nullptr, nullptr, "QRLabel141");
    linie(QStringLiteral("CASS pentru prestatii din F.A.M.B.P."), nullptr, nullptr, "QRLabel142");
    linie(QStringLiteral("CCI pentru prestatii din F.A.M.B.P."), nullptr, nullptr, "QRLabel143");
    linie(QStringLiteral("F.A.M.B.P. de virat"), nullptr, nullptr, "QRLabel144");
    linie(QStringLiteral("C.C.I."), "q51", "q52", "q53");
    linie(QStringLiteral("Prestatii suportate din C.C.I."), nullptr, nullptr, "q531");
    // The suffix tells this line apart from the F.A.M.B.P. line above, which has the same caption
    // on paper.
    linie(QStringLiteral("CCI pentru prestatii din F.A.M.B.P. (C.C.I.)"), nullptr, nullptr, "QRLabel118");
    linie(figura("q533").isEmpty() ? QStringLiteral("C.C.I. de virat") : figura("q533"), nullptr, nullptr, "q532");
    linie(QStringLiteral("Fond handicapati"), "q61", "q62", "q63");
    linie(QStringLiteral("I.T.M."), "q71", "q72", "q73");
    linie(QStringLiteral("TOTAL"), nullptr, nullptr, "q81");
    const char *const retinute[] = {"Somaj", "C.A.S.", "Sanatate", "Impozit", "TOTAL"};
    // The first entry is the block title and the next five are label names in the order of
    // retinute, hence the b[i + 1] below.
    const char *const blocuri[][6] = {{"Viramente salariati", "s1", "s2", "s3", "s4", "s5"},
                                      {"Viramente colaboratori", "c5", "c4", "c1", "c2", "c3"},
                                      {"Viramente conventii, dda", "cv1", "cv2", "cv5", "cv3", "cv4"}};
    for (const auto &b : blocuri)
        for (int i = 0; i < 5; ++i)
            linie(QString::fromLatin1(b[0]) + QStringLiteral(" - ") + QString::fromLatin1(retinute[i]), nullptr, nullptr,
                  b[i + 1]);
    // figura also returns an empty text for a disabled label, so this line follows the switch made
    // in umple.
    if (!figura("cvcass_t").isEmpty())
        linie(figura("cvcass_t"), nullptr, nullptr, "cvcass");
    // Walks the same source that the detail band prints from and moves its current row, which is
    // another reason to do this after the run. Columns 0 and 1 are denumire and total.
    for (rows.first(); !rows.eof(); rows.next())
        exportRows.addRow({rows.value(0).toString(), QString(), QString(), rows.value(1).toString()});
    linie(QStringLiteral("TOTAL RETINERI"), nullptr, nullptr, "TRETINERI");
    linie(QStringLiteral("TOTAL GENERAL"), nullptr, nullptr, "TGENERAL");
    linie(QStringLiteral("Avans"), nullptr, nullptr, "QRLabel123");
    const char *card[][2] = {{"Lichidare", "lichidare"}, {"Avans", "avans"}, {"Prime", "prime"}, {"Stimulente", "stim"},
                             {"Dud. 13", "dud13"}};
    for (const auto &k : card)
        linie(QStringLiteral("Virat pe card: ") + QString::fromLatin1(k[0]), nullptr, nullptr, k[1]);
    exportRows.setOpen(true);
}

// Loads one computation into the layout and can be called again on the same object: the visibility
// switches, the band height and the rows are set anew each time. The running sum of deductions is
// left to the report run.
void TqrViramente::umple(const EticheteViramente &figuri, const QString &numefirma, const QString &sursa,
                         const QList<RetinereDeVirat> &retineri)
{
    // Keys without a matching label are ignored, and labels without a key keep their current
    // caption.
    for (auto it = figuri.text.begin(); it != figuri.text.end(); ++it)
        if (Label *l = label(it.key()))
            l->setCaption(it.value());
    // Only the names listed here can be hidden through ascunse. Each is set either way, so
    // something hidden by an earlier call shows again when the new figures no longer hide it.
    for (const char *n : {"plafon", "q61", "q62", "q63", "QRLabel10", "QRLabel22", "QRLabel67", "QRLabel28", "Datal",
                          "pl_ora", "cumul", "pl_ora1", "cumul1", "cv5", "cv5t"})
        if (Label *l = label(QString::fromLatin1(n)))
            l->setEnabled(!figuri.ascunse.contains(QString::fromLatin1(n)));
    // The presence of the key decides, not its value: an entry for cvcass with an empty text still
    // makes room for the line.
    const bool cassApart = figuri.text.contains(QStringLiteral("cvcass"));
    for (const char *n : {"cvcass_t", "cvcass_e", "cvcass"})
        label(QString::fromLatin1(n))->setEnabled(cassApart);
    // The extra line occupies 181.5 to 185.5 mm, so the closing rule moves from 180 to 186 and the
    // band grows from 182 to 188. Both are set in either case, to restore the short form after a
    // long one.
    band(QStringLiteral("QRBand1"))->setHeight(cassApart ? 188 : 182);
    item(QStringLiteral("QRShape2"))->setTop(cassApart ? 186 : 180);
    label(QStringLiteral("QRDBText2"))->setCaption(numefirma);
    label(QStringLiteral("QRLabel45"))->setCaption(sursa);
    label(QStringLiteral("QRLabel45"))->setEnabled(!sursa.isEmpty());
    label(QStringLiteral("Datal"))->setCaption(QStringLiteral("Listat la: ")
                                               + QDateTime::currentDateTime().toString(QStringLiteral("dd.MM.yyyy hh:mm")));
    // Kept for the summary band, which adds the deductions to it while printing.
    totalViramente = figuri.totalViramente;
    rows.clearRows();
    // The amount passes through Trunchiat before it is stored, and both the printed line and the
    // running total read the stored value, so the total agrees with the lines above it.
    for (const RetinereDeVirat &r : retineri)
        rows.addRow({r.denumire, QVariant::fromValue(Trunchiat(r.total))});
    rows.setOpen(true);
}

} // namespace zv::budget
