/*
 * Builds the insured persons' part of the declaration from pay rows, sick-leave certificates and
 * conventions. Each pay row adds to the running totals, finds or creates its person by CNP, and
 * then goes to section C for type 19, to the short section A, or to sections B and D. The document
 * doubles as working memory: a further row turns a person's A into B sections and adds to the B2
 * and B4 already written. Conventions follow, the section B totals are read back from the finished
 * persons, and a last pass refuses negative values and sorts the sections.
 */
#include "generator.h"

#include "textascii.h"

#include <contributiiconventie.h>
#include <define.h>
#include <fondgarantare.h>
#include <numefirma.h>
#include <rotunjire.h>

#include <QSet>

#include <algorithm>

namespace zv::d112 {

namespace {

/// A person's name goes into the declaration only without control characters (which no XML
/// file may hold): otherwise the run stops naming the person, whatever the source of the row.
void faraCaractereDeControl(const QString &nume, const QString &prenume, const QString &cnp)
{
    for (const QString &t : {nume, prenume})
        for (QChar c : t)
            if (c.unicode() < 0x20 || c.unicode() == 0x7f) {
                // The message shows each control character as a question mark, because the user
                // could not see it otherwise: a tab between Ion and Pop reads Ion?Pop.
                QString vizibil = nume + QLatin1Char(' ') + prenume;
                for (QChar &v : vizibil)
                    if (v.unicode() < 0x20 || v.unicode() == 0x7f)
                        v = QLatin1Char('?');
                throw RunOprit(QStringLiteral("Numele persoanei %1 (CNP %2) contine caractere de control (invizibile), pe care "
                                              "declaratia nu le poate cuprinde: corectati-l in fisa personalului, apoi "
                                              "generati din nou declaratia.")
                                   .arg(vizibil, cnp));
            }
}

using zv::rtl::RoundingMode;

// Powers up to 10^18 fit in 64 bits, so the scale passed in must not exceed 18. An exponent of 0
// or less gives 1.
std::int64_t pow10(int n)
{
    std::int64_t p = 1;
    while (n-- > 0)
        p *= 10;
    return p;
}

/// x truncated toward zero.
Decimal trunc0(const Decimal &x)
{
    if (x.scale() == 0)
        return x;
    // Integer division drops the fraction toward zero for both signs: 2.75 is 275 at scale 2 and
    // 275 / 100 is 2, while -2.7 is -27 / 10, which is -2.
    return Decimal(static_cast<long long>(x.mantissa() / pow10(x.scale())));
}

/// x + 0.5 truncated toward zero.
Decimal rnd(const Decimal &x) { return zv::core::roundHalfUpByTrunc(x); }

// There is no guard for a zero divisor here. randSalarizare stops the run on 0 hours per day and
// on 0 working days before the sections divide by either.
Decimal imp(const Decimal &a, const Decimal &b) { return a.divide(b, 12); }

Decimal minim(const Decimal &a, const Decimal &b) { return a < b ? a : b; }

/// A whole amount as the file writes it.
TextIntreg w(const Decimal &v) { return TextIntreg(v.round(0, RoundingMode::HalfEven).mantissa()); }

/// A decimal value without trailing zeros, "." as separator.
QString textZecimal(const Decimal &v)
{
    // Zeros are cut only behind a decimal point, so 100 stays 100 while 12.50 becomes 12.5 and
    // 3.00 becomes 3. The test for "-0" has to follow the cutting, since "-0.00" takes that form
    // only then.
    QString s = v.toString();
    if (s.contains(QLatin1Char('.'))) {
        while (s.endsWith(QLatin1Char('0')))
            s.chop(1);
        if (s.endsWith(QLatin1Char('.')))
            s.chop(1);
    }
    if (s == QLatin1String("-0"))
        s = QStringLiteral("0");
    return s;
}

/// An attribute read back as a number; 0 when absent or empty.
Decimal numar(const Element &e, const char *name)
{
    // The direct reading of the stored bytes is tried first; a text it does not accept goes
    // through the general conversion below, which also handles blanks around the number.
    if (const auto v = e.attrUtf8(name))
        if (const auto d = decimalAscii(*v))
            return *d;
    const QString t = e.attr(name).trimmed();
    if (t.isEmpty())
        return Decimal(0);
    return Decimal::fromString(t);
}

// Compares the contract's hours per day, rounded to a whole number, with the full norm: 8 of 8
// gives N, 7.6 of 8 also gives N, and 4 of 8 gives P4. Anything below one hour is P1, because
// rounding could otherwise produce P0. The rounding is half to even, so 2.5 hours give P2.
QString contract(const Rand &r)
{
    const Decimal orepezi = r.decimal("orepezi");
    if (orepezi.round(0, RoundingMode::HalfEven) == r.whole("orenorma"))
        return QStringLiteral("N");
    if (orepezi < Decimal(1))
        return QStringLiteral("P1");
    return QStringLiteral("P%1").arg(w(orepezi));
}

/// Only digits, from `minim` to `maxim` of them.
bool cifre(const QString &t, int minim, int maxim)
{
    if (t.size() < minim || t.size() > maxim)
        return false;
    for (const QChar c : t)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

} // namespace

// Length and digits are tested first, so the check-digit function is asked only about a text of
// exactly 13 digits. Blanks around the code are ignored, blanks inside it are refused.
bool cnpValid(const QString &cod)
{
    const QString t = cod.trimmed();
    return cifre(t, 13, 13) && IsValidFiscalCode(t);
}

// Takes 2 to 10 digits, so a 13-digit personal code fails here; callers that accept both kinds
// also ask cnpValid.
bool cuiValid(const QString &cod)
{
    const QString t = cod.trimmed();
    return cifre(t, 2, 10) && IsValidFiscalCode(t);
}

// Stops at the first wrong code, going through the employer, then each person, then that person's
// coinsured. It reads the document and not the sources, so it must run after the pay rows and the
// conventions are written; the names for the messages come from the same elements.
void verificaCoduri(const Element &radacina)
{
    const QString refaceti = QStringLiteral(", apoi generati din nou.");
    if (const Element a = radacina.firstChild("angajator")) {
        const QString cif = a.attr("cif").trimmed();
        if (cif.isEmpty())
            throw RunOprit(QStringLiteral("Firma nu are cod fiscal (campul cif): completati-l in datele firmei") +
                           refaceti);
        // A code with a country prefix gets a message of its own, since the general one below
        // would point the user to the check digit. Reading the first character is possible because
        // the empty code has already been refused.
        if (!cif.at(0).isDigit())
            throw RunOprit(QStringLiteral("Codul fiscal al firmei (\"%1\", campul cif) se declara fara prefix, numai "
                                          "cifrele: corectati-l in datele firmei").arg(cif) +
                           refaceti);
        // an employer who is a natural person declares under a personal code
        if (!cuiValid(cif) && !cnpValid(cif))
            throw RunOprit(QStringLiteral("Codul fiscal al firmei (\"%1\", campul cif) nu este valid (cifra de "
                                          "control, lungimea sau caracterele): corectati-l in datele firmei").arg(cif) +
                           refaceti);
    }
    for (const Element &p : radacina.children()) {
        if (!p.isNamed("asigurat"))
            continue;
        // the person's name and the window that keeps the person, for a message
        const auto nume = [&p] {
            return (p.attr("numeAsig").trimmed() + QLatin1Char(' ') + p.attr("prenAsig").trimmed()).trimmed();
        };
        const auto unde = [&p] {
            // a person paid under a convention (section C other than type 19) is kept in the contracts' window
            const Element c = p.firstChild("asiguratC");
            return c && c.attr("C_1").trimmed() != QLatin1String("19")
                       ? QStringLiteral("in fereastra \"Conventii Cod Civil si Drepturi de Autor\"")
                       : QStringLiteral("in fisa persoanei");
        };
        const QString cnp = p.attr("cnpAsig").trimmed();
        if (cnp.isEmpty())
            throw RunOprit(QStringLiteral("%1 nu are cod numeric personal (campul cnpAsig): completati-l %2")
                               .arg(nume(), unde()) +
                           refaceti);
        if (!cnpValid(cnp))
            throw RunOprit(QStringLiteral("%1 are codul numeric personal \"%2\" gresit (campul cnpAsig: cifra de "
                                          "control, lungimea sau caracterele): corectati-l %3")
                               .arg(nume(), cnp, unde()) +
                           refaceti);
        for (const Element &c : p.children()) {
            if (!c.isNamed("coAsigurati"))
                continue;
            const QString co = (c.attr("nume").trimmed() + QLatin1Char(' ') + c.attr("prenume").trimmed()).trimmed();
            const QString cod = c.attr("cnp").trimmed();
            if (cod.isEmpty())
                throw RunOprit(QStringLiteral("Coasiguratul %1 al persoanei %2 nu are cod numeric personal (campul cnp "
                                              "al sectiunii coAsigurati): completati-l in fisa persoanei")
                                   .arg(co, nume()) +
                               refaceti);
            if (!cnpValid(cod))
                throw RunOprit(QStringLiteral("Coasiguratul %1 al persoanei %2 are codul numeric personal \"%3\" gresit "
                                              "(campul cnp al sectiunii coAsigurati: cifra de control, lungimea sau "
                                              "caracterele): corectati-l in fisa persoanei")
                                   .arg(co, nume(), cod) +
                               refaceti);
        }
    }
}

// Gives dd.mm.yyyy, so 5 March 2012 becomes 05.03.2012. An invalid date gives an empty text, not
// an error.
QString textData(const QDate &data)
{
    if (!data.isValid())
        return {};
    int y = 0, m = 0, d = 0;
    data.getDate(&y, &m, &d);
    if (y >= 1 && y <= 9999) {
        // The characters have no terminating zero, so the length of 10 has to be passed to
        // fromLatin1. This path serves years of up to four digits; the general formatting below
        // takes the others.
        const char t[10] = {char('0' + d / 10), char('0' + d % 10), '.',
                            char('0' + m / 10), char('0' + m % 10), '.',
                            char('0' + y / 1000), char('0' + y / 100 % 10), char('0' + y / 10 % 10), char('0' + y % 10)};
        return QString::fromLatin1(t, 10);
    }
    return QStringLiteral("%1.%2.%3")
        .arg(data.day(), 2, 10, QLatin1Char('0'))
        .arg(data.month(), 2, 10, QLatin1Char('0'))
        .arg(data.year(), 4, 10, QLatin1Char('0'));
}

// Cuts the rate to three decimals without rounding: 0.1575 has mantissa 1575 at scale 4, 1575 / 10
// is 157, and the text is 0.157.
QString textRisc(const Decimal &procent)
{
    Decimal v = procent;
    if (v.scale() > 3)
        v = Decimal::fromMantissa(v.mantissa() / pow10(v.scale() - 3), 3);
    return textZecimal(v);
}

// What one pay row hands from step to step. randSalarizare fills the bases and the section's data,
// asigurat sets the person's element and the two marks, sectiuneaB1 leaves the
// technical-unemployment indemnity and sectiuniB2B4 the paid days. A new one is made for each row,
// so nothing carries over between rows except through the document and the totals.
struct Generator::RandLucru {
    int schema = 0;
    Decimal ore_bonus, baza_cass_rand, baza_cas_rand, indemnizatie_st, zile_platite_rand;
    int tip_sectie = 0;
    qint64 punctLucru = 0;
    Element curent;
    bool existent = false;
    /// The row's unemployment base and amount are declared: the person is insured (asigSO 1) and
    /// the row passes the same test as the person's first row.
    bool somajDeclarat = false;
};

Generator::Generator(Intrare intrare, SursaFirma &firma, std::vector<SursaSchema *> scheme)
    : m_in(std::move(intrare)), m_firma(firma), m_scheme(std::move(scheme))
{
    // One map of work-point tax for each schema, at the schema's own index.
    m_impozitPL.resize(m_scheme.size());
    // Has to read the member, because the parameter has already been moved from. The rules that
    // depend on the month are worked out once here and are then fixed for the run.
    const Perioada &per = m_in.perioada;
    m_reguli = {per.din2012(), per.dinIulie2011(), per.scutireSomajTehnic(), per.lunaSchemaADoua()};
}

// The order matters. The header uses the month's values, loading the template clears the totals
// and the person index, the conventions continue the numbering of the pay rows' persons, and the
// section B totals are read from the finished persons. genereazaDeclaratia calls the same steps
// itself so that it can check between them.
void Generator::ruleaza()
{
    citesteValori();
    incarcaSablon();
    scrieAntet();
    for (int i = 0; i < int(m_scheme.size()); ++i)
        treceSchema(i);
    scrieConventii();
    totaluriSectiuneaB();
}

// Without parameters for the month the values stay at their defaults and no error is raised; the
// caller has to test for that.
void Generator::citesteValori()
{
    m_val = ValoriRun();
    const auto p = m_firma.parametri(m_in.perioada.luna, m_in.perioada.anul);
    if (!p)
        return;
    m_val.zilelucratoare = int(p->whole("zilelucratoare").mantissa());
    m_val.procentsomajangajator = p->decimal("procentsomajangajator");
    m_val.procentcassangajator = p->decimal("procentcassangajator");
    m_val.procentcassangajat = p->decimal("procentcassangajat");
    m_val.procentfambp = p->decimal("procentfambp");
    m_val.procentcci = p->decimal("procentcci");
    m_val.procentgarantare = p->decimal("procentgarantare");
    m_val.procentcasangajator = p->decimal("procentcasangajator");
    m_val.procentcasgrupa2 = p->decimal("procentcasgrupa2");
    m_val.procentcasgrupa1 = p->decimal("procentcasgrupa1");
    m_val.salmediu = p->whole("salmediu");
    m_val.salminim = p->whole("salminim");
    m_val.participare = p->boolean("participare");
    m_val.tipsalarizare = int(p->whole("tipsalarizare").mantissa());
    // a public institution pays no wage-guarantee fund, whatever the persons' marks
    if (zv::core::FaraFondGarantare(m_val.tipsalarizare))
        m_val.procentgarantare = Decimal();
    m_val.sanatateProfit = p->boolean("sanatate_profit");
    m_val.casLaCadou = p->boolean("cas_la_cadou");
    m_val.indemnizatiiFaraFambp = p->boolean("indemnizatiifarafambp");
    m_val.contributiiLaDiurna = p->boolean("contributii_la_diurna");
    m_val.caen = p->text("caen");
}

void Generator::incarcaSablon() { incarcaDocument(Document::load(m_in.sablon)); }

// Starts a document with fresh totals, numbering and caches. The index by CNP has to be emptied
// with it, because its entries are elements of the previous document.
void Generator::incarcaDocument(Document doc)
{
    m_doc = std::move(doc);
    m_tot = Totaluri();
    m_contorIdAsig = 1;
    m_dupaCnp.clear();
    m_cnpSomaj.clear();
    m_sarbatoriCitite = false;
    m_sarbatori.clear();
    m_impozitPL.assign(m_scheme.size(), {});
}

// Writes the declaration's own attributes and the employer's identity. It needs the values already
// read, for the activity code and the risk rate, and it stops when the signatory is incomplete or
// the head office has no health fund marked.
void Generator::scrieAntet()
{
    Element root = m_doc.root();
    root.set("luna_r", m_in.perioada.luna);
    root.set("an_r", m_in.perioada.anul);
    root.set("d_rec", m_in.rectificativa ? 1 : 0);
    const auto d = m_firma.declarant();
    if (!d || d->nume.trimmed().isEmpty() || d->prenume.trimmed().isEmpty() || d->functia.trimmed().isEmpty())
        throw RunOprit(QStringLiteral("Declaratia 112 nu are semnatar: alegeti persoana care o semneaza, cu numele, "
                                      "prenumele si functia ei (responsabili, declaratia 1), apoi generati din nou."));
    root.set("nume_declar", d->nume);
    root.set("prenume_declar", d->prenume);
    root.set("functie_declar", d->functia);

    const zv::core::CompanyIdentity f = m_firma.firma();
    Element a = root.append("angajator");
    a.set("cif", f.cui.trimmed());
    if (const QString rg = f.registrucomertului.trimmed(); !rg.isEmpty())
        a.set("rgCom", rg);
    a.set("caen", m_val.caen.trimmed());
    a.set("den", zv::core::NumeFirmaComplet(f.prefix, f.numefirma, f.sufix).trimmed());

    // Parts that are empty are left out together with their label. Bucuresti, street Lunga, number
    // 5 and sector 2 give "Bucuresti, Str. Lunga, nr. 5, sector 2 BUCURESTI".
    QString adresa = f.localitate;
    const std::pair<const QString *, const char *> parti[] = {{&f.strada, ", Str. "}, {&f.nr, ", nr. "},
                                                              {&f.bloc, ", bl. "},     {&f.scara, ", sc. "},
                                                              {&f.etaj, ", et. "},     {&f.apartament, ", ap. "}};
    for (const auto &[valoare, separator] : parti)
        if (!valoare->isEmpty())
            adresa += QString::fromLatin1(separator) + valoare->trimmed();
    // A sector above 0 takes the place of the county. Text that is not a number converts to 0 and
    // so falls through to the county.
    if (f.sector.trimmed().toInt() > 0)
        adresa += QStringLiteral(", sector ") + f.sector.trimmed() + QStringLiteral(" BUCURESTI");
    else if (const QString judet = f.judet; !judet.isEmpty())
        adresa += QStringLiteral(", Judet: ") + judet;
    adresa = adresa.trimmed();
    const QString telefon = f.telefon.trimmed();
    const QString email = f.email.trimmed();
    if (!adresa.isEmpty())
        a.set("adrSoc", adresa);
    if (!telefon.isEmpty())
        a.set("telSoc", telefon);
    if (!email.isEmpty())
        a.set("mailSoc", email);
    // The fiscal address, telephone and e-mail repeat the registered ones, since the company's
    // data holds one set.
    if (!adresa.isEmpty())
        a.set("adrFisc", adresa);
    if (!telefon.isEmpty())
        a.set("telFisc", telefon);
    if (!email.isEmpty())
        a.set("mailFisc", email);
    const auto casa = m_firma.casaSediu();
    if (!casa || casa->trimmed().isEmpty())
        throw RunOprit(QStringLiteral("Nu este marcata casa de sanatate a sediului firmei: marcati-o in "
                                      "nomenclatorul caselor de sanatate, apoi generati din nou."));
    a.set("casaAng", casa->trimmed());
    a.set("tRisc", textRisc(m_val.procentfambp));
    a.set("dat", m_val.procentfambp.isZero() ? 0 : 1);
}

void Generator::treceSchema(int index)
{
    SursaSchema *s = m_scheme.at(index);
    const std::vector<Rand> randuri = s->randuri(m_in.perioada.luna, m_in.perioada.anul);
    // the rows of the schemas already passed and of this one: a later schema's rows are counted
    // when it is read
    const int total = m_randuriTrecute + int(randuri.size());
    // The order of the rows has an effect: the first row of a CNP creates the person and fixes the
    // name, the health fund and the insurance marks, while later rows only add sections and
    // amounts.
    for (const Rand &r : randuri) {
        randSalarizare(index, r);
        ++m_randuriTrecute;
        if (m_in.progres && !m_in.progres(m_randuriTrecute, total))
            throw RunOprit(QStringLiteral("Generarea declaratiei a fost oprita; nu s-a salvat nimic din ea."));
    }
}

// The guarantee-fund base of one row: gross 3000, employer's sick pay 200, health-fund sick pay
// 300, stimulente 50 and prima8 100 give 3000 - 200 - 300 + 50 - 100 = 2450. Profit sharing of 400
// is taken off as well, leaving 2050, unless the month's participare mark is set. The result has
// no floor at zero; a negative one written for a person is refused later by verificaNegative.
Decimal Generator::bazaGarantare(const Rand &r) const
{
    Decimal g = r.whole("salbrut") + r.whole("ajutorunitate") - r.whole("suma_cml") - r.whole("suma_cma") -
                r.whole("suma_cmr") - r.whole("suma_cmu") - r.whole("suma_cmru") + r.whole("stimulente") -
                r.whole("prima8");
    if (!m_val.participare)
        g -= r.whole("participarelaprofit");
    return g;
}

// The person's mark has no effect at a zero rate, and citesteValori sets the rate to zero for the
// employers that do not pay the fund.
bool Generator::garantare2012(const Rand &r) const
{
    return !m_val.procentgarantare.isZero() && r.boolean("plateste_garantare");
}

bool Generator::asiguratSomaj(const Rand &r) const
{
    // a base whose contribution rounds to 0 (a day's pay of a departure on the 1st) is still insured:
    // the employer's contribution is computed on the total of the bases
    return r.boolean("platestesomaj") && !r.boolean("pensionar") &&
           (!r.whole("somaj").isZero() || !r.whole("baza_somaj").isZero()) && zileSomajTehnicScutite(r).isZero();
}

// Gives 0 in months without the exemption, so that callers can test the days alone and need not
// ask about the period again.
Decimal Generator::zileSomajTehnicScutite(const Rand &r) const
{
    return m_reguli.scutireSomajTehnic ? r.whole("zile_st") : Decimal(0);
}

// Returns the larger of the days recorded on the row and the working days counted outside the
// contract. For a hire on Monday 16 July 2012 the weekdays from 2 to 13 July make 10 days, so a
// recorded 8 becomes 10 if no holiday falls among them.
Decimal Generator::zileInAfaraContractului(const Rand &r)
{
    const Decimal zilenel = r.whole("zilenel");
    const QDate inceput(m_in.perioada.anul, m_in.perioada.luna, 1);
    const QDate sfarsit = inceput.addMonths(1).addDays(-1);
    const QDate angajat = r.isNull("dataangajarii") ? QDate() : r.date("dataangajarii");
    const QDate plecat = r.isNull("dataplecarii") ? QDate() : r.date("dataplecarii");
    // The comparisons are strict at the edges: a hire on the first day or a departure on the last
    // leaves no day of the month outside the contract, and the recorded days are returned without
    // counting.
    const bool angajatInLuna = angajat.isValid() && angajat > inceput && angajat <= sfarsit;
    const bool plecatInLuna = plecat.isValid() && plecat >= inceput && plecat < sfarsit;
    if (!angajatInLuna && !plecatInLuna)
        return zilenel;
    // The holidays are fetched at most once for a document, and only when a row needs them.
    if (!m_sarbatoriCitite) {
        m_sarbatori = m_firma.sarbatori(m_in.perioada.luna, m_in.perioada.anul);
        m_sarbatoriCitite = true;
    }
    long long afara = 0;
    for (QDate d = inceput; d <= sfarsit; d = d.addDays(1)) {
        if (d.dayOfWeek() > 5 || m_sarbatori.contains(d))
            continue;
        // The day of hiring and the day of leaving both belong to the contract, so neither is
        // counted.
        if ((angajatInLuna && d < angajat) || (plecatInLuna && d > plecat))
            ++afara;
    }
    const Decimal calculat(afara);
    return calculat > zilenel ? calculat : zilenel;
}

QString Generator::persoana(const Rand &r) const
{
    return QStringLiteral("%1 %2 (CNP %3)").arg(r.text("nume").trimmed(), r.text("prenume").trimmed(),
                                                r.text("cnp").trimmed());
}

// Handles one pay row from start to end. The bases and totals come first because the sections use
// them, then the person is found or created, and only then is the layout chosen. Type 19 rows end
// in section C, simple single contracts in section A, and the rest in B1, B2 to B4 and D, in that
// order.
void Generator::randSalarizare(int index, const Rand &r)
{
    const Perioada &per = m_in.perioada;
    RandLucru w;
    w.schema = index;
    if (m_val.tipsalarizare == 1 && m_reguli.lunaSchemaADoua)
        w.ore_bonus = r.whole("bonus");
    if (const Decimal aj = r.whole("ajutordeces"); !aj.isZero()) {
        m_tot.nr_ajutordeces += 1;
        m_tot.total_ajutordeces += aj;
    }
    if (const auto s = m_scheme[index]->sectie(r.text("idsectie"))) {
        w.tip_sectie = s->tip;
        w.punctLucru = s->punctLucru;
    }
    const Decimal salbrut = r.whole("salbrut"), suma_cma = r.whole("suma_cma"), suma_cmr = r.whole("suma_cmr"),
                  suma_cml = r.whole("suma_cml"), suma_cmu = r.whole("suma_cmu"), suma_cmru = r.whole("suma_cmru"),
                  profit = r.whole("participarelaprofit"), stimulente = r.whole("stimulente"),
                  plusbazacas = r.whole("plusbazacas");
    if (r.boolean("platestecass")) {
        // The health base takes off the employer's and the fund's sick pay but not suma_cmu or
        // suma_cmru, unlike the pension base below. Gross 3000, suma_cma 200, profit 500 and
        // stimulente 100 give 2400; with either profit mark set the 500 comes back and the base is
        // 2900.
        w.baza_cass_rand = salbrut - suma_cma - suma_cmr - suma_cml - profit + stimulente;
        if (m_val.sanatateProfit || m_val.participare)
            w.baza_cass_rand += profit;
        m_tot.total_baza_cass += w.baza_cass_rand;
    }
    if (r.boolean("platestecas")) {
        w.baza_cas_rand = salbrut + r.whole("ajutorunitate") + stimulente - suma_cmu - suma_cma - suma_cmr -
                          suma_cmru - suma_cml - profit;
        if (m_val.participare)
            w.baza_cas_rand += profit;
        if (m_val.casLaCadou)
            w.baza_cas_rand += r.whole("tichete_cadou") + r.whole("tichete_cadou_salariati");
        // A work group other than 1 or 2 counts as normal. The additions in plusbazacas are
        // totalled apart from the base, so the two can be treated differently afterwards.
        const Decimal grupa = r.whole("grupamunca");
        if (grupa == Decimal(1)) {
            m_tot.total_baza_cas_grupa_1 += w.baza_cas_rand;
            m_tot.total_plusbazacas_grupa_1 += plusbazacas;
        } else if (grupa == Decimal(2)) {
            m_tot.total_baza_cas_grupa_2 += w.baza_cas_rand;
            m_tot.total_plusbazacas_grupa_2 += plusbazacas;
        } else {
            m_tot.total_baza_cas_grupa_normala += w.baza_cas_rand;
            m_tot.total_plusbazacas_grupa_normala += plusbazacas;
        }
        // The work-accident exemption has two rules that exclude each other. From July to December
        // 2011 it follows the section type together with the month's mark; from 2012 it follows
        // the person's own mark, tested below even for a row without pension contribution.
        if (!m_reguli.din2012 && w.tip_sectie == 2 && m_reguli.dinIulie2011 && m_val.indemnizatiiFaraFambp)
            m_tot.total_baza_fara_fambp += plusbazacas + w.baza_cas_rand;
    }
    if (m_reguli.din2012 && !r.boolean("plateste_fambp"))
        m_tot.total_baza_fara_fambp += plusbazacas + w.baza_cas_rand;
    const Decimal impozit = r.whole("impozit");
    m_tot.total_suma_cmr += suma_cmr;
    m_tot.total_suma_cmru += suma_cmru;
    m_tot.total_diferentediurna += r.whole("diferentediurna");
    m_tot.total_impozit += impozit;
    // Rows whose section has no work point count in the month's tax but in no point's share.
    if (w.punctLucru > 0)
        m_impozitPL[index][w.punctLucru] += impozit;
    m_tot.total_cas += r.whole("cas");
    m_tot.total_cass += r.whole("cass");

    asigurat(w, r);
    // Has to come after asigurat, which tells whether the person was already in the document.
    const bool declaratInA = inSectiuneaA(w, r);
    if (r.whole("tip_asigurat") == Decimal(19)) {
        sectiuneaC(w, r);
        return;
    }
    // The sections below divide by the hours per day. Type 19 rows have already left by now, so a
    // missing norm does not stop them.
    if (r.decimal("orepezi").isZero())
        throw RunOprit(QStringLiteral("%1 are 0 ore pe zi in contract (schema %2): completati norma zilnica a "
                                      "contractului, apoi generati din nou.")
                           .arg(persoana(r), m_scheme[index]->nume()));
    if (m_val.zilelucratoare == 0)
        throw RunOprit(QStringLiteral("Luna %1/%2 are 0 zile lucratoare in parametri: completati-le, apoi generati "
                                      "din nou.").arg(per.luna).arg(per.anul));
    if (declaratInA) {
        sectiuneaA(w, r);
        return;
    }
    sectiuneaB1(w, r);
    sectiuniB2B4(w, r);
    sectiuneaD(w, r);
}

// Finds the person by trimmed CNP or creates the element, and in both cases leaves it in w.curent.
// The attributes of the person are set only on creation. The unemployment base and amount are
// totalled in both branches, so that rows after the first are counted too.
Element Generator::asigurat(RandLucru &w, const Rand &r)
{
    const QString cnp = r.text("cnp").trimmed();
    const auto it = m_dupaCnp.constFind(cnp);
    if (it != m_dupaCnp.constEnd()) {
        w.existent = true;
        w.curent = *it;
        // Section A describes a single contract, so before a second row is added its content moves
        // to the B sections. inSectiuneaA looks ahead to avoid this, and the conversion serves a
        // person who received an A all the same.
        if (Element a = w.curent.firstChild("asiguratA"))
            convertesteA(w.curent, a);
        // The first row decides whether the person is insured. If it set asigSO to 1, bases of
        // 1000 and 800 total 1800; if it set 2, the second row's 800 is not added even though that
        // row alone would qualify.
        w.somajDeclarat = w.curent.attr("asigSO") == QLatin1String("1") && asiguratSomaj(r);
        if (w.somajDeclarat) {
            m_tot.total_baza_somaj += r.whole("baza_somaj");
            m_tot.total_somaj += r.whole("somaj");
        }
        return w.curent;
    }
    const Perioada &per = m_in.perioada;
    Element e = m_doc.root().append("asigurat");
    w.curent = e;
    e.set("cnpAsig", cnp);
    e.set("idAsig", m_contorIdAsig++);
    const QString nume = r.text("nume").trimmed(), prenume = r.text("prenume").trimmed();
    faraCaractereDeControl(nume, prenume, cnp);
    e.set("numeAsig", nume);
    e.set("prenAsig", prenume);
    if (m_in.rectificativa) {
        // The earlier CNP and names are written only in a correcting declaration, and only those
        // that are filled in.
        if (const auto rec = m_firma.rectificare(r.text("idpers"))) {
            const std::pair<const char *, const char *> vechi[] = {
                {"cnpvechi", "cnpAnt"}, {"numevechi", "numeAnt"}, {"prenumevechi", "prenAnt"}};
            for (const auto &[coloana, atribut] : vechi)
                if (const QString t = rec->text(coloana).trimmed(); !t.isEmpty())
                    e.set(atribut, t);
        }
    }
    if (!r.isNull("dataangajarii"))
        e.set("dataAng", textData(r.date("dataangajarii")));
    // The end of the contract is the month's only when it falls in the month (the authority's S8.2):
    // the pay of a contract ended earlier, or one whose end is recorded ahead, writes none.
    if (!r.isNull("dataplecarii")) {
        const QDate plecat = r.date("dataplecarii");
        if (plecat.year() == per.anul && plecat.month() == per.luna)
            e.set("dataSf", textData(plecat));
    }
    const auto casa = m_firma.casaSanatate(r.text("idcasaasigurari"));
    if (!casa || casa->trimmed().isEmpty())
        throw RunOprit(QStringLiteral("%1 nu are o casa de sanatate din nomenclator: alegeti-o in fisa "
                                      "salariatului, apoi generati din nou.").arg(persoana(r)));
    e.set("casaSn", casa->trimmed());
    // Before 2012 there is no separate mark to read, so insurance for sick leave follows from
    // paying the health contribution with a type other than 4.
    const bool ci = m_reguli.din2012 ? r.boolean("plateste_cci")
                                  : (r.boolean("platestecass") && r.whole("tip_asigurat") != Decimal(4));
    e.set("asigCI", ci ? "1" : "2");
    const bool so = asiguratSomaj(r);
    e.set("asigSO", so ? "1" : "2");
    w.somajDeclarat = so;
    if (so) {
        m_tot.total_baza_somaj += r.whole("baza_somaj");
        m_tot.total_somaj += r.whole("somaj");
        m_cnpSomaj.append(r.text("cnp"));
    }
    // The stored element is a handle to the one in the document, so what later rows append through
    // it lands under the same person.
    m_dupaCnp.insert(cnp, e);
    coasigurati(w, r);
    return e;
}

// Rewrites a section A as the B1, B2 and B4 that the same contract would have. The next row's
// sectiuniB2B4 then reads these B2 and B4 back and adds to them. Attributes missing from A stay
// missing. The columns B2_2 and B2_5 are those of the normal work group, the only group
// inSectiuneaA lets through.
void Generator::convertesteA(Element persoana, Element a)
{
    Element b1 = persoana.append("asiguratB1");
    const char *const din[] = {"A_1", "A_2", "A_3", "A_4", "A_5", "A_6", "A_7"};
    const char *const in[] = {"B1_1", "B1_2", "B1_3", "B1_4", "B1_5", "B1_6", "B1_7"};
    for (int i = 0; i < 7; ++i)
        if (const auto v = a.optionalAttr(din[i]))
            b1.set(in[i], *v);
    // Both are zero because a row with exempt technical-unemployment days is kept out of section
    // A.
    b1.set("B1_8", "0");
    b1.set("B1_9", "0");
    auto intreg = [&a](const char *n) { return w(numar(a, n)); };
    auto copiaza = [&a](Element &e, const char *dest, const char *src) {
        if (const auto v = a.optionalAttr(src))
            e.set(dest, *v);
    };
    if (a.has("A_9"))
        b1.set("B1_10", intreg("A_9"));
    copiaza(b1, "B1_15", "A_8");
    Element b2 = persoana.append("asiguratB2");
    copiaza(b2, "B2_2", "A_8");
    if (a.has("A_9"))
        b2.set("B2_5", intreg("A_9"));
    Element b4 = persoana.append("asiguratB4");
    copiaza(b4, "B4_1", "A_8");
    if (a.has("A_9"))
        b4.set("B4_3", intreg("A_9"));
    copiaza(b4, "B4_4", "A_10");
    copiaza(b4, "B4_5", "A_11");
    copiaza(b4, "B4_6", "A_12");
    copiaza(b4, "B4_7", "A_13");
    copiaza(b4, "B4_8", "A_14");
    copiaza(b4, "B4_14", "A_5");
    // Removed last, since the copies above read from it up to this point.
    persoana.remove(a);
}

// Reads the coinsured of the row's person, at most the first three records. It is called only when
// the person is created, so a second contract does not repeat them.
void Generator::coasigurati(RandLucru &w, const Rand &r)
{
    const std::vector<Rand> lista = m_scheme[w.schema]->coasigurati(r.text("idpers"));
    for (std::size_t i = 0; i < lista.size() && i < 3; ++i) {
        const Rand &c = lista[i];
        if (!c.boolean("seraporteazalacass") || c.whole("tip") == Decimal(2))
            continue;
        Element e = w.curent.append("coAsigurati");
        e.set("tip", c.whole("tip") == Decimal(1) ? "S" : "P");
        e.set("cnp", c.text("cnp"));
        e.set("nume", c.text("nume"));
        e.set("prenume", c.text("prenume"));
    }
}

// Section A is for a person with one plain contract in the whole run. It is refused for a person
// already in the document, for sick pay of any kind, for a work group other than 3 and for the
// exemptions that need a B11, because A has no attributes for these.
bool Generator::inSectiuneaA(const RandLucru &w, const Rand &r)
{
    if (w.existent)
        return false;
    for (const char *c : {"suma_cmu", "suma_cmru", "suma_cma", "suma_cml", "suma_cmr"})
        if (!r.whole(c).isZero())
            return false;
    if (r.whole("grupamunca") != Decimal(3) || r.whole("tasca") == Decimal(2) || !zileSomajTehnicScutite(r).isZero() ||
        !r.whole("scutireog6").isZero())
        return false;
    const QString cnp = r.text("cnp");
    // The search begins at the current schema, since a row in an earlier one would have put the
    // person in the document already. In the current schema the row's own idpers is passed so that
    // it does not find itself.
    for (int j = w.schema; j < int(m_scheme.size()); ++j) {
        const std::optional<QString> propriu = j == w.schema ? std::optional<QString>(r.text("idpers")) : std::nullopt;
        if (m_scheme[j]->areAltaInregistrare(cnp, propriu))
            return false;
    }
    return true;
}

// Writes the single-contract layout and adds its guarantee-fund base to the month's total. A_6
// holds the hours worked and A_7 the rest of the month's norm; where the hours come from depends
// on the period and on the person's marks.
void Generator::sectiuneaA(RandLucru &w, const Rand &r)
{
    const bool din2012 = m_reguli.din2012;
    const Decimal zl = m_val.zilelucratoare, orepezi = r.decimal("orepezi"), tip = r.whole("tip_asigurat");
    const bool pensionar = r.boolean("pensionar"), somaj = r.boolean("platestesomaj");
    const bool pg = !m_val.procentgarantare.isZero();
    Element a = w.curent.append("asiguratA");
    // The qualified name is needed because the parameter w hides the function w.
    a.set("A_1", ::zv::d112::w(tip));
    a.set("A_2", pensionar ? "1" : "0");
    a.set("A_3", contract(r));
    a.set("A_4", ::zv::d112::w(r.whole("orenorma")));
    // Before 2012 the guarantee base equals the unemployment base for those who pay unemployment.
    // The pensioners who do not pay it are handled in the next branch, so a row's base is totalled
    // once.
    if (!din2012 && somaj && !r.boolean("efunctionarpublic") && pg && w.tip_sectie != 2 && tip != Decimal(4)) {
        a.set("A_5", ::zv::d112::w(r.whole("baza_somaj")));
        m_tot.total_baza_garantare += r.whole("baza_somaj");
    }
    // Chooses the source of the hours: the timesheet for these rows, the norma_somaj value already
    // worked out for the others.
    const bool pontaj = (din2012 && r.boolean("plateste_garantare")) || (!din2012 && pensionar && !somaj);
    const Decimal zilenel = zileInAfaraContractului(r);
    // With 22 working days, 10 of them outside the contract, and 8 hours a day, the norm is (22 -
    // 10) * 8 = 96 hours.
    const Decimal normaLunii = rnd((zl - zilenel) * orepezi);
    // The hours paid by the hour are hours worked, within the month's norm (no less than the
    // time worked already counted).
    const Decimal plora = r.has(QStringLiteral("oreplora")) ? trunc0(r.whole("oreplora")) : Decimal(0);
    // Adds the hours paid by the hour without passing the norm. With a norm of 96, 90 + 10 gives
    // 96; 100 hours that already exceed the norm stay 100, and the additional ones are dropped.
    const auto cuPlora = [&](const Decimal &ore) {
        const Decimal toate = ore + plora;
        return plora.isZero() || toate <= normaLunii ? toate : std::max(ore, normaLunii);
    };
    if (pontaj) {
        if (pg && (din2012 || (w.tip_sectie != 2 && tip != Decimal(4)))) {
            const Decimal g = bazaGarantare(r);
            a.set("A_5", ::zv::d112::w(g));
            m_tot.total_baza_garantare += g;
        }
        // Days of leave and of sick leave count as hours at the contract's daily rate: 80 hours
        // worked and 2 days of leave at 8 hours give 96.
        const Decimal h = cuPlora(trunc0(r.whole("orelucrate") + w.ore_bonus + r.whole("orestopproductie") +
                                         r.whole("ore_invoire_retribuite") +
                                         (r.whole("zileco") + r.whole("zilecmu") + r.whole("zilecmriscu")) * orepezi));
        a.set("A_6", ::zv::d112::w(h));
        a.set("A_7", ::zv::d112::w(normaLunii - h));
    } else {
        const Decimal h = cuPlora(r.whole("norma_somaj"));
        a.set("A_6", ::zv::d112::w(h));
        // Hours above the norm make this negative, which is not corrected here: verificaNegative
        // later stops the run with a message about the working days and holidays.
        a.set("A_7", ::zv::d112::w(normaLunii - h));
    }
    // The authority's S22.1 refuses an unemployment base without an hour worked (A_6 0, A_9 above 0,
    // asigSO 1, A_1 1 or 3): a row whose pay has no hour of the month, such as the pay of a contract
    // ended in an earlier month, declares one hour of its norm as worked.
    if (w.somajDeclarat && r.whole("baza_somaj") > Decimal(0) && (tip == Decimal(1) || tip == Decimal(3)) &&
        Decimal::fromString(a.attr("A_6")).isZero() && normaLunii >= Decimal(1)) {
        // A norm of 96 gives 1 and 95, so the two still add up to the norm. The condition asks for
        // a norm of at least one hour because A_7 would otherwise fall below zero.
        a.set("A_6", QStringLiteral("1"));
        a.set("A_7", ::zv::d112::w(normaLunii - Decimal(1)));
    }
    // Comes after both branches and the one-hour rule because it replaces whatever they wrote in
    // A_6 and A_7.
    if (r.boolean("profesorconsultant")) {
        a.set("A_6", ::zv::d112::w(r.whole("orelucrate")));
        a.set("A_7", ::zv::d112::w(r.whole("orenormale") - r.whole("orelucrate")));
    }
    // Unexcused hours are turned into days and rounded: 12 hours at 8 a day are 1.5, which becomes
    // 2, so 22 working days with 2 days of zilecfs leave 18.
    a.set("A_8", ::zv::d112::w(zl - zilenel - r.whole("zilecfs") - r.whole("zile_crestere_copil") -
                               rnd(imp(r.decimal("orenemotivate"), orepezi))));
    // The authority's rule S22.2: "daca asigSO = 2 atunci A_9 = 0".
    a.set("A_9", ::zv::d112::w(w.somajDeclarat ? r.whole("baza_somaj") : Decimal(0)));
    a.set("A_10", ::zv::d112::w(r.whole("somaj")));
    a.set("A_11", ::zv::d112::w(w.baza_cass_rand));
    a.set("A_12", ::zv::d112::w(r.whole("cass")));
    a.set("A_13", ::zv::d112::w(r.whole("baza_cas")));
    a.set("A_14", ::zv::d112::w(r.whole("cas")));
    a.set("A_20", ::zv::d112::w(w.baza_cass_rand));
}

// The type 19 rows of the pay table. Each pair of base and amount is written only if the person
// owes that contribution, and the type itself is fixed because randSalarizare sends only type 19
// here.
void Generator::sectiuneaC(RandLucru &w, const Rand &r)
{
    Element c = w.curent.append("asiguratC");
    c.set("C_1", "19");
    c.set("C_2", "0");
    c.set("C_19", "0");
    if (r.boolean("platestesomaj")) {
        c.set("C_6", ::zv::d112::w(r.whole("baza_somaj")));
        c.set("C_7", ::zv::d112::w(r.whole("somaj")));
    }
    if (r.boolean("platestecass")) {
        c.set("C_8", ::zv::d112::w(r.whole("baza_sanatate")));
        c.set("C_9", ::zv::d112::w(r.whole("cass")));
    }
    if (r.boolean("platestecas")) {
        c.set("C_10", ::zv::d112::w(r.whole("baza_cas")));
        c.set("C_11", ::zv::d112::w(r.whole("cas")));
    }
}

// Writes one B1 for each contract, with its exemptions as B11 children. It also works out the
// technical-unemployment indemnity that sectiuniB2B4 needs, so it has to run first. The guarantee
// base written here is not totalled; sectiuniB2B4 does that when it writes B4_14.
void Generator::sectiuneaB1(RandLucru &w, const Rand &r)
{
    const Decimal zl = m_val.zilelucratoare, orepezi = r.decimal("orepezi"), tip = r.whole("tip_asigurat");
    const Decimal tasca = r.whole("tasca"), zile_st = zileSomajTehnicScutite(r), norma = r.whole("norma_somaj"),
                  baza_somaj = r.whole("baza_somaj"), grupa = r.whole("grupamunca"), og6 = r.whole("scutireog6");
    const bool pensionar = r.boolean("pensionar"), somaj = r.boolean("platestesomaj");
    // These exclusions apply to the months before 2012; from 2012 garantare2012 decides alone.
    const bool g = !m_val.procentgarantare.isZero() && w.tip_sectie != 2 && tip != Decimal(4) && tasca != Decimal(2);
    Element b1 = w.curent.append("asiguratB1");
    b1.set("B1_1", ::zv::d112::w(tip));
    b1.set("B1_2", pensionar ? "1" : "0");
    b1.set("B1_3", contract(r));
    b1.set("B1_4", ::zv::d112::w(r.whole("orenorma")));
    Decimal b15;
    if (m_reguli.din2012) {
        if (garantare2012(r))
            b15 = bazaGarantare(r);
    } else if (somaj && !r.boolean("efunctionarpublic") && g) {
        b15 = baza_somaj;
    } else if (!somaj && pensionar && g) {
        b15 = bazaGarantare(r);
    }
    b1.set("B1_5", ::zv::d112::w(b15));
    b1.set("B1_6", ::zv::d112::w(norma));
    // With 22 days of 8 hours the norm is 176, so 160 hours worked leave 16.
    b1.set("B1_7", ::zv::d112::w(rnd(orepezi * zl) - norma));
    // The 2011 layout takes the technical-unemployment hours as a whole number.
    b1.set("B1_8", ::zv::d112::w((zile_st * orepezi).round(0)));
    b1.set("B1_9", ::zv::d112::w(zile_st));
    // The minimum wage in proportion to the exempt days: 11 of 22 days at a minimum of 700 give
    // 350.
    w.indemnizatie_st = rnd(imp(zile_st * m_val.salminim, zl));
    const Decimal zileCm = r.whole("zilecmu") + r.whole("zilecmbfunass") + r.whole("zile_cml") +
                           r.whole("zilecmfambp") + r.whole("zilecmriscu");
    // True when the sick days of all kinds fill the month and there is still a pension base, as
    // when a bonus is paid in a month spent on sick leave. The sick pay and that base then need
    // separate B1 elements.
    const bool bolnavLunaIntreaga = zileCm == zl && w.baza_cas_rand > Decimal(0);
    if (!zile_st.isZero())
        b1.set("B1_10", ::zv::d112::w(w.indemnizatie_st));
    else if (bolnavLunaIntreaga)
        b1.set("B1_10", ::zv::d112::w(r.whole("suma_cmu") + r.whole("suma_cmru")));
    else
        b1.set("B1_10", ::zv::d112::w(baza_somaj));
    b1.set("B1_15", ::zv::d112::w(trunc0(imp(norma, orepezi))));
    Element ultimul = b1;
    // The second B1 has fixed contract values and carries the pension base, while the first one
    // keeps the sick pay. The exemptions below attach to this last element.
    if (bolnavLunaIntreaga) {
        ultimul = w.curent.append("asiguratB1");
        const std::pair<const char *, const char *> fixe[] = {{"B1_1", "3"}, {"B1_2", "0"}, {"B1_3", "N"},
                                                              {"B1_4", "8"}, {"B1_5", "0"}, {"B1_6", "1"},
                                                              {"B1_7", "0"}, {"B1_8", "0"}, {"B1_9", "0"}};
        for (const auto &[n, v] : fixe)
            ultimul.set(n, v);
        ultimul.set("B1_10", ::zv::d112::w(w.baza_cas_rand));
        ultimul.set("B1_15", "0");
    }
    const char *a4 = grupa == Decimal(1) ? "B11_43" : grupa == Decimal(2) ? "B11_42" : "B11_41";
    const char *a7 = grupa == Decimal(1) ? "B11_73" : grupa == Decimal(2) ? "B11_72" : "B11_71";
    // A reference into the totals, so the additions below go straight to the total of the row's
    // work group, matching the B11 columns chosen above.
    Decimal &grupaTotal = grupa == Decimal(1)   ? m_tot.scutit_grupa_1
                          : grupa == Decimal(2) ? m_tot.scutit_grupa_2
                                                : m_tot.scutit_grupa_normala;
    // This exemption must stay the first B11 of its B1: citesteTotaluriB looks only at the first
    // one when it takes the exempt base off the gross total and off the count of pension payers.
    if (tasca == Decimal(2)) {
        Element b11 = ultimul.append("asiguratB11");
        b11.set("B11_1", "2");
        b11.set("B11_2", ::zv::d112::w(baza_somaj));
        m_tot.total_baza_somaj_tasca += baza_somaj;
        b11.set("B11_3", ::zv::d112::w(w.baza_cas_rand));
        m_tot.total_baza_cas_tasca += w.baza_cas_rand;
        b11.set(a4, ::zv::d112::w(w.baza_cas_rand));
        grupaTotal += w.baza_cas_rand;
        b11.set("B11_5", "0");
        b11.set("B11_6", "0");
        b11.set(a7, "0");
    }
    if (!zile_st.isZero()) {
        Element b11 = ultimul.append("asiguratB11");
        b11.set("B11_1", "1");
        m_tot.total_indemnizatie_st += w.indemnizatie_st;
        b11.set("B11_2", "0");
        b11.set("B11_3", ::zv::d112::w(w.indemnizatie_st));
        b11.set(a4, "0");
        b11.set("B11_5", ::zv::d112::w(w.indemnizatie_st));
        b11.set("B11_6", ::zv::d112::w(w.indemnizatie_st));
        b11.set(a7, "0");
    }
    // The earliest layout has no exemption reason for this amount, so the run stops and does not
    // leave the amount out.
    if (!og6.isZero()) {
        if (m_in.perioada.formatV1())
            throw RunOprit(QStringLiteral("%1 are o suma scutita de %2 lei (scutireog6): formatul declaratiei "
                                          "pentru luna %3/%4 nu are acest motiv de scutire.")
                               .arg(persoana(r), QString(::zv::d112::w(og6)))
                               .arg(m_in.perioada.luna)
                               .arg(m_in.perioada.anul));
        Element b11 = ultimul.append("asiguratB11");
        b11.set("B11_1", "3");
        m_tot.total_scutire_og6 += og6;
        b11.set(a4, ::zv::d112::w(og6));
        grupaTotal += og6;
    }
}

// Keeps a single B2 and a single B4 for a person over all the contracts: the old element is read,
// removed and written again with the row's values added. B3 works differently, with one element
// per row that has sick pay, joined later by unesteB3.
void Generator::sectiuniB2B4(RandLucru &w, const Rand &r)
{
    const Decimal zl = m_val.zilelucratoare, orepezi = r.decimal("orepezi"), grupa = r.whole("grupamunca");
    // B2: the earlier values of every attribute carry over; the row adds to its group's.
    const char *const b2[] = {"B2_1", "B2_2", "B2_3", "B2_4", "B2_5", "B2_6", "B2_7"};
    QMap<int, QString> p2;
    if (Element vechi = w.curent.firstChild("asiguratB2")) {
        for (int i = 0; i < 7; ++i)
            if (const auto v = vechi.optionalAttr(b2[i]))
                p2.insert(i, *v);
        w.curent.remove(vechi);
    }
    auto p = [&p2](int i) { return p2.contains(i) ? Decimal::fromString(p2.value(i).trimmed()) : Decimal(0); };
    // Cut to whole days before use: 1 day of zlp, 2 of leave and 4 paid hours at 8 a day are 3.5,
    // which gives 3.
    w.zile_platite_rand = trunc0(r.whole("zlp") + r.whole("zileco") +
                                 imp(r.whole("ore_invoire_retribuite") + r.whole("orestopproductie"), orepezi));
    // 150 hours at 8 a day are 18.75 days; with 3 paid days that makes 21.75, cut to 21. A second
    // contract with 10 days would bring 31, which the limit below holds at the month's 22 working
    // days.
    Decimal zile = trunc0(imp(r.whole("orelucrate") + w.ore_bonus, orepezi) + w.zile_platite_rand);
    if (zile < Decimal(0))
        zile = Decimal(0);
    // The keys are positions in b2, one less than the attribute's number: group 1 uses B2_4 and
    // B2_7, group 2 uses B2_3 and B2_6, and the others B2_2 and B2_5. B2_1 is replaced by the
    // row's value, not added up.
    if (grupa == Decimal(1)) {
        p2.insert(0, ::zv::d112::w(r.whole("indcs")));
        p2.insert(3, ::zv::d112::w(minim(zile + p(3), zl)));
        p2.insert(6, ::zv::d112::w(w.baza_cas_rand + p(6)));
    } else if (grupa == Decimal(2)) {
        p2.insert(2, ::zv::d112::w(minim(zile + p(2), zl)));
        p2.insert(5, ::zv::d112::w(w.baza_cas_rand + p(5)));
    } else {
        p2.insert(1, ::zv::d112::w(minim(zile + p(1), zl)));
        p2.insert(4, ::zv::d112::w(w.baza_cas_rand + p(4)));
    }
    Element nou2 = w.curent.append("asiguratB2");
    for (auto it = p2.cbegin(); it != p2.cend(); ++it)
        nou2.set(b2[it.key()], it.value());

    const Decimal suma_cmu = r.whole("suma_cmu"), suma_cmru = r.whole("suma_cmru"), suma_cma = r.whole("suma_cma"),
                  suma_cml = r.whole("suma_cml"), suma_cmr = r.whole("suma_cmr"), plusbazacas = r.whole("plusbazacas");
    // Tests the amounts and not the days, so days of sick leave without any pay leave no B3.
    if (!suma_cmu.isZero() || !suma_cmru.isZero() || !suma_cma.isZero() || !suma_cml.isZero() || !suma_cmr.isZero()) {
        Element b3 = w.curent.append("asiguratB3");
        // the health fund's days: its certificates other than maternity's, and maternity's own column
        const Decimal zilecmu = r.whole("zilecmu"), bfunass = r.whole("zilecmbfunass") + r.whole("zile_cml"),
                      fambp = r.whole("zilecmfambp"), riscu = r.whole("zilecmriscu");
        const Decimal zileCm = zilecmu + bfunass + fambp + riscu;
        b3.set(grupa == Decimal(1) ? "B3_3" : grupa == Decimal(2) ? "B3_2" : "B3_1", ::zv::d112::w(zileCm));
        b3.set("B3_4", ::zv::d112::w(fambp));
        b3.set("B3_6", ::zv::d112::w(zilecmu + bfunass));
        // The days are kept by who bears them: B3_4 has the accident fund's, B3_6 the health
        // fund's, and B3_8 adds the risk days to the accident ones. The days of B3_6 are also
        // totalled for the employer's amounts.
        m_tot.total_zile_cmu_bfunass += zilecmu + bfunass;
        b3.set("B3_7", ::zv::d112::w(plusbazacas));
        b3.set("B3_8", ::zv::d112::w(fambp + riscu));
        b3.set("B3_9", ::zv::d112::w(suma_cmr));
        b3.set("B3_10", ::zv::d112::w(suma_cmru));
        b3.set("B3_11", ::zv::d112::w(plusbazacas + suma_cmr + suma_cmru));
        b3.set("B3_12", ::zv::d112::w(suma_cmu));
        b3.set("B3_13", ::zv::d112::w(suma_cma + suma_cml));
    }

    const char *const b4[] = {"B4_1", "B4_2", "B4_3", "B4_4", "B4_5", "B4_6", "B4_7", "B4_8", "B4_14"};
    // The person's values so far, in the order of b4. They stay zero when there is no earlier B4,
    // so a first row and a later one use the same sums.
    Decimal q[9];
    if (Element vechi = w.curent.firstChild("asiguratB4")) {
        for (int i = 0; i < 9; ++i)
            q[i] = numar(vechi, b4[i]);
        w.curent.remove(vechi);
    }
    Element nou4 = w.curent.append("asiguratB4");
    const Decimal zile_st = zileSomajTehnicScutite(r), baza_somaj = r.whole("baza_somaj");
    nou4.set("B4_1", ::zv::d112::w(minim(trunc0(imp(r.whole("orelucrate") + w.ore_bonus, orepezi) +
                                                w.zile_platite_rand) + q[0],
                                         zl)));
    nou4.set("B4_2", ::zv::d112::w(zile_st + q[1]));
    // As A_9: no unemployment base for a person not insured for unemployment (asigSO 2).
    const bool neasiguratSomaj = w.curent.attr("asigSO") != QLatin1String("1");
    // An insured person with 1000 so far gets 1800 after a row with a base of 800. A row with
    // exempt technical-unemployment days adds its indemnity instead, so 350 gives 1350. That case
    // needs an earlier insured row, because a first row with such days sets asigSO to 2 and the
    // value is then 0.
    nou4.set("B4_3", ::zv::d112::w(neasiguratSomaj ? Decimal(0)
                                   : zile_st.isZero() ? (w.somajDeclarat ? baza_somaj : Decimal(0)) + q[2]
                                                      : q[2] + w.indemnizatie_st));
    nou4.set("B4_4", ::zv::d112::w(r.whole("somaj") + q[3]));
    nou4.set("B4_5", ::zv::d112::w(q[4] + w.baza_cas_rand));
    nou4.set("B4_6", ::zv::d112::w(r.whole("cass") + q[5]));
    // The limit of five average wages is applied to the row before it is added: with an average of
    // 2000, a row of 12000 counts as 10000, and a second row of 3000 brings the sum to 13000.
    nou4.set("B4_7", ::zv::d112::w(q[6] + minim(plusbazacas + w.baza_cas_rand, m_val.salmediu * Decimal(5))));
    nou4.set("B4_8", ::zv::d112::w(r.whole("cas") + q[7]));
    const Decimal tip = r.whole("tip_asigurat");
    const bool g = !m_val.procentgarantare.isZero() && w.tip_sectie != 2 && tip != Decimal(4) &&
                   r.whole("tasca") != Decimal(2);
    const bool somaj = r.boolean("platestesomaj"), pensionar = r.boolean("pensionar");
    // Follows the cases of B1_5 and adds the row's base to the month's total once. A row that owes
    // nothing still has to write the earlier sum again, because the old B4 has been removed. A
    // base carried over from section A was totalled when the A was written, so only the row's own
    // part is added.
    if (m_reguli.din2012) {
        if (garantare2012(r)) {
            const Decimal gb = bazaGarantare(r);
            nou4.set("B4_14", ::zv::d112::w(gb + q[8]));
            m_tot.total_baza_garantare += gb;
        } else if (q[8] > Decimal(0)) {
            nou4.set("B4_14", ::zv::d112::w(q[8]));
        }
    } else if (somaj && !r.boolean("efunctionarpublic") && g) {
        nou4.set("B4_14", ::zv::d112::w(q[8] + baza_somaj));
        m_tot.total_baza_garantare += baza_somaj;
    } else if (pensionar && !somaj && g) {
        const Decimal gb = bazaGarantare(r);
        m_tot.total_baza_garantare += gb;
        nou4.set("B4_14", ::zv::d112::w(gb + q[8]));
    } else if (q[8] > Decimal(0)) {
        nou4.set("B4_14", ::zv::d112::w(q[8]));
    }
}

// Goes through the certificates of the row's person. Codes 02, 03, 04 and 11 produce only figures
// for the accident fund, and the others get an asiguratD each and a place in the month's
// sick-leave totals. The accident fund's amounts are then split between incapacity and the move to
// other work.
void Generator::sectiuneaD(RandLucru &w, const Rand &r)
{
    const Perioada &per = m_in.perioada;
    // The work-accident fund's benefits of the row: the certificates of code 11 are the temporary
    // move to other work, every other amount of the fund and of the employer's accident days the
    // temporary incapacity (section C3, whose totals the kit compares with the persons' B3_9 and B3_10)
    CazuriFambp mutare;
    Decimal cazuriAccident;
    for (const Rand &c : m_scheme[w.schema]->concedii(r.text("idpers"), per.luna, per.anul)) {
        const QString cod = c.text("cod").trimmed();
        const QString certificat = QStringLiteral("%1 %2").arg(c.text("serie").trimmed(), c.text("numar").trimmed());
        // Only the case is counted here. The days and amounts come from the pay row, after the
        // loop.
        if (cod == QLatin1String("02") || cod == QLatin1String("03") || cod == QLatin1String("04")) {
            cazuriAccident += 1;
            continue;
        }
        if (cod == QLatin1String("11")) {
            // Only the accident fund's columns of a code 11 certificate are collected below, so
            // any day or amount in the other columns would disappear from the declaration.
            if (!c.whole("zilecma").isZero() || !c.whole("sumacma").isZero() || !c.whole("zilecmu").isZero() ||
                !c.whole("sumacmu").isZero())
                throw RunOprit(QStringLiteral("Certificatul de concediu medical %1 al persoanei %2 are codul 11 "
                                              "(trecerea temporara in alta munca), pe care il plateste fondul de "
                                              "accidente de munca, dar are zile sau sume ale angajatorului ori ale "
                                              "FNUASS: deschideti-l in fereastra \"Concedii medicale\", calculati-l "
                                              "din nou, recalculati statul, apoi generati din nou declaratia.")
                                   .arg(certificat, persoana(r)));
            mutare.nrcaz += 1;
            mutare.nrpp += c.whole("zilecmr");
            mutare.tsuma += c.whole("sumacmr") + c.whole("sumacmru");
            mutare.suma += c.whole("sumacmr");
            continue;
        }
        bool ok = false;
        const int n = cod.toInt(&ok);
        if (!ok)
            throw RunOprit(QStringLiteral("Certificatul de concediu medical %1 al persoanei %2 are codul de "
                                          "indemnizatie \"%3\", care nu este un numar.")
                               .arg(certificat, persoana(r), cod));
        if (per.formatV1() && (n < 1 || n > 15))
            throw RunOprit(QStringLiteral("Certificatul de concediu medical %1 al persoanei %2 are codul de "
                                          "indemnizatie %3: formatul declaratiei pentru luna %4/%5 primeste "
                                          "codurile 01 - 15.")
                               .arg(certificat, persoana(r), cod)
                               .arg(per.luna)
                               .arg(per.anul));
        // Five totals are kept: codes 7 and 10 go to the second, 8 to the third, 9 to the fourth,
        // 15 to the fifth, and the rest to the first.
        const int grupa = n == 7 || n == 10 ? 1 : n == 8 ? 2 : n == 9 ? 3 : n == 15 ? 4 : 0;
        TotalCm &t = m_tot.totaluri_cm[grupa];
        t.nrcaz += 1;
        // The days of a code 10 certificate are left out of the totals, just as D_15 and D_16 are
        // written as 0 for it; its amounts still count.
        if (n != 10) {
            t.nrzile += c.whole("nrzile");
            t.zilecma += c.whole("zilecma");
        }
        t.sumacma += c.whole("sumacma");
        // Only the first group keeps the health fund's days and amounts in these totals.
        if (grupa == 0) {
            t.zilecmu += c.whole("zilecmu");
            t.sumacmu += c.whole("sumacmu");
        }
        Element d = w.curent.append("asiguratD");
        d.set("D_1", c.text("serie"));
        d.set("D_2", c.text("numar"));
        if (const QString t3 = c.text("seriei").trimmed(); !t3.isEmpty())
            d.set("D_3", t3);
        if (const QString t4 = c.text("numari").trimmed(); !t4.isEmpty())
            d.set("D_4", t4);
        d.set("D_5", textData(c.date("data_acord")));
        d.set("D_6", textData(c.date("dela")));
        d.set("D_7", textData(c.date("panala")));
        if (!c.isNull("cnp_copil"))
            d.set("D_8", c.text("cnp_copil"));
        // A one-digit code is the two-digit code the layout lists ("2" is "02").
        d.set("D_9", cod.size() == 1 ? QLatin1Char('0') + cod : cod);
        d.set("D_10", c.text("loc_pres"));
        // the contagious disease's code belongs to code 05 alone (the kit's S101.2), though the
        // sick-leave window keeps one for 12 and 14 as well
        for (const auto &[coloana, atribut] :
             {std::pair{"codurgent", "D_11"}, std::pair{"codcontag", "D_12"}, std::pair{"nr_aviz", "D_13"}})
            if (!c.text(coloana).trimmed().isEmpty() && (qstrcmp(atribut, "D_12") != 0 || n == 5))
                d.set(atribut, c.text(coloana));
        d.set("D_14", ::zv::d112::w(c.whole("zilecmu")));
        d.set("D_15", n == 10 ? QStringLiteral("0") : ::zv::d112::w(c.whole("zilecma")));
        d.set("D_16", n == 10 ? QStringLiteral("0") : ::zv::d112::w(c.whole("nrzile")));
        d.set("D_17", ::zv::d112::w(c.whole("baza_calc")));
        d.set("D_18", ::zv::d112::w(c.whole("zi_bz_calc")));
        const bool rotunjit = per.medieCmDouaZecimale();
        const Decimal medie = c.decimal("medie");
        // In the months that ask for two decimals an average of 45.678 is written 45.68, in the
        // others in full.
        d.set("D_19", textZecimal(rotunjit ? RoundHalfUp(medie, 2) : medie));
        d.set("D_20", ::zv::d112::w(c.whole("sumacmu")));
        d.set("D_21", ::zv::d112::w(c.whole("sumacma")));
    }
    CazuriFambp &accident = m_tot.fambp[0], &alta = m_tot.fambp[1];
    // What the code 11 certificates do not explain belongs to incapacity: 500 on the pay row with
    // 200 on such certificates leaves 300 here. The pay row is the source, so the two parts add up
    // to its amounts.
    const Decimal totalAccident = r.whole("suma_cmr") + r.whole("suma_cmru") - mutare.tsuma;
    // amounts of the pay row without a certificate of their own are one case
    if (cazuriAccident.isZero() && !totalAccident.isZero())
        cazuriAccident = Decimal(1);
    accident.nrcaz += cazuriAccident;
    accident.nrpp += r.whole("zilecmfambp") - mutare.nrpp;
    accident.tsuma += totalAccident;
    accident.suma += r.whole("suma_cmr") - mutare.suma;
    alta.nrcaz += mutare.nrcaz;
    alta.nrpp += mutare.nrpp;
    alta.tsuma += mutare.tsuma;
    alta.suma += mutare.suma;
}

// Writes a person for each convention without looking for the CNP among those already declared, so
// somebody with both a contract and a convention appears twice. Numbering continues from the pay
// rows. The contributions withheld and the tax go to the totals by kind of convention.
void Generator::scrieConventii()
{
    const Perioada &per = m_in.perioada;
    // Indexed by the kind of convention from 1 to 6; place 0 is a filler.
    static const char *const coduri[] = {"", "18", "17", "20", "21", "22", "23"};
    for (const Rand &r : m_firma.conventii(per.luna, per.anul)) {
        Element e = m_doc.root().append("asigurat");
        e.set("cnpAsig", r.text("cnp"));
        e.set("idAsig", m_contorIdAsig++);
        faraCaractereDeControl(r.text("nume"), r.text("prenume"), r.text("cnp"));
        e.set("numeAsig", r.text("nume"));
        e.set("prenAsig", r.text("prenume"));
        if (!r.isNull("dataangajarii"))
            e.set("dataAng", textData(r.date("dataangajarii")));
        e.set("asigCI", "2");
        const bool somaj = r.boolean("platestesomaj");
        const int tipContract = int(r.whole("tip").mantissa());
        const QStringList abateri = zv::core::abateriContributiiConventie(
            per.cifre, tipContract, per.luna, per.anul, {somaj, r.boolean("platestepensie"), r.boolean("platestesanatate")});
        // Marks that differ from what the month's rules ask for do not stop the run. They are
        // collected, and genereazaDeclaratia shows them as a warning.
        if (!abateri.isEmpty())
            m_conventiiNepotrivite << QStringLiteral("%1 %2 (CNP %3, conventie): %4.")
                                          .arg(r.text("nume").trimmed(), r.text("prenume").trimmed(), r.text("cnp").trimmed(),
                                               abateri.join(QStringLiteral("; ")));
        // A convention counts as insured for unemployment only if the contribution is not zero,
        // unlike a pay row, where a positive base is enough.
        e.set("asigSO", somaj && !r.whole("somaj").isZero() ? "1" : "2");
        Element c = e.append("asiguratC");
        const Decimal cas = r.whole("cas"), cass = r.whole("cass"), impozit = r.whole("impozit"),
                      baza = r.whole("baza");
        const int tip = int(r.whole("tip").mantissa());
        // From July 2012 a convention needs a health fund and has six kinds. Before that the
        // layout knows two, so every kind but the first is declared as 17 and its tax goes to a
        // common total.
        if (per.dinIulie2012()) {
            const auto casa = m_firma.casaSanatate(r.text("idcasaasigurari"));
            if (!casa || casa->trimmed().isEmpty())
                throw RunOprit(QStringLiteral("%1 %2 (CNP %3, conventie) nu are o casa de sanatate din nomenclator: "
                                              "alegeti-o, apoi generati din nou.")
                                   .arg(r.text("nume").trimmed(), r.text("prenume").trimmed(),
                                        r.text("cnp").trimmed()));
            e.set("casaSn", casa->trimmed());
            // The test also protects the arrays, whose places 1 to 6 are the ones used.
            if (tip >= 1 && tip <= 6) {
                m_tot.cas_dda_tip[tip] += cas;
                m_tot.cass_dda_tip[tip] += cass;
                m_tot.impozit_dda_tip[tip] += impozit;
                c.set("C_1", coduri[tip]);
            }
        } else if (tip == 1) {
            c.set("C_1", "18");
            m_tot.impozit_dda_tip1 += impozit;
        } else {
            c.set("C_1", "17");
            m_tot.impozit_dda_alte += impozit;
        }
        if (somaj) {
            c.set("C_6", w(baza));
            c.set("C_7", w(r.whole("somaj")));
            m_tot.total_somaj_dda += r.whole("somaj");
            m_tot.nr_somaj_dda += 1;
        }
        if (r.boolean("platestesanatate")) {
            if (per.dinIulie2012()) {
                c.set("C_8", w(r.whole("baza_sanatate")));
                c.set("C_9", w(cass));
            } else {
                // The 2011 layout has no health contribution for kinds 17 and 18 (the authority's rules
                // S83 "C_8 = C_8 calculat cf. regulii (0)" and S84 "C_9 = 0 pt. C_1 in (17, 18)"), nor
                // an obligation code for it: the run names the amount withheld instead.
                m_tot.cass_dda_v1 += cass;
            }
        }
        const bool pensie = r.boolean("platestepensie");
        if (pensie) {
            c.set("C_10", w(baza));
            c.set("C_11", w(cas));
            m_tot.total_cas_dda += cas;
            m_tot.total_baza_cas_dda += baza;
        }
        c.set("C_19", pensie ? w(baza) : QStringLiteral("0"));
    }
}

void Generator::totaluriSectiuneaB()
{
    // The set makes this a count of persons, so a CNP listed more than once is counted once.
    const QSet<QString> distincte(m_cnpSomaj.cbegin(), m_cnpSomaj.cend());
    m_tot.total_B_cnp = Decimal(static_cast<long long>(distincte.size()));
    const TotaluriB b = citesteTotaluriB(m_doc.root());
    m_tot.total_B_sanatate = b.sanatate;
    m_tot.total_B_pensie = b.pensie;
    m_tot.total_B_brutSalarii = b.brut;
}

// Counts the persons insured for sick leave and the pension contributions, and adds up the gross
// pay, from the document alone. A person counts for health with asigCI 1 and types up to 3. A
// section A ends the person's reading; otherwise the B sections are read in document order, and a
// B1 type above 3 stops the counting in the sections that follow it.
TotaluriB citesteTotaluriB(const Element &radacina)
{
    TotaluriB t;
    for (const Element &p : radacina.children()) {
        if (!p.isNamed("asigurat"))
            continue;
        bool numarat = p.attr("asigCI") == QLatin1String("1");
        if (const Element a = p.firstChild("asiguratA")) {
            if (numar(a, "A_14") > Decimal(0))
                t.pensie += 1;
            if (!a.has("A_1"))
                numarat = false;
            if (numar(a, "A_1") > Decimal(3))
                numarat = false;
            else if (a.has("A_20") && numarat)
                t.brut += trunc0(numar(a, "A_20"));
            if (numarat)
                t.sanatate += 1;
            continue;
        }
        bool areContract = false;
        for (const Element &c : p.children()) {
            if (c.has("B1_1")) {
                if (numar(c, "B1_1") > Decimal(3))
                    numarat = false;
                else
                    areContract = true;
            }
            if (c.isNamed("asiguratB1")) {
                // Offsets what B4 adds for an exempt contract. With an exempt base of 1500, the
                // gross loses 1500 here and gains it from B4_5, and the pension count goes down by
                // one here and up by one when B4_8 is positive.
                const Element b11 = c.firstChild("asiguratB11");
                if (b11 && b11.attr("B11_1") == QLatin1String("2")) {
                    t.brut -= trunc0(numar(b11, "B11_3"));
                    t.pensie -= 1;
                }
            } else if (c.isNamed("asiguratB4")) {
                if (numarat && c.has("B4_5"))
                    t.brut += trunc0(numar(c, "B4_5"));
                if (c.has("B4_8") && numar(c, "B4_8") > Decimal(0))
                    t.pensie += 1;
            } else if (c.isNamed("asiguratB3") && numarat) {
                // B4_5 has the pension base without sick pay, so the sick pay in B3_12 and B3_10
                // is added to reach the gross.
                if (c.has("B3_12"))
                    t.brut += trunc0(numar(c, "B3_12"));
                if (c.has("B3_10"))
                    t.brut += trunc0(numar(c, "B3_10"));
            }
        }
        if (areContract && numarat)
            t.sanatate += 1;
    }
    return t;
}

namespace {

// A name outside the list ranks 8 and so lands after the known sections.
int rang(const Element &e)
{
    static const char *const ordine[] = {"coAsigurati", "asiguratA", "asiguratB1", "asiguratB2",
                                         "asiguratB3",  "asiguratB4", "asiguratC", "asiguratD"};
    for (int i = 0; i < 8; ++i)
        if (e.isNamed(ordine[i]))
            return i;
    return 8;
}

// Goes through an element and its descendants; persoana stays the same on the way down so that a
// message about a nested section can still name the person.
void verificaNegative(const Element &e, const Element &persoana)
{
    for (const QString &n : e.attributeNamesMaybeNegative()) {
        const QByteArray nume = n.toLatin1();
        const QString v = e.attr(nume.constData()).trimmed();
        if (!v.startsWith(QLatin1Char('-')))
            continue;
        // A text attribute may begin with a dash without being an amount, so only a value that
        // converts to a number is refused.
        bool numeric = true;
        try {
            Decimal::fromString(v);
        } catch (const std::exception &) {
            numeric = false;
        }
        // the suspended hours: the month's norm (its working days less the days outside the
        // contract, counted on the holiday calendar) below the hours worked and paid
        if (numeric && (n == QLatin1String("A_7") || n == QLatin1String("B1_7")))
            throw RunOprit(QStringLiteral("%1 %2 (CNP %3) are o valoare negativa (%4) in campul %5 (ore suspendate) al "
                                          "sectiunii %6: orele lucrate si platite depasesc norma lunii, adica zilele "
                                          "lucratoare ale lunii mai putin zilele din afara contractului. Verificati "
                                          "zilele lucratoare ale lunii (fereastra \"Zile lucratoare\") si sarbatorile "
                                          "legale ale lunii (fereastra \"Sarbatori legale\"): cu un calendar al "
                                          "sarbatorilor gol, o sarbatoare dinaintea angajarii sau de dupa plecare se "
                                          "numara ca zi lucratoare in afara contractului. Apoi generati din nou.")
                               .arg(persoana.attr("numeAsig"), persoana.attr("prenAsig"), persoana.attr("cnpAsig"), v, n,
                                    e.name()));
        if (numeric)
            throw RunOprit(QStringLiteral("%1 %2 (CNP %3) are o valoare negativa (%4) in campul %5 al sectiunii %6: "
                                          "corectati datele lunii, apoi generati din nou.")
                               .arg(persoana.attr("numeAsig"), persoana.attr("prenAsig"), persoana.attr("cnpAsig"), v, n,
                                    e.name()));
    }
    for (const Element &c : e.children())
        verificaNegative(c, persoana);
}

/// Several sick-leave sections of a person become one whose fields are their sums.
void unesteB3(Element persoana)
{
    // The elements are collected first, so the person's children are not changed while they are
    // being walked.
    std::vector<Element> b3;
    for (const Element &c : persoana.children())
        if (c.isNamed("asiguratB3"))
            b3.push_back(c);
    if (b3.size() < 2)
        return;
    QMap<int, Decimal> sume;
    for (const Element &e : b3)
        for (const QString &n : e.attributeNames()) {
            const QByteArray nume = n.toLatin1();
            // The number behind "B3_" is the key, so the map writes B3_2 before B3_10, which
            // sorting by name would not. Two sections with 5 and 3 days in B3_1 give 8, and a
            // field found in only one of them keeps its value.
            sume[n.mid(3).toInt()] += numar(e, nume.constData());
        }
    Element nou = persoana.append("asiguratB3");
    for (auto it = sume.cbegin(); it != sume.cend(); ++it)
        nou.set(QStringLiteral("B3_%1").arg(it.key()).toLatin1().constData(), w(it.value()));
    for (const Element &e : b3)
        persoana.remove(e);
}

} // namespace

// Last pass over the persons: refuses negative values, joins the B3 sections and sorts the
// children into the order given by rang. It changes only the asigurat elements. The sections have
// to be complete by then, since the generator itself appends them in the order of the rows.
void ordoneazaPentruSchema(Element radacina)
{
    for (Element p : radacina.children()) {
        if (!p.isNamed("asigurat"))
            continue;
        // Comes before the joining, because a negative in one B3 could disappear in the sum: -2
        // and 5 would pass as 3.
        verificaNegative(p, p);
        unesteB3(p);
        std::vector<std::pair<int, Element>> ranguri;
        for (const Element &c : p.children())
            ranguri.emplace_back(rang(c), c);
        // A stable sort keeps sections of the same kind in the order they were written, so several
        // B1 and D elements stay in the order of contracts and certificates.
        std::stable_sort(ranguri.begin(), ranguri.end(),
                         [](const auto &a, const auto &b) { return a.first < b.first; });
        std::vector<Element> copii;
        copii.reserve(ranguri.size());
        for (const auto &c : ranguri)
            copii.push_back(c.second);
        p.reorder(copii);
    }
}

} // namespace zv::d112
