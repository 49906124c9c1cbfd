/*
 * Turns comma-separated nomenclature files into SQL text, checking every field on the way.
 * parseCsv splits the text into records, seedRows checks them against the table's
 * NomenclatureFormat and renders each as a parenthesised value list, and the two public builders
 * wrap those lists either as one INSERT or as a reload script with one statement a line. Any fault
 * throws SeedDataError, so a bad file yields no partial text.
 */
#include "nomenclatureseed.h"

#include <QSet>

namespace schemaseed {

namespace {

// Being marked noreturn lets booleanField end in a call to this without a return value after it.
[[noreturn]] void fail(const QString &fileName, int line, const QString &what)
{
    throw SeedDataError(QStringLiteral("%1:%2: %3").arg(fileName).arg(line).arg(what).toStdString());
}

// Quotes a value as an SQL literal by doubling each apostrophe: d'Or becomes 'd''Or'.
QString sqlText(const QString &value)
{
    QString v = value;
    v.replace(QLatin1Char('\''), QLatin1String("''"));
    return QLatin1Char('\'') + v + QLatin1Char('\'');
}

// Blanks around the number are accepted, but an empty field is an error, as it does not convert.
qlonglong integerField(const QString &value, const QString &fileName, int line, const QString &column)
{
    bool ok = false;
    const qlonglong v = value.trimmed().toLongLong(&ok);
    if (!ok)
        fail(fileName, line, QStringLiteral("column %1 is not a whole number: \"%2\"").arg(column, value));
    return v;
}

// The conversion only tests the text; the trimmed text itself is returned, so 0.150 reaches the
// SQL with its digits as written and no binary rounding. Exponent forms such as 1e-3 are refused.
QString decimalField(const QString &value, const QString &fileName, int line, const QString &column)
{
    const QString v = value.trimmed();
    bool ok = false;
    v.toDouble(&ok);
    if (!ok || v.contains(QLatin1Char('e'), Qt::CaseInsensitive))
        fail(fileName, line, QStringLiteral("column %1 is not a decimal number: \"%2\"").arg(column, value));
    return v;
}

QString booleanField(const QString &value, const QString &fileName, int line, const QString &column)
{
    const QString v = value.trimmed().toLower();
    if (v == QLatin1String("true") || v == QLatin1String("t") || v == QLatin1String("1"))
        return QStringLiteral("true");
    if (v == QLatin1String("false") || v == QLatin1String("f") || v == QLatin1String("0"))
        return QStringLiteral("false");
    fail(fileName, line, QStringLiteral("column %1 is not true or false: \"%2\"").arg(column, value));
}

} // namespace

// Reads the text one character at a time, with `quoted` telling whether commas and line ends are
// data or separators. Fields are not trimmed here; the callers do that. Throws SeedDataError if
// the text ends inside a quoted field.
QList<QStringList> parseCsv(const QString &text, const QString &fileName)
{
    QList<QStringList> records;
    QStringList record;
    QString field;
    bool quoted = false;
    // Set once the current field has a character or an opening quote. It decides whether a quote
    // opens the field or is plain data, and whether an unfinished last field exists at the end of
    // the text.
    bool fieldStarted = false;
    int line = 1;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        if (quoted) {
            if (c == QLatin1Char('"')) {
                // Inside quotes a doubled quote is one data character and the second is skipped:
                // "a ""b""" gives a "b". A single quote ends the quoted part.
                if (i + 1 < n && text.at(i + 1) == QLatin1Char('"')) {
                    field += c;
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                if (c == QLatin1Char('\n'))
                    ++line;
                field += c;
            }
            continue;
        }
        if (c == QLatin1Char('"') && !fieldStarted) {
            quoted = true;
            fieldStarted = true;
        } else if (c == QLatin1Char(',')) {
            record << field;
            field.clear();
            fieldStarted = false;
        } else if (c == QLatin1Char('\r')) {
            // line ends may be CR LF
        } else if (c == QLatin1Char('\n')) {
            record << field;
            // A blank line gives one empty field and is dropped, so it is not taken for a record
            // with too few fields.
            if (!(record.size() == 1 && record.first().isEmpty()))
                records << record;
            record.clear();
            field.clear();
            fieldStarted = false;
            ++line;
        } else {
            field += c;
            fieldStarted = true;
        }
    }
    if (quoted)
        fail(fileName, line, QStringLiteral("a quoted field is not closed"));
    // Picks up a last line without a line end. A trailing comma still counts: "a," leaves a
    // non-empty record, and the empty second field is added to it.
    if (fieldStarted || !record.isEmpty()) {
        record << field;
        records << record;
    }
    return records;
}

const QList<NomenclatureFormat> &nomenclatureFormats()
{
    // The header lists fix the field positions that seedRows reads by index, so a changed column
    // order here needs the same change there.
    static const QList<NomenclatureFormat> formats = {
        {Nomenclature::Caen, QStringLiteral("caen"),
         {QStringLiteral("id"), QStringLiteral("caen"), QStringLiteral("descriere"), QStringLiteral("tarif")}},
        {Nomenclature::Trezorerii, QStringLiteral("trezorerii"),
         {QStringLiteral("id"), QStringLiteral("cod"), QStringLiteral("denumire")}},
        {Nomenclature::Cor, QStringLiteral("cor"),
         {QStringLiteral("id"), QStringLiteral("cod"), QStringLiteral("denumire")}},
        {Nomenclature::CoduriBoli, QStringLiteral("coduriboli"),
         {QStringLiteral("id"), QStringLiteral("cod"), QStringLiteral("denumire"), QStringLiteral("tip")}},
    };
    return formats;
}

QString storedTreasuryName(const QString &name)
{
    const QString bare = name.trimmed();
    // The padding never cuts: a 12-character name gets one blank before it and 37 after, while a
    // name of 50 characters or more keeps its full length plus the leading blank.
    return (QLatin1Char(' ') + bare).leftJustified(50, QLatin1Char(' '));
}

QString storedDiseaseName(const QString &name)
{
    QString bare = name.trimmed();
    // An existing semicolon is removed before one is added, so "Gripa" and "Gripa ;" both become "
    // Gripa;", and a name already in stored form comes out unchanged.
    if (bare.endsWith(QLatin1Char(';')))
        bare.chop(1);
    return QLatin1Char(' ') + bare.trimmed() + QLatin1Char(';');
}

namespace {

/// The rows of a data file as SQL value lists, in the file's order.
QStringList seedRows(const NomenclatureFormat &format, const QString &csvText, const QString &fileName)
{
    const QList<QStringList> records = parseCsv(csvText, fileName);
    if (records.isEmpty())
        fail(fileName, 1, QStringLiteral("the header line is missing"));
    QStringList header;
    for (const QString &h : records.first())
        header << h.trimmed();
    // Names and order must both match, because the fields are then taken by position.
    if (header != format.header)
        fail(fileName, 1, QStringLiteral("the header must be \"%1\"").arg(format.header.join(QLatin1Char(','))));

    QStringList values;
    QSet<qlonglong> ids;
    for (qsizetype r = 1; r < records.size(); ++r) {
        const QStringList &f = records.at(r);
        const int line = int(r) + 1;
        // The count is checked before any f[...] below, which keeps those indexes in range.
        if (f.size() != format.header.size())
            fail(fileName, line, QStringLiteral("%1 fields instead of %2").arg(f.size()).arg(format.header.size()));
        const qlonglong id = integerField(f[0], fileName, line, QStringLiteral("id"));
        // The ids go into the primary key, where one duplicate would make the whole multi-row
        // INSERT fail on the server; here the fault is reported with its file and id.
        if (id <= 0 || ids.contains(id))
            fail(fileName, line, QStringLiteral("the id %1 is not positive or not unique").arg(id));
        ids.insert(id);
        QString row;
        switch (format.table) {
        case Nomenclature::Caen: {
            const QString code = f[1].trimmed();
            // The code stays text, so a leading zero as in 0111 survives; only its length is
            // checked.
            if (code.size() != 4)
                fail(fileName, line, QStringLiteral("a CAEN code has four characters: \"%1\"").arg(code));
            // a class whose work-accident rate is not known has none (NULL): the program asks
            // the clerk to check the month's rate
            row = QStringLiteral("(%1, %2, %3, %4)")
                      .arg(id)
                      .arg(sqlText(code), sqlText(f[2].trimmed()),
                           f[3].trimmed().isEmpty() ? QStringLiteral("NULL")
                                                    : decimalField(f[3], fileName, line, QStringLiteral("tarif")));
            break;
        }
        // The name is filled in last, so a percent sign followed by a digit inside it cannot be
        // taken for a placeholder.
        case Nomenclature::Trezorerii:
            row = QStringLiteral("(%1, %2, %3)")
                      .arg(id)
                      .arg(integerField(f[1], fileName, line, QStringLiteral("cod")))
                      .arg(sqlText(storedTreasuryName(f[2])));
            break;
        // The closing NULL is parentid, which the data file does not hold but seedColumns lists.
        case Nomenclature::Cor:
            row = QStringLiteral("(%1, %2, %3, NULL)")
                      .arg(id)
                      .arg(integerField(f[1], fileName, line, QStringLiteral("cod")))
                      .arg(sqlText(f[2].trimmed()));
            break;
        case Nomenclature::CoduriBoli:
            row = QStringLiteral("(%1, %2, %3, %4)")
                      .arg(id)
                      .arg(integerField(f[1], fileName, line, QStringLiteral("cod")))
                      .arg(sqlText(storedDiseaseName(f[2])),
                           booleanField(f[3], fileName, line, QStringLiteral("tip")));
            break;
        }
        values << row;
    }
    return values;
}

// The order here must match the value lists built in seedRows, since the INSERT pairs them by
// position.
QString seedColumns(const NomenclatureFormat &format)
{
    QString columns;
    switch (format.table) {
    case Nomenclature::Caen: columns = QStringLiteral("id, caen, descriere, tarif"); break;
    case Nomenclature::Trezorerii: columns = QStringLiteral("id, cod, denumire"); break;
    case Nomenclature::Cor: columns = QStringLiteral("id, cod, denumire, parentid"); break;
    case Nomenclature::CoduriBoli: columns = QStringLiteral("id, cod, denumire, tip"); break;
    }
    return columns;
}

} // namespace

QString seedInsertText(const NomenclatureFormat &format, const QString &csvText, const QString &fileName)
{
    const QStringList values = seedRows(format, csvText, fileName);
    if (values.isEmpty())
        return {};
    return QStringLiteral("INSERT INTO public.%1 (%2) VALUES\n%3;")
        .arg(format.tableName, seedColumns(format), values.join(QStringLiteral(",\n")));
}

QString corReloadScript(const QString &csvText, const QString &fileName)
{
    const NomenclatureFormat *format = nullptr;
    // nomenclatureFormats has an entry for Cor, so the pointer is set before it is dereferenced
    // below.
    for (const NomenclatureFormat &f : nomenclatureFormats())
        if (f.table == Nomenclature::Cor)
            format = &f;
    // a name cannot run over its line: a line end inside it becomes a blank
    QStringList values = seedRows(*format, csvText, fileName);
    // Without rows not even the DELETE is written, so an empty data file cannot produce a script
    // that only clears the table.
    if (values.isEmpty())
        return {};
    QString script = QStringLiteral("DELETE FROM cor\n");
    for (QString &v : values) {
        // Quoted fields keep their line ends, which would break the rule of one statement a line.
        // The CR LF pair is replaced first so that it becomes one blank and leaves no stray CR.
        v.replace(QLatin1String("\r\n"), QLatin1String(" ")).replace(QLatin1Char('\n'), QLatin1Char(' '));
        script += QStringLiteral("INSERT INTO cor (%1) VALUES %2\n").arg(seedColumns(*format), v);
    }
    return script;
}

} // namespace schemaseed
