/*
 * Writes payroll data to semicolon-separated text files for use outside the program. One export
 * has a line for each pay row of the work month, with the columns chosen in a settings file; the
 * other has a line for each employee, with the same 21 figures repeated for every month up to the
 * work month. Both go section by section, build each line in the order of the header, and put the
 * file in place after the last line. Header and cells are produced by separate functions, so a
 * change to the columns of one must be made in the other.
 */
#include "exportsalarizare.h"

#include <codepage.h>
#include <company.h>
#include <inifile.h>
#include <pgconnection.h>
#include <pgresult.h>

#include <QDate>
#include <QDir>
#include <QHash>
#include <QSaveFile>
#include <QSet>

#include <stdexcept>

namespace zv::imports {

using zv::db::PgResult;
using zv::rtl::Decimal;

namespace {

// The three INI sections share their keys: for c1, the first holds the column's name, the second
// its title and the third "1" when it is chosen.
const QString kConfigurari = QStringLiteral("Configurari");
const QString kDenumiri = QStringLiteral("Denumiri");
const QString kValori = QStringLiteral("Valori");

// The type oids of PostgreSQL that the export writes its own way.
constexpr unsigned kBool = 16, kFloat4 = 700, kFloat8 = 701, kNumeric = 1700, kDate = 1082, kTimestamp = 1114;

// "12.500" becomes "12.5" and "3.00" becomes "3". Text without a point is returned at once, or 100
// would turn into 1, and so is the exponent form, whose final zeros belong to the exponent.
// "-0.00" is cut to "-0" and then written as "0".
QString withoutTrailingZeros(QString text)
{
    if (!text.contains(QLatin1Char('.')) || text.contains(QLatin1Char('e'), Qt::CaseInsensitive))
        return text;
    while (text.endsWith(QLatin1Char('0')))
        text.chop(1);
    if (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    return text == QLatin1String("-0") ? QStringLiteral("0") : text;
}

// Day and month have no leading zeros: 5 March 2010 is "5/3/2010".
QString dateText(const QDate &d)
{
    return QStringLiteral("%1/%2/%3").arg(d.day()).arg(d.month()).arg(d.year());
}

/// The lines of one file, written whole or not at all.
class FisierExport {
public:
    // Fails at once for an empty or absent folder. The empty name is tested separately because
    // QDir takes it as the current directory, and the file would land there.
    FisierExport(const QString &folder, const QString &name) : m_file(QDir(folder).filePath(name))
    {
        if (folder.isEmpty() || !QDir(folder).exists() || !m_file.open(QIODevice::WriteOnly))
            throw std::runtime_error("Eroare la salvarea fisierului !!!");
    }
    // The text is converted before the comparison, because the number of bytes written must be
    // measured against the encoded line and not against the count of QString characters.
    void linie(const QString &text)
    {
        const QByteArray bytes = zv::rtl::toWindows1250(text) + "\r\n";
        if (m_file.write(bytes) != bytes.size())
            throw std::runtime_error("Eroare la salvarea fisierului !!!");
    }
    // Until this call the lines are in a temporary file; if an exception destroys the object
    // earlier, the former file remains untouched.
    QString commit()
    {
        if (!m_file.commit())
            throw std::runtime_error("Eroare la salvarea fisierului !!!");
        return m_file.fileName();
    }

private:
    QSaveFile m_file;
};

// The separator follows each cell, the last one included, so an empty cell still holds its place
// as a lone ";".
QString cell(const QString &text)
{
    return text + QLatin1Char(';');
}

/// A column's text of the current row, empty when the row source has no such column.
QString valueOf(const PgResult &r, int row, const QString &column)
{
    const int c = r.columnIndex(column);
    return c < 0 ? QString() : TextValoare(r, row, c);
}

// An absent column and a null both become an invalid QVariant, which goes to the next query as a
// null and not as 0 or an empty text.
QVariant paramOf(const PgResult &r, int row, const QString &column)
{
    const int c = r.columnIndex(column);
    return c < 0 || r.isNull(row, c) ? QVariant() : QVariant(r.text(row, c));
}

// Unlike `paramOf`, an absent or null value becomes a default Decimal here, since the result is
// used in a subtraction.
Decimal decimalOf(const PgResult &r, int row, const QString &column)
{
    const int c = r.columnIndex(column);
    if (c < 0 || r.isNull(row, c))
        return {};
    return Decimal::fromString(r.text(row, c));
}

// Lookup data read once for an export. The two lists fix the number and order of the bonus and
// deduction columns, in the header as in the rows; the hashes turn ids into names without a query
// for each person.
struct Nomenclatoare {
    QStringList sporuri, retineri;
    struct Loc {
        QString nume;
        qlonglong idjudet = 0;
    };
    QHash<qlonglong, Loc> localitati;
    QHash<qlonglong, QString> judete;
};

} // namespace

// Columns come out in the order of their keys, c1 first. One is taken when its value is exactly
// "1" and it has a name; a missing title gives an empty heading but keeps the column. The four
// switches are off when their key is absent.
CatalogExport CitesteCatalog(const IniFile &ini)
{
    CatalogExport out;
    for (int i = 1; i <= kMaxCampuri; ++i) {
        const QString key = QStringLiteral("c%1").arg(i);
        const QString name = ini.readString(kConfigurari, key, QString());
        if (ini.readString(kValori, key, QString()) == QLatin1String("1") && !name.isEmpty())
            out.alese.push_back({name, ini.readString(kDenumiri, key, QString())});
    }
    const auto option = [&ini](const char *key) {
        return ini.readString(kValori, QString::fromLatin1(key), QStringLiteral("0")) == QLatin1String("1");
    };
    out.plecati = option("plecati");
    out.sporuri = option("sporuri");
    out.retineri = option("retineri");
    out.cont = option("cont");
    return out;
}

// The order of the blocks must stay that of the line built in `ExportSalarizare`. A bonus named X
// takes three cells, "X_pr;X_suma;X_ore;", and a deduction two, without the hours. The last four
// cells do not depend on the catalogue.
QString AntetExport(const CatalogExport &catalog, const QStringList &sporuri, const QStringList &retineri)
{
    QString h = cell(QStringLiteral("sectia"));
    for (const CatalogExport::Coloana &c : catalog.alese)
        h += cell(c.titlu);
    if (catalog.sporuri)
        for (const QString &s : sporuri)
            h += cell(s + QStringLiteral("_pr")) + cell(s + QStringLiteral("_suma")) + cell(s + QStringLiteral("_ore"));
    if (catalog.retineri)
        for (const QString &r : retineri)
            h += cell(r + QStringLiteral("_pr")) + cell(r + QStringLiteral("_suma"));
    if (catalog.cont)
        h += QStringLiteral("contul;banca;");
    return h + QStringLiteral("nr_intretinuti;adresa;localitate;judet;");
}

// Goes through the types and not the rows, so each person gets the same number of cells whatever
// was found. With types A and B, two cells each and the single row b, 10, 250, the result is
// ";;10;250;". Upper and lower case do not matter, the first matching row wins, and rows of a type
// not listed are left out.
QString CeluleGrup(const QList<QStringList> &rows, const QStringList &types, int cells)
{
    QString out;
    for (const QString &type : types) {
        const QStringList *found = nullptr;
        for (const QStringList &row : rows)
            if (!row.isEmpty() && row.first().compare(type, Qt::CaseInsensitive) == 0) {
                found = &row;
                break;
            }
        for (int i = 1; i <= cells; ++i)
            out += cell(found ? found->value(i) : QString());
    }
    return out;
}

// Empty parts are left out together with their label: street Florilor, nr 5, ap 3 and sector 2
// give "Str. Florilor nr. 5 ap. 3 sector 2". "Str. " is written even with no street.
QString Adresa(const PartiAdresa &p)
{
    QString a = QStringLiteral("Str. ") + p.strada;
    const auto part = [&a](const char *label, const QString &value) {
        if (!value.isEmpty())
            a += QString::fromLatin1(label) + value;
    };
    part(" nr. ", p.nr);
    part(" bloc ", p.bloc);
    part(" scara ", p.scara);
    part(" et. ", p.etaj);
    part(" ap. ", p.ap);
    const QString sector = p.sector.trimmed();
    bool ok = true;
    // An empty sector counts as 0 and is omitted like a written 0. Text that is no whole number
    // throws, which ends the export that asked for the address.
    const int n = sector.isEmpty() ? 0 : sector.toInt(&ok);
    if (!ok)
        throw std::invalid_argument(QStringLiteral("Sectorul '%1' nu este un numar intreg.").arg(p.sector).toStdString());
    if (n > 0)
        a += QStringLiteral(" sector ") + p.sector;
    part(" cod postal ", p.codpostal);
    return a;
}

// Chooses the format by the column's database type, so the same digits in a text column stay as
// they are. A null is an empty text for every type, also for a boolean.
QString TextValoare(const PgResult &r, int row, int column)
{
    if (r.isNull(row, column))
        return {};
    const QString text = r.text(row, column);
    switch (r.columnType(column)) {
    case kBool:
        return text == QLatin1String("t") ? QStringLiteral("True") : QStringLiteral("False");
    case kNumeric:
    case kFloat4:
    case kFloat8:
        return withoutTrailingZeros(text);
    case kDate:
        return dateText(QDate::fromString(text, Qt::ISODate));
    case kTimestamp: {
        // The first 19 characters hold date and time to the second, so fractions are dropped:
        // "2010-03-05 09:07:04.25" gives "5/3/2010 9:07:04". At exactly midnight the date stands
        // alone.
        const QDateTime t = QDateTime::fromString(text.left(19), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        return t.time() == QTime(0, 0) ? dateText(t.date()) : dateText(t.date()) + t.time().toString(QStringLiteral(" H:mm:ss"));
    }
    default:
        return text;
    }
}

// Rounds a half to the even neighbour, so 2.5 gives 2 and 3.5 gives 4. The loop removes decimals
// that the rounded value may still carry in its scale: mantissa 400 with scale 2 ends as 4.
qlonglong RotunjireIntreg(const Decimal &value)
{
    const Decimal r = value.round(0, zv::rtl::RoundingMode::HalfEven);
    qlonglong m = r.mantissa();
    for (int s = r.scale(); s > 0; --s)
        m /= 10;
    return m;
}

namespace {

Nomenclatoare citesteNomenclatoare(const zv::core::Company &c)
{
    Nomenclatoare n;
    const PgResult s = c.db().exec(QStringLiteral("select denumire from %1 order by denumire").arg(c.table(QStringLiteral("sporuri"))));
    for (int i = 0; i < s.rowCount(); ++i)
        n.sporuri << s.text(i, 0);
    // Deductions are ordered by id while the bonuses above are ordered by name; these orders
    // decide the order of the columns in the file.
    const PgResult r = c.db().exec(QStringLiteral("select denumire from %1 order by id").arg(c.table(QStringLiteral("retineri"))));
    for (int i = 0; i < r.rowCount(); ++i)
        n.retineri << r.text(i, 0);
    const PgResult l = c.db().exec(QStringLiteral("select id, nume, idjudet from %1").arg(c.table(QStringLiteral("localitati"))));
    for (int i = 0; i < l.rowCount(); ++i)
        n.localitati.insert(l.text(i, 0).toLongLong(), {l.text(i, 1), l.text(i, 2).toLongLong()});
    const PgResult j = c.db().exec(QStringLiteral("select id, nume from %1").arg(c.table(QStringLiteral("judete"))));
    for (int i = 0; i < j.rowCount(); ++i)
        n.judete.insert(j.text(i, 0).toLongLong(), j.text(i, 1));
    return n;
}

/// A bonus or deduction query's rows as the group cells read them: the name, then the columns.
QList<QStringList> groupRows(const PgResult &rows, const QStringList &columns)
{
    QList<QStringList> out;
    const int name = rows.columnIndex(QStringLiteral("denumire"));
    for (int i = 0; i < rows.rowCount(); ++i) {
        // The name goes first because `CeluleGrup` compares the first element and reads the values
        // from index 1. The order of `columns` is therefore the order of the cells.
        QStringList row{name < 0 ? QString() : rows.text(i, name)};
        for (const QString &col : columns)
            row << valueOf(rows, i, col);
        out << row;
    }
    return out;
}

} // namespace

RezultatExport ExportSalarizare(const zv::core::Company &c, const CatalogExport &catalog, int sortareListe,
                                const QString &folder, const PasiExport &pasi)
{
    zv::db::PgConnection &db = c.db();
    const Nomenclatoare n = citesteNomenclatoare(c);
    // Opened before the calculations, so a folder that cannot be written is reported before the
    // work on the sections begins.
    FisierExport file(folder, QStringLiteral("salarizare.txt"));
    file.linie(AntetExport(catalog, n.sporuri, n.retineri));

    RezultatExport result;
    QSet<QString> missing;
    const QString personal = c.table(QStringLiteral("personal"));
    // The aliases give the calculated figures the names used by the stored pay rows, such as
    // sumaoresuplimentare for sumaoresuplim, so one catalogue name can serve both sources.
    const QString ordinary =
        QStringLiteral("select c.*, p.*, c.sumaoresuplim as sumaoresuplimentare, c.pensieocupationala as pensiiocupationale,"
                       " $2::integer as luna, $3::integer as anul, c.sporuri1 + c.sporuri2 as sporuri, c.sporuri1 as spor1,"
                       " c.sporuri2 as spor2 from %1($1, $2, $3, 0, $4, 1) c join %2 p on c.idpers = p.id")
            .arg(c.table(QStringLiteral("calcul_stat")), personal);
    // Reads the stored pay rows instead of calculating a sheet. tarifar is also returned as
    // tarifarut because the bonus and deduction queries below ask for it under that name.
    const QString departed =
        QStringLiteral("select p.*, s.*, s.spor1 + s.spor2 as sporuri, s.tarifar as tarifarut from %1 p join %2 s"
                       " on s.idpers = p.id where s.luna = $2 and s.anul = $3 and p.idsectie = $1")
            .arg(personal, c.table(QStringLiteral("salarizare")));
    // The casts give each parameter a type even when it is null. The seventh goes through numeric
    // first because PostgreSQL does not accept a text such as "1500.00" as an integer, while a
    // numeric converts with rounding.
    const QString bonuses = QStringLiteral("select * from %1($1::integer, $2::integer, $3::integer, $4::numeric,"
                                           " $5::numeric, $6::numeric, $7::numeric::integer, $8::numeric)")
                                .arg(c.table(QStringLiteral("calcul_sporuri")));
    const QString deductions =
        QStringLiteral("select * from %1($1::integer, $2::integer, $3::integer, $4::numeric, $5::numeric,"
                       " $6::numeric, $7::numeric, $8::numeric, 0, true, false)")
            .arg(c.table(QStringLiteral("calcul_retineri")));
    const QString accounts = QStringLiteral("select a.simbol as nr_cont, b.denumire from %1 a join %2 b on a.idbanca = b.id"
                                            " where a.luna = $1 and a.anul = $2 and a.idpers = $3 order by a.id limit 1")
                                 .arg(c.table(QStringLiteral("conturilabanci")), c.table(QStringLiteral("banci")));
    const QString dependants = QStringLiteral("select count(id) from %1 where idpers = $1").arg(c.table(QStringLiteral("coasigurati")));
    const QString person = QStringLiteral("select strada, nr, bloc, scara, etaj, ap, sector, codpostal, idlocalitate from %1"
                                          " where id = $1").arg(personal);

    const PgResult sections =
        db.exec(QStringLiteral("select id, denumire, tip from %1 order by denumire").arg(c.table(QStringLiteral("sectii"))));
    for (int s = 0; s < sections.rowCount(); ++s) {
        // Called before the section can be skipped, so a progress count over all the sections
        // comes out right.
        if (pasi.laSectie)
            pasi.laSectie();
        // A section of type 0 holds the departed. The null test is needed because an empty text
        // also converts to 0, and a section without a type must be treated as an ordinary one.
        const bool isDeparted = sections.text(s, 2).toInt() == 0 && !sections.isNull(s, 2);
        if (isDeparted && !catalog.plecati)
            continue;
        const QVariant section = sections.text(s, 0).toLongLong();
        const QString sectionName = sections.text(s, 1);
        // Both statements take section, month and year as their first three parameters; the
        // calculated sheet has the sort order as a fourth.
        const PgResult rows = isDeparted ? db.exec(departed, {section, c.luna(), c.anul()})
                                         : db.exec(ordinary, {section, c.luna(), c.anul(), sortareListe});
        // Each missing name is reported once, though it may be absent from many sections. The
        // export goes on, and `valueOf` leaves those cells empty so that the columns stay aligned
        // with the header.
        for (const CatalogExport::Coloana &col : catalog.alese)
            if (rows.columnIndex(col.nume) < 0 && !missing.contains(col.nume)) {
                missing.insert(col.nume);
                result.coloaneLipsa << col.nume;
            }
        for (int i = 0; i < rows.rowCount(); ++i) {
            QString line = cell(sectionName);
            for (const CatalogExport::Coloana &col : catalog.alese)
                line += cell(valueOf(rows, i, col.nume));
            const QVariant idpers = paramOf(rows, i, QStringLiteral("idpers"));
            if (catalog.sporuri) {
                const PgResult b = db.exec(bonuses, {idpers, c.luna(), c.anul(), paramOf(rows, i, QStringLiteral("orelucrate")),
                                                     paramOf(rows, i, QStringLiteral("orepezi")),
                                                     paramOf(rows, i, QStringLiteral("tarifarut")),
                                                     paramOf(rows, i, QStringLiteral("baza2009")),
                                                     paramOf(rows, i, QStringLiteral("sumaacord"))});
                // The three names are in the order of the header's _pr, _suma and _ore; the 3 must
                // equal their number.
                line += CeluleGrup(groupRows(b, {QStringLiteral("procent"), QStringLiteral("sumastat"), QStringLiteral("nrore")}),
                                   n.sporuri, 3);
            }
            if (catalog.retineri) {
                // Gross pay less the three sick-leave amounts: 3000 with 200, 100 and 0 gives
                // 2700, which is passed to the deductions query as its seventh parameter. The net
                // is passed twice, as the fourth and the eighth.
                const Decimal brut = decimalOf(rows, i, QStringLiteral("salbrut")) - decimalOf(rows, i, QStringLiteral("suma_cmu")) -
                                     decimalOf(rows, i, QStringLiteral("suma_cma")) - decimalOf(rows, i, QStringLiteral("suma_cmr"));
                const QVariant net = paramOf(rows, i, QStringLiteral("salnet"));
                const PgResult d = db.exec(deductions, {idpers, c.luna(), c.anul(), net, paramOf(rows, i, QStringLiteral("tarifarut")),
                                                        paramOf(rows, i, QStringLiteral("salbaza")), brut.toString(), net});
                line += CeluleGrup(groupRows(d, {QStringLiteral("procent"), QStringLiteral("sumastat")}), n.retineri, 2);
            }
            if (catalog.cont) {
                const PgResult a = db.exec(accounts, {c.luna(), c.anul(), idpers});
                // Without an account the line gets two empty cells, as many as the header's
                // "contul;banca;".
                line += a.rowCount() > 0 ? cell(a.text(0, 0)) + cell(a.text(0, 1)) : QStringLiteral(";;");
            }
            line += cell(QString::number(db.scalar(dependants, {idpers}).toLongLong()));
            const PgResult p = db.exec(person, {idpers});
            // No personnel row leaves address, locality and county empty, which is three cells.
            if (p.rowCount() == 0) {
                line += QStringLiteral(";;;");
            } else {
                line += cell(Adresa({p.text(0, 0), p.text(0, 1), p.text(0, 2), p.text(0, 3), p.text(0, 4), p.text(0, 5),
                                     p.text(0, 6), p.text(0, 7)}));
                const auto loc = n.localitati.constFind(p.text(0, 8).toLongLong());
                // The null is tested as well as the lookup, since an empty id converts to 0.
                // Either way two empty cells are written; a known locality with an unknown county
                // gives its name and one empty cell.
                if (p.isNull(0, 8) || loc == n.localitati.constEnd())
                    line += QStringLiteral(";;");
                else
                    line += cell(loc->nume) + cell(n.judete.value(loc->idjudet));
            }
            file.linie(line);
            ++result.linii;
            if (pasi.dupaLinie)
                pasi.dupaLinie(result.linii);
        }
    }
    // Reached after every section succeeded; an exception in any query or line above means that no
    // new file appears.
    result.fisier = file.commit();
    return result;
}

// The order must match the `values` array in `monthCells`, position by position; the cells there
// carry no names, so a caption moved here alone would stand over another figure. The list is built
// once and shared.
const QStringList &CapteCumulat()
{
    static const QStringList captions = {
        QStringLiteral("ore lucrate"),          QStringLiteral("minute acord"),         QStringLiteral("minute regie"),
        QStringLiteral("zile odihna"),          QStringLiteral("zile medical unitate"), QStringLiteral("zile medical asig"),
        QStringLiteral("zile sarcina"),         QStringLiteral("ore suplimentare"),     QStringLiteral("ore sd"),
        QStringLiteral("zile libere platite"),  QStringLiteral("suma odihna"),          QStringLiteral("suma medical unitate"),
        QStringLiteral("suma medical asigurari"), QStringLiteral("suma sarcina"),       QStringLiteral("suma ore suplimantare"),
        QStringLiteral("suma ore sd"),          QStringLiteral("suma zlp"),             QStringLiteral("suma prime"),
        QStringLiteral("suma brut"),            QStringLiteral("numar_tichete"),        QStringLiteral("net"),
    };
    return captions;
}

namespace {

/// The 21 cells of one month from `row` of `r` ("0" each for -1); `zlp` the month's sum of the
/// paid days off where the row does not keep it.
QString monthCells(const PgResult &r, int row, bool computed, const QString &zlp = QString())
{
    // A month without a row still takes 21 cells, or the later months would slide under the wrong
    // captions.
    if (row < 0) {
        QString zeros;
        for (int i = 0; i < 21; ++i)
            zeros += QStringLiteral("0;");
        return zeros;
    }
    // An empty text is taken as 0 before the conversion to Decimal, which covers a `zlp` that was
    // not found.
    const auto whole = [](const QString &text) { return text.isEmpty() ? 0 : RotunjireIntreg(Decimal::fromString(text)); };
    const auto v = [&](const char *column) -> qlonglong {
        const int c = r.columnIndex(QString::fromLatin1(column));
        // An absent suma_zlp is expected for stored rows and is replaced by the value passed in.
        // Any other absent column throws and so ends the export, because a silent 0 would look
        // like a real figure.
        if (c < 0) {
            if (qstrcmp(column, "suma_zlp") == 0)
                return whole(zlp);
            throw std::runtime_error(QStringLiteral("Lipseste coloana %1.").arg(QString::fromLatin1(column)).toStdString());
        }
        return r.isNull(row, c) ? 0 : whole(r.text(row, c));
    };
    // The calculated sheet and the stored row name the overtime sum differently.
    const char *overtime = computed ? "sumaoresuplim" : "sumaoresuplimentare";
    // Each value is rounded before it is used, so the two overtime counts are added as whole
    // numbers: 1.5 and 1.5 give 2 + 2 = 4, not 3.
    const qlonglong values[21] = {
        v("orelucrate"), v("min_acord"), v("min_regie"), v("zileco"), v("zilecmu"), v("zilecmbfunass"), v("zile_cml"),
        v("oresup1") + v("oresup2"), v("oresd"), v("zlp"), v("sumaco"), v("suma_cmu"), v("suma_cma"), v("suma_cml"),
        v(overtime), v("sumaoresd"), v("suma_zlp"), v("primabruta"), v("salbrut"), v("numartichete"), v("salnet"),
    };
    QString out;
    for (qlonglong x : values)
        out += cell(QString::number(x));
    return out;
}

/// The first row of each key of a result, by the key's columns.
QHash<QString, int> firstRows(const PgResult &r, const QStringList &keys)
{
    QHash<QString, int> out;
    QList<int> columns;
    for (const QString &k : keys)
        columns << r.columnIndex(k);
    for (int i = 0; i < r.rowCount(); ++i) {
        QString key;
        // The separator after each part keeps keys apart: person 1 with month 12 is "1|12|" and
        // person 11 with month 2 is "11|2|". Callers must build their keys the same way, with the
        // final bar.
        for (int c : columns)
            key += (c < 0 ? QString() : r.text(i, c)) + QLatin1Char('|');
        // Later rows with the same key are ignored, so the query's order decides which one counts;
        // for the stored rows that is the lowest id in the month.
        if (!out.contains(key))
            out.insert(key, i);
    }
    return out;
}

// A single space stands in for an empty text, so these cells are not entirely empty in the file.
QString blankIfEmpty(const QString &s)
{
    return s.isEmpty() ? QStringLiteral(" ") : s;
}

} // namespace

// Loads a section's stored rows and monthly sheets before going through its people, so each
// person's months are found in memory. A further query runs just for someone missing from the work
// month's sheet.
RezultatExport ExportCumulat(const zv::core::Company &c, const QString &folder, const PasiExport &pasi)
{
    zv::db::PgConnection &db = c.db();
    FisierExport file(folder, QStringLiteral("salarizare_cumulat.txt"));
    // Five fixed cells, then 21 for each month with its number appended: for March that is 5 + 3 ×
    // 21 = 68 cells, from "ore lucrate_1" to "net_3".
    QString header = QStringLiteral("sectia;nume;cnp;marca;functia;");
    for (int m = 1; m <= c.luna(); ++m)
        for (const QString &caption : CapteCumulat())
            header += cell(caption + QLatin1Char('_') + QString::number(m));
    file.linie(header);

    RezultatExport result;
    const QString personal = c.table(QStringLiteral("personal"));
    const QString persons = QStringLiteral("select id, nume, prenume, cnp, marca, functia from %1 where idsectie = $1").arg(personal);
    // a section's stored pay rows of the past months, and its sheets (the sum of the paid days off,
    // which the stored row does not keep, and the work month's figures)
    const QString past = QStringLiteral("select s.* from %1 s join %2 p on p.id = s.idpers where p.idsectie = $1 and s.anul = $2"
                                        " and s.luna < $3 order by s.idpers, s.luna, s.id")
                             .arg(c.table(QStringLiteral("salarizare")), personal);
    const QString sheet = QStringLiteral("select * from %1($1, $2, $3, 0, 0, 1)").arg(c.table(QStringLiteral("calcul_stat")));
    // The same function as above, called with -1 in place of the section and the person's id as
    // the fourth argument, where the section's sheet passes 0.
    const QString person = QStringLiteral("select * from %1(-1, $1, $2, $3, 0, 1) limit 1").arg(c.table(QStringLiteral("calcul_stat")));
    const PgResult sections =
        db.exec(QStringLiteral("select id, denumire from %1 order by denumire").arg(c.table(QStringLiteral("sectii"))));
    for (int s = 0; s < sections.rowCount(); ++s) {
        if (pasi.laSectie)
            pasi.laSectie();
        const qlonglong section = sections.text(s, 0).toLongLong();
        const PgResult people = db.exec(persons, {section});
        // A section without employees needs no sheets, and calculating one for each month would be
        // wasted work.
        if (people.rowCount() == 0)
            continue;
        const PgResult stored = db.exec(past, {section, c.anul(), c.luna()});
        const QHash<QString, int> storedRow = firstRows(stored, {QStringLiteral("idpers"), QStringLiteral("luna")});
        QList<PgResult> sheets;
        QList<QHash<QString, int>> sheetRow;
        // One sheet for each month from 1 to the work month, kept at index month - 1 in both
        // lists, so `sheets.last()` is the work month's.
        for (int m = 1; m <= c.luna(); ++m) {
            sheets << db.exec(sheet, {section, m, c.anul()});
            sheetRow << firstRows(sheets.last(), {QStringLiteral("idpers")});
        }
        for (int i = 0; i < people.rowCount(); ++i) {
            const QString id = people.text(i, 0);
            QString line = cell(sections.text(s, 1)) + cell(people.text(i, 1) + QLatin1Char(' ') + people.text(i, 2)) +
                           cell(blankIfEmpty(people.text(i, 3))) + cell(blankIfEmpty(people.text(i, 4))) +
                           cell(blankIfEmpty(people.text(i, 5)));
            for (int m = 1; m < c.luna(); ++m) {
                const PgResult &month = sheets[m - 1];
                const int z = sheetRow[m - 1].value(id + QLatin1Char('|'), -1);
                // A person who is not in that month's sheet gives an empty text, which
                // `monthCells` writes as 0; the other figures still come from the stored row.
                const QString zlp = z < 0 ? QString() : month.text(z, month.columnIndex(QStringLiteral("suma_zlp")));
                // The key has the form of `firstRows` with two columns: person 17 in month 3 is
                // "17|3|". A month without a stored row gives -1 and so a run of zeros.
                line += monthCells(stored, storedRow.value(id + QLatin1Char('|') + QString::number(m) + QLatin1Char('|'), -1), false, zlp);
            }
            // the work month: the person's row of the section's sheet, else the person's own (one who
            // moved to another section)
            const int k = sheetRow.last().value(id + QLatin1Char('|'), -1);
            if (k >= 0) {
                line += monthCells(sheets.last(), k, true);
            } else {
                const PgResult own = db.exec(person, {c.luna(), c.anul(), id.toLongLong()});
                // When the person's own calculation returns no row either, the work month is
                // filled with zeros and the line is still written.
                line += monthCells(own, own.rowCount() > 0 ? 0 : -1, true);
            }
            file.linie(line);
            ++result.linii;
            if (pasi.dupaLinie)
                pasi.dupaLinie(result.linii);
        }
    }
    result.fisier = file.commit();
    return result;
}

} // namespace zv::imports
