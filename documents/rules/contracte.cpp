/*
 * Computes the net of a contract's gross amount and searches for the gross that gives a wanted
 * net, and reads the data the contract windows and reports need. CitesteConditii collects the
 * rates and ceilings, NetDinBrut applies them, and BrutDinNet calls NetDinBrut repeatedly until
 * the net matches. The other functions read report rows, signature blocks and section data, mostly
 * for the company's current month and year. The last part adds a person together with the first
 * monthly amounts in one transaction.
 */
#include "contracte.h"

#include <cifrelege.h>
#include <contributiiconventie.h>
#include <dataset.h>
#include <lookup.h>

#include <pgconnection.h>
#include <pgresult.h>

#include <QRegularExpression>

namespace zv::documents {

using zv::rtl::Decimal;

namespace {

/// Half up to the leu.
Decimal R(const Decimal &x)
{
    return x.round(0, zv::rtl::RoundingMode::HalfUp);
}

// A contribution that is due on a positive base is at least 1: 10% of 25 is 2.5 and gives 3, while
// 10% of 4 rounds to 0 and is raised to 1.
Decimal contributie(bool datorat, const Decimal &baza, const Decimal &procent)
{
    if (!datorat)
        return Decimal();
    const Decimal v = R(baza * procent.divide(Decimal(100), 10));
    return v.isZero() && baza > Decimal() ? Decimal(1) : v;
}

// Reads the first row only, so the caller must have checked that there is one. An empty text gives
// zero.
Decimal dec(const zv::db::PgResult &r, const char *column)
{
    const QString t = r.text(0, QString::fromLatin1(column));
    return t.isEmpty() ? Decimal() : Decimal::fromString(t);
}

} // namespace

// Example: gross 1000, deduction 20%, only a 25% pension due, tax 10%, no ceiling reached. The
// base is 800, the pension 200, the tax 100 on the full gross, the net 700. With
// `impozit10FaraContributii` the tax is taken on 800, is 80, and the net is 720.
Decimal NetDinBrut(const Decimal &g, const ConditiiContract &c)
{
    const Decimal d = R(c.deducere * g.divide(Decimal(100), 10));
    Decimal baza = g - d;
    // No contribution is computed on more than five times the rounded `salMediu`.
    const Decimal plafon = Decimal(5) * R(c.salMediu);
    if (baza > plafon)
        baza = plafon;
    // Health has a ceiling of its own: 1 limits the base to `salMinim`, 2 to a third of it (3000
    // gives 1000), and other values leave the common base.
    Decimal bazaSanatate = baza;
    if (c.plafonSanatate == 1)
        bazaSanatate = std::min(baza, R(c.salMinim));
    else if (c.plafonSanatate == 2)
        bazaSanatate = std::min(baza, R(c.salMinim.divide(Decimal(3), 10)));
    const Decimal s = contributie(c.platesteSomaj, baza, c.procentSomaj);
    const Decimal p = contributie(c.platestePensie, baza, c.procentCas);
    const Decimal h = contributie(c.platesteSanatate, bazaSanatate, c.procentCass);
    // The rule works only at a rate of exactly 10; otherwise the tax falls on the whole gross,
    // deduction included.
    const Decimal bazaImpozit = (c.impozit10FaraContributii && c.procentImpozit == 10) ? g - s - p - h : g;
    const Decimal t = R((Decimal(c.procentImpozit) * bazaImpozit).divide(Decimal(100), 10));
    return g - s - p - h - t;
}

// Walks towards the gross in steps that shrink tenfold at each change of direction. For net 700
// under the conditions of the example above: 1400 gives 980, so 400 is tried; that gives 280, so
// 500; then steps of 10 lead up to 1000, which gives exactly 700.
std::optional<Decimal> BrutDinNet(const Decimal &net, const ConditiiContract &c)
{
    Decimal g = Decimal(2) * net;
    long long step = 1000;
    // The search counts as moving up at the start, so a first move down already shrinks the step.
    bool lastUp = true;
    // Rounding can make the net jump over the wanted value, and then steps of 1 would swing around
    // it forever. The limit ends this with an empty result.
    for (int pass = 0; pass < 5000; ++pass) {
        const Decimal n = NetDinBrut(g, c);
        if (n == net)
            return g;
        const bool up = n < net;
        g = up ? g + Decimal(step) : g - Decimal(step);
        if (up != lastUp) {
            step /= 10;
            // Amounts are searched in whole units, so the step never falls below 1.
            if (step == 0)
                step = 1;
        }
        lastUp = up;
    }
    return std::nullopt;
}

// Accepts a whole number of up to 15 digits, with an optional minus and spaces around it. "12.5"
// and an empty text give no value.
std::optional<Decimal> CitesteNet(const QString &text)
{
    static const QRegularExpression whole(QStringLiteral("^\\s*-?\\d{1,15}\\s*$"));
    if (!whole.match(text).hasMatch())
        return std::nullopt;
    return Decimal::fromString(text.trimmed());
}

QString MesajValoareNumerica()
{
    return QStringLiteral("Introduceti o valoare numerica!!!");
}

QString MesajNetNeatins(const Decimal &net)
{
    return QStringLiteral("Nu s-a gasit o suma bruta din care sa rezulte suma neta de %1 lei. "
                          "Suma bruta a ramas neschimbata.").arg(net.toString());
}

// Empty when the contract does not exist. The parameters are left-joined, so a contract is still
// found in a month that has none.
std::optional<ConditiiContract> CitesteConditii(const zv::core::Company &c, qlonglong id)
{
    // The tax rate is cut to a whole number, 10.5 to 10, because NetDinBrut compares it with 10.
    const zv::db::PgResult r = c.db().exec(
        QStringLiteral("select d.deducere, d.platestesomaj, d.platestepensie, d.platestesanatate,"
                       " coalesce(d.plafon_sanatate, 0)::integer as plafon, trunc(coalesce(d.procentimpozit, 0))::integer as imp,"
                       " p.salmediu, p.salminim, p.procentsomajangajat, p.procentcasangajat, p.procentcassangajat"
                       " from %1 d left join %2 p on p.luna = $2 and p.anul = $3 where d.id = $1")
            .arg(c.table(QStringLiteral("dda")), c.table(QStringLiteral("parametri"))),
        {id, c.luna(), c.anul()});
    if (r.rowCount() == 0)
        return std::nullopt;
    ConditiiContract k;
    k.deducere = dec(r, "deducere");
    // A flag that is not set counts as not due.
    k.platesteSomaj = r.toBool(0, QStringLiteral("platestesomaj")).value_or(false);
    k.platestePensie = r.toBool(0, QStringLiteral("platestepensie")).value_or(false);
    k.platesteSanatate = r.toBool(0, QStringLiteral("platestesanatate")).value_or(false);
    k.plafonSanatate = int(r.toLongLong(0, QStringLiteral("plafon")).value_or(0));
    k.procentImpozit = int(r.toLongLong(0, QStringLiteral("imp")).value_or(0));
    k.salMediu = dec(r, "salmediu");
    k.salMinim = dec(r, "salminim");
    k.procentSomaj = dec(r, "procentsomajangajat");
    k.procentCas = dec(r, "procentcasangajat");
    k.procentCass = dec(r, "procentcassangajat");
    k.impozit10FaraContributii =
        zv::core::CifreLege::citeste(c).regula(QStringLiteral("dda_impozit_10_fara_contributii"), c.anul(), c.luna());
    return k;
}

// True only if the month's parameters switch the sections on and at least one section exists; a
// month without parameters counts as off.
bool SectiiConventiiFolosite(const zv::core::Company &c)
{
    return c.db()
        .scalar(QStringLiteral("select coalesce((select folosescsectiiconventii from %1 where luna = $1 and anul = $2), false)"
                               " and exists (select 1 from %2)")
                    .arg(c.table(QStringLiteral("parametri")), c.table(QStringLiteral("sectii_conventii"))),
                {c.luna(), c.anul()})
        .toBool();
}

} // namespace zv::documents

