/*
 * Builds the three printed pages of annex 1.1 as report layouts and fills them with figures. Each
 * constructor draws fixed captions and blank value labels from top to bottom with one layout
 * cursor; umple later writes the values. On the first two pages a value finds its place by number:
 * the label named l13 takes the entry with key 13, so the numbers given in the constructors must
 * agree with the keys of the Anexa11 maps. The third page has fixed zeros, one named sum and a
 * detail band repeated for each secondary office.
 */
#include "qanexa11.h"

#include <band.h>
#include <reportitem.h>

using namespace zv::report;

namespace zv::d112 {

namespace {

// Equals the A4 width of 210 less the two 10 mm margins set in pagina(); a change to the margins
// must be carried over here.
constexpr double latime = 190; // the printable width, mm
// Height of one text row in mm and the cursor's step; table heads take twice this so that their
// captions can wrap.
constexpr double inaltime = 4.2;

/// Lays out captions and value labels from top to bottom in the title band.
class Asezare {
public:
    // Starts at the top of the band. The cursor only places labels on it, so the object is needed
    // just while a constructor runs.
    explicit Asezare(Band *b) : m_b(b) {}

    // The step is 5.7 mm whatever the font size: a 5.2 mm box and a 0.5 mm gap. A much larger font
    // would need a taller box.
    void titlu(const QString &text, double pt = 9)
    {
        Label *l = m_b->addLabel(nume(), {0, m_y, latime, inaltime + 1}, text);
        l->setBold(true);
        l->setFontSize(pt);
        m_y += inaltime + 1.5;
    }
    /// A caption with one value at the right.
    void rand(const QString &text, int eticheta)
    {
        // The caption ends at 158 mm and the value box covers 160 to 190, which leaves a 2 mm gap.
        Label *c = m_b->addLabel(nume(), {0, m_y, latime - 32, inaltime}, text);
        c->setFontSize(7);
        // Must come before the cursor moves, since valoare() places the label at the current row.
        valoare(eticheta, latime - 30, 30);
        m_y += inaltime;
    }
    /// A table: the column heads, then per row its caption and its labels (0: empty cell).
    void tabel(const QString &capRand, const QStringList &coloane, const std::vector<std::pair<QString, std::vector<int>>> &randuri)
    {
        // Columns share the 130 mm right of the row captions. Four columns get 32.5 mm each, so
        // they start at 60, 92.5, 125 and 157.5. The column list must not be empty, because its
        // size is the divisor.
        const double lc = (latime - 60) / coloane.size();
        Label *h = m_b->addLabel(nume(), {0, m_y, 58, 2 * inaltime}, capRand);
        h->setFontSize(6);
        h->setBold(true);
        for (int i = 0; i < coloane.size(); ++i) {
            Label *c = m_b->addLabel(nume(), {60 + i * lc, m_y, lc - 1, 2 * inaltime}, coloane[i]);
            c->setFontSize(6);
            c->setBold(true);
            c->setWordWrap(true);
        }
        // The heads are two rows high, so the body starts 8.4 mm lower.
        m_y += 2 * inaltime;
        for (const auto &[text, etichete] : randuri) {
            Label *c = m_b->addLabel(nume(), {0, m_y, 58, inaltime}, text);
            c->setFontSize(7);
            // The position in the list is the column, which is why an empty cell needs its 0 as a
            // placeholder: {0, 0, 13, 18} puts 13 in the third column. A row must not list more
            // numbers than there are columns, or its cells run past the right edge.
            for (int i = 0; i < int(etichete.size()); ++i)
                if (etichete[i] > 0)
                    valoare(etichete[i], 60 + i * lc, lc - 1);
            m_y += inaltime;
        }
    }
    /// A fixed figure "0" at the right of a caption.
    void zero(const QString &text)
    {
        // The value gets a generated name instead of an l number, so filling a page does not
        // change it.
        Label *c = m_b->addLabel(nume(), {0, m_y, latime - 32, inaltime}, text);
        c->setFontSize(7);
        Label *v = m_b->addLabel(nume(), {latime - 30, m_y, 30, inaltime}, QStringLiteral("0"));
        v->setFontSize(7);
        v->setAlignment(Qt::AlignRight);
        m_y += inaltime;
    }
    /// A caption whose box stays empty.
    void gol(const QString &text)
    {
        // Takes up a row without creating a value label, so the rows below keep their places and
        // no number is used.
        Label *c = m_b->addLabel(nume(), {0, m_y, latime - 32, inaltime}, text);
        c->setFontSize(7);
        m_y += inaltime;
    }
    // Also used to step over a row whose labels were put on the band directly.
    void spatiu(double mm = 1.5) { m_y += mm; }
    double y() const { return m_y; }

private:
    // Names the label after its number, which is how umplePagina() finds it again. It leaves the
    // cursor alone so that several cells can share a row; the caller moves down. The caption is a
    // space until the page is filled.
    void valoare(int eticheta, double x, double w)
    {
        Label *v = m_b->addLabel(QStringLiteral("l%1").arg(eticheta), {x, m_y, w, inaltime}, QStringLiteral(" "));
        v->setFontSize(7);
        v->setBold(true);
        v->setAlignment(Qt::AlignRight);
    }
    // Counts from QRLabel1 within one layout object. The prefix differs from the l of the value
    // labels, so captions and values cannot share a name.
    QString nume() { return QStringLiteral("QRLabel%1").arg(++m_contor); }
    Band *m_b;
    double m_y = 0;
    int m_contor = 0;
};

void pagina(Report &r)
{
    r.setPage(QPageSize::A4, QPageLayout::Portrait);
    r.setMargins(10, 10, 10, 10);
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPointSizeF(7);
    r.setDefaultFont(font);
    // The first two pages set no row source, and the third may have no secondary offices; they
    // must print all the same.
    r.setPrintIfEmpty(true);
}

// `ultima` is the highest label number on the page. It has to grow with the layout, or the labels
// above it are not blanked between two fills.
void umplePagina(Report &r, int ultima, const QMap<int, QString> &valori)
{
    // Blanking comes first so that a figure from an earlier fill does not remain when the new map
    // lacks its key.
    r.forNumbered(QStringLiteral("l"), 1, ultima, [](Item &i, int) {
        if (auto *l = dynamic_cast<Label *>(&i))
            l->setCaption(QStringLiteral(" "));
    });
    // A key without a label is skipped. On page 1, for example, the layout has no label 33.
    for (auto it = valori.cbegin(); it != valori.cend(); ++it)
        if (Label *l = r.label(QStringLiteral("l%1").arg(it.key())))
            l->setCaption(it.value());
}

} // namespace

TqPagina1::TqPagina1() : Report(QStringLiteral("qPagina1"))
{
    pagina(*this);
    // The whole page is one title band. The layout below ends at about 194 mm, so there is room
    // left in the 270 mm, which in turn fits the 277 mm between the margins.
    Band *t = addBand(BandType::Title, QStringLiteral("QRBand1"), 270);
    Asezare a(t);
    a.titlu(QStringLiteral("Anexa nr. 1.1 - Angajator"), 11);
    a.titlu(QStringLiteral("SECTIUNEA A - ALTE DATE DE IDENTIFICARE A PLATITORULUI"));
    a.rand(QStringLiteral("Nr. ordine registru comertului"), 1);
    a.rand(QStringLiteral("Cod CAEN"), 2);
    a.rand(QStringLiteral("Adresa sediu social"), 3);
    a.rand(QStringLiteral("Telefon"), 4);
    a.gol(QStringLiteral("Fax")); // no value for the fax: its box stays empty
    a.rand(QStringLiteral("E-mail"), 6);
    a.rand(QStringLiteral("Casa de asigurari de sanatate angajator"), 7);
    // Label numbers follow the data, not the printed order: 5 stands between 7 and 8. Renumbering
    // by position would put values under the wrong captions.
    a.rand(QStringLiteral("Tarif de risc"), 5);
    a.rand(QStringLiteral("Datoreaza contributii accidente de munca D/N"), 8);
    a.spatiu();
    a.titlu(QStringLiteral("SECTIUNEA B - Indicatori statistici"));
    a.rand(QStringLiteral("1. Numar de asigurati somaj"), 9);
    a.rand(QStringLiteral("2. Numar de asigurati concedii si indemnizatii"), 10);
    a.rand(QStringLiteral("3. Numar de asigurati pentru case se datoreaza CAS"), 11);
    a.rand(QStringLiteral("4. Total fond de salarii brute"), 12);
    a.spatiu();
    a.titlu(QStringLiteral("SECTIUNEA C"));
    a.titlu(QStringLiteral("C.1. Conditii de munca"), 8);
    // Numbers run down the columns: 13 to 16, 17 to 20, 21 to 24. The last column has a value just
    // in the total row, label 25.
    a.tabel(QStringLiteral("Conditii de munca"),
            {QStringLiteral("Total venit realizat"), QStringLiteral("Total baza de calc. a contrib la BASS (oug 158.2005)"),
             QStringLiteral("Scutiri angajator"), QStringLiteral("Contributie CAS - angajator")},
            {{QStringLiteral("1 normale"), {13, 17, 21, 0}},
             {QStringLiteral("2 deosebite"), {14, 18, 22, 0}},
             {QStringLiteral("3 speciale"), {15, 19, 23, 0}},
             {QStringLiteral("4 Total"), {16, 20, 24, 25}}});
    a.rand(QStringLiteral("5 Baza de calcul punctaj somaj tehnic beneficiar de scutire"), 26);
    a.rand(QStringLiteral("6 Total suma de recuperat de angajator de la BASS, aferenta lunii de raportare"), 27);
    a.rand(QStringLiteral("7 Total suma de recuperat de angajator de la FAMBP, aferenta lunii de raportare"), 28);
    a.spatiu();
    a.titlu(QStringLiteral("C.2. Indemnizatii sanatate (conform OG 158/2005)"), 8);
    // Six columns of about 21.7 mm. The employer's columns c and e are filled for the first row
    // alone, and the total row shows just column f, label 52.
    a.tabel(QStringLiteral("Tip indemnizatie"),
            {QStringLiteral("a Nr. cazuri"), QStringLiteral("b Total zile prestatii"),
             QStringLiteral("c Zile prestatii suportate de angajator"), QStringLiteral("d Zile prestatii suportate din FNUASS"),
             QStringLiteral("e Suma suportata de angajator"), QStringLiteral("f Suma suportata din FNUASS")},
            {{QStringLiteral("1 Incapacitate temporara de munca"), {29, 35, 40, 41, 46, 47}},
             {QStringLiteral("2 Prevenire imbolnavire"), {30, 36, 0, 42, 0, 48}},
             {QStringLiteral("3 Sarcina si lauzie"), {31, 37, 0, 43, 0, 49}},
             {QStringLiteral("4 Ingrijire copil bolnav"), {32, 38, 0, 44, 0, 50}},
             {QStringLiteral("5 Risc maternal"), {34, 39, 0, 45, 0, 51}},
             {QStringLiteral("6 Total"), {0, 0, 0, 0, 0, 52}}});
    a.rand(QStringLiteral("7 Total contrib. pt. concedii si indemnizatii, calc. la fond de salarii"), 53);
    a.rand(QStringLiteral("8 Total contrib. pt. concedii si indemnizatii datorate pentru indemnizatiile suportate din "
                          "FAAMBP"),
           54);
    a.rand(QStringLiteral("9 Total contributii pentru concedii si indemnizatii"), 55);
    a.rand(QStringLiteral("10 Total cuantum prestatii de suportat din bugetul FNUASS pt. concedii si indemnizatii"), 56);
    a.rand(QStringLiteral("11 Total suma recuperata de angajator din contributia lunii curente"), 57);
    a.rand(QStringLiteral("12 Total suma de virat la FNUASS din concedii si indemnizatii"), 58);
    a.rand(QStringLiteral("13 Total suma ramasa de recuperat de la FNUASS pentru concedii si indemnizatii"), 59);
}

// 59 is the highest number laid out in the constructor above.
void TqPagina1::umple(const Anexa11 &a) { umplePagina(*this, 59, a.pagina1); }

// Same scheme as page 1, but numbering starts again at 1 and the values come from their own map,
// pagina2. The layout ends at about 207 mm of the 270.
TqPagina2::TqPagina2() : Report(QStringLiteral("qPagina2"))
{
    pagina(*this);
    Band *t = addBand(BandType::Title, QStringLiteral("QRBand1"), 270);
    Asezare a(t);
    a.titlu(QStringLiteral("C.3. Indemnizatii pentru accidente de munca si boli profesionale"), 8);
    // The total row has figures for the two amount columns only, 13 and 18; cases and days stay
    // empty.
    a.tabel(QStringLiteral("Tip indemnizatie"),
            {QStringLiteral("a Numar cazuri"), QStringLiteral("b Zile prestatii"),
             QStringLiteral("c Suma totala accidente de munca"), QStringLiteral("d Suma suportata de FAAMBP")},
            {{QStringLiteral("1 Incapacitate temporara de munca"), {1, 5, 9, 14}},
             {QStringLiteral("2 Trecere temp. la alt loc de munca"), {2, 6, 10, 15}},
             {QStringLiteral("3 Reducere timpului  de munca"), {3, 7, 11, 16}},
             {QStringLiteral("4 Cursul de calif si rec. profesionala"), {4, 8, 12, 17}},
             {QStringLiteral("5 Total"), {0, 0, 13, 18}}});
    a.titlu(QStringLiteral("Ajutoare de deces"), 8);
    a.rand(QStringLiteral("Numar cazuri"), 19);
    a.rand(QStringLiteral("Suma"), 20);
    a.spatiu();
    a.titlu(QStringLiteral("C.4. Suma scutita din contributia angajatorului potrivit prevederilor legale in vigoare"), 8);
    a.rand(QStringLiteral("Suma"), 21);
    a.spatiu();
    a.titlu(QStringLiteral("C.5. Subventii/ scutiri. reduceri (fara  OUG 13/2010)"), 8);
    // The order matters: the position in this array decides the printed number and both label
    // numbers of the row.
    const QString subventii[] = {
        QStringLiteral("Subventii  conform art.80 din Legea nr.76/2002,cu modificarile  si completarile ulterioare"),
        QStringLiteral("Scutire de la plata contributiei  datorate  de angajator, conform  art.80  din Legea  nr.76/2002 , "
                       "cu modificarile si completarile ulterioare"),
        QStringLiteral("Subventii   conform art.85 din Legea nr.76/2002, cu modificarile si completarile ulterioare"),
        QStringLiteral("Scutire de la plata contributiei datorate de angajator, conform art.85 alin.(1) din Legea "
                       "nr.76/2002, cu modificarile si completarile ulterioare"),
        QStringLiteral("Subventi conform art7.alin.(3) din OUG 58/2001 , cu modificarile si completarile ulterioare"),
        QStringLiteral("Subventii in baza legii nr.116/2002 si a Normelor  metotologice aprobate prin Hotararea "
                       "Guvernului nr.149/2002"),
        QStringLiteral("Reduceri ale contributiei  datorate de angajator , conform art.93 si art. 94 din Legea nr 76/2002 , "
                       "cu modificarile si completarile"),
        QStringLiteral("Subventii conform art.17 alin.(1) lit.a) din Legea 179/2005"),
        QStringLiteral("Subventii conform art.17 alin.(1) lit b)  din Legea 279/2005"),
        QStringLiteral("Subventii conform art.1 din Legea nr. 72/2007")};
    std::vector<std::pair<QString, std::vector<int>>> randuri;
    // Row k takes labels 21 + k and 31 + k: the first row gets 22 and 32, the tenth 31 and 41,
    // just before 42 used below. The bound must match the length of the array.
    for (int k = 1; k <= 10; ++k)
        randuri.push_back({QStringLiteral("%1 ").arg(k) + subventii[k - 1], {21 + k, 31 + k}});
    a.tabel(QStringLiteral("Nr.crt Subventie/scutire/reducere"),
            {QStringLiteral("Suma de recuperat din contr. dat"), QStringLiteral("Suma de restituit de la AJOFM")}, randuri);
    a.spatiu();
    a.titlu(QStringLiteral("C.6. Contributie somaj datorata de angajator"), 8);
    // The numbers of C.6 and C.7 interleave: bases are 42 and 43, contributions 44 and 45.
    a.rand(QStringLiteral("Baza de calcul"), 42);
    a.rand(QStringLiteral("Contributie"), 44);
    a.titlu(QStringLiteral("C.7. Contributie fond de garantare datorata de angajator"), 8);
    a.rand(QStringLiteral("Baza de calcul"), 43);
    a.rand(QStringLiteral("Contributie"), 45);
    a.spatiu();
    a.titlu(QStringLiteral("Se completeaza numai de institutii asimilate angajatorilor"), 7);
    a.titlu(QStringLiteral("SECTIUNEA D"));
    a.titlu(QStringLiteral("Indicatori statistici"), 8);
    a.rand(QStringLiteral("1.Numar de asigurati somaj"), 46);
    a.rand(QStringLiteral("2.Numar de asigurati (concedii si indemnizatii)"), 47);
    a.rand(QStringLiteral("3.Numar de asigurati pentru care angajatorul datoreaza CAS"), 48);
    a.rand(QStringLiteral("4.Total indemnizatii (somaj)"), 49);
    a.titlu(QStringLiteral("SECTIUNEA E"));
    a.titlu(QStringLiteral("E.1 Conditii de munca"), 8);
    a.tabel(QStringLiteral("Conditii de munca"),
            {QStringLiteral("Total ven. realizat"),
             QStringLiteral("Total baza calc. a contr. la bass  aferente indemn cg. OUG. 158/2005"),
             QStringLiteral("Contributie CAS - angajator")},
            {{QStringLiteral("normale"), {50, 51, 52}}});
}

// 52 is the last label of table E.1, the highest number on this page.
void TqPagina2::umple(const Anexa11 &a) { umplePagina(*this, 52, a.pagina2); }

TqPagina3::TqPagina3() : Report(QStringLiteral("qPagina3"))
{
    pagina(*this);
    // The field order is the order in which umple() passes the values of a row, and the detail
    // band refers to these names.
    rows.setFields({{"nr"}, {"codfiscal"}, {"impozit"}});
    // The report is given the address of the page's own `rows`, so umple() refills that same
    // object instead of replacing it.
    setRowSource(&rows);
    Band *t = addBand(BandType::Title, QStringLiteral("QRBand1"), 160);
    Asezare a(t);
    a.titlu(QStringLiteral("E.2 Indemnizatii sanatate (conform OG 158/2005)"), 8);
    // These rows, like those of E.3 and the death grants below, print a constant 0; umple() does
    // not touch them.
    for (const char *r : {"Incapacitate temporara de munca", "Prevenire imbolnavire", "Sarcina si lauzie",
                          "Ingrijire copil bolnav", "Risc maternal", "Total",
                          "Total contrib. pt. concedii si indemnizatii, calc. la fond de salarii",
                          "Total contrib. pt. concedii si indemnizatii datorate pentru indemnizatiile suportate din FAAMBP",
                          "Total contributii pentru concedii si indemnizatii",
                          "Total cuantum prestatii de suportat din bugetul FNUASS pt. concedii si indemnizatii",
                          "Total suma recuperata de angajator din contributia lunii curente",
                          "Total suma de virat la FNUASS din concedii si indemnizatii",
                          "Total suma ramansa de recuperat de la FNUASS pentru concedii si indemnizatii"})
        a.zero(QString::fromLatin1(r));
    a.titlu(QStringLiteral("E.3 Indemnizatii pentru accidente de munca si boli profesionale"), 8);
    for (const char *r : {"Incapacitate temporara de munca", "Trecere temp. la alt loc de munca",
                          "Reducere timpului  de munca", "Cursul de calif si rec. profesionala", "Total"})
        a.zero(QString::fromLatin1(r));
    a.titlu(QStringLiteral("Ajutoare de deces"), 8);
    a.zero(QStringLiteral("Numar cazuri"));
    a.zero(QStringLiteral("Suma"));
    a.spatiu();
    a.titlu(QStringLiteral("SECTIUNEA F - Impozit pe venitul din salarii, defalcat pe sediul principal si sediile "
                           "secundare"));
    a.titlu(QStringLiteral("F.1. - Sediul principal"), 8);
    // Placed on the band directly, at the cursor's height, because the value beside it needs a
    // fixed name instead of an l number.
    Label *s = t->addLabel(QStringLiteral("QRLabelSuma"), {0, a.y(), 100, inaltime}, QStringLiteral("Suma de plata"));
    s->setFontSize(7);
    // umple() looks this label up by name. The generated names on this page stop at QRLabel46, so
    // the two do not collide.
    Label *v = t->addLabel(QStringLiteral("QRLabel106"), {latime - 30, a.y(), 30, inaltime}, QStringLiteral(" "));
    v->setFontSize(7);
    v->setBold(true);
    v->setAlignment(Qt::AlignRight);
    // The two labels above did not move the cursor; without this step the next title would print
    // over them.
    a.spatiu(inaltime + 1);
    a.titlu(QStringLiteral("F.2. - Sedii secundare (optional)"), 8);
    // The widths and positions repeat those of the detail fields below, so heads and columns line
    // up. The numbers are written as doubles because the elements of the list must all have the
    // same tuple type.
    for (const auto &[x, w, text] : {std::tuple{0.0, 15.0, "Nr.crt"},
                                     std::tuple{16.0, 120.0, "Cod de inregistrare fiscala sediu secundar"},
                                     std::tuple{latime - 30, 30.0, "Suma de plata"}}) {
        // The whole part of the position makes the names distinct: cap0, cap16 and cap160.
        Label *h = t->addLabel(QStringLiteral("cap%1").arg(int(x)), {x, a.y(), w, inaltime}, QString::fromLatin1(text));
        h->setFontSize(7);
        h->setBold(true);
    }
    // Cuts the provisional 160 mm to the height used, about 130 mm, so that the office rows start
    // right below their heads.
    t->setHeight(a.y() + inaltime + 1);
    // Printed once for each row of `rows`, one text row high.
    Band *d = addBand(BandType::Detail, QStringLiteral("QRBand2"), inaltime);
    d->addField(QStringLiteral("nr"), {0, 0, 15, inaltime}, QStringLiteral("nr"));
    d->addField(QStringLiteral("codfiscal"), {16, 0, 120, inaltime}, QStringLiteral("codfiscal"));
    d->addField(QStringLiteral("impozit"), {latime - 30, 0, 30, inaltime}, QStringLiteral("impozit"))
        ->setAlignment(Qt::AlignRight);
}

// Relies on the names given in the constructor: the lookups are used without a null check, so
// renaming a label or band there must be repeated here.
void TqPagina3::umple(const Anexa11 &a, const std::vector<SediuSecundar> &sedii)
{
    // `a.f1` switches the main office's sum and the office rows together. The captions and column
    // heads stay in either case.
    label(QStringLiteral("QRLabel106"))->setEnabled(a.f1);
    // An empty sum becomes a space, the same blank that the constructor sets.
    label(QStringLiteral("QRLabel106"))->setCaption(a.f1Suma.isEmpty() ? QStringLiteral(" ") : a.f1Suma);
    band(QStringLiteral("QRBand2"))->setEnabled(a.f1);
    // Drops the rows of an earlier fill, so the page can be filled again without repeating
    // offices.
    rows.clearRows();
    int nr = 1;
    // Offices are numbered from 1 in the order given. The rows are loaded even when `a.f1` is off;
    // the disabled band then keeps them off the page.
    for (const SediuSecundar &s : sedii)
        rows.addRow({nr++, s.codfiscal, s.impozit.toString()});
    // Opened after loading, also when there are no offices.
    rows.setOpen(true);
}

} // namespace zv::d112
