/*
 * Consolidates the declaration files of several folders into one company's work tables.
 * citesteCumul reads every needed file into memory, calculeazaCumul merges the records without
 * touching the database, using the column types from coloaneTabeleCumul and the rates from
 * citesteParametriCumul, and scrieCumul stores the result. Reading and computing come first so
 * that a bad file is refused before anything is written. File fields are matched to columns by
 * lower-case name, and the lists of files keep the order of the folders, on which the merging
 * relies: the first folder supplies the base row and the later ones are added to it.
 */
#include "cumul.h"

#include <sanatate/fisieresanatate.h>
#include <somaj/somaj.h>

#include <buildlock.h>
#include <company.h>
#include <companyidentity.h>
#include <pgconnection.h>

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <optional>
#include <tuple>
#include <udm.h>

namespace zv::declarations {

using zv::rtl::Decimal;

namespace {

QString fisierIn(const FisierCitit &f) { return QStringLiteral("%1 din directorul %2").arg(f.nume, QDir::toNativeSeparators(f.dosar)); }

/// A file value as a whole number: empty 0, a text that is no number refused.
std::int64_t intreg(const QVariant &v, const FisierCitit &f, const QString &camp)
{
    if (!v.isValid() || v.isNull())
        return 0;
    if (v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::Int)
        return v.toLongLong();
    // Rounds a floating value to a whole number through Decimal, because a plain cast would cut
    // the fraction off: 99.9999 would become 99.
    if (v.typeId() == QMetaType::Double)
        return Decimal::fromDouble(v.toDouble(), 0).mantissa();
    if (v.typeId() == QMetaType::Bool)
        return v.toBool() ? 1 : 0;
    const QString t = v.toString().trimmed();
    if (t.isEmpty())
        return 0;
    bool ok = false;
    // Plain integers are tried first. Text such as "12.00" fails here and is then read as a
    // decimal with no fraction digits, and only text that fails both ways is refused with the
    // field and file named.
    const qlonglong n = t.toLongLong(&ok);
    if (ok)
        return n;
    try {
        return Decimal::fromString(t, 0).mantissa();
    } catch (const std::exception &) {
        throw BuildRefused(QStringLiteral("Campul %1 al fisierului %2 are valoarea '%3', care nu este un numar.")
                               .arg(camp, fisierIn(f), t));
    }
}

/// A file value as an exact decimal (for the columns with decimals).
Decimal zecimal(const QVariant &v, const FisierCitit &f, const QString &camp)
{
    if (!v.isValid() || v.isNull())
        return Decimal();
    // Six decimals remove the binary noise of a floating value, so that 0.1 is added as 0.1 and
    // repeated sums do not drift.
    if (v.typeId() == QMetaType::Double)
        return Decimal::fromDouble(v.toDouble(), 6);
    if (v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::Int)
        return Decimal(v.toLongLong());
    const QString t = v.toString().trimmed();
    if (t.isEmpty())
        return Decimal();
    try {
        return Decimal::fromString(t);
    } catch (const std::exception &) {
        throw BuildRefused(QStringLiteral("Campul %1 al fisierului %2 are valoarea '%3', care nu este un numar.")
                               .arg(camp, fisierIn(f), t));
    }
}

/// A work value already in the row as a decimal.
Decimal dinRand(const QVariantMap &row, const QString &column)
{
    // Reads back values which this code has already put into the row, a whole number or the text
    // of a decimal. That is why a text that cannot be parsed is not turned into a refusal naming a
    // file, as it is in zecimal. An absent column counts as 0, which lets aduna start a sum on a
    // new row.
    const QVariant v = row.value(column);
    if (!v.isValid() || v.isNull())
        return Decimal();
    if (v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::Int)
        return Decimal(v.toLongLong());
    return Decimal::fromString(v.toString().trimmed());
}

std::int64_t intregDinRand(const QVariantMap &row, const QString &column) { return dinRand(row, column).round(0).mantissa(); }

/// A decimal as the numeric columns take it, without trailing zeros.
QString text(const Decimal &d)
{
    QString t = d.toString();
    // Only zeros after a decimal point may go: "12.500000" becomes "12.5" and "12.000000" becomes
    // "12", but "100" has no point and must keep its zeros.
    if (t.contains(QLatin1Char('.'))) {
        while (t.endsWith(QLatin1Char('0')))
            t.chop(1);
        if (t.endsWith(QLatin1Char('.')))
            t.chop(1);
    }
    return t;
}

// The names are those of the data_type column in information_schema, where PostgreSQL writes
// "double precision" in two words, hence the prefix test.
bool cuZecimale(const QString &type) { return type == QLatin1String("numeric") || type.startsWith(QLatin1String("double")) || type == QLatin1String("real"); }

/// The value of a file field as its work column of type `type` takes it.
QVariant pentruColoana(const QVariant &v, const QString &type, const FisierCitit &f, const QString &camp)
{
    // An empty file value is stored as null here, whereas intreg and zecimal read it as 0 when
    // adding. A copied row thus keeps the difference between empty and zero.
    if (!v.isValid() || v.isNull())
        return {};
    if (type == QLatin1String("integer") || type == QLatin1String("bigint") || type == QLatin1String("smallint"))
        return QVariant::fromValue<qlonglong>(intreg(v, f, camp));
    if (cuZecimale(type))
        return text(zecimal(v, f, camp));
    // A date column accepts only a value the file reader delivered as a date; anything else is
    // stored as null.
    if (type == QLatin1String("date"))
        return v.typeId() == QMetaType::QDate ? v : QVariant();
    if (type == QLatin1String("boolean"))
        return v.toBool();
    // A number bound for a text column is written without trailing zeros, so 5.0 is stored as "5".
    if (v.typeId() == QMetaType::Double)
        return text(Decimal::fromDouble(v.toDouble(), 6));
    return v.toString();
}

/// The same-name copy: every file field with a work column of its name (case ignored).
QVariantMap copie(const FisierCitit &f, const QVariantList &rec, const ColoaneTabela &cols, bool toate = false,
                  const QString &inlocuireLd = {})
{
    QVariantMap row;
    for (int k = 0; k < f.campuri.size(); ++k) {
        // The column map has lower-case keys, so the file's name is lowered before the search and
        // the row's keys come out in lower case too. Later steps look values up by those keys.
        const QString name = f.campuri[k].name.toLower();
        const auto it = cols.constFind(name);
        if (it == cols.constEnd()) {
            if (!inlocuireLd.isEmpty()) {
                const int ld = [&] {
                    for (int j = 0; j < f.campuri.size(); ++j)
                        if (f.campuri[j].name.compare(QLatin1String("ld"), Qt::CaseInsensitive) == 0)
                            return j;
                    return -1;
                }();
                if (ld >= 0 && cols.contains(inlocuireLd)) {
                    row.insert(inlocuireLd, pentruColoana(rec.value(ld), cols.value(inlocuireLd), f, f.campuri[ld].name));
                    continue;
                }
            }
            // A field without a column is an error only when the caller asked for every field, or
            // gave a replacement column that could not be used. Otherwise it is skipped and its
            // value does not reach the table.
            if (toate || !inlocuireLd.isEmpty())
                throw BuildRefused(QStringLiteral("Campul %1 al fisierului %2 nu are o coloana cu acelasi nume in tabela de lucru.")
                                       .arg(f.campuri[k].name, fisierIn(f)));
            continue;
        }
        row.insert(name, pentruColoana(rec.value(k), it.value(), f, f.campuri[k].name));
    }
    return row;
}

/// Adds a file value to a work column: with decimals when the column has them, whole otherwise.
void aduna(QVariantMap &row, const QString &column, const QString &type, const QVariant &v, const FisierCitit &f,
           const QString &camp)
{
    // The column's type decides how the sum is made. With 1.25 in the row and 2.50 in the file, a
    // decimal column gets "3.75", while a whole column rounds each part before adding.
    if (cuZecimale(type))
        row.insert(column, text(dinRand(row, column) + zecimal(v, f, camp)));
    else
        row.insert(column, QVariant::fromValue<qlonglong>(intregDinRand(row, column) + intreg(v, f, camp)));
}

/// Adds the file fields at the 1-based positions `pozitii` into `row`.
void adunaPozitii(QVariantMap &row, const FisierCitit &f, const QVariantList &rec, const QList<int> &pozitii,
                  const ColoaneTabela &cols)
{
    for (const int p : pozitii) {
        // Files may have fewer fields than the highest position, and positions past the end are
        // passed over.
        if (p > f.campuri.size())
            continue;
        // Positions count from 1 and the list from 0, so position 24 is campuri[23]. The position
        // picks the field in this file, and that field's name picks the column, so a later file
        // with another field order would add other columns.
        const QString name = f.campuri[p - 1].name.toLower();
        const auto it = cols.constFind(name);
        if (it != cols.constEnd())
            aduna(row, name, it.value(), rec.value(p - 1), f, f.campuri[p - 1].name);
    }
}

QList<int> interval(int from, int to)
{
    QList<int> l;
    // Both ends are included: interval(11, 21) gives eleven positions.
    for (int i = from; i <= to; ++i)
        l << i;
    return l;
}

/// The rows of a kind: every record of every folder by same-name copy.
QList<QVariantMap> toate(const QList<FisierCitit> &files, const ColoaneTabela &cols, bool strict = false, const QString &ld = {})
{
    QList<QVariantMap> rows;
    for (const FisierCitit &f : files)
        for (const QVariantList &rec : f.inregistrari)
            rows << copie(f, rec, cols, strict, ld);
    return rows;
}

/// The first folder's records copied whole.
QList<QVariantMap> primul(const QList<FisierCitit> &files, const ColoaneTabela &cols)
{
    QList<QVariantMap> rows;
    // Copies every record of the first file, not just one. The result may be empty, so callers
    // test it before they call last().
    if (!files.isEmpty())
        for (const QVariantList &rec : files.front().inregistrari)
            rows << copie(files.front(), rec, cols);
    return rows;
}

FisierCitit citeste(const QString &dosar, const QString &nume)
{
    FisierCitit f;
    f.dosar = dosar;
    f.nume = nume;
    const QString path = zv::dbase::findTableFile(dosar, nume);
    // Tested separately so that a missing file gets its own message, which names the file and the
    // folder.
    if (!QFileInfo(path).isFile())
        throw BuildRefused(QStringLiteral("Nu se pot deschide %1: fisierul lipseste. Nimic nu a fost cumulat.").arg(fisierIn(f)));
    try {
        const zv::dbase::DbfFile file = zv::dbase::DbfFile::open(path, true);
        f.campuri = file.fields();
        // The count includes records marked as deleted, which dBase files keep in place, so those
        // are skipped one by one below.
        const int n = file.storedRecordCount();
        for (int r = 0; r < n; ++r) {
            if (file.isDeleted(r))
                continue;
            QVariantList rec;
            // Values are stored in field order, so index k in a record and index k in campuri
            // describe the same field. The positional sums depend on this.
            for (int k = 0; k < f.campuri.size(); ++k)
                rec << file.value(r, k);
            f.inregistrari << rec;
        }
    } catch (const zv::dbase::DbfError &e) {
        throw BuildRefused(QStringLiteral("Nu se pot deschide %1: %2. Nimic nu a fost cumulat.").arg(fisierIn(f), e.message()));
    }
    return f;
}

} // namespace

std::int64_t contributie(const Decimal &baza, const Decimal &procent)
{
    // Rounds once, after both multiplications. A base of 12345 at 0.85 percent gives 104.9325 and
    // so 105. The factor is built from text because 0.01 has no exact binary form.
    return (baza * procent * Decimal::fromString(u"0.01")).round(0).mantissa();
}

const QStringList &tipuriCumul()
{
    static const QStringList t = {"1a", "1b", "1c", "a2", "a1", "a11", "a12", "cap1", "cap2", "viramente"};
    return t;
}

QString numeFisierCumul(const QString &tip, const QString &sufix)
{
    static const QStringList sanatate = {"1a", "1b", "1c", "a2", "a1"};
    // Only the health annexes carry the suffix with period and fiscal code. The other files have
    // the same name every month, so their names say nothing about the period they hold.
    return sanatate.contains(tip) ? tip + sufix : tip + QStringLiteral(".dbf");
}

namespace {

/// The folder's health file of annex `tip` for the month: "tip_MMYY_<fiscal code>.dbf" of any
/// company (the name of the consolidating company's own when there are several); the name the
/// consolidating company would give it when there is none.
QString fisierSanatate(const QString &dosar, const QString &tip, int luna, int anul, const QString &sufixPropriu)
{
    // For annex 1a, month 3 of 2015, the prefix is "1a_0315_". The underscore after the annex
    // keeps a search for a1 from picking up a11.dbf.
    const QString inceput = tip + QString::asprintf("_%02d%02d_", luna, anul % 100);
    QStringList gasite;
    for (const QString &e : QDir(dosar).entryList(QDir::Files, QDir::Name)) {
        if (!e.startsWith(inceput, Qt::CaseInsensitive) || !e.endsWith(QLatin1String(".dbf"), Qt::CaseInsensitive))
            continue;
        // Takes what stands between the prefix and the four characters of ".dbf". It must be
        // digits only, so a copy such as "1a_0315_123 (2).dbf" is not counted as a second company.
        const QString cod = e.mid(inceput.size(), e.size() - inceput.size() - 4);
        if (!cod.isEmpty() && std::all_of(cod.cbegin(), cod.cend(), [](QChar c) { return c.isDigit(); }))
            gasite << e;
    }
    // A single match is taken whatever its fiscal code, since a folder normally holds another
    // company's files. The code matters only when several files compete.
    if (gasite.size() == 1)
        return gasite.front();
    const QString propriu = tip + sufixPropriu;
    for (const QString &e : gasite)
        if (e.compare(propriu, Qt::CaseInsensitive) == 0)
            return e;
    // Several files and none under the consolidating company's own name leave no rule for
    // choosing, so the run is refused and the files are listed.
    if (gasite.size() > 1)
        throw BuildRefused(QStringLiteral("Directorul %1 are fisierele %2 ale mai multor firme pentru luna %3/%4: lasati in el "
                                          "doar pe ale firmei lui. Nimic nu a fost cumulat.")
                               .arg(QDir::toNativeSeparators(dosar), gasite.join(QStringLiteral(", ")))
                               .arg(luna, 2, 10, QLatin1Char('0'))
                               .arg(anul));
    // No such file exists at this point; the name is returned so that citeste can report it as
    // missing.
    return propriu;
}

} // namespace

DateCumul citesteCumul(const QStringList &dosare, int luna, int anul, const QString &cui)
{
    if (dosare.isEmpty())
        throw BuildRefused(QStringLiteral("Stabiliti directoarele!"));
    const QString sufix = sufixDeclaratie(luna, anul, cui);
    static const QStringList sanatate = {"1a", "1b", "1c", "a2", "a1"};
    DateCumul d;
    d.dosare = dosare;
    d.luna = luna;
    d.anul = anul;
    // The folders are checked before any file is read, so a wrong entry late in the list is
    // reported at once.
    for (const QString &dosar : dosare)
        if (dosar.trimmed().isEmpty() || !QFileInfo(dosar).isDir())
            throw BuildRefused(QStringLiteral("Directorul '%1' din lista de cumulare nu exista. Nimic nu a fost cumulat.")
                                   .arg(QDir::toNativeSeparators(dosar)));
    // The loop over folders is the inner one, and each pass either appends one file or throws.
    // Every kind therefore has exactly one entry per folder, in folder order, and calculeazaCumul
    // relies on this when it pairs a12 with viramente by index.
    for (const QString &tip : tipuriCumul())
        for (const QString &dosar : dosare) {
            FisierCitit f = citeste(dosar, sanatate.contains(tip) ? fisierSanatate(dosar, tip, luna, anul, sufix)
                                                                  : numeFisierCumul(tip, sufix));
            // The sick-leave sum indexes the fields at positions 8 to 38 without a bounds test, so
            // a shorter file has to be stopped here.
            if (tip == QLatin1String("a1") && f.campuri.size() < 38)
                throw BuildRefused(QStringLiteral("Fisierul %1 are %2 campuri, mai putine decat cele 38 care se cumuleaza.")
                                       .arg(fisierIn(f))
                                       .arg(f.campuri.size()));
            d.fisiere[tip] << f;
        }
    return d;
}

RezultatCumul calculeazaCumul(const DateCumul &d, const ParametriCumul &p, const QHash<QString, ColoaneTabela> &coloane)
{
    RezultatCumul r;
    const auto files = [&d](const char *tip) { return d.fisiere.value(QString::fromLatin1(tip)); };
    // A table that is not in the map gives an empty column set. The lenient copies then produce
    // rows without values, while the strict copy for a11 refuses the first field.
    const auto cols = [&coloane](const char *t) { return coloane.value(QString::fromLatin1(t)); };

    // 1, 2: the insured persons and the co-insured, appended.
    r.a3a = toate(files("1a"), cols("a3a"));
    r.a3b = toate(files("1b"), cols("a3b"));

    // 3: one row per house; the later folders merged by house, case ignored.
    {
        const QList<FisierCitit> f = files("1c");
        const ColoaneTabela c = cols("a3c");
        r.a3c = primul(f, c);
        for (int i = 1; i < f.size(); ++i)
            for (const QVariantList &rec : f[i].inregistrari) {
                const QVariantMap in = copie(f[i], rec, c);
                const QString casa = in.value(QStringLiteral("cas_asig")).toString().trimmed();
                int at = -1;
                // The search stops at the first match. Rows of the first folder are not merged
                // with each other, so if it lists a house twice, the later amounts go to the first
                // of the two.
                for (int k = 0; k < r.a3c.size() && at < 0; ++k)
                    if (r.a3c[k].value(QStringLiteral("cas_asig")).toString().trimmed().compare(casa, Qt::CaseInsensitive) == 0)
                        at = k;
                if (at < 0) {
                    QVariantMap row;
                    // The new row takes the identifying columns but leaves out the four amounts,
                    // because the loop below adds them for new and found rows alike. Copying them
                    // here as well would count them twice.
                    for (const char *k : {"an", "ln", "cf", "rj", "rn", "ra", "nrep", "prep", "cas_asig"})
                        if (in.contains(QString::fromLatin1(k)))
                            row.insert(QString::fromLatin1(k), in.value(QString::fromLatin1(k)));
                    r.a3c << row;
                    at = int(r.a3c.size()) - 1;
                }
                for (const char *k : {"sdla", "svta", "sdl_asig", "svt_asig"}) {
                    const QString name = QString::fromLatin1(k);
                    // The value was already converted by copie, so the sum works on the column's
                    // form: 100 in the row and 50 from a later folder give 150.
                    if (c.contains(name))
                        aduna(r.a3c[at], name, c.value(name), in.value(name), f[i], name);
                }
            }
    }

    // 4: the certificates, appended under the consolidating company's name.
    r.cm2 = toate(files("a2"), cols("cm2"));
    for (QVariantMap &row : r.cm2)
        row.insert(QStringLiteral("den_ang"), p.numefirma);

    // 5: the employer's sick-leave totals: the first folder's row, the later ones' positions 8 to
    // 38 added, then the settlement with the month's rate.
    {
        const QList<FisierCitit> f = files("a1");
        const ColoaneTabela c = cols("cm1");
        r.cm1 = primul(f, c);
        int anPlata = d.anul, lunaPlata = d.luna;
        // When the settlement is not in the same month, the payment falls in the next one, and
        // December rolls over: 12/2014 gives 1/2015.
        if (!p.lichidareainluna && ++lunaPlata > 12) {
            lunaPlata = 1;
            ++anPlata;
        }
        const QDate plata(anPlata, lunaPlata, p.ziualichidarii);
        // A day that the month does not have, such as 30 in February, makes the date invalid, and
        // data_lichi then keeps what the first folder's file held.
        if (plata.isValid())
            for (QVariantMap &row : r.cm1)
                row.insert(QStringLiteral("data_lichi"), plata);
        if (!r.cm1.isEmpty()) {
            // The later folders are added to the last row of the first folder, and the reference
            // stays valid because no row is appended to cm1 afterwards.
            QVariantMap &row = r.cm1.last();
            for (int i = 1; i < f.size(); ++i)
                for (const QVariantList &rec : f[i].inregistrari)
                    for (int pos = 8; pos <= 38; ++pos) {
                        // The index is not tested here; citesteCumul has made sure that the file
                        // has at least 38 fields.
                        const QString name = f[i].campuri[pos - 1].name.toLower();
                        if (c.contains(name))
                            row.insert(name, QVariant::fromValue<qlonglong>(intregDinRand(row, name) +
                                                                            intreg(rec.value(pos - 1), f[i], f[i].campuri[pos - 1].name)));
                    }
            const auto get = [&row](const char *k) { return intregDinRand(row, QString::fromLatin1(k)); };
            const auto set = [&row](const char *k, std::int64_t v) { row.insert(QString::fromLatin1(k), QVariant::fromValue<qlonglong>(v)); };
            std::int64_t F = 0;
            // The contribution is computed anew from the summed base, not added up from the files.
            // When the rule does not apply to the month, F stays 0 and c_faambp keeps its summed
            // value.
            if (p.cifre.regula(QStringLiteral("sanatate_contributie_fambp"), d.anul, d.luna)) {
                F = contributie(Decimal(get("faambp")), p.procentcci);
                set("c_faambp", F);
            }
            std::int64_t C = contributie(Decimal(get("tot_dud_br")), p.procentcci);
            // A base that is not zero owes at least 1: 20 at 0.85 percent is 0.17, which rounds to
            // 0 and is raised to 1.
            if (get("tot_dud_br") != 0 && C == 0)
                C = 1;
            set("tot_contri", C);
            set("fond_contr", C + F);
            const std::int64_t T = C + F, Q = get("tot_cuant_"), A = get("tot_anter");
            // What is owed, T, first covers the period's benefits Q, and the rest is set against
            // the earlier balance A. With T = 100, Q = 60 and A = 25, compensat is 25, tot_virat
            // 15 and tot_recup 0. With T = 60 and Q = 100, nothing is paid and tot_recup is 25 +
            // 100 - 60 = 65.
            if (T > Q) {
                // Limited by both sides, so neither the amount to pay nor the balance to recover
                // can fall below zero when A is not negative.
                const std::int64_t compensat = std::min(T - Q, A);
                set("compensat", compensat);
                set("tot_virat", T - Q - compensat);
                set("tot_recup", A - compensat);
            } else {
                set("compensat", 0);
                set("tot_virat", 0);
                set("tot_recup", A + Q - T);
            }
        }
    }

    // 6: the pension declaration's insured persons, every field with its column.
    {
        const QList<FisierCitit> f = files("a11");
        const ColoaneTabela c = cols("a11");
        for (const FisierCitit &file : f)
            for (const QVariantList &rec : file.inregistrari)
                r.a11 << copie(file, rec, c, true);
    }

    // 7: the pension declaration's employer row: the first folder's, the later ones added at
    // their positions.
    {
        const QList<FisierCitit> f = files("a12");
        const ColoaneTabela c = cols("a12");
        r.a12 = primul(f, c);
        QList<int> pozitii = interval(11, 21);
        // Fields at positions not listed here keep the first folder's value, apart from the few
        // columns set by name below. The positions must follow the field order of a12.dbf.
        pozitii << 35 << interval(48, 70) << 73 << interval(75, 100);
        if (!r.a12.isEmpty())
            for (int i = 1; i < f.size(); ++i)
                for (const QVariantList &rec : f[i].inregistrari) {
                    // The additions and the fixed values are applied for records of later folders.
                    // With a single folder this body does not run and the row stays as copied.
                    QVariantMap &row = r.a12.last();
                    adunaPozitii(row, f[i], rec, pozitii, c);
                    if (c.contains(QStringLiteral("datorat")))
                        row.insert(QStringLiteral("datorat"), 1);
                    if (c.contains(QStringLiteral("codcaen")))
                        row.insert(QStringLiteral("codcaen"), p.caen);
                    // A rate cannot be summed across companies, so the consolidating company's own
                    // is stored, with its decimals if the column has them and rounded otherwise.
                    if (c.contains(QStringLiteral("pcambp")))
                        row.insert(QStringLiteral("pcambp"), cuZecimale(c.value(QStringLiteral("pcambp")))
                                                                 ? QVariant(text(p.procentfambp))
                                                                 : QVariant::fromValue<qlonglong>(p.procentfambp.round(0).mantissa()));
                }
        // casan, casvir and caambp are at the positions added: the sums of each company's own
        // figures, computed at its own rates and rounded on its own bases.
    }

    // 8: the unemployment declaration's insured persons; a month field `ld` lands in `ln`.
    r.cap1 = toate(files("cap1"), cols("cap1"), false, QStringLiteral("ln"));

    // 9: the unemployment declaration's employer row, positions 24 to 53 added.
    {
        const QList<FisierCitit> f = files("cap2");
        const ColoaneTabela c = cols("cap2");
        r.cap2 = primul(f, c);
        if (!r.cap2.isEmpty()) {
            for (int i = 1; i < f.size(); ++i)
                for (const QVariantList &rec : f[i].inregistrari)
                    adunaPozitii(r.cap2.last(), f[i], rec, interval(24, 53), c);
            // Taken after the sums are complete, because the settlement below has to use the
            // consolidated amounts and replaces the added rp and ri.
            QVariantMap &row = r.cap2.last();
            const auto get = [&row](const char *k) { return intregDinRand(row, QString::fromLatin1(k)); };
            const auto set = [&row](const char *k, std::int64_t v) { row.insert(QString::fromLatin1(k), QVariant::fromValue<qlonglong>(v)); };
            // cad1, cad2 and tcad are at the positions added: the sums of each company's own.
            const std::int64_t x = get("cad1") + get("cad2") - get("ssrr");
            // Either rp or ri is set and the other is zeroed. With cad1 = 100, cad2 = 50 and ssrr
            // = 30, rp is 120. With ssrr = 200 the difference is -50, so rp is 0 and ri is the sum
            // of the "res" columns, not the 50.
            if (x > 0) {
                set("rp", x);
                set("ri", 0);
            } else {
                std::int64_t ri = 0;
                for (const char *k : {"sub80res", "sc80144res", "sub85res", "sc85144res", "sub58res", "sub116res", "red9394res",
                                      "sub17ares", "sub17bres"})
                    ri += get(k);
                set("rp", 0);
                set("ri", ri);
            }
        }
    }

    // 10: the first record of every folder's transfer file, added field by field; each company's
    // own record kept with its work-accident rate, the PCAMBP of its a12.dbf.
    const QList<FisierCitit> a12 = files("a12");
    const QList<FisierCitit> vir = files("viramente");
    for (int i = 0; i < vir.size(); ++i) {
        const FisierCitit &f = vir[i];
        ViramenteFirma firma;
        firma.dosar = f.dosar;
        // Index i stands for the same folder in both lists, as citesteCumul filled them. The rate
        // is looked up by field name, and a blank one leaves procentFambp at its default.
        if (i < a12.size() && !a12[i].inregistrari.isEmpty())
            for (int k = 0; k < a12[i].campuri.size(); ++k)
                if (a12[i].campuri[k].name.compare(QLatin1String("pcambp"), Qt::CaseInsensitive) == 0) {
                    const QVariant v = a12[i].inregistrari.front().value(k);
                    if (v.isValid() && !v.isNull() && !v.toString().trimmed().isEmpty())
                        firma.procentFambp = zecimal(v, a12[i], a12[i].campuri[k].name);
                }
        if (!f.inregistrari.isEmpty()) {
            const QVariantList &rec = f.inregistrari.front();
            // Starts at 1 because the first field is not an amount to add; scrieCumul writes it as
            // "1" in the new record.
            for (int k = 1; k < f.campuri.size(); ++k) {
                // Upper-case keys join fields whose names differ only in case between folders, and
                // scrieCumul searches with the same form.
                const QString name = f.campuri[k].name.toUpper();
                const std::int64_t x = intreg(rec.value(k), f, f.campuri[k].name);
                r.viramente[name] += x;
                firma.campuri[name] += x;
            }
        }
        // Appended even when the file has no record, so the list still has one entry per folder.
        r.viramentePeFirme << firma;
    }
    return r;
}

QHash<QString, ColoaneTabela> coloaneTabeleCumul(const zv::core::Company &c)
{
    QHash<QString, ColoaneTabela> out;
    // The id column is left out, so an id field in a file finds no column and cannot bring a
    // foreign key value into the work tables.
    const zv::db::PgResult r = c.db().exec(
        QStringLiteral("select table_name, column_name, data_type from information_schema.columns where table_schema = $1"
                       " and table_name = any($2::text[]) and column_name <> 'id' order by table_name, ordinal_position"),
        {c.schema(), QStringLiteral("{a3a,a3b,a3c,cm1,cm2,a11,a12,cap1,cap2}")});
    // The inner keys are lowered because copie and adunaPozitii search by lower-case field name;
    // the value is the type that pentruColoana and cuZecimale test.
    for (int i = 0; i < r.rowCount(); ++i)
        out[r.text(i, 0)].insert(r.text(i, 1).toLower(), r.text(i, 2));
    return out;
}

ParametriCumul citesteParametriCumul(const zv::core::Company &c)
{
    ParametriCumul p;
    const zv::db::PgResult r = c.db().exec(
        QStringLiteral("select procentcci, procentfambp, procentsomajangajator, procentcasangajator, procentcasgrupa2,"
                       " procentcasgrupa1, caen from %1 where luna = $1 and anul = $2 order by id limit 1")
            .arg(c.table(QStringLiteral("parametri"))),
        {c.luna(), c.anul()});
    // Without a parameter row for the month the rates and the CAEN code keep their defaults, and
    // no refusal is raised here.
    if (r.rowCount() > 0) {
        // A null rate is read as zero, because an empty text could not be parsed as a decimal.
        const auto rate = [&r](int k) { return r.isNull(0, k) ? Decimal() : Decimal::fromString(r.text(0, k).trimmed()); };
        p.procentcci = rate(0);
        p.procentfambp = rate(1);
        p.procentsomajangajator = rate(2);
        p.procentcasangajator = rate(3);
        p.procentcasgrupa2 = rate(4);
        p.procentcasgrupa1 = rate(5);
        p.caen = r.text(0, 6);
    }
    p.cifre = zv::core::CifreLege::citeste(c);
    if (const auto &f = c.identity()) {
        p.ziualichidarii = f->ziualichidarii;
        p.lichidareainluna = f->lichidareainluna;
        p.numefirma = f->numefirma;
    }
    return p;
}

namespace {

/// Inserts the rows, many a statement: consecutive rows of the same columns go together.
void insereaza(zv::db::PgConnection &db, const QString &table, const QList<QVariantMap> &rows)
{
    int i = 0;
    while (i < rows.size()) {
        // A row without columns cannot be written as a value list and would also make the division
        // below divide by zero, so it is dropped.
        if (rows[i].isEmpty()) {
            ++i;
            continue;
        }
        // QVariantMap keeps its keys sorted, so two rows with the same columns give equal lists
        // however they were filled.
        const QStringList keys = rows[i].keys();
        QStringList names;
        for (const QString &k : keys)
            names << db.quoteIdentifier(k);
        // Limits the parameters and not the rows: with 40 columns a statement takes 500 rows,
        // which is 20000 values, well under the 65535 parameters PostgreSQL accepts. A very wide
        // row still gets one statement.
        const int perStatement = std::max<int>(1, 20000 / int(keys.size()));
        QStringList tuples;
        QVariantList values;
        while (i < rows.size() && tuples.size() < perStatement && rows[i].keys() == keys) {
            QStringList params;
            for (const QString &k : keys) {
                values << rows[i].value(k);
                // The size is read after the value was added, so the numbering starts at $1 and
                // runs on through all tuples of the statement.
                params << QStringLiteral("$%1").arg(values.size());
            }
            tuples << QLatin1Char('(') + params.join(QStringLiteral(", ")) + QLatin1Char(')');
            ++i;
        }
        db.exec(QStringLiteral("insert into %1 (%2) values %3")
                    .arg(table, names.join(QStringLiteral(", ")), tuples.join(QStringLiteral(", "))),
                values);
    }
}

} // namespace

void scrieCumul(const zv::core::Company &c, const RezultatCumul &r, const QString &viramente)
{
    zv::db::PgConnection &db = c.db();
    // The declarations' work tables and the program's transfer file, one writer at a time.
    std::optional<zv::core::BuildLock> blocare;
    try {
        blocare.emplace(c, QStringLiteral("Cumularea firmelor"),
                        QStringList{"a3a", "a3b", "a3c", "cm1", "cm2", "a11", "a12", "cap1", "cap2"});
    } catch (const zv::core::BuildBusy &e) {
        throw BuildRefused(e.message());
    }
    // The transfer record first into a private copy of the program's file.
    QTemporaryDir work;
    if (!work.isValid())
        throw BuildRefused(QStringLiteral("Nu se poate scrie o copie de lucru: %1").arg(work.errorString()));
    const QString staged = work.filePath(QStringLiteral("viramente.dbf"));
    try {
        // The new record is prepared in a copy before the database is touched, so a missing or
        // unsuitable file is refused while nothing has changed. Copying also brings along the
        // field structure that the record must have.
        if (!QFile::copy(viramente, staged))
            throw zv::dbase::DbfError(QStringLiteral("Nu se pot deschide viramente.dbf (%1)").arg(QDir::toNativeSeparators(viramente)));
        // QFile::copy carries the permissions over, so a read-only original would give a copy that
        // cannot be written.
        QFile::setPermissions(staged, QFile::ReadOwner | QFile::WriteOwner);
        zv::dbase::DbfFile file = zv::dbase::DbfFile::open(staged);
        file.empty();
        const int rec = file.appendRecord();
        const QList<zv::dbase::DbfField> fields = file.fields();
        if (!fields.isEmpty())
            file.setValue(rec, 0, QStringLiteral("1"));
        // A field of the program's file that no folder supplied is written as 0.
        for (int k = 1; k < fields.size(); ++k)
            file.setValue(rec, k, QVariant::fromValue<qlonglong>(r.viramente.value(fields[k].name.toUpper(), 0)));
        // The check in the other direction: a summed field that the file lacks would be lost
        // silently, so it stops the run.
        for (auto it = r.viramente.begin(); it != r.viramente.end(); ++it)
            if (file.fieldIndex(it.key()) < 0)
                throw zv::dbase::DbfError(QStringLiteral("Campul %1 al viramentelor cumulate lipseste din %2").arg(it.key(), QDir::toNativeSeparators(viramente)));
        file.flush();
        file.close();
    } catch (const zv::dbase::DbfError &e) {
        throw BuildRefused(e.message() + QStringLiteral(". Nimic nu a fost cumulat."));
    }

    try {
        zv::db::Transaction transaction(db);
        // These seven tables are emptied whole, whatever month they held. The employer tables a12
        // and cap2 are not in the list because they keep their other months.
        for (const char *t : {"a3a", "a3b", "a3c", "cm1", "cm2", "a11", "cap1"})
            db.exec(QStringLiteral("delete from %1").arg(c.table(QString::fromLatin1(t))));
        const auto month = [](const QList<QVariantMap> &rows, const char *l, const char *a) {
            QList<std::pair<QVariant, QVariant>> keys;
            for (const QVariantMap &row : rows)
                keys.append({row.value(QString::fromLatin1(l)), row.value(QString::fromLatin1(a))});
            return keys;
        };
        // The same clean-up for two tables whose month and year columns have different names, ln
        // and an in a12, ld and ad in cap2.
        for (const auto &[table, l, a, rows] : {std::tuple{"a12", "ln", "an", &r.a12}, std::tuple{"cap2", "ld", "ad", &r.cap2}}) {
            const QString sql = QStringLiteral("delete from %1 where %2 = $1 and %3 = $2")
                                    .arg(c.table(QString::fromLatin1(table)), QString::fromLatin1(l), QString::fromLatin1(a));
            db.exec(sql, {c.luna(), c.anul()});
            // The rows carry the month written in the files, which may differ from the company's
            // current one. Deleting that month too keeps a repeated run from leaving two rows for
            // it.
            for (const auto &[ln, an] : month(*rows, l, a))
                if (ln.isValid() && an.isValid())
                    db.exec(sql, {ln, an});
        }
        insereaza(db, c.table(QStringLiteral("a3a")), r.a3a);
        insereaza(db, c.table(QStringLiteral("a3b")), r.a3b);
        insereaza(db, c.table(QStringLiteral("a3c")), r.a3c);
        insereaza(db, c.table(QStringLiteral("cm2")), r.cm2);
        insereaza(db, c.table(QStringLiteral("cm1")), r.cm1);
        insereaza(db, c.table(QStringLiteral("a11")), r.a11);
        insereaza(db, c.table(QStringLiteral("a12")), r.a12);
        insereaza(db, c.table(QStringLiteral("cap1")), r.cap1);
        insereaza(db, c.table(QStringLiteral("cap2")), r.cap2);
        // Deletions and insertions take effect together here; an exception on the way skips the
        // commit and is reported as a refusal.
        transaction.commit();
    } catch (const std::exception &e) {
        throw BuildRefused(QStringLiteral("Cumularea nu a putut fi scrisa (%1). Tabelele firmei au ramas cum erau.")
                               .arg(QString::fromUtf8(e.what())));
    }
    // The tables are written: the program's transfer file takes its new record.
    const QString next = viramente + QStringLiteral(".nou");
    // QFile::copy does not overwrite, so a leftover from an interrupted run has to go first.
    QFile::remove(next);
    // The order keeps the old file until a full copy stands beside it. It must then be removed
    // because QFile::rename does not replace an existing file, and an old file that is already
    // absent is accepted. A failure here comes after the commit, so the message says that the
    // tables were written.
    if (!QFile::copy(staged, next) || !(QFile::remove(viramente) || !QFile::exists(viramente)) || !QFile::rename(next, viramente))
        throw BuildRefused(QStringLiteral("Declaratiile au fost cumulate, dar fisierul %1 nu a putut fi inlocuit.")
                               .arg(QDir::toNativeSeparators(viramente)));
}

namespace rules {

void deschideDirectoare(Tdm &dm)
{
    // A dataset that is already open is left alone, so its current row is not disturbed.
    if (!dm.tDirectoare.isActive())
        dm.tDirectoare.open();
}

} // namespace rules

} // namespace zv::declarations