namespace zv::documents {

Randuri RanduriStatDda(const zv::core::Company &c, std::optional<qlonglong> sectie, bool ordineFunctie)
{
    // The section is $3 and is bound only when the filter is present, so placeholders and values
    // always agree in number. With `ordineFunctie` the rows keep the order the server function
    // returns.
    const zv::db::PgResult r = c.db().exec(
        QStringLiteral("select * from %1.calcul_stat_dda($1, $2)%2%3")
            .arg(c.db().quoteIdentifier(c.schema()),
                 sectie ? QStringLiteral(" where idsectie = $3") : QString(),
                 ordineFunctie ? QString() : QStringLiteral(" order by nume, prenume")),
        sectie ? QVariantList{c.luna(), c.anul(), *sectie} : QVariantList{c.luna(), c.anul()});
    // Column names and values are copied in the same order, so a value's position identifies its
    // column.
    Randuri out;
    for (int k = 0; k < r.columnCount(); ++k)
        out.coloane << r.columnName(k);
    for (int i = 0; i < r.rowCount(); ++i) {
        QList<QVariant> row;
        for (int k = 0; k < r.columnCount(); ++k)
            row << r.value(i, k);
        out.randuri << row;
    }
    return out;
}

} // namespace zv::documents

namespace zv::documents {

QString CertificaText()
{
    return QStringLiteral("Certificam corectitudinea si exactitatea datelor,");
}

namespace {

/// The block of `text` when `folosit`, else of the signatories.
BlocSemnaturi semnaturi(const zv::core::Company &c, const QString &text, bool folosit, int latime)
{
    BlocSemnaturi b;
    // Lines ending in CR LF are cut at the LF, which leaves a CR to remove.
    auto faraCr = [](QString s) {
        if (s.endsWith(QLatin1Char('\r')))
            s.chop(1);
        return s;
    };
    if (folosit) {
        QString rest = text;
        // Cuts the next line off `rest`. "A\nB\nC\nD" fills the four fields in order; text after a
        // fourth line break is dropped. When no line break is left it returns an empty text and
        // keeps `rest`, which then goes to `linia3`.
        auto taie = [&rest, &faraCr] {
            const qsizetype i = rest.indexOf(QLatin1Char('\n'));
            if (i < 0)
                return QString();
            const QString s = rest.left(i);
            rest = rest.mid(i + 1);
            return faraCr(s);
        };
        b.certifica = taie();
        b.linia1 = taie();
        b.linia2 = taie();
        const qsizetype i = rest.indexOf(QLatin1Char('\n'));
        b.linia3 = faraCr(i < 0 ? rest : rest.left(i));
        return b;
    }
    b.certifica = CertificaText();
    // The left join keeps signatories whose person is not found; they still count in `n`.
    const zv::db::PgResult r = c.db().exec(
        QStringLiteral("select p.id is not null, coalesce(p.functia, ''), coalesce(p.nume, ''), coalesce(p.prenume, '')"
                       " from %1 r left join %2 p on p.id = r.idpers where r.declaratie = 0 order by r.id")
            .arg(c.table(QStringLiteral("responsabili")), c.table(QStringLiteral("personal"))));
    const int n = r.rowCount();
    // Without signatories only the certifying text is filled, and the division below is avoided.
    if (n == 0)
        return b;
    // Everyone gets an equal share in whole characters: 90 for 4 signatories gives 22 each.
    const int w = latime / n;
    // Cutting and padding to exactly `w` characters keeps the three lines aligned under each
    // other.
    auto potrivit = [w](const QString &s) { return s.left(w).leftJustified(w, QLatin1Char(' ')); };
    for (int i = 0; i < n; ++i) {
        // The first column is a boolean, which PostgreSQL writes as "t". A signatory without a
        // person adds no column.
        if (r.text(i, 0) != QLatin1String("t"))
            continue;
        const QString nume = r.text(i, 2) + QLatin1Char(' ') + r.text(i, 3);
        // The last signatory is titled "Intocmit" instead of by function.
        b.linia1 += potrivit(i == n - 1 ? QStringLiteral("Intocmit") : r.text(i, 1));
        b.linia2 += potrivit(nume);
        // The dots for signing are as long as the name above them, up to the column's width.
        b.linia3 += potrivit(QString(nume.size(), QLatin1Char('.')));
    }
    return b;
}

} // namespace

// A text stored with the month's parameters takes the place of the signatories; a missing row or a
// null counts as no text.
BlocSemnaturi CitesteSemnaturi(const zv::core::Company &c, int latime)
{
    const QString text = c.db()
                             .scalar(QStringLiteral("select coalesce((select text from %1 where luna = $1 and anul = $2), '')")
                                         .arg(c.table(QStringLiteral("parametri"))),
                                     {c.luna(), c.anul()})
                             .toString();
    return semnaturi(c, text, !text.isEmpty(), latime);
}

// A text shorter than three characters counts as missing, and the signatories are used.
BlocSemnaturi CitesteSemnaturiTextStat(const zv::core::Company &c, const QString &textStat, int latime)
{
    return semnaturi(c, textStat, textStat.size() >= 3, latime);
}

} // namespace zv::documents

