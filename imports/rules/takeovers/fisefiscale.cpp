/*
 * Moves a year of tax sheets from a dBASE file into the company's payroll tables. readTaxSheets
 * turns the records into TaxSheet values without touching the database, so a file it rejects fails
 * before anything is deleted. takeOverTaxSheets then empties the target tables and refills them
 * from those values in a single transaction, with the year and work month taken from Company. Each
 * sheet keeps its record number, which ties a refused write to its source.
 */
#include "fisefiscale.h"

#include "importtext.h"

#include <connectionloss.h>

#include <company.h>
#include <dbffile.h>
#include <decimal.h>
#include <pgarray.h>
#include <pgconnection.h>
#include <pgresult.h>

#include <QHash>
#include <QVariant>

#include <stdexcept>

namespace zv::imports {

namespace {

QString part(const QString &address, const char *marker)
{
    const qsizetype at = address.indexOf(QLatin1String(marker));
    if (at < 0)
        return {};
    // The value starts four characters after the marker's start, so a three-character marker also
    // passes over the character that follows it: "nr. 12," gives "12". It must end in a comma, or
    // the part comes back empty.
    const qsizetype from = at + 4;
    const qsizetype comma = address.indexOf(QLatin1Char(','), from);
    if (comma < 0)
        return {};
    return address.mid(from, comma - from);
}

std::runtime_error failure(const QString &text)
{
    return std::runtime_error(text.toStdString());
}

} // namespace

FullName splitFullName(const QString &text)
{
    const QString t = trimmedText(text);
    const qsizetype blank = t.indexOf(QLatin1Char(' '));
    // A single word goes whole into the second member. Otherwise the first blank divides: "A B C"
    // gives "A" and "B C".
    if (blank < 0)
        return {QString(), t};
    return {t.left(blank), t.mid(blank + 1)};
}

AddressParts parseAddress(const QString &a)
{
    // County and locality are trimmed because they serve as lookup keys later, where a stray blank
    // would make a different name. The other parts are stored as cut.
    return {trimmedText(part(a, "jud.")), trimmedText(part(a, "loc.")), part(a, "str."), part(a, "nr."),
            part(a, "bl."), part(a, "sc."), part(a, "et."), part(a, "ap.")};
}

std::vector<TaxSheet> readTaxSheets(const zv::dbase::DbfFile &file)
{
    // Columns are resolved before the first record, so a file lacking one is refused even when it
    // holds no records.
    const auto column = [&file](const QString &name) {
        const int i = file.fieldIndex(name);
        if (i < 0)
            throw failure(QStringLiteral("Fisierul %1 nu are coloana %2.").arg(file.path(), name));
        return i;
    };
    const int cTip = column(QStringLiteral("tip")), cNume = column(QStringLiteral("denumire")), cCod = column(QStringLiteral("cod"));
    const int cAngaj = column(QStringLiteral("data_angaj")), cIncet = column(QStringLiteral("data_incet"));
    const int cAdresa = column(QStringLiteral("adresa"));
    std::array<int, 12> cBrut{}, cDedu{}, cImpozit{};
    for (int m = 1; m <= 12; ++m) {
        cBrut[size_t(m - 1)] = column(QStringLiteral("vbrut_%1").arg(m));
        cDedu[size_t(m - 1)] = column(QStringLiteral("dedu_%1").arg(m));
        cImpozit[size_t(m - 1)] = column(QStringLiteral("impozit_%1").arg(m));
    }
    std::array<int, 7> cCnp{};
    for (int n = 1; n <= 7; ++n)
        cCnp[size_t(n - 1)] = column(QStringLiteral("cnp_%1").arg(n));

    std::vector<TaxSheet> sheets;
    for (int r = 0; r < file.recordCount(); ++r) {
        if (file.isDeleted(r))
            continue;
        try {
            const auto whole = [&](int c) -> qint64 {
                const QVariant v = file.value(r, c);
                if (!v.isValid() || v.isNull())
                    return 0;
                zv::rtl::Decimal d;
                // Rounding to six decimals first removes the binary remainder of a double, so that
                // a half is seen as a half; the step to a whole number then takes it to the even
                // side: 12.5 gives 12, 13.5 gives 14.
                if (v.typeId() == QMetaType::Double)
                    d = zv::rtl::Decimal::fromDouble(v.toDouble(), 6);
                else if (v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::Int)
                    return v.toLongLong();
                else if (trimmedText(v.toString()).isEmpty())
                    return 0;
                else
                    d = zv::rtl::Decimal::fromString(trimmedText(v.toString()));
                return d.round(0, zv::rtl::RoundingMode::HalfEven).mantissa();
            };
            const auto date = [&](int c) -> QDate {
                const QVariant v = file.value(r, c);
                // Anything but a date value becomes an invalid QDate, which the takeover writes as
                // null.
                return v.typeId() == QMetaType::QDate ? v.toDate() : QDate();
            };
            const qint64 tip = whole(cTip);
            // Records of another kind are passed over without an error.
            if (tip != 1 && tip != 2)
                continue;
            TaxSheet s;
            // Counted from 1 over all records, deleted and skipped ones included, so it is the
            // record's position in the file and not in the result.
            s.record = r + 1;
            s.functieDeBaza = tip == 1;
            s.name = splitFullName(file.value(r, cNume).toString());
            s.cnp = file.value(r, cCod).toString();
            s.angajare = date(cAngaj);
            s.plecare = date(cIncet);
            s.adresa = parseAddress(file.value(r, cAdresa).toString());
            for (size_t m = 0; m < 12; ++m) {
                s.brut[m] = whole(cBrut[m]);
                s.deducere[m] = whole(cDedu[m]);
                s.impozit[m] = whole(cImpozit[m]);
            }
            for (int c : cCnp) {
                const QString cnp = file.value(r, c).toString();
                // Empty and one-character cells name no dependant.
                if (cnp.size() >= 2)
                    s.dependants << cnp;
            }
            sheets.push_back(std::move(s));
        } catch (const std::exception &e) {
            // The path and the message go into one arg() call, so a percent sign with a digit
            // inside the path is not taken for a placeholder.
            throw failure(QStringLiteral("Inregistrarea %1 a fisierului %2: %3").arg(r + 1).arg(file.path(), QString::fromUtf8(e.what())));
        }
    }
    return sheets;
}

void takeOverTaxSheets(const zv::core::Company &company, const std::vector<TaxSheet> &sheets, const TakeoverStep &step)
{
    zv::db::PgConnection &db = company.db();
    const int L = company.luna(), Y = company.anul();
    const auto t = [&company](const char *name) { return company.table(QString::fromLatin1(name)); };

    // the working days of the months of the year (0 for a month without a row)
    std::array<int, 13> W{};
    const zv::db::PgResult z =
        db.exec(QStringLiteral("select luna, zilelucratoare from public.zilelucratoare where anul = $1 order by luna"), {Y});
    // Walks backwards so that, should a month come twice, the row returned first is the one that
    // stays. W is indexed by the month number itself; element 0 is unused.
    for (int i = z.rowCount() - 1; i >= 0; --i) {
        const int m = z.text(i, 0).toInt();
        if (m >= 1 && m <= 12)
            W[size_t(m)] = z.text(i, 1).toInt();
    }

    zv::db::Transaction tx(db);
    // a takeover writes the earlier, closed months of the company's history: the owner's function
    // marks the transaction (an administrator's)
    db.exec(QStringLiteral("select %1('preluare')").arg(company.table(QStringLiteral("zv_permite_luna_inchisa"))));
    // The deletes have no condition: rows of every year go, not only those of the year taken over.
    // They must precede the inserts below, which refill sectii and casesanatate.
    for (const char *table : {"personal", "salarizare", "persoaneretineri", "persoanesporuri", "coasigurati", "bazacalcul", "studii", "sectii",
                              "casesanatate"})
        db.exec(QStringLiteral("delete from %1").arg(t(table)));
    const qlonglong S = db.scalar(QStringLiteral("insert into %1 (denumire) values ('SALARIATI') returning id").arg(t("sectii"))).toLongLong();
    const qlonglong H =
        db.scalar(QStringLiteral("insert into %1 (denumire) values ('casa sanatate') returning id").arg(t("casesanatate"))).toLongLong();

    // the counties and localities by name whatever its case, found once and added when missing
    QHash<QString, qlonglong> counties, localities;
    const auto lookup = [&db](QHash<QString, qlonglong> &known, const QString &table, const QString &name, const QString &extra,
                              const QVariant &extraValue) -> qlonglong {
        // The lower-case key lets names that differ only in case share one entry. The database is
        // asked once per name; later sheets use the remembered id, also for a row inserted in this
        // transaction.
        const QString k = name.toLower();
        if (const auto it = known.constFind(k); it != known.constEnd())
            return *it;
        QVariant id = db.scalar(QStringLiteral("select id from %1 where lower(nume) = lower($1) order by id limit 1").arg(table), {name});
        // The extra column matters only for a new row; one found by name keeps the value it has.
        if (!id.isValid())
            id = db.scalar(QStringLiteral("insert into %1 (nume, %2) values ($1, $2) returning id").arg(table, extra), {name, extraValue});
        known.insert(k, id.toLongLong());
        return id.toLongLong();
    };
    // The parameters $1 to $16 follow the first sixteen columns and the rest take fixed values, so
    // a change to the column list must be matched in the values and in the call that binds them.
    const QString insertPerson = QStringLiteral(
        "insert into %1 (idsectie, nume, prenume, marca, cnp, dataangajarii, dataplecarii, arefunctiedebaza, idcasaasigurari, idlocalitate,"
        " strada, nr, bloc, scara, etaj, ap, platestesomaj, platestecas, platestecass, platesteimpozit, pensionar, tarifarlamedie, inacord,"
        " efunctionarpublic, handicapat, starecivila, permisa, permisb, permisc, permisd, permise, engleza, franceza, germana, italiana, rusa,"
        " orepezi, orenormale, grupamunca, tipcadru, nrcopii) values ($1, $2, $3, $4, $5, $6, $7, $8, $9, $10, $11, $12, $13, $14, $15, $16,"
        " true, true, true, true, false, false, false, false, false, false, false, false, false, false, false, false, false, false, false,"
        " false, 8, 8, 3, 0, 0) returning id").arg(t("personal"));
    // the twelve months of a person in one statement
    const QString insertPay = QStringLiteral("insert into %1 (idpers, luna, anul, tarifar, venitnet, deducere, venitdebaza, impozit)"
                                             " select $1, u.m, $2, u.b, u.b, u.d, u.b - u.d, u.i"
                                             " from unnest($3::bigint[], $4::bigint[], $5::bigint[]) with ordinality as u(b, d, i, m)")
                                  .arg(t("salarizare"));
    const auto array = [](const std::array<qint64, 12> &v) { return zv::db::integerArray(v); };
    const QString insertDependants = QStringLiteral("insert into %1 (idpers, nume, cnp, seraporteazalacass, esteinintretinere)"
                                                    " select $1, 'Coasigurat', c, false, true from unnest($2::text[]) with ordinality as u(c, n)"
                                                    " order by n").arg(t("coasigurati"));
    const auto texts = [](const QStringList &v) {
        QStringList items;
        // Builds a PostgreSQL array literal. Backslashes are doubled before quotes are escaped; in
        // the reverse order the backslash added for a quote would itself be doubled. The
        // surrounding quotes keep a comma inside its item.
        for (QString x : v)
            items << QLatin1Char('"') + x.replace(QLatin1Char('\\'), QLatin1String("\\\\")).replace(QLatin1Char('"'), QLatin1String("\\\"")) + QLatin1Char('"');
        return QStringLiteral("{%1}").arg(items.join(QLatin1Char(',')));
    };
    // Numbers the persons 1, 2, 3 in the order of the sheets.
    int marca = 0;
    const int total = int(sheets.size());
    int done = 0;
    for (const TaxSheet &s : sheets) {
        // Called before a sheet is written, so the first call reports 0 and the last total - 1.
        if (step)
            step(done++, total);
        try {
            QVariant locality;
            // Without a locality the county is not looked up and the person's locality is null. A
            // locality without a county is still kept, and if new gets a null idjudet.
            if (!s.adresa.localitate.isEmpty()) {
                QVariant county;
                if (!s.adresa.judet.isEmpty())
                    county = lookup(counties, t("judete"), s.adresa.judet, QStringLiteral("idtara"), 1);
                locality = lookup(localities, t("localitati"), s.adresa.localitate, QStringLiteral("idjudet"), county);
            }
            const auto date = [](const QDate &d) { return d.isValid() ? QVariant(d.toString(Qt::ISODate)) : QVariant(); };
            const qlonglong P = db.scalar(insertPerson, {S, s.name.nume, s.name.prenume, QString::number(++marca), s.cnp, date(s.angajare),
                                                         date(s.plecare), s.functieDeBaza, H, locality, s.adresa.strada, s.adresa.nr,
                                                         s.adresa.bloc, s.adresa.scara, s.adresa.etaj, s.adresa.ap})
                                      .toLongLong();
            // The three arrays are unnested side by side and their position is the month, so all
            // twelve months get a row, also those after the work month. A gross of 1000 with a
            // deduction of 200 stores 1000 in tarifar and venitnet and 800 in venitdebaza.
            db.exec(insertPay, {P, Y, array(s.brut), array(s.deducere), array(s.impozit)});
            QStringList columns{QStringLiteral("idpers")};
            QVariantList values{P};
            const auto set = [&](const QString &column, const QVariant &value) {
                columns << column;
                values << value;
            };
            // Counts back from the work month: with L = 3, the columns ending in 1, 2 and 3 hold
            // months 3, 2 and 1. Months of the previous year are not in the sheets, so columns
            // past L are left out of the insert. The amounts are indexed from 0, hence M - 1, the
            // working days from 1.
            for (int k = 1; k <= L && k <= 12; ++k) {
                const int M = L - k + 1;
                set(QStringLiteral("bazacm%1").arg(k), s.brut[size_t(M - 1)]);
                set(QStringLiteral("luna%1").arg(k), M);
                set(QStringLiteral("anul%1").arg(k), Y);
                set(QStringLiteral("zl%1").arg(k), W[size_t(M)]);
                set(QStringLiteral("zc%1").arg(k), W[size_t(M)]);
            }
            // Suffixes 2 and 3 stand for the one and two months before the work month: with L = 3,
            // bazaco2 takes month 2 and bazaco3 month 1. With L = 1 neither is set.
            for (int j = 1; j <= 2; ++j)
                if (L - j >= 1) {
                    set(QStringLiteral("bazaco%1").arg(j + 1), s.brut[size_t(L - j - 1)]);
                    set(QStringLiteral("zco%1").arg(j + 1), W[size_t(L - j)]);
                }
            // The number of columns depends on L, so the placeholders are made from the list of
            // values; set() extends both lists together, which keeps them aligned.
            QStringList params;
            for (int i = 1; i <= values.size(); ++i)
                params << QStringLiteral("$%1").arg(i);
            db.exec(QStringLiteral("insert into %1 (%2) values (%3)").arg(t("bazacalcul"), columns.join(QStringLiteral(", ")), params.join(QStringLiteral(", "))),
                    values);
            if (!s.dependants.isEmpty())
                db.exec(insertDependants, {P, texts(s.dependants)});
        } catch (const zv::db::ConnectionLostError &) {
            // Passed on unchanged and ahead of the DbError handler, so that a lost connection is
            // not reported as a refused record.
            throw;
        } catch (const zv::db::DbError &e) {
            throw refuzLaScriere(QStringLiteral("Inregistrarea %1 a fisierului").arg(s.record), e);
        }
    }
    // Reached only when every sheet was written; an exception leaves earlier, with neither the
    // deletes nor the inserts committed.
    tx.commit();
}

} // namespace zv::imports
