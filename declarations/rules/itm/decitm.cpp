/*
 * Produces and checks the one-line, comma-separated record of 47 fields that an employer declares
 * for a month, and keeps such records in a monthly text file. `inregistrareItm` lays the fields
 * out in a fixed order, and `verificaInregistrareItm` splits the line again and tests every field
 * against a table indexed by the same numbers. The writer, the table and the special cases in
 * `passes` must therefore change together. Saving replaces the employer's earlier line for the
 * month or appends a new one, and does not run the check itself.
 */
#include "decitm.h"

#include <boundedfile.h>

#include <codepage.h>

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>

#include <array>
#include <stdexcept>

namespace zv::declarations {

using zv::rtl::Decimal;

namespace {

// Drops one decimal digit per step of scale, cutting toward zero: mantissa 12345 with scale 2
// becomes 1234, then 123.
std::int64_t truncated(const Decimal &d)
{
    std::int64_t m = d.mantissa();
    for (int i = 0; i < d.scale(); ++i)
        m /= 10;
    return m;
}

// Surrounding spaces are accepted, but an empty text throws, with `what` naming the field in the
// message.
std::int64_t whole(const QString &text, const char *what)
{
    bool ok = false;
    const qlonglong v = text.trimmed().toLongLong(&ok);
    if (!ok)
        throw std::invalid_argument(std::string("'") + text.toStdString() + "' is not a valid integer value (" + what + ")");
    return v;
}

QString quoted(const QString &text) { return QLatin1Char('"') + text + QLatin1Char('"'); }

// An empty text passes, and a quotation mark fails, so fields tested whole with this must be
// written without quotes.
bool numeric(QStringView text)
{
    for (QChar c : text)
        if (!c.isDigit() && c != QLatin1Char('-'))
            return false;
    return true;
}

/// Read as a whole number (an empty or non-numeric text gives 0, as it already passed `numeric`).
int valueOf(QStringView text) { return text.toString().toInt(); }

bool countyCode(QStringView text)
{
    bool ok = false;
    const int v = text.toString().toInt(&ok);
    // Accepts 0 to 41 and 47; the gap from 42 to 46 is refused.
    return ok && v >= 0 && v <= 47 && (v < 42 || v > 46);
}

/// The check digits of a personal numeric code (13 characters) or a fiscal code (up to 9
/// characters, padded to 10); 10 to 12 characters fail.
bool fiscalCode(const QString &text)
{
    for (QChar c : text)
        if (!c.isDigit())
            return false;
    if (text.size() == 13) {
        static constexpr std::array<int, 12> w = {2, 7, 9, 1, 4, 6, 3, 5, 8, 2, 7, 9};
        int sum = 0;
        for (int i = 0; i < 12; ++i)
            sum += text[i].digitValue() * w[size_t(i)];
        const int r = sum % 11;
        // A remainder of 10 cannot be a single digit, so the check digit is then 1.
        return r == 10 ? text[12] == QLatin1Char('1') : text[12].digitValue() == r;
    }
    if (text.size() >= 10 || text.isEmpty())
        return false;
    // Padding on the left lines short codes up with the weights. "19" has the digit 1 under weight
    // 2, so the sum is 2, and 20 % 11 = 9 matches its last digit. For "230" the sum is 2 × 3 + 3 ×
    // 2 = 12, and 120 % 11 = 10 counts as 0, which matches too.
    const QString padded = text.rightJustified(10, QLatin1Char('0'));
    static constexpr std::array<int, 9> w = {7, 5, 3, 2, 1, 7, 5, 3, 2};
    int sum = 0;
    for (int i = 0; i < 9; ++i)
        sum += padded[i].digitValue() * w[size_t(i)];
    int c = sum * 10 % 11;
    if (c == 10)
        c = 0;
    return padded[9].digitValue() == c;
}

/// The text of a quoted field (its quotes off), of a bare one as written.
QString inner(const QString &field)
{
    // The length test keeps a lone quotation mark from being taken as both the opening and the
    // closing one.
    if (field.size() >= 2 && field.startsWith(QLatin1Char('"')) && field.endsWith(QLatin1Char('"')))
        return field.mid(1, field.size() - 2);
    return field;
}

enum Kind { Max, MaxNumeric, Exact, Range, Flag };
// `length` counts the field as written, quotes included: the limit of 52 for "denumire" leaves 50
// characters of text. `minimum` matters only for `Range`.
struct Rule {
    const char *name;
    Kind kind;
    int length, minimum;
    bool incorrect; ///< "este incorect" rather than "este prea mare"
};

// By field number 4 to 47 (1 to 3 and the liquidator's 32 and 34 have rules of their own).
const Rule &rule(int field)
{
    // Entries are found by position, field n at index n - 1, so one inserted or removed shifts the
    // rule and message of every later field.
    static const Rule rules[] = {
        {"luna", Exact, 4, 0, true},          {"anul", Exact, 6, 0, true},
        {"cui", MaxNumeric, 13, 0, true},     {"prefix", MaxNumeric, 2, 0, true},
        {"denumire", Max, 52, 0, false},      {"sufix", MaxNumeric, 1, 0, true},
        {"codJudet", Exact, 4, 0, true},      {"localitate", Max, 32, 0, false},
        {"sector", MaxNumeric, 1, 0, false},  {"strada", Max, 32, 0, false},
        {"nr. strada", Max, 12, 0, false},    {"bloc", Max, 12, 0, false},
        {"scara", Max, 12, 0, false},         {"apartament", Max, 12, 0, false},
        {"codpsotal", Max, 12, 0, false},     {"telefon", Max, 12, 0, false},
        {"e-mail", Max, 52, 0, false},        {"banca", Max, 32, 0, false},
        {"cont", Max, 26, 0, false},          {"rectificativa", Flag, 1, 0, true},
        {"com25", Flag, 1, 0, true},          {"nrsalariati", Range, 5, 1, true},
        {"fondlunsal", Range, 10, 1, true},   {"comdat", Range, 10, 1, true},
        {"comac", Range, 10, 1, true},        {"comdec", Range, 10, 1, true},
        {"comdecac", Range, 10, 1, true},     {"nrep", Max, 22, 0, false},
        {"prep", Max, 22, 0, false},          {"frep", Max, 22, 0, false},
        {"faliment", Flag, 1, 0, true},       {"cui lic.", MaxNumeric, 13, 0, true},
        {"denumirelic", Max, 52, 0, false},   {"codjudetlic", Max, 4, 0, true},
        {"loclic", Max, 32, 0, false},        {"sectorlic", MaxNumeric, 1, 0, false},
        {"strlic", Max, 32, 0, false},        {"nr. strada lic.", Max, 12, 0, false},
        {"bloc lic.", Max, 12, 0, false},     {"scara lic.", Max, 12, 0, false},
        {"ap. lic.", Max, 12, 0, false},      {"codpostal lic.", Max, 12, 0, false},
        {"email lic.", Max, 52, 0, false},    {"tellic", Max, 12, 0, false},
        {"lzi", MaxNumeric, 2, 0, false},     {"lln", MaxNumeric, 2, 0, false},
        {"lan", MaxNumeric, 4, 0, false},
    };
    return rules[field - 1];
}

QString messageOf(int field)
{
    const Rule &r = rule(field);
    const QString name = QString::fromLatin1(r.name);
    if (r.incorrect)
        return QStringLiteral("Campul '%1' este incorect").arg(name);
    // The two names' messages are spelt so in the inspectorate's format.
    if (field == 5 || field == 33)
        return QStringLiteral("Campul '%1' este pea mare").arg(name);
    return QStringLiteral("Campul '%1' este prea mare").arg(name);
}

/// True when field `n` (its text as written, quotes included) passes its rule.
bool passes(int n, const QString &f, const QStringList &kept)
{
    const int L = int(f.size());
    switch (n) {
    case 1:
        // Four characters are two digits between quotes, as in "03"; `mid(1, 2)` looks only at the
        // digits.
        return L == 4 && numeric(QStringView(f).mid(1, 2));
    case 2:
        return L == 6 && numeric(QStringView(f).mid(1, 4));
    case 7:
        return L == 4 && countyCode(QStringView(f).mid(1, 2));
    case 32:
        // Index 30 is field 31, "faliment". While it is 0 the liquidator's code is not examined,
        // which lets the fixed ending of `inregistrareItm` pass.
        return valueOf(kept.value(30)) == 0 || (L <= 13 && numeric(f) && fiscalCode(f));
    case 34:
        return valueOf(kept.value(30)) == 0 || (L <= 4 && countyCode(QStringView(f).mid(1, 2)));
    default:
        break;
    }
    const Rule &r = rule(n);
    switch (r.kind) {
    case Max:
        return L <= r.length;
    case MaxNumeric:
        return L <= r.length && numeric(f);
    case Exact:
        return L == r.length;
    case Range:
        return L >= r.minimum && L <= r.length && numeric(f);
    case Flag:
        return L == 1 && numeric(f) && valueOf(f) <= 1;
    }
    return false;
}

} // namespace

// Adding 0.5 before cutting rounds halves up for amounts that are not negative: 1000 at 0.75 gives
// 7.5 + 0.5 = 8. A fund of 50 gives 0.375, which would come out 0 and is raised to 1, because a
// nonzero fund at a nonzero rate owes at least that.
std::int64_t comisionItm(std::int64_t fond, const Decimal &procent)
{
    const std::int64_t c = truncated(Decimal(fond) * procent * Decimal::fromString(u"0.01") + Decimal::fromString(u"0.5"));
    if (fond != 0 && c == 0 && !procent.isZero())
        return 1;
    return c;
}

// Texts are quoted and numbers left bare, as the rules in `passes` expect. Amounts held as text go
// through `whole`, so a malformed one throws instead of reaching the record, and " 007 " is
// written as 7.
QString inregistrareItm(const ItmDeclaratie &d)
{
    const ItmFirma &f = d.firma;
    const QString sep = QStringLiteral(",");
    QStringList p;
    p << quoted(QString::number(d.luna).rightJustified(2, QLatin1Char('0')))
      << quoted(QString::number(d.anul).rightJustified(4, QLatin1Char('0'))) << f.cui.trimmed() << QString::number(f.prefix)
      << quoted(f.numefirma) << QString::number(f.sufix) << quoted(f.codJudet) << quoted(f.localitate)
      << QString::number(f.sector.trimmed().isEmpty() ? 0 : whole(f.sector, "sector")); // the company form leaves it empty outside Bucharest
    // The order of these pointers is the order of fields 10 to 19.
    for (const QString *t : {&f.strada, &f.nr, &f.bloc, &f.scara, &f.apartament, &f.codpostal, &f.telefon, &f.email, &f.banca, &f.cont})
        p << quoted(*t);
    p << QString::number(d.rectificativa ? 1 : 0)
      << QString::number(d.procent != Decimal::fromString(u"0.75") ? 1 : 0)
      << QString::number(whole(d.nrsalariati, "nrsalariati")) << QString::number(whole(d.fondlunsal, "fondlunsal"))
      << QString::number(whole(d.comdat, "comdat")) << QString::number(whole(d.comac, "comac")) << QStringLiteral("0")
      << QStringLiteral("0") << quoted(d.nrep) << quoted(d.prep) << quoted(d.frep);
    // The constant ending supplies fields 31 to 47, with "faliment" at 0 and the liquidator's data
    // blank. Together with the 30 fields above it gives the 46 commas the check demands.
    return p.join(sep) + QStringLiteral(",0,0,\" \",\"\",\" \",0,\" \",\" \",\" \",\" \",\" \",\" \",\" \",\" \",0,0,0");
}

// Stops at the first problem, leaving its message in `mesaj` and no fields in `campuri`. A record
// that passes yields 47 fields with their quotes removed.
VerificareItm verificaInregistrareItm(const QString &record)
{
    VerificareItm v;
    const QString structure = QStringLiteral("Structura fisier incorecta");
    if (record.size() > 607) {
        v.mesaj = structure;
        return v;
    }
    // Every comma counts as a separator, even inside quotes. A field ends in a digit or a quote,
    // or is empty, so a comma after a letter, as in "Mica, 5", must belong to a text, and the
    // structure is refused.
    const auto allowedBefore = [](QChar c) { return c.isDigit() || c == QLatin1Char('"') || c == QLatin1Char(','); };
    const auto allowedAfter = [](QChar c) {
        return c.isDigit() || c == QLatin1Char('"') || c == QLatin1Char('-') || c == QLatin1Char(',');
    };
    int start = 0;
    int commas = 0;
    const auto check = [&](int n, const QString &field) {
        if (!passes(n, field, v.campuri)) {
            v.mesaj = messageOf(n);
            return false;
        }
        // Appended only after passing, so field n sits at index n - 1 when later fields look back
        // at it.
        v.campuri << inner(field);
        return true;
    };
    for (int i = 0; i < record.size(); ++i) {
        if (record[i] != QLatin1Char(','))
            continue;
        if ((i > 0 && !allowedBefore(record[i - 1])) || (i + 1 < record.size() && !allowedAfter(record[i + 1]))) {
            v.mesaj = structure;
            v.campuri.clear();
            return v;
        }
        ++commas;
        // Refusing the 47th comma at once also keeps the field number within the rule table.
        if (commas > 46) {
            v.mesaj = QStringLiteral("Structura fisierului este incorecta");
            v.campuri.clear();
            return v;
        }
        if (!check(commas, record.mid(start, i - start))) {
            v.campuri.clear();
            return v;
        }
        start = i + 1;
    }
    // Too few commas are noticed only at the end, so a bad field earlier in the line is reported
    // first.
    if (commas != 46) {
        v.mesaj = QStringLiteral("Structura fisierului este incorecta");
        v.campuri.clear();
        return v;
    }
    // The last field has no comma after it, so the loop never reaches it.
    if (!check(47, record.mid(start)))
        v.campuri.clear();
    return v;
}

QString fisierItm(int anul, int luna)
{
    // Zero padding keeps the name at a fixed width: year 2005 and month 3 give IM200503.txt.
    return QStringLiteral("IM%1%2.txt").arg(anul, 4, 10, QLatin1Char('0')).arg(luna, 2, 10, QLatin1Char('0'));
}

void salveazaInregistrareItm(const QString &folder, int anul, int luna, const QString &record)
{
    const QString path = QDir(folder).filePath(fisierItm(anul, luna));
    QStringList lines;
    if (QFile::exists(path)) {
        const zv::rtl::FileRead in = zv::rtl::readBoundedFile(path, zv::rtl::kMaxTextFileBytes);
        if (!in.ok())
            throw std::runtime_error(in.error.toStdString());
        QStringDecoder decode("windows-1250");
        const QString text = decode(in.bytes);
        // Stopping here matters because the whole file is written back, and undecodable characters
        // would be lost from other employers' lines.
        if (decode.hasError())
            throw std::runtime_error("the file is not in Windows-1250");
        lines = text.split(QStringLiteral("\r\n"));
        // The line end after the last record leaves an empty piece; kept, it would add a blank
        // line at each save.
        if (!lines.isEmpty() && lines.last().isEmpty())
            lines.removeLast();
    }
    // The line of the same employer and month: the record's own first three fields.
    const QStringList key = record.split(QLatin1Char(',')).mid(0, 3);
    bool replaced = false;
    for (QString &line : lines)
        if (line.split(QLatin1Char(',')).mid(0, 3) == key) {
            line = record;
            replaced = true;
            break;
        }
    if (!replaced)
        lines << record;

    QByteArray bytes;
    bool encoded = true;
    for (const QString &line : lines) {
        bool ok = true;
        bytes += zv::rtl::toWindows1250(line, &ok);
        bytes += "\r\n";
        encoded = encoded && ok;
    }
    // Tested before the file is opened, so a character outside Windows-1250 in any line leaves the
    // existing file as it was.
    if (!encoded)
        throw std::runtime_error("a text cannot be written in Windows-1250");
    // QSaveFile writes to a temporary file and puts it in place only on `commit`, so a failed
    // write keeps the previous contents.
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.commit())
        throw std::runtime_error(out.errorString().toStdString());
}

// Prefixes end in a space and suffixes begin with one, so they can be joined directly to a name.
// Value 0 gives a single space, while a value outside the table gives an empty text.
QString prefixItm(int value)
{
    static const char *names[] = {" ",
                                  "S.C. ",
                                  "P.F. ",
                                  "P.F.A. ",
                                  "A.F. ",
                                  "O.N.G. / Asociatie ",
                                  "O.N.G. / Fundatie ",
                                  "Asociatie Locatari ",
                                  "Asociatie Proprietari ",
                                  "Cabinet Individual ",
                                  "S.C.A. ",
                                  "Asociatie Agricola ",
                                  "Asociatie Cooperatista ",
                                  "Banca "};
    return value >= 0 && value <= 13 ? QString::fromLatin1(names[value]) : QString();
}

QString sufixItm(int value)
{
    static const char *names[] = {" ", " S.R.L.", " S.A.", " S.N.C.", " S.C.S.", " S.C.A."};
    return value >= 0 && value <= 5 ? QString::fromLatin1(names[value]) : QString();
}

} // namespace zv::declarations
