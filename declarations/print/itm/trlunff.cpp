/*
 * Lays out the labour inspectorate's commission declaration as a one-page form and fills it for
 * one month. The constructor draws everything once in a single title band, giving the value labels
 * a name and an empty caption. `umple` then finds those labels by name and sets their captions
 * from the numbered fields of the record. It sets each value label anew, blanks included, so the
 * same report can be filled again without traces of the previous month.
 */
#include "trlunff.h"

using namespace zv::report;

namespace zv::declarations {

namespace {

// Adds one label to the band. The name matters for value labels, since `umple` finds them by it;
// the label is returned so that the notes can turn on word wrap.
Label *text(Band *b, const QString &name, const QRectF &g, const QString &caption, double pt = 9, bool bold = false,
            Qt::Alignment align = Qt::AlignLeft)
{
    Label *l = b->addLabel(name, g, caption);
    l->setFontSize(pt);
    l->setBold(bold);
    l->setAlignment(align);
    return l;
}

} // namespace

TrLunff::TrLunff() : Report(QStringLiteral("rLunff"))
{
    // A4 is 210 by 297 mm, so margins of 12 leave 186 by 273. Full-width labels are therefore 186
    // wide, and the band's height of 270 keeps the form on one page.
    setPage(QPageSize::A4, QPageLayout::Portrait);
    setMargins(12, 12, 12, 12);
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPointSizeF(9);
    setDefaultFont(font);
    // The report has no data rows, only its title band, and still has to print.
    setPrintIfEmpty(true);

    Band *t = addBand(BandType::Title, QStringLiteral("QRBand1"), 270);
    text(t, "densus", {0, 0, 95, 5}, QString(), 9, true);
    text(t, "QRLabel1", {0, 5, 95, 4}, QStringLiteral("(denumire angajator)"), 7);
    text(t, "QRLabel2", {0, 10, 95, 4}, QStringLiteral("Nr. ..../data ..........................."));
    text(t, "QRLabel3", {100, 0, 86, 5}, QStringLiteral("Inspectoratul Teritorial de Munca"), 9, true, Qt::AlignRight);
    text(t, "denumire", {100, 5, 86, 5}, QString(), 9, false, Qt::AlignRight);
    text(t, "QRLabel4", {100, 10, 86, 4}, QStringLiteral("Nr_._ . _._._._ . _._ . _._._._._._"), 9, false, Qt::AlignRight);
    text(t, "initiala", {0, 18, 186, 5}, QString(), 9, true, Qt::AlignHCenter);
    text(t, "QRLabel5", {0, 24, 186, 7}, QStringLiteral("DECLARATIE"), 13, true, Qt::AlignHCenter);
    text(t, "QRLabel6", {0, 31, 186, 5}, QStringLiteral("fiscala privind stabilirea comisionului"), 10, true, Qt::AlignHCenter);
    text(t, "luna", {0, 36, 186, 5}, QString(), 10, true, Qt::AlignHCenter);

    text(t, "QRLabel7", {0, 45, 186, 5}, QStringLiteral("A. Date de indentificare ale angajatorului"), 10, true);
    // Each entry gives a printed caption, the name of its value label and the two rectangles (x,
    // y, width, height). A value starts where its caption ends: "Judet" covers 0 to 20 and its
    // value 20 to 70, with the next caption at 72.
    const struct {
        const char *caption, *name;
        QRectF label, value;
    } identity[] = {
        {"Cod de identificare fiscala", "cui", {0, 52, 50, 5}, {50, 52, 136, 5}},
        {"Denumire/     Nume si Prenume", "den", {0, 58, 50, 5}, {50, 58, 136, 5}},
        {"Judet", "judet", {0, 64, 20, 5}, {20, 64, 50, 5}},
        {"Localitate", "localitate", {72, 64, 22, 5}, {94, 64, 60, 5}},
        {"Sector", "sect", {156, 64, 15, 5}, {171, 64, 15, 5}},
        {"Strada", "str", {0, 70, 20, 5}, {20, 70, 70, 5}},
        {"Nr.", "nr", {92, 70, 8, 5}, {100, 70, 14, 5}},
        {"Bl.", "bloc", {116, 70, 8, 5}, {124, 70, 14, 5}},
        {"Sc.", "scara", {140, 70, 8, 5}, {148, 70, 12, 5}},
        {"Ap.", "ap", {162, 70, 8, 5}, {170, 70, 16, 5}},
        {"Cod postal", "codpostal", {0, 76, 20, 5}, {20, 76, 30, 5}},
        {"Tel.", "telefon", {52, 76, 10, 5}, {62, 76, 35, 5}},
        {"E-mail", "email", {99, 76, 14, 5}, {113, 76, 73, 5}},
        {"Banca", "banca", {0, 82, 20, 5}, {20, 82, 70, 5}},
        {"Cont IBAN", "cont", {92, 82, 20, 5}, {112, 82, 74, 5}},
    };
    int k = 0;
    for (const auto &f : identity) {
        // The A in the name keeps these fifteen captions, QRLabelA1 to QRLabelA15, apart from the
        // plain QRLabel numbers used elsewhere in the band.
        text(t, QStringLiteral("QRLabelA%1").arg(++k), f.label, QString::fromLatin1(f.caption));
        text(t, QString::fromLatin1(f.name), f.value, QString(), 9, true);
    }

    text(t, "QRLabel8", {0, 92, 186, 5}, QStringLiteral("B. Date privind comisionul datorat:"), 10, true);
    text(t, "QRLabel9", {140, 92, 46, 5}, QStringLiteral(" - lei (RON) -"), 9, false, Qt::AlignRight);
    t->addShape("QRShape1", {0, 98, 186, 30}, ShapeKind::Rectangle);
    text(t, "lunajos", {2, 99, 60, 5}, QString(), 9, true);
    text(t, "QRLabel10", {2, 105, 40, 5}, QStringLiteral("Nr. salariati*"));
    text(t, "QRLabel11", {45, 105, 60, 5}, QStringLiteral("Fond lunar de salarii realizat**"));
    text(t, "QRLabel12", {110, 105, 40, 5}, QStringLiteral("Procent comision"));
    text(t, "QRLabel13", {112, 110, 15, 5}, QStringLiteral("0,75%"));
    text(t, "QRLabel14", {132, 110, 15, 5}, QStringLiteral("0,25%"));
    // The marks stand under the two rates: x 116 falls within the 0,75% caption (112 to 127) and x
    // 136 within the 0,25% one (132 to 147).
    text(t, "c75", {116, 115, 6, 5}, QString(), 10, true);
    text(t, "c25", {136, 115, 6, 5}, QString(), 10, true);
    text(t, "QRLabel15", {2, 110, 10, 5}, QStringLiteral("1"));
    text(t, "QRLabel16", {45, 110, 10, 5}, QStringLiteral("2"));
    text(t, "QRLabel17", {155, 110, 10, 5}, QStringLiteral("3"));
    text(t, "nrsal", {2, 115, 40, 5}, QString(), 9, true);
    text(t, "fondlunsal", {45, 115, 60, 5}, QString(), 9, true);
    text(t, "QRLabel18", {155, 100, 30, 5}, QStringLiteral("Comision"));

    text(t, "QRLabel19", {2, 132, 120, 5}, QStringLiteral("a. Datorat"));
    // The three sums share the same right edge, 130 + 50 = 180, so that their digits line up.
    text(t, "comdat", {130, 132, 50, 5}, QString(), 9, true, Qt::AlignRight);
    text(t, "QRLabel20", {2, 138, 120, 5}, QStringLiteral("b. Din care achitat"));
    text(t, "comac", {130, 138, 50, 5}, QString(), 9, true, Qt::AlignRight);
    text(t, "QRLabel21", {2, 144, 125, 5}, QStringLiteral("c. Diferenta de plata/de recuperat de catre angajator, (a-b)"));
    text(t, "comdat_comac", {130, 144, 50, 5}, QString(), 9, true, Qt::AlignRight);

    text(t, "QRLabel22", {0, 154, 40, 5}, QStringLiteral("Numele"));
    text(t, "numerep", {40, 154, 80, 5}, QString(), 9, true);
    text(t, "QRLabel23", {0, 160, 40, 5}, QStringLiteral("Prenumele"));
    text(t, "prenumerep", {40, 160, 80, 5}, QString(), 9, true);
    text(t, "QRLabel24", {0, 166, 40, 5}, QStringLiteral("Functia / Calitatea"));
    text(t, "funcrep", {40, 166, 80, 5}, QString(), 9, true);
    text(t, "QRLabel25", {0, 172, 40, 5}, QStringLiteral("Stare de faliment: "));
    text(t, "fal", {40, 172, 20, 5}, QString(), 9, true);
    text(t, "QRLabel26", {0, 180, 80, 5}, QStringLiteral("Data ................."));
    text(t, "QRLabel27", {110, 180, 76, 5}, QStringLiteral("Semnatura si stampila "), 9, false, Qt::AlignRight);

    const char *notes[] = {
        "*se completeaza cu numarul de salariati ai angajatorului ale caror contracte individuale de munca sunt in vigoare in "
        "ultima zi a lunii pentru care se depune declaratia fiscala. Numarul de salariati va cuprinde si salariatii ale caror "
        "contracte individuale de munca sunt suspendate in ultima zi a lunii pentru care se depune declaratia fiscala.",
        "** se completeaza cu suma reprezentand cheltuiala cu salariile din luna pentru care se depune declaratia, inclusiv "
        "concediile medicale platite din fondul de salarii al angajatorului, astfel cum rezulta din statul de plata al "
        "acestuia.",
        "          Prezenta declaratie constituie titlu de creanta si instiintare de plata de la data "
        "depunerii/transmiterii la inspectoratul teritorial de munca, in conditiile legii.",
        "          Prezenta declaratie devine titlu executoriu in conditiile legii.",
        "          Sub sanctiunile aplicate falsului in declaratii declar ca am examinat aceasta declaratie si in conformitate "
        "cu informatiile furnizate, o declar corecta si completa.",
    };
    // Five notes, 14 high and 15 apart, start at 192, 207, 222, 237 and 252; the last ends at 266,
    // within the band's 270. A sixth would end at 281 and need a taller band, which the page
    // cannot hold.
    double y = 192;
    int n = 0;
    for (const char *note : notes) {
        Label *l = text(t, QStringLiteral("nota%1").arg(++n), {0, y, 186, 14}, QString::fromLatin1(note), 8);
        l->setWordWrap(true);
        y += 15;
    }
}

// Month name, year and county come from the caller, the rest from the record. A zero or empty
// field 20 prints "Initiala", another number "Rectificativa". Line c is field 24 less field 25:
// 1200 due and 1500 paid print -300, an amount to recover.
void TrLunff::umple(const VerificareItm &r, const QString &judet, const QString &numeLuna, int anul)
{
    // Field numbers count from 1, so field(20) reads index 19. A number past the end of the list
    // gives an empty text, which prints blank or counts as 0.
    const auto field = [&r](int n) { return r.campuri.value(n - 1); };
    // The label is used as soon as it is found, so a name here has to match one given in the
    // constructor exactly; renaming a label means changing both places.
    const auto set = [this](const char *name, const QString &caption) { label(QString::fromLatin1(name))->setCaption(caption); };
    // Fields 4 and 6 are numeric codes turned into the texts around the name in field 5. The
    // result serves both the heading and section A.
    const QString full = prefixItm(field(4).toInt()) + field(5) + sufixItm(field(6).toInt());
    set("densus", full);
    set("den", full);
    set("denumire", judet);
    set("judet", judet);
    set("initiala", field(20).toInt() == 0 ? QStringLiteral("Initiala") : QStringLiteral("Rectificativa"));
    set("luna", QStringLiteral("luna ") + numeLuna + QStringLiteral(" anul ") + QString::number(anul));
    set("lunajos", numeLuna + QLatin1Char(' ') + QString::number(anul));
    set("cui", field(3));
    // Field 9, the sector, is left out of this list because it has a rule of its own below: 0, or
    // a text that is no number, prints as blank.
    const std::pair<const char *, int> address[] = {{"localitate", 8}, {"str", 10}, {"nr", 11}, {"bloc", 12}, {"scara", 13},
                                                     {"ap", 14}, {"codpostal", 15}, {"telefon", 16}, {"email", 17},
                                                     {"banca", 18}, {"cont", 19}};
    for (const auto &[name, n] : address)
        set(name, field(n));
    set("sect", field(9).toInt() != 0 ? field(9) : QString());
    // Exactly one rate gets the X: 0,25% for a nonzero field 21, 0,75% for zero or an empty field.
    // The other mark is blanked, so an earlier fill leaves nothing behind.
    const bool rate25 = field(21).toInt() != 0;
    set("c75", rate25 ? QString() : QStringLiteral("X"));
    set("c25", rate25 ? QStringLiteral("X") : QString());
    set("nrsal", field(22));
    set("fondlunsal", field(23));
    set("comdat", field(24));
    set("comac", field(25));
    set("comdat_comac", QString::number(field(24).toLongLong() - field(25).toLongLong()));
    set("numerep", field(28).toUpper());
    set("prenumerep", field(29).toUpper());
    set("funcrep", field(30).toUpper());
    set("fal", QStringLiteral("Nu"));
}

} // namespace zv::declarations
