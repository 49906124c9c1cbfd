/*
 * Prints annex 1.2 from report pages built in code: the constructors lay out captioned boxes whose
 * value labels carry the names of table columns, and hooks run at print time find those labels by
 * name and set their text. Sections A and C share one page class that takes its rows from memory
 * through umple. Section B's second sheet steps through a data set of certificates, while its
 * title labels come from the current row of the section B table. The window owns the four pages,
 * reloads A or C at each click and leaves section B to a dialog supplied from outside.
 */
#include "uanexa12.h"

#include <anexa12.h>

#include <datasetrows.h>
#include <udm.h>
#include <uextra_dm.h>
#include <uvextorpreview.h>

#include <QKeyEvent>
#include <QPushButton>
#include <QVBoxLayout>

using namespace zv::report;

namespace zv::d112 {

namespace {

// Wrapping is on because many captions are longer than their box. The name is what label() later
// searches for, so it has to be unique within a report.
Label *text(Band *b, const QString &name, const QRectF &g, const QString &caption, double pt = 8, bool bold = false,
            Qt::Alignment align = Qt::AlignLeft)
{
    Label *l = b->addLabel(name, g, caption);
    l->setFontSize(pt);
    l->setBold(bold);
    l->setAlignment(align);
    l->setWordWrap(true);
    return l;
}

// Both are read with fromLatin1, so captions stay in plain ASCII: a letter with diacritics in
// UTF-8 would come out as several wrong characters.
struct Linie {
    const char *caption, *column;
};

/// The coded columns, printed as words: their values get the wider box.
bool codat(const QString &column)
{
    // Matched by exact name. A column missing here still prints, but in a box 49 wide instead of
    // 89.
    static const QStringList c = {"asigci", "asigso", "a_1", "a_2", "a_3", "b1_1", "b1_2", "b1_3", "c_1"};
    return c.contains(column);
}

/// Numbered lines: the caption at the left, the value label (named like the column) at the right.
double linii(Band *b, double y, const char *heading, std::initializer_list<Linie> lines, double pas = 5)
{
    // The heading's label is named after the first column, h_a_1 for section A, so a heading needs
    // at least one line in the list. A null heading leaves out both the text and its 6 of height.
    if (heading) {
        text(b, QStringLiteral("h_") + QString::fromLatin1(lines.begin()->column), {0, y, 190, 5}, QString::fromLatin1(heading), 9, true);
        y += 6;
    }
    for (const Linie &l : lines) {
        const QString c = QString::fromLatin1(l.column);
        b->addShape(QStringLiteral("r_") + c, {0, y, 190, pas}, ShapeKind::Rectangle);
        // With x = 100 a coded value gets 189 - 100 = 89 of width and its caption 98; with x = 140
        // a figure gets 49 and the caption 138.
        const double x = codat(c) ? 100 : 140;
        text(b, QStringLiteral("t_") + c, {1, y + 0.5, x - 2, pas - 0.5}, QString::fromLatin1(l.caption), 7);
        // The value label starts empty and bears the bare column name; the prefixes r_ and t_ keep
        // the box and the caption from answering to that name.
        text(b, c, {x, y + 0.5, 189 - x, pas - 0.5}, QString(), 8, true, Qt::AlignRight);
        y += pas;
    }
    // The next free height: a heading and 3 lines of 5 started at 10 give 10 + 6 + 15 = 31.
    return y;
}

/// The identity block and the co-insured grid; returns where it ends.
double identitate(Band *b, double y)
{
    // The block takes 71 of height: 6 for the title line, 4 x 5 for the pairs, 3 x 5 for the
    // insurance lines, 1 + 6 + 5 for the grid's headings, 3 x 5 for its rows and 3 of space.
    // Started at 0 it returns 71, at 6 it returns 77.
    text(b, "t_idasig", {150, y, 20, 5}, QStringLiteral("Nr. crt."), 8, true);
    text(b, "idasig", {170, y, 20, 5}, QString(), 8, true, Qt::AlignRight);
    text(b, "h_identitate", {0, y, 120, 5}, QStringLiteral("Date de identificare asigurat"), 9, true);
    y += 6;
    // The two arrays are read by the same index, so their order fixes which boxes share a row:
    // numeasig beside numeant, dataang beside datasf.
    const Linie stanga[] = {{"CNP/NIF", "cnpasig"}, {"Nume", "numeasig"}, {"Prenume", "prenasig"}, {"Data angajare", "dataang"}};
    const Linie dreapta[] = {{"CNP/NIF anterior", "cnpant"}, {"Nume antrerior", "numeant"}, {"Prenume anterior", "prenant"},
                             {"Data plecare", "datasf"}};
    for (int i = 0; i < 4; ++i) {
        // Two halves of 95 fill the 190 between the margins (A4's 210 less 10 on each side). A
        // value box ends at x + 94, inside its rectangle.
        for (const auto &[l, x] : {std::pair{stanga[i], 0.0}, std::pair{dreapta[i], 95.0}}) {
            const QString c = QString::fromLatin1(l.column);
            b->addShape(QStringLiteral("r_") + c, {x, y, 95, 5}, ShapeKind::Rectangle);
            text(b, QStringLiteral("t_") + c, {x + 1, y + 0.5, 30, 4.5}, QString::fromLatin1(l.caption), 7);
            text(b, c, {x + 32, y + 0.5, 62, 4.5}, QString(), 8, true);
        }
        y += 5;
    }
    // Of the three, asigci and asigso are in the coded list and get the wide box; casasn keeps the
    // narrow one.
    y = linii(b, y, nullptr,
              {{"Casa de asigurari de sanatate a asiguratului", "casasn"},
               {"Asigurat/neasigurat concedii si indemnizatii de asigurari sociale", "asigci"},
               {"Asigurat in sistemul de asigurari pentru somaj", "asigso"}});
    y += 1;
    text(b, "h_coasigurati", {0, y, 60, 5}, QStringLiteral("CO-Asigurati"), 9, true);
    y += 6;
    const char *heads[] = {"Tip asigurat", "CNP", "Nume", "Prenume"};
    // Starts and widths have to agree: 0 + 30 = 30, 30 + 45 = 75, 75 + 60 = 135, 135 + 55 = 190.
    const double x[] = {0, 30, 75, 135}, w[] = {30, 45, 60, 55};
    for (int k = 0; k < 4; ++k)
        text(b, QStringLiteral("t_co%1").arg(k), {x[k] + 1, y, w[k] - 1, 4.5}, QString::fromLatin1(heads[k]), 7, true);
    y += 5;
    // Prefix and suffix join into the column name: parinte1_ and cnp give parinte1_cnp, under
    // which the value is later looked up.
    const std::pair<const char *, const char *> rows[] = {{"Parinte", "parinte1_"}, {"Parinte", "parinte2_"}, {"Sot/sotie", "sot_"}};
    int r = 0;
    for (const auto &[caption, prefix] : rows) {
        ++r;
        b->addShape(QStringLiteral("r_co%1").arg(r), {0, y, 190, 5}, ShapeKind::Rectangle);
        text(b, QStringLiteral("t_cor%1").arg(r), {1, y + 0.5, 29, 4.5}, QString::fromLatin1(caption), 7);
        // Starts at 1 because column 0 of the grid holds the row's caption.
        int k = 1;
        for (const char *c : {"cnp", "nume", "prenume"}) {
            text(b, QString::fromLatin1(prefix) + QString::fromLatin1(c), {x[k] + 1, y + 0.5, w[k] - 1, 4.5}, QString(), 8);
            ++k;
        }
        y += 5;
    }
    return y + 3;
}

} // namespace

// One constructor for two sheets: the flag chooses the report name, the column list and the lines
// under the identity block. m_a keeps it for umple, which has to use the same list as the fields
// declared here.
TqPaginaAsigurati::TqPaginaAsigurati(bool sectiuneA)
    : Report(sectiuneA ? QStringLiteral("qPagina4") : QStringLiteral("qPagina7")), m_a(sectiuneA)
{
    setPage(QPageSize::A4, QPageLayout::Portrait);
    setMargins(10, 10, 10, 10);
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPointSizeF(8);
    setDefaultFont(font);
    setPrintIfEmpty(true);
    // Rows come from the member m_rows, so umple changes what is printed without touching the
    // layout.
    setRowSource(&m_rows);
    // The print hook below captures the address of this list, so the list has to outlive the
    // constructor.
    const QStringList &cols = sectiuneA ? coloaneAsigurata() : coloaneAsiguratc();
    std::vector<FieldInfo> fields;
    for (const QString &c : cols)
        fields.emplace_back(c);
    // The field order set here is the order in which umple pushes its values.
    m_rows.setFields(fields);

    Band *t = addBand(BandType::Title, QStringLiteral("QRBand3"), 14);
    text(t, "QRLabelAnexa", {140, 0, 50, 4}, QStringLiteral("Anexa nr. 1.2 - Asigurat"), 8, true, Qt::AlignRight);
    text(t, "QRLabelTitlu", {10, 4, 170, 9},
         QStringLiteral("DECLARATE PRIVIND OBLIGATIILE DE PLATA A CONTRIBUTIILOR SOCIALE, A IMPOZITULUI PE VENIT SI EVIDENTA "
                        "NOMINALA A PESOANELOR ASIGURATE"),
         9, true, Qt::AlignHCenter);

    // At 240 high, two persons cannot share a sheet: A4 leaves 297 - 20 = 277 between the margins.
    // The first sheet still has room for the title, 14 + 240 + 8 for the foot = 262.
    Band *d = addBand(BandType::Detail, QStringLiteral("QRBand1"), 240);
    double y = identitate(d, 0);
    if (sectiuneA) {
        linii(d, y, "Sectiunea A",
              {{"1. Tip asigurat dpdv contract de munca", "a_1"},
               {"2. Pensionar", "a_2"},
               {"3. Tip contract de munca dpdv timp de lucru", "a_3"},
               {"4. Ore norma zilnica contract", "a_4"},
               {"5. Ore lucrate efectiv in luna", "a_6"},
               {"6. Ore suspendate in luna", "a_7"},
               {"7. Total zile lucrate", "a_8"},
               {"8. Venit brut realizat", "a_20"},
               {"9. Baza Contributie Individuala SOMAJ", "a_9"},
               {"10. Contributie individuala SOMAJ", "a_10"},
               {"11. Baza Contribuie individuala SANATATE", "a_11"},
               {"12. Contributie individuala SANATATE", "a_12"},
               {"13. Baza Contributie Individuala ASOGURARI SOCIALE plafonata", "a_13"},
               {"14. Contributie Individuala ASOGURARI SOCIALE", "a_14"},
               {"15. Baza de calcul pentru plata fondului de garantare", "a_5"}});
    } else {
        // This heading repeats the identity block's text, hence its own name beside h_identitate.
        // The 14 lines start 6 lower and end at 71 + 6 + 70 = 147.
        text(d, "h_identitate2", {0, y, 120, 5}, QStringLiteral("Date de identificare asigurat"), 9, true);
        linii(d, y + 6, nullptr,
              {{"1. Tip asigurat alte entitati asimilate", "c_1"},
               {"2. Zile", "c_2"},
               {"3. Total zile medical (cf. OUG 158/2005)", "c_5"},
               {"4. Zile concediu medical pentru accidente de munca", "c_3"},
               {"5. Zile prestatii suportate din FAAMBP", "c_17"},
               {"6. Venit brut realizat", "c_19"},
               {"7. Indemnizatie pentru accidente de munca", "c_4"},
               {"8. Suma prestatie asigurari sociale suportata din FAAMBP", "c_18"},
               {"9. Baza Contributie Individuala SOMAJ", "c_6"},
               {"10. Contributie individuala SOMAJ", "c_7"},
               {"11. Baza Contribuie individuala SANATATE", "c_8"},
               {"12. Contributie individuala SANATATE", "c_9"},
               {"13. Baza Contributie Individuala ASOGURARI SOCIALE plafonata", "c_10"},
               {"14. Contributie Individuala ASOGURARI SOCIALE", "c_11"}});
    }
    // Each sheet shows its own person's values, the coded ones as words (an unknown code as it is).
    d->beforePrint = [this, all = &cols](Band &, bool &) {
        // value(c) is the field of the row being printed. A column with no label on the sheet is
        // skipped, so the list may hold more than the form shows.
        for (const QString &c : *all)
            if (Label *l = label(c))
                l->setCaption(textAnexa12(c, value(c).toString()));
    };

    Band *f = addBand(BandType::PageFooter, QStringLiteral("QRBand2"), 8);
    f->addExpression(QStringLiteral("pagina"), {80, 2, 30, 4}, QStringLiteral("PAGENUMBER"))->setAlignment(Qt::AlignHCenter);
}

// Rebuilds the memory rows from scratch, so a second listing does not add to the first. To be
// called before the report is shown.
void TqPaginaAsigurati::umple(const std::vector<QMap<QString, QString>> &randuri)
{
    const QStringList &cols = m_a ? coloaneAsigurata() : coloaneAsiguratc();
    m_rows.clearRows();
    for (const auto &r : randuri) {
        std::vector<QVariant> row;
        // Values go in by position, so a gap must still take its place: a column absent from the
        // map becomes a null and the ones after it stay under their own fields.
        for (const QString &c : cols)
            row.push_back(r.contains(c) ? QVariant(r.value(c)) : QVariant());
        m_rows.addRow(std::move(row));
    }
    m_rows.setOpen(true);
}

// Has no row source: its single detail band is filled label by label from outside before printing.
TqPagina5::TqPagina5() : Report(QStringLiteral("qPagina5"))
{
    setPage(QPageSize::A4, QPageLayout::Portrait);
    setMargins(10, 10, 10, 10);
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPointSizeF(8);
    setDefaultFont(font);
    setPrintIfEmpty(true);
    Band *b = addBand(BandType::Detail, QStringLiteral("QRBand2"), 270);
    text(b, "QRLabelAnexa", {140, 0, 50, 4}, QStringLiteral("Anexa nr. 1.2 - Asigurat"), 8, true, Qt::AlignRight);
    // Starts at 6, under the annex label of height 4, and returns 77.
    double y = identitate(b, 6);
    text(b, "h_sectiuneb", {0, y, 190, 5}, QStringLiteral("SECTIUNEA B"), 10, true);
    y = linii(b, y + 6, "B.1. Contract- Contracte de munca sau/si somaj tehnic beneficiar de scutire",
              {{"1. Tip asigurat dpdv contract de munca", "b1_1"},
               {"2. Pensionar", "b1_2"},
               {"3. Tip contract de munca dpdv timp de lucru", "b1_3"},
               {"4. Ore norma zilnica contract", "b1_4"},
               {"5. Ore lucrate efectiv in luna", "b1_6"},
               {"6. Ore suspendate in luna", "b1_7"},
               {"7. Din care somaj tehnic in luna beneficiare de scutire", "b1_8"},
               {"8. Total zile lucrate", "b1_15"},
               {"9. Zile somaj tehnic beneficiare de scutire", "b1_9"},
               {"10. Baza de calcul la contributie indiciduala  SOMAJ", "b1_10"},
               {"11. Baza de calcul pentru plata fondului de garantare", "b1_5"}},
              4.4);
    // Runs from 138.4 to 138.4 + 6 + 48.4 = 192.8.
    y = linii(b, y + 1, "B.1.1. Scutiri de plata",
              {{"1. Motiv scutire", "b11_1"},
               {"2. ANGAJATOR Suma pentru care se beneficiaza de scutire SOMAJ", "b11_2"},
               {"3. Angajator suma pentru care se beneficiaza de scutire - SANATATE", "b11_3"},
               {"4. ANGAJATOR Suma pentru care se beneficiaza de scutire- ASIGURARI SOCIALE SI ASIG PT. ACC.MUNCA in cond. normale",
                "b11_41"},
               {"5. ANGAJATOR Suma pentru care se beneficiaza de scutire- ASIGURARI SOCIALE SI ASIG PT. ACC.MUNCA in cond. deosebite",
                "b11_42"},
               {"6. ANGAJATOR Suma pentru care se beneficiaza de scutire- ASIGURARI SOCIALE SI ASIG PT. ACC.MUNCA in cond. speciale",
                "b11_43"},
               {"7. ASIGURAT Suma pentru care se beneficaza de scutire SOMAJ", "b11_5"},
               {"8. ASIGURAT Suma pentru care se beneficaza de scutire -SANATATE", "b11_6"},
               {"9. ASIGURAT Suma pentru care se beneficiaza de scutire- ASIGURARI SOCIALE in conditii normale", "b11_71"},
               {"10. ASIGURAT Suma pentru care se beneficiaza de scutire- ASIGURARI SOCIALE in conditii deosebite", "b11_72"},
               {"11. ASIGURAT Suma pentru care se beneficiaza de scutire- ASIGURARI SOCIALE in conditii speciale", "b11_73"}},
              4.4);
    // The last block ends at 193.8 + 6 + 4 x 4.4 = 217.4, within the band's 270, which itself fits
    // the 277 of the sheet.
    linii(b, y + 1, "B.2. C.N.P.A.S.",
          {{"1. Indicativ conditii speciale", "b2_1"},
           {"2. Zile lucrate in conditii normale", "b2_2"},
           {"3. Zile lucrate in conditii deosebite", "b2_3"},
           {"4. Zile lucrate in conditii speciale", "b2_4"}},
          4.4);
    // The dialog fills the labels with the row's text; five of them print as words, and the
    // person's number comes from the row itself.
    b->beforePrint = [this](Band &, bool &) {
        // The caption is both input and result: the code the dialog put in is replaced by its
        // words, so another person needs the labels filled again before printing.
        for (const char *c : {"asigci", "asigso", "b1_1", "b1_2", "b1_3"})
            if (Label *l = label(QString::fromLatin1(c)))
                l->setCaption(textAnexa12(QString::fromLatin1(c), l->caption()));
        // The current row must belong to the person whose values fill the labels. The label needs
        // no null test because identitate made it above.
        if (extra_dm && extra_dm->tAsiguratb.isActive() && !extra_dm->tAsiguratb.isEmpty())
            label(QStringLiteral("idasig"))->setCaption(extra_dm->tAsiguratb[QStringLiteral("idasig")].asString());
    };
}

// dm has to outlive the page, since the rows are read from its qManevra through the adapter made
// here.
TqPagina6::TqPagina6(Tdm &dm) : Report(QStringLiteral("qPagina6")), m_rows(std::make_unique<DataSetRows>(&dm.qManevra))
{
    setPage(QPageSize::A4, QPageLayout::Portrait);
    setMargins(10, 10, 10, 10);
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPointSizeF(8);
    setDefaultFont(font);
    setPrintIfEmpty(true);
    setRowSource(m_rows.get());
    Band *t = addBand(BandType::Title, QStringLiteral("QRBand1"), 150);
    double y = linii(t, 0, nullptr,
                     {{"5. Venit realizat in conditii normale", "b2_5"},
                      {"6. Venit realizat in conditii deosebite", "b2_6"},
                      {"7. Venit realizat in conditii speciale", "b2_7"}},
                     4.4);
    y = linii(t, y + 1, "B.3. Indemnizatii de asigurari sociale cf. ord. 158/2005 sau prestatii cf. legii 346/2002",
              {{"1. Zile indemnizatii in conditii normale", "b3_1"},
               {"2. Zile indemnizatii in conditii deosebite", "b3_2"},
               {"3. Zile indemnizatii in conditii speciale", "b3_3"},
               {"4. Total zile lucratoare concediu medical (cf. OUG 158/2005)", "b3_4"},
               {"5. Total zile lucratoare concediu medical pentru accidente de munca", "b3_8"},
               {"6. Zile prestatii suportate din FAAMBP", "b3_6"},
               {"7. Zile concediu fara plata indemnizatie pt. cresterea copilului dupa primele 3 nasteri", "b3_5"},
               {"8. Baza calcul CAS aferenta indemnizatiilor (OUG 158/2005) - asigurat", "b3_7"},
               {"9. Suma prestatii de asigurari sociale suportate de angajator (conform legii 346/2002)", "b3_9"},
               {"10. Suma prestatii de angajator (conform (legii 346/2002)", "b3_10"},
               {"11. Total venit asigurat din indemnizatii/prestatii", "b3_11"},
               {"12. Total indemnizatie sanatate suportata de angajator", "b3_12"},
               {"13. Total indemnizatie sanatate suportata din FNUASS", "b3_13"}},
              4.4);
    linii(t, y + 1, "B.4. Centralizator",
          {{"1. Total zilelucrate", "b4_1"},
           {"2. Total zile somaj tehnic beneficar de scutire", "b4_2"},
           {"3. Baza Contributie Individuala SOMAJ", "b4_3"},
           {"4. Contributie Individuala SOMAJ", "b4_4"},
           {"5. Baza Contributie Individuala SANATATE", "b4_5"},
           {"6. Contributie Individuala SANATATE", "b4_6"},
           {"7. Baza Contributie Individuala ASIGURARI SOCIALE plafonata", "b4_7"},
           {"8. Contributie Individuala ASIGURARI SOCIALE", "b4_8"},
           {"9. Baza de calcul pentru contributia la fondul de garantare", "b4_14"}},
          4.4);
    // The person's values from the current row of the section B table.
    onStart = [this](Report &) {
        // Set at the start because these values belong to the person and stay the same over the
        // certificates. Without the data module, or with the table closed or empty, the labels are
        // left as they stand.
        zv::data::Table *b = extra_dm ? &extra_dm->tAsiguratb : nullptr;
        if (!b || !b->isActive() || b->isEmpty())
            return;
        for (const QString &c : coloaneAsiguratb())
            if (Label *l = label(c))
                l->setCaption(b->fieldByName(c).asString());
    };

    // One certificate takes 7 + 21 x 4.8 = 107.8 of the 112. Title and first certificate come to
    // 262, so they share the opening sheet and the next certificate begins another.
    Band *d = addBand(BandType::Detail, QStringLiteral("QRBand2"), 112);
    const char *lines[] = {"1. Seria certificatului de concediu medical",
                           "2. Numarul certificatului de concediu medical",
                           "3. Seria certificatului de concediu medical initial",
                           "4. Numarul certificatului de concediu initial",
                           "5. Data acordarii certificatului medical (zz.ll..aaaa)",
                           "6. Data inceput valabilitate CM",
                           "7. Data incetare valabilitate CM",
                           "8. Codul numeric personal al copilului",
                           "9. Codul indemnizatiri notat pe certificatul de concediu medical",
                           "10. Locul de prescriere a certificatului medical",
                           "11. Cod urgenta medico-chirurgicala",
                           "12. Cod boala infecto-contagioasa grupa A",
                           "13. Numarul avizului medicului expert",
                           "14. Zile prestatii (zile lucratoare) suportate de angajator",
                           "15. Zile prestatii (zile lucratoare) aferente concediului medical",
                           "16. total Zile prestatii (zile lucratoare) aferente concediului medical",
                           "17. Suma venitutilor din ultimele 6 luni",
                           "18. Numar de zile aferente venitutilor din ultimele 6 luni",
                           "19. Media zilnica a bazei de calcul",
                           "20. Indemnizatie sanatate suportata de angajator",
                           "21. Indemnizatie de sanatate suportata din FUNASS"};
    text(d, "h_d", {0, 1, 190, 5}, QStringLiteral("SECTIUNEA D - Concedii medicale conform O.U.G. 158/2005"), 9, true);
    double yd = 7;
    // Unlike in the sections above, the line number is the column number: n = 5 gives the caption
    // lines[4] and the column d_5. A further caption needs this bound raised and a column of that
    // number.
    for (int n = 1; n <= 21; ++n) {
        const QString c = QStringLiteral("d_%1").arg(n);
        d->addShape(QStringLiteral("r_") + c, {0, yd, 190, 4.8}, ShapeKind::Rectangle);
        text(d, QStringLiteral("t_") + c, {1, yd + 0.4, 138, 4.4}, QString::fromLatin1(lines[n - 1]), 7);
        // A field bound to the row's column, not a label, because the value changes from one
        // certificate to the next.
        DataField *f = d->addField(c, {140, yd + 0.4, 49, 4.4}, c);
        f->setAlignment(Qt::AlignRight);
        f->setBold(true);
        yd += 4.8;
    }
}

// The pages are built with the window and live as long as it does, so references handed out by
// qPagina5 and qPagina6 hold until it is destroyed.
TfAnexa12::TfAnexa12(Tdm &dm, QWidget *parent)
    : QDialog(parent), m_dm(dm), m_pagina4(std::make_unique<TqPaginaAsigurati>(true)),
      m_pagina7(std::make_unique<TqPaginaAsigurati>(false)), m_pagina5(std::make_unique<TqPagina5>()),
      m_pagina6(std::make_unique<TqPagina6>(dm))
{
    setObjectName(QStringLiteral("fAnexa12"));
    setWindowTitle(QStringLiteral("Listare anexa 1.2."));
    auto *l = new QVBoxLayout(this);
    JvXPButton1 = new QPushButton(QStringLiteral("&Listare anexa cu salariati cu sectiunea A"), this);
    JvXPButton2 = new QPushButton(QStringLiteral("Listare anexa cu salariati cu sectiunea B"), this);
    JvXPButton3 = new QPushButton(QStringLiteral("Listare anexa cu salariati sectiunea C"), this);
    j2 = new QPushButton(QStringLiteral("Inchide"), this);
    const char *names[] = {"JvXPButton1", "JvXPButton2", "JvXPButton3", "j2"};
    int i = 0;
    // names[] follows the order of this list; the two have to change together.
    for (QPushButton *b : {JvXPButton1, JvXPButton2, JvXPButton3, j2}) {
        b->setObjectName(QString::fromLatin1(names[i++]));
        b->setAutoDefault(false);
        l->addWidget(b);
    }
    // Escape on a listing button goes through eventFilter; the closing button has no filter and
    // leaves the key to QDialog.
    for (QPushButton *b : {JvXPButton1, JvXPButton2, JvXPButton3})
        b->installEventFilter(this);
    // fVextorPreview is looked up at each call, so the preview may be created later than this
    // window; with none, nothing is shown.
    arataRaport = [](Report &r) {
        if (fVextorPreview)
            fVextorPreview->ArataRaport(&r);
    };
    connect(JvXPButton1, &QPushButton::clicked, this, [this] { JvXPButton1Click(); });
    // Tested at the click, because the declaration window sets alegeSalariati after construction;
    // until then the button does nothing.
    connect(JvXPButton2, &QPushButton::clicked, this, [this] {
        if (alegeSalariati)
            alegeSalariati();
    });
    connect(JvXPButton3, &QPushButton::clicked, this, [this] { JvXPButton3Click(); });
    connect(j2, &QPushButton::clicked, this, &QDialog::reject);
}

TfAnexa12::~TfAnexa12() = default;

// Returning true ends the key press here, so neither the button nor QDialog acts on it after the
// window was rejected.
bool TfAnexa12::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
        reject();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

// Section A is read afresh from its work table at each click; the table has to be filled before
// the window opens.
void TfAnexa12::JvXPButton1Click()
{
    // The schema is expected with a closing dot and the reader gets the bare name, "x1." becoming
    // "x1". chopped(1) drops the last character whatever it is, so the dot has to be there.
    m_pagina4->umple(citesteTabelAnexa12(m_dm.db, m_dm.schema.chopped(1), QStringLiteral("asigurata")));
    arataRaport(*m_pagina4);
}

// Follows the same path for section C, with its own page and table.
void TfAnexa12::JvXPButton3Click()
{
    m_pagina7->umple(citesteTabelAnexa12(m_dm.db, m_dm.schema.chopped(1), QStringLiteral("asiguratc")));
    arataRaport(*m_pagina7);
}

} // namespace zv::d112