namespace zv::documents {

QString DenumireSectieConventii(const zv::core::Company &c, qlonglong id)
{
    return c.db()
        .scalar(QStringLiteral("select denumire from %1 where id = $1").arg(c.table(QStringLiteral("sectii_conventii"))), {id})
        .toString();
}

// The keys are the contract columns that CitesteConditii reads back, so the names must stay the
// same in both.
QMap<QString, bool> bifeConventieNoua(const zv::core::Company &company, int tip)
{
    const zv::core::ContributiiConventie c = zv::core::contributiiDatorateConventie(
        zv::core::CifreLege::citeste(company), tip, company.luna(), company.anul());
    return {{QStringLiteral("platestesomaj"), c.somaj},
            {QStringLiteral("platestepensie"), c.pensie},
            {QStringLiteral("platestesanatate"), c.sanatate}};
}

} // namespace zv::documents

namespace zv::documents::rules {

// Does nothing when the data set is already open, so its position and any edit in progress are
// kept.
void deschideSectiileConventiilor(const QObject &dm)
{
    zv::data::DataSet &sectii = zv::core::dataSet(dm, QStringLiteral("tSectiiConventii"));
    if (!sectii.isActive())
        sectii.open();
}

void deschideSumeleConventiilor(zv::data::DataSet &sdda)
{
    if (!sdda.isActive())
        sdda.open();
}

// Expects `dda` to hold the new person, ready to be posted. Both records are written in one
// transaction, so a failure with the amounts does not leave a person without them; the exception
// goes on to the caller.
qlonglong adaugaPersoanaConventie(const zv::core::Company &c, zv::data::DataSet &dda, zv::data::DataSet &sdda)
{
    using zv::data::DataSetState;
    try {
        zv::db::Transaction tx(c.db());
        // Posted first because the amounts row needs the person's id.
        dda.post();
        const qlonglong id = dda[QStringLiteral("id")].asLargeInt();
        deschideSumeleConventiilor(sdda);
        sdda.append();
        sdda[QStringLiteral("idpers")].setValue(id);
        sdda[QStringLiteral("luna")].setValue(c.luna());
        sdda[QStringLiteral("anul")].setValue(c.anul());
        sdda[QStringLiteral("zile")].setValue(1);
        sdda[QStringLiteral("venit")].setValue(0);
        sdda[QStringLiteral("suma_card")].setValue(0);
        sdda.post();
        tx.commit();
        return id;
    } catch (...) {
        // By now `tx` is already destroyed without a commit. An unfinished amounts row is dropped
        // so that the data set can be used again.
        if (sdda.state() == DataSetState::Edit || sdda.state() == DataSetState::Insert)
            sdda.cancel();
        // A `dda` still in Edit or Insert is left alone, with the values entered in it.
        if (dda.state() == DataSetState::Browse) {
            // the person was written, the transaction was not: read both again
            dda.refresh();
            sdda.refresh();
        }
        throw;
    }
}

} // namespace zv::documents::rules
