/*
 * Moves records of a dBase file into the database, either as updates of existing people and their
 * pay rows of the work month, or as a full replacement of the contract tables. The column mapping
 * is read from and written to an ini file, and each target column must be in a list of permitted
 * ones before it reaches an SQL statement. Both imports check the mapping first, then read the
 * whole file into memory, and only then open a transaction, so a wrong field or an unreadable
 * record stops the import before anything is changed. A last helper reopens the data sets that
 * show the imported tables.
 */
#include "preluareexterna.h"

#include <company.h>
#include <dbffile.h>
#include <dberror.h>
#include <inifile.h>
#include <pgconnection.h>
#include <pgresult.h>
#include <udm.h>

#include <QDate>
#include <QHash>
#include <QVariant>

#include <map>
#include <stdexcept>

namespace zv::imports {

namespace {

const QString kSection = QStringLiteral("Configurari");

// The message is stored as UTF-8, which is why the catch blocks below turn what() back with
// QString::fromUtf8; another encoding here would garble nested messages.
std::runtime_error failure(const QString &text)
{
    return std::runtime_error(text.toStdString());
}

// Slot numbers are appended without padding, so "Camp" and slot 7 give "Camp7". The reader and
// both writers must build their keys here to find each other's values.
QString key(const char *stem, int slot)
{
    return QString::fromLatin1(stem) + QString::number(slot);
}

/// A value of the file as the statement gets it: texts as they are, numbers with a point,
/// dates as ISO dates; null stays null.
QVariant bound(const QVariant &v)
{
    // An invalid variant stands for null, so a missing value in the file overwrites the column
    // with null in the pay import.
    if (!v.isValid() || v.isNull())
        return {};
    switch (v.typeId()) {
    case QMetaType::Double:
        // Fifteen significant digits keep binary rounding noise out of the text: 0.1 is sent as
        // "0.1", and 12.30 as "12.3".
        return QString::number(v.toDouble(), 'g', 15);
    case QMetaType::LongLong:
    case QMetaType::Int:
        return QString::number(v.toLongLong());
    case QMetaType::QDate:
        return v.toDate().toString(Qt::ISODate);
    case QMetaType::Bool:
        return v.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    default:
        return v.toString();
    }
}

int fieldOf(const zv::dbase::DbfFile &file, const QString &name)
{
    // An empty name is turned into -1 without asking the file, so an unset source fails with the
    // same message as an unknown one.
    const int i = name.isEmpty() ? -1 : file.fieldIndex(name);
    if (i < 0)
        throw failure(QStringLiteral("Campul \"%1\" nu exista in fisierul %2.").arg(name, file.path()));
    return i;
}

// The comparison is case-sensitive and the permitted names are the spelling used in the database,
// so a target that differs only in case is refused.
void requireTarget(const QString &target, const QStringList &allowed)
{
    if (!allowed.contains(target))
        throw failure(QStringLiteral("Coloana \"%1\" nu poate primi date din fisier.").arg(target));
}

/// The values of one record for the mapped, read through the file's field types.
QVariantList recordValues(const zv::dbase::DbfFile &file, int record, const QList<int> &fields)
{
    // The values keep the order of `fields`, which the callers build parallel to their slots;
    // assignments() and the inserts pair them by position.
    QVariantList values;
    try {
        for (int f : fields)
            values << bound(file.value(record, f));
    } catch (const std::exception &e) {
        // The record number shown counts from 1 and includes deleted records, as it is the
        // position in the file.
        throw failure(QStringLiteral("Inregistrarea %1 a fisierului %2: %3").arg(record + 1).arg(file.path(), QString::fromUtf8(e.what())));
    }
    return values;
}

/// "set a = $2, b = $3" for the mapped' targets, a later slot overriding an earlier one of the same
/// column; `values` gets the values in the same order after the key of $1.
QString assignments(const zv::db::PgConnection &db, const QList<ImportSlot> &mapped, const QVariantList &slotValues, QVariantList &values)
{
    // The map holds the last value of each column while `order` keeps the columns in order of
    // first appearance. Slots a=1, b=2, a=3 give a=3, b=2. A column repeated in one "set" list
    // would be rejected by PostgreSQL.
    std::map<QString, QVariant> last;
    QStringList order;
    for (int i = 0; i < mapped.size(); ++i) {
        if (!last.count(mapped.at(i).target))
            order << mapped.at(i).target;
        last[mapped.at(i).target] = slotValues.at(i);
    }
    QStringList sets;
    for (const QString &column : order) {
        // The value is appended before the placeholder is numbered, so the size of the list is the
        // right number: with the key already in place, the first column gets $2. An empty mapping
        // gives an empty string, which the caller must test for.
        values << last[column];
        sets << QStringLiteral("%1 = $%2").arg(db.quoteIdentifier(column)).arg(values.size());
    }
    return sets.join(QStringLiteral(", "));
}

} // namespace

// Slots count from 1 in the keys and from 0 in the arrays. The first value that is not a whole
// number sets `error` and ends the reading; the positions read up to then stay in the mapping, so
// callers must look at `error` before using it.
RestoredMapping readImportMapping(const IniFile &ini)
{
    RestoredMapping r;
    ImportMapping &m = r.mapping;
    // Once an error is set the later calls do nothing, so the message names the first bad key and
    // is not overwritten.
    const auto position = [&](const QString &k, int &into) {
        if (!r.error.isEmpty())
            return;
        const QString text = ini.readString(kSection, k, QStringLiteral("0"));
        bool ok = false;
        const int v = text.trimmed().toInt(&ok);
        // Blanks around the number are accepted, but an empty value is an error, not 0.
        if (!ok) {
            r.error = QStringLiteral("Valoarea \"%1\" a cheii %2 din %3 nu este un numar intreg.").arg(text, k, ini.path());
            return;
        }
        into = v;
    };
    position(QStringLiteral("Preluare1"), m.link);
    for (int k = 1; k <= 10; ++k)
        position(key("PreluareI", k), m.source[size_t(k - 1)]);
    for (int k = 1; k <= 10; ++k)
        position(key("PreluareS", k), m.target[size_t(k - 1)]);
    // The meaning of the two key stems is swapped from slot 11 on: "PreluareI" holds the source
    // for slots 1 to 10 but the target for 11 to 17, and "PreluareS" the reverse. The writers
    // below follow the same rule, and all must change together.
    for (int k = 11; k <= 17; ++k)
        position(key("PreluareI", k), m.target[size_t(k - 1)]);
    for (int k = 11; k <= 17; ++k)
        position(key("PreluareS", k), m.source[size_t(k - 1)]);
    // Only the exact text "1" switches a slot on; the switches are not read when a position was
    // bad.
    if (r.error.isEmpty())
        for (int k = 1; k <= kImportSlots; ++k)
            m.on[size_t(k - 1)] = ini.readString(kSection, key("Camp", k), QStringLiteral("0")) == QLatin1String("1");
    return r;
}

// Covers slots 1 to 10 with the path and the link field. The keys of slots 11 to 17 are left
// alone, so each group can be saved without disturbing the other.
void writePayMapping(IniFile &ini, const QString &path, const ImportMapping &m)
{
    ini.writeString(kSection, QStringLiteral("CalePreluare"), path);
    ini.writeString(kSection, QStringLiteral("Preluare1"), QString::number(m.link));
    for (int k = 1; k <= 10; ++k)
        ini.writeString(kSection, key("PreluareI", k), QString::number(m.source[size_t(k - 1)]));
    for (int k = 1; k <= 10; ++k)
        ini.writeString(kSection, key("PreluareS", k), QString::number(m.target[size_t(k - 1)]));
    for (int k = 1; k <= 10; ++k)
        ini.writeString(kSection, key("Camp", k), m.on[size_t(k - 1)] ? QStringLiteral("1") : QStringLiteral("0"));
}

// Here "PreluareI" takes the target and "PreluareS" the source, the opposite of writePayMapping.
// The path and the link field are not written.
void writeContractMapping(IniFile &ini, const ImportMapping &m)
{
    for (int k = 11; k <= 17; ++k)
        ini.writeString(kSection, key("PreluareI", k), QString::number(m.target[size_t(k - 1)]));
    for (int k = 11; k <= 17; ++k)
        ini.writeString(kSection, key("PreluareS", k), QString::number(m.source[size_t(k - 1)]));
    for (int k = 11; k <= 17; ++k)
        ini.writeString(kSection, key("Camp", k), m.on[size_t(k - 1)] ? QStringLiteral("1") : QStringLiteral("0"));
}

// The permitted targets for personal data in importIntoPayRows; a column not listed here makes the
// import throw. The link columns "marca" and "cnp" are absent, so an import cannot change the key
// it matches by.
const QStringList &personnelImportColumns()
{
    static const QStringList columns = {
        QStringLiteral("functia"),   QStringLiteral("elibde"),      QStringLiteral("elibla"),      QStringLiteral("seriabi"),
        QStringLiteral("numarulbi"), QStringLiteral("strada"),      QStringLiteral("nr"),          QStringLiteral("bloc"),
        QStringLiteral("scara"),     QStringLiteral("etaj"),        QStringLiteral("ap"),          QStringLiteral("sector"),
        QStringLiteral("telefon"),   QStringLiteral("email"),       QStringLiteral("codpostal"),   QStringLiteral("nr_carte"),
        QStringLiteral("serie_carte"), QStringLiteral("nr_contract"), QStringLiteral("serie_contract"), QStringLiteral("nr_itm"),
        QStringLiteral("data_itm")};
    return columns;
}

// Targets accepted for the person part of importContracts, written to table dda.
const QStringList &contractPersonColumns()
{
    static const QStringList columns = {QStringLiteral("nume"), QStringLiteral("prenume"), QStringLiteral("cnp"),
                                        QStringLiteral("deducere"), QStringLiteral("tip")};
    return columns;
}

// Targets accepted for the amounts, written to table sdda; idpers, luna and anul are filled by the
// import itself and so are not offered.
const QStringList &contractAmountColumns()
{
    static const QStringList columns = {QStringLiteral("zile"), QStringLiteral("venit")};
    return columns;
}

// The list comes from the live table, so a column appended to salarizare becomes a permitted
// target with no change here.
QStringList payImportColumns(const zv::core::Company &company)
{
    // The first four columns are skipped purely by their position. Changing the order of the
    // table's leading columns would change which ones an import may overwrite.
    const zv::db::PgResult r = company.db().exec(QStringLiteral("select column_name from information_schema.columns"
                                                                " where table_schema = $1 and table_name = 'salarizare'"
                                                                " order by ordinal_position offset 4"),
                                                 {company.schema()});
    QStringList columns;
    for (int i = 0; i < r.rowCount(); ++i)
        columns << r.text(i, 0);
    return columns;
}

// Gives nothing when the path has no ".dbf" in any letter case. "C:/date/Pers.DBF" gives the
// folder "C:/date" and the name "Pers.DBF".
std::optional<SourcePath> splitSourcePath(const QString &path)
{
    const qsizetype dot = path.indexOf(QLatin1String(".dbf"), 0, Qt::CaseInsensitive);
    if (dot < 0)
        return std::nullopt;
    // Both kinds of separator are searched backwards from the extension and the one nearer to it
    // wins; a kind that is missing counts as -1.
    const qsizetype slash = std::max(path.lastIndexOf(QLatin1Char('/'), dot), path.lastIndexOf(QLatin1Char('\\'), dot));
    if (slash < 0)
        return SourcePath{QString(), path};
    return SourcePath{path.left(slash), path.mid(slash + 1)};
}

// Matches each record to a person by the link value, then updates that person and the pay row of
// the work month. Records without a match are listed in the outcome and skipped, while a database
// error ends the whole import before the commit. If two records match one person, both are written
// in file order, so the later one prevails, and both count as written.
PayImportOutcome importIntoPayRows(const zv::core::Company &company, const zv::dbase::DbfFile &file, const QString &linkField,
                                   const QString &linkColumn, const QList<ImportSlot> &payRows, const QList<ImportSlot> &personnel)
{
    zv::db::PgConnection &db = company.db();
    if (linkColumn != QLatin1String("marca") && linkColumn != QLatin1String("cnp"))
        throw failure(QStringLiteral("Campul de legatura in salarizare trebuie sa fie marca sau cnp."));
    const int link = fieldOf(file, linkField);
    // All targets and sources are checked before the first record is read, so a bad mapping fails
    // even for an empty file.
    const QStringList payColumns = payImportColumns(company);
    QList<int> payFields, personFields;
    for (const ImportSlot &s : payRows) {
        requireTarget(s.target, payColumns);
        payFields << fieldOf(file, s.source);
    }
    for (const ImportSlot &s : personnel) {
        requireTarget(s.target, personnelImportColumns());
        personFields << fieldOf(file, s.source);
    }

    // the persons by their key (the first by name) and their pay rows of the work month
    QHash<QString, qlonglong> persons;
    const zv::db::PgResult p = db.exec(QStringLiteral("select id, %1 from %2 order by nume, id")
                                           .arg(db.quoteIdentifier(linkColumn), company.table(QStringLiteral("personal"))));
    for (int i = 0; i < p.rowCount(); ++i) {
        // The key is trimmed and lowered in the same way as the record's value below; both sides
        // must be normalised alike or nothing matches.
        const QString k = p.text(i, 1).trimmed().toLower();
        if (!persons.contains(k))
            persons.insert(k, p.text(i, 0).toLongLong());
    }
    QHash<qlonglong, qlonglong> payRowOf;
    const zv::db::PgResult s = db.exec(QStringLiteral("select idpers, id from %1 where luna = $1 and anul = $2 order by id")
                                           .arg(company.table(QStringLiteral("salarizare"))),
                                       {company.luna(), company.anul()});
    // If a person has several pay rows in the month, the one with the lowest id is updated,
    // because the rows come ordered by id.
    for (int i = 0; i < s.rowCount(); ++i)
        if (!payRowOf.contains(s.text(i, 0).toLongLong()))
            payRowOf.insert(s.text(i, 0).toLongLong(), s.text(i, 1).toLongLong());

    // One matched record with its values already converted, kept so that no file reading happens
    // inside the transaction.
    struct Write {
        int record;
        qlonglong person, payRow;
        QVariantList pay, personal;
    };
    std::vector<Write> writes;
    PayImportOutcome outcome;
    for (int r = 0; r < file.recordCount(); ++r) {
        if (file.isDeleted(r))
            continue;
        ++outcome.records;
        // The link value passes through bound() too, so a numeric field holding 125 becomes the
        // text "125" and can equal the column's text.
        const QVariantList keyValue = recordValues(file, r, {link});
        const QString k = keyValue.value(0).toString().trimmed();
        const QString named = QStringLiteral("inregistrarea %1 (%2)").arg(r + 1).arg(k);
        const auto person = persons.constFind(k.toLower());
        // The empty test is needed because a person stored with an empty key is in the hash as
        // well, and a blank record would otherwise match that person.
        if (k.isEmpty() || person == persons.constEnd()) {
            outcome.unmatched << named;
            continue;
        }
        const auto payRow = payRowOf.constFind(*person);
        if (payRow == payRowOf.constEnd()) {
            outcome.withoutPayRow << named;
            continue;
        }
        writes.push_back({r + 1, *person, *payRow, recordValues(file, r, payFields), recordValues(file, r, personFields)});
    }

    zv::db::Transaction tx(db);
    const QString personal = company.table(QStringLiteral("personal"));
    const QString salarizare = company.table(QStringLiteral("salarizare"));
    for (const Write &w : writes) {
        try {
            // The id must be the first value, since the statement's condition uses $1 and the
            // assignments number their placeholders after it.
            QVariantList values{w.person};
            QString sets = assignments(db, personnel, w.personal, values);
            // Without personal slots the list is empty and "set" followed by nothing would be
            // invalid SQL.
            if (!sets.isEmpty())
                db.exec(QStringLiteral("update %1 set %2 where id = $1").arg(personal, sets), values);
            // The list is started afresh with the pay row's id; leftover personal values would
            // shift the placeholder numbers.
            values = {w.payRow};
            sets = assignments(db, payRows, w.pay, values);
            if (!sets.isEmpty())
                db.exec(QStringLiteral("update %1 set %2 where id = $1").arg(salarizare, sets), values);
        } catch (const zv::db::DbError &e) {
            throw failure(QStringLiteral("Inregistrarea %1 a fisierului %2 nu se poate prelua: %3").arg(w.record).arg(file.path(), QString::fromUtf8(e.what())));
        }
        ++outcome.written;
    }
    // Reached only when every collected record went through; a throw above leaves the function
    // before the commit.
    tx.commit();
    return outcome;
}

// Replaces the contents of dda and sdda with the file's records and returns their number. Each
// record makes one row in dda and one in sdda, tied by the id that the first insert returns. A
// file without usable records still empties both tables and returns 0.
int importContracts(const zv::core::Company &company, const zv::dbase::DbfFile &file, const QList<ImportSlot> &persons,
                    const QList<ImportSlot> &amounts)
{
    zv::db::PgConnection &db = company.db();
    // An insert needs at least one column, whereas the amounts may be left out: sdda always gets
    // the person, month and year.
    if (persons.isEmpty())
        throw failure(QStringLiteral("Alegeti cel putin un camp al persoanelor (nume, prenume, cnp, deducere, tip)."));
    QList<int> personFields, amountFields;
    // The three fixed columns come first and must stay in the order in which `values` is filled in
    // the insert loop.
    QStringList personColumns{}, amountColumns{QStringLiteral("idpers"), QStringLiteral("luna"), QStringLiteral("anul")};
    for (const ImportSlot &s : persons) {
        requireTarget(s.target, contractPersonColumns());
        // A repeated target is refused here, while the pay import lets the later slot win: an
        // insert cannot name a column twice.
        if (personColumns.contains(s.target))
            throw failure(QStringLiteral("Coloana \"%1\" este aleasa de doua ori.").arg(s.target));
        personColumns << s.target;
        personFields << fieldOf(file, s.source);
    }
    for (const ImportSlot &s : amounts) {
        requireTarget(s.target, contractAmountColumns());
        if (amountColumns.contains(s.target))
            throw failure(QStringLiteral("Coloana \"%1\" este aleasa de doua ori.").arg(s.target));
        amountColumns << s.target;
        amountFields << fieldOf(file, s.source);
    }
    struct Row {
        int record;
        QVariantList person, amount;
    };
    std::vector<Row> rows;
    // Missing values become empty strings here, unlike the pay import, where they are sent as
    // null.
    const auto texts = [](QVariantList values) {
        for (QVariant &v : values)
            if (!v.isValid() || v.isNull())
                v = QString();
        return values;
    };
    // The whole file is read and converted before the tables are emptied, so an unreadable record
    // leaves the old contents in place.
    for (int r = 0; r < file.recordCount(); ++r)
        if (!file.isDeleted(r))
            rows.push_back({r + 1, texts(recordValues(file, r, personFields)), texts(recordValues(file, r, amountFields))});

    // placeholders(1, 4) gives "$1, $2, $3, $4", which fits idpers, luna, anul and one chosen
    // amount.
    const auto placeholders = [](int from, int count) {
        QStringList p;
        for (int i = 0; i < count; ++i)
            p << QStringLiteral("$%1").arg(from + i);
        return p.join(QStringLiteral(", "));
    };
    const auto quoted = [&db](const QStringList &columns) {
        QStringList q;
        for (const QString &c : columns)
            q << db.quoteIdentifier(c);
        return q.join(QStringLiteral(", "));
    };
    const QString dda = company.table(QStringLiteral("dda"));
    const QString sdda = company.table(QStringLiteral("sdda"));
    const QString insertPerson =
        QStringLiteral("insert into %1 (%2) values (%3) returning id").arg(dda, quoted(personColumns), placeholders(1, int(personColumns.size())));
    const QString insertAmount =
        QStringLiteral("insert into %1 (%2) values (%3)").arg(sdda, quoted(amountColumns), placeholders(1, int(amountColumns.size())));
    zv::db::Transaction tx(db);
    // Both deletes have no condition, so rows of other months go too. They share the transaction
    // with the inserts, and the commit follows only after the last record.
    db.exec(QStringLiteral("delete from %1").arg(dda));
    db.exec(QStringLiteral("delete from %1").arg(sdda));
    for (const Row &row : rows) {
        try {
            const QVariant id = db.scalar(insertPerson, row.person);
            // The order id, month, year matches the head of `amountColumns`; the amounts follow in
            // slot order.
            QVariantList values{id.toLongLong(), company.luna(), company.anul()};
            values << row.amount;
            db.exec(insertAmount, values);
        } catch (const zv::db::DbError &e) {
            throw failure(QStringLiteral("Inregistrarea %1 a fisierului %2 nu se poate prelua: %3").arg(row.record).arg(file.path(), QString::fromUtf8(e.what())));
        }
    }
    tx.commit();
    return int(rows.size());
}

} // namespace zv::imports

namespace zv::imports::rules {

// Picks the pay and personnel data sets for a payroll import and the two contract ones otherwise,
// to be called after the import has written its rows.
void deschideDatelePreluate(Tdm &dm, DatePreluate ce)
{
    // The casts give both branches of the choice the common base type, without which the
    // conditional would not compile.
    zv::data::DataSet *const tabele[] = {ce == DatePreluate::Salarizare ? static_cast<zv::data::DataSet *>(&dm.tSalarizare) : &dm.tdda,
                                         ce == DatePreluate::Salarizare ? static_cast<zv::data::DataSet *>(&dm.tPersonal) : &dm.tsdda};
    // Only data sets already open are closed and opened again; a closed one stays closed.
    for (zv::data::DataSet *t : tabele)
        if (t->isActive()) {
            t->close();
            t->open();
        }
}

} // namespace zv::imports::rules
