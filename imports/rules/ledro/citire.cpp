// The Ledro and Ledrox folders read and checked into the rows of a takeover.
#include "preluare.h"

#include <QFileInfo>
#include <QHash>

#include <cmath>
#include <tuple>

namespace zv::imports::ledro {

using records::CodePage;
using records::Fields;
using records::RecordError;
using records::RecordFile;

namespace {

/// A list file indexed by the employee number at `keyOffset`: the first record of each number.
class Indexed {
public:
    // Scans the whole file once and keeps only record numbers. The file and the code page are held
    // by pointer, so both must outlive the index.
    Indexed(const RecordFile &file, int length, int keyOffset, const CodePage &cp) : m_file(&file), m_length(length), m_cp(&cp)
    {
        for (int i = 0, n = file.count(length); i < n; ++i) {
            const qint32 key = Fields(file.record(i, length), cp).int32(keyOffset);
            if (!m_first.contains(key))
                m_first.insert(key, i);
        }
    }
    // Reads the record again from the file at each call; an unknown number gives nullopt, which
    // callers treat as a person without data in that file.
    std::optional<Fields> find(qint32 key) const
    {
        const auto it = m_first.constFind(key);
        if (it == m_first.constEnd())
            return std::nullopt;
        return Fields(m_file->record(*it, m_length), *m_cp);
    }
    const RecordFile &file() const { return *m_file; }
    // The record number behind a key, zero-based. It serves the error messages and, for
    // personal.sat, the link from a dependant to the employee taken over.
    std::optional<int> indexOf(qint32 key) const
    {
        const auto it = m_first.constFind(key);
        return it == m_first.constEnd() ? std::nullopt : std::optional<int>(*it);
    }

private:
    const RecordFile *m_file;
    int m_length;
    const CodePage *m_cp;
    QHash<qint32, int> m_first;
};

QString fileName(const RecordFile &f)
{
    return QFileInfo(f.path()).fileName();
}

QString where(const RecordFile &f, int record)
{
    // Records are counted from 0 in the code and from 1 in messages: record 0 of ff1.sat reads
    // "ff1.sat, inregistrarea 1".
    return QStringLiteral("%1, inregistrarea %2").arg(fileName(f)).arg(record + 1);
}

// Must pass before the month is used any further: the readers compute field offsets from it and
// loop down from it over the earlier months, so a damaged value would point at unrelated bytes.
void checkPeriod(const RecordFile &benef, int luna, int anul)
{
    if (luna < 1 || luna > 12)
        throw RecordError(QStringLiteral("Luna de lucru din %1 este %2; trebuie sa fie intre 1 si 12. Nu s-a preluat nimic.")
                              .arg(fileName(benef)).arg(luna));
    if (anul < 1900 || anul > 2100)
        throw RecordError(QStringLiteral("Anul de lucru din %1 este %2. Nu s-a preluat nimic.").arg(fileName(benef)).arg(anul));
}

/// The 19 health-fund fundNames (slot 19 and those past the file's end empty) and the funds.
QStringList readFunds(const RecordFile &codcase, const CodePage &cp, QList<CasaSanatate> &funds)
{
    // Twenty entries although the loop fills at most 19, so slot 19 exists and gives an empty
    // name.
    QStringList fundNames(20);
    static const struct {
        const char *column;
        int offset, length;
    } layout[] = {{"abreviere", 0, 3},   {"denumire", 3, 30}, {"oras", 33, 30},    {"strada", 63, 50},
                  {"nr", 113, 10},       {"judet", 123, 10},  {"telefon", 133, 11}, {"fax", 144, 11},
                  {"reprezentant", 155, 52}, {"executiv", 207, 30}, {"juridic", 237, 30}};
    for (int s = 0; s < 19 && s < codcase.count(267); ++s) {
        const Fields f(codcase.record(s, 267), cp);
        CasaSanatate c;
        for (const auto &l : layout)
            c.campuri.insert(QString::fromLatin1(l.column), f.text(l.offset, l.length));
        fundNames[s] = c.campuri.value(QStringLiteral("abreviere"));
        // A slot without an abbreviation adds no fund, but its place in fundNames stays, so the
        // slot bytes of the personnel records still point at the right names.
        if (fundNames[s].isEmpty())
            continue;
        // Only the fund of slot 0 is marked, and none is when that slot has no abbreviation.
        c.sediu = s == 0;
        funds << c;
    }
    return fundNames;
}

/// The health fund of a slot byte: out of 0 to 19 the slot 0.
QString fundOf(const QStringList &fundNames, int slot)
{
    // Slot 25 or -1 gives the name of slot 0, while 19 is in range and gives the empty name.
    return fundNames.value(slot < 0 || slot > 19 ? 0 : slot);
}

/// The bank accounts of banci.sat and the pay day of cnpa.sat, optional files.
void readBanksAndPayDay(const QString &folder, const CodePage &cp, Preluare &p)
{
    // Opened with open and not require: a missing file adds a message to the result and the
    // takeover goes on without these columns.
    if (const std::optional<RecordFile> banci = RecordFile::open(folder, QStringLiteral("banci.sat"))) {
        const Fields f(banci->bytes(), cp);
        static const struct {
            const char *column;
            int offset, length;
        } layout[] = {{"b1", 0, 17},   {"f1", 17, 17},  {"c1", 34, 36},  {"b2", 70, 17}, {"f2", 87, 17},
                      {"c2", 104, 36}, {"b3", 140, 17}, {"f3", 157, 17}, {"c3", 174, 36}};
        for (const auto &l : layout) {
            // The layout is in offset order, so the first field starting at or past the end stops
            // the loop. A file of 87 bytes fills b1 to b2 and leaves f2 and the rest out of the
            // map.
            if (l.offset >= banci->length())
                break;
            p.firma.insert(QString::fromLatin1(l.column), f.text(l.offset, l.length));
        }
    } else {
        p.mesaje << records::cannotOpenMessage(RecordFile::pathOf(folder, QStringLiteral("banci.sat")));
    }
    if (const std::optional<RecordFile> cnpa = RecordFile::open(folder, QStringLiteral("cnpa.sat"))) {
        const Fields f(cnpa->bytes(), cp);
        // Defaults for a short file. Under 12 bytes, the day is 30 and the month is the work
        // month; with 12 or 13 bytes, the day comes from the file and the month is still the
        // default.
        int day = 30, month = p.luna;
        if (cnpa->length() >= 12)
            day = f.int16(10);
        if (cnpa->length() >= 14)
            month = f.int16(12);
        p.firma.insert(QStringLiteral("ziualichidarii"), day);
        // Compares with the work month, so p.luna must already be set when this function is
        // called.
        p.firma.insert(QStringLiteral("lichidareainluna"), month == p.luna);
    } else {
        p.mesaje << records::cannotOpenMessage(RecordFile::pathOf(folder, QStringLiteral("cnpa.sat")));
    }
}

/// The columns of a new employee that the takeover fixes.
void fixedColumns(QMap<QString, QVariant> &c)
{
    // Neither reader sets one of these columns from the files, so they are the same for every
    // employee taken over.
    for (const char *yes : {"platestesomaj", "platestecas", "platestecass", "platesteimpozit"})
        c.insert(QString::fromLatin1(yes), true);
    for (const char *no : {"efunctionarpublic", "permisa", "permisb", "permisc", "permisd", "permise", "engleza", "franceza",
                           "germana", "italiana", "rusa", "starecivila", "tarifarlamedie", "inacord"})
        c.insert(QString::fromLatin1(no), false);
    c.insert(QStringLiteral("orenormale"), 8);
    c.insert(QStringLiteral("tipcadru"), 0);
    c.insert(QStringLiteral("tip_asigurat"), 1);
    c.insert(QStringLiteral("nrcopii"), 0);
    c.insert(QStringLiteral("grupamunca"), 3);
}

/// A float truncated toward zero, refused when it is not a number.
qlonglong whole(double v, const RecordFile &file, int record, const char *what)
{
    // The fraction is dropped, not rounded: 7.5 becomes 7 and -7.5 becomes -7. A value that cannot
    // be converted ends the whole reading, with the file, record and field named in the message.
    const std::optional<qlonglong> t = records::truncated(v);
    if (!t)
        throw RecordError(QStringLiteral("Valoarea %1 din %2 nu este un numar. Nu s-a preluat nimic.")
                              .arg(QString::fromLatin1(what), where(file, record)));
    return *t;
}

/// A personal numeric code kept as a float, as the digits of the whole number (the general format
/// of 15 digits); refused when it is no whole number from 0 to 15 digits (not a number, an
/// exponent, a sign or a fraction: a damaged record).
QString cnpText(double v, const RecordFile &file, int record)
{
    // The finite test comes first so that the others work on a real number. Below 1e15 a double
    // holds whole numbers exactly and 15 digits print without an exponent: 1234567890123 passes,
    // 1234567890123.5 is refused. Zero passes too and becomes "0".
    if (!std::isfinite(v) || v < 0 || v != std::trunc(v) || v >= 1e15)
        throw RecordError(QStringLiteral("Codul numeric personal din %1 nu este un numar intreg pozitiv. Nu s-a preluat nimic.")
                              .arg(where(file, record)));
    return records::generalText(v);
}

/// The relationship code of a dependant as `tip`: 0 spouse (1), 1 and 2 child (2), 3 other (0).
std::optional<int> dependantKind(int code)
{
    switch (code) {
    case 0: return 1;
    case 1:
    case 2: return 2;
    case 3: return 0;
    // An unknown code is no error: the caller then leaves `tip` out of the dependant's columns.
    default: return std::nullopt;
    }
}

/// The dependants of intretin.sat whose employee was taken over (the first personal.sat
/// record of his number, in a section of the folder).
void readDependants(const RecordFile &intretin, int length, const QHash<int, int> &takenRecord, const Indexed &personalByKey,
                    const Indexed &ff1ByKey, const CodePage &cp, bool shortPlacesEmpty, Preluare &p)
{
    // Must run after the section loops, because takenRecord is complete only then. The path is the
    // dependant's key, the first personal.sat record with that key, and the employee made from
    // that record.
    for (int i = 0, n = intretin.count(length); i < n; ++i) {
        const Fields d(intretin.record(i, length), cp);
        const qint32 key = d.int32(387);
        const std::optional<int> rec = personalByKey.indexOf(key);
        // Passed over without a message: an unknown employee number, an employee not taken over,
        // or one without an ff1.sat record. The checks below can therefore refuse the folder only
        // for a dependant that is really taken.
        if (!rec || !takenRecord.contains(*rec) || !ff1ByKey.find(key))
            continue;
        Coasigurat c;
        // The position in p.angajati, not the employee number, so that list must keep its order
        // afterwards.
        c.angajat = takenRecord.value(*rec);
        c.campuri.insert(QStringLiteral("nume"), d.text(8, 36));
        c.campuri.insert(QStringLiteral("prenume"), d.text(44, 36));
        if (const std::optional<int> tip = dependantKind(d.uint8(416)))
            c.campuri.insert(QStringLiteral("tip"), *tip);
        c.campuri.insert(QStringLiteral("strada"), d.text(224, 81));
        c.campuri.insert(QStringLiteral("nr"), d.text(305, 9));
        c.campuri.insert(QStringLiteral("bloc"), d.text(314, 33));
        c.campuri.insert(QStringLiteral("etaj"), d.text(353, 6));
        c.campuri.insert(QStringLiteral("ap"), d.text(359, 27));
        c.campuri.insert(QStringLiteral("codpostal"), d.text(393, 23));
        c.campuri.insert(QStringLiteral("cnp"), cnpText(d.float64(80), intretin, i));
        const records::DateText start = records::dateText(d.textBytes(100, 22));
        // An unreadable date still puts the column in the map, as a null of date type; it does not
        // stop the reading.
        c.campuri.insert(QStringLiteral("startintretinere"), start.date.isValid() ? QVariant(start.date) : QVariant(QMetaType(QMetaType::QDate)));
        c.judet = d.text(203, 21);
        c.localitate = d.text(122, 81);
        // Set by the Ledrox reader only. A place of fewer than two bytes, such as a lone "-", is
        // then emptied, while the Ledro reader keeps it as it stands.
        if (shortPlacesEmpty) {
            if (d.textBytes(203, 21).size() < 2)
                c.judet.clear();
            if (d.textBytes(122, 81).size() < 2)
                c.localitate.clear();
        }
        // The byte is inverted: zero in the file gives true.
        c.campuri.insert(QStringLiteral("seraporteazalacass"), d.int8(386) == 0);
        // One 4-byte float per month: January is at 418 and December at 462, ending at 466, the
        // full length of a Ledro record. A month above 12 would read past it.
        c.campuri.insert(QStringLiteral("esteinintretinere"), d.float32(414 + 4 * p.luna) != 0.0f);
        p.coasigurati << c;
    }
}

// A null that still carries the date type. It puts the column in the map with no value, unlike a
// skipped date, whose column is absent.
QVariant noDate()
{
    return QVariant(QMetaType(QMetaType::QDate));
}

} // namespace

// Fills a Preluare in memory and writes nothing, so an exception at any point drops the whole
// result. The period is read and checked first, then the remaining required files are opened, then
// the funds and indexes are built, since the section loop needs both. Dependants come after the
// employees they refer to. The company's details come from benef.sta, completed by the optional
// bank and pay-day files.
Preluare citesteLedro(const QString &folder, const CodePage &cp)
{
    Preluare p;
    p.program = Program::Ledro;
    const RecordFile benef = RecordFile::require(folder, QStringLiteral("benef.sta"));
    {
        const Fields f(benef.bytes(), cp);
        p.anul = f.int16(170);
        p.luna = f.int16(174);
        p.firma.insert(QStringLiteral("numefirma"), f.text(0, 50));
        static const struct {
            const char *column;
            int offset, length;
        } layout[] = {{"localitate", 402, 35}, {"judet", 437, 35}, {"strada", 603, 36}, {"nr", 639, 8},
                      {"bloc", 647, 9},        {"scara", 656, 4},  {"apartament", 660, 5}, {"registrucomertului", 665, 15},
                      {"telefon", 680, 15},    {"etaj", 695, 4},   {"email", 719, 40}};
        for (const auto &l : layout)
            p.firma.insert(QString::fromLatin1(l.column), f.text(l.offset, l.length));
        p.firma.insert(QStringLiteral("cui"), f.text(588, 14, true));
        p.caen = f.text(761, 4, true);
    }
    // Stands before the other files are opened, so a wrong period is reported ahead of a missing
    // file.
    checkPeriod(benef, p.luna, p.anul);
    p.firma.insert(QStringLiteral("luna"), p.luna);
    p.firma.insert(QStringLiteral("anul"), p.anul);
    // All required files are opened before any section or employee is built, and the first one
    // missing ends the reading.
    const RecordFile sectie = RecordFile::require(folder, QStringLiteral("sectie.sat"));
    const RecordFile personal = RecordFile::require(folder, QStringLiteral("personal.sat"));
    const RecordFile ff1 = RecordFile::require(folder, QStringLiteral("ff1.sat"));
    const RecordFile xpersona = RecordFile::require(folder, QStringLiteral("xpersona.sat"));
    const RecordFile intretin = RecordFile::require(folder, QStringLiteral("intretin.sat"));
    const RecordFile codcase = RecordFile::require(folder, QStringLiteral("codcase.sat"));

    const QStringList fundSlots = readFunds(codcase, cp, p.case_);
    // The same 32-bit employee number ties the three files together, though each has its own
    // record length and keeps the number at its own offset.
    const Indexed ff1ByKey(ff1, 856, 379, cp), xByKey(xpersona, 600, 31, cp), personalByKey(personal, 573, 314, cp);
    QHash<int, int> takenRecord; // personal.sat record -> employee

    // personal.sat is scanned again for each section, so employees come out grouped by section, in
    // file order within it. A record whose code fits no section is not taken, and one whose code
    // two sections share is taken under both.
    for (int s = 0, ns = sectie.count(33); s < ns; ++s) {
        const Fields sf(sectie.record(s, 33), cp);
        Sectie sec;
        sec.denumire = sf.text(2, 30);
        const int kind = sf.int8(32);
        // Kind 4 gives 0, kinds 5 and 6 give 2, and any other gives 1. Kind 5 also sets impozit10,
        // which tells it apart from 6.
        sec.tip = kind == 4 ? 0 : (kind == 5 || kind == 6) ? 2 : 1;
        sec.impozit10 = kind == 5;
        const qint16 code = sf.int16(0);
        p.sectii << sec;
        for (int r = 0, nr = personal.count(573); r < nr; ++r) {
            const Fields e(personal.record(r, 573), cp);
            if (e.int16(0) != code)
                continue;
            Angajat a;
            // The section has just been appended, so the last position is its own.
            a.sectie = int(p.sectii.size()) - 1;
            a.cheie = e.int32(314);
            QMap<QString, QVariant> &c = a.personal;
            fixedColumns(c);
            a.functia = e.text(37, 21);
            c.insert(QStringLiteral("marca"), QString::number(e.int32(2)));
            c.insert(QStringLiteral("pensionar"), e.int8(375) != 0);
            c.insert(QStringLiteral("arefunctiedebaza"), e.int8(208) != 0);
            c.insert(QStringLiteral("orepezi"), whole(e.float32(425), personal, r, "orelor pe zi"));
            c.insert(QStringLiteral("indcs"), e.uint8(565));
            a.casaAbreviere = fundOf(fundSlots, e.int8(305));
            // Without an ff1.sat record the employee is still taken over, but with no name,
            // personal code, address, dates or earlier months.
            if (const std::optional<Fields> f = ff1ByKey.find(a.cheie)) {
                c.insert(QStringLiteral("nume"), f->text(0, 36));
                c.insert(QStringLiteral("prenume"), f->text(36, 36));
                c.insert(QStringLiteral("cnp"), cnpText(f->float64(72), ff1ByKey.file(), *ff1ByKey.indexOf(a.cheie)));
                static const struct {
                    const char *column;
                    int offset, length;
                } layout[] = {{"seriabi", 80, 4}, {"numarulbi", 84, 30}, {"strada", 216, 81}, {"nr", 297, 9}, {"bloc", 306, 33},
                              {"scara", 339, 6},  {"etaj", 345, 6},      {"ap", 351, 4},      {"codpostal", 385, 27}};
                for (const auto &l : layout)
                    c.insert(QString::fromLatin1(l.column), f->text(l.offset, l.length));
                const QByteArray sector = f->raw(355, 1);
                // A single character with no terminator of its own. A zero byte means no sector
                // and must give an empty text, not a text holding a NUL character.
                c.insert(QStringLiteral("sector"), sector[0] == '\0' ? QString() : cp.decode(sector));
                a.localitate = f->text(114, 81);
                a.judet = f->text(195, 21);
                c.insert(QStringLiteral("handicapat"), f->int8(832) > 0);
                const int ffRecord = *ff1ByKey.indexOf(a.cheie);
                for (const auto &[column, offset, length] : {std::tuple{"dataangajarii", 356, 11}, std::tuple{"dataplecarii", 367, 12}}) {
                    const QByteArray t = f->textBytes(offset, length);
                    // Only a text of exactly 10 bytes is taken as a date, such as "01.02.2003";
                    // otherwise the column is left out.
                    if (t.size() != 10)
                        continue;
                    // The year is the last four characters, "2003" in "01.02.2003". It decides
                    // between three outcomes: no number ends the reading, zero counts as no date
                    // and leaves the column out, and any other year goes on to the full
                    // conversion.
                    const std::optional<int> year = records::wholeNumber(QByteArrayView(t).sliced(6, 4));
                    if (!year)
                        throw RecordError(QStringLiteral("Data \"%1\" din %2 nu este o data. Nu s-a preluat nimic.")
                                              .arg(QString::fromLatin1(t), where(ff1, ffRecord)));
                    if (*year == 0)
                        continue;
                    const QDate d = records::dateText(t).date;
                    // A date with a readable year that still does not convert becomes null, with
                    // no message; the Ledrox reader reports that case.
                    c.insert(QString::fromLatin1(column), d.isValid() ? QVariant(d) : noDate());
                }
                // The months before the work month, latest first; for January there are none. The
                // work month's own figures come from personal.sat further down.
                for (int m = p.luna - 1; m >= 1; --m) {
                    // Blocks of 28 bytes: January starts at 412 and November, the last one
                    // possible here, at 692.
                    const int b = 384 + 28 * m;
                    a.luniAnterioare.append({m,
                                             {{QStringLiteral("tb"), f->int32(b)},
                                              {QStringLiteral("venitnet"), f->int32(b + 4)},
                                              {QStringLiteral("deducere"), f->int32(b + 8)},
                                              {QStringLiteral("venitdebaza"), f->int32(b + 16)},
                                              {QStringLiteral("impozit"), f->int32(b + 20)}}});
                }
            }
            // From here on the figures come from personal.sat, so they are filled even when the
            // tax sheet is missing.
            QMap<QString, QVariant> &s = a.salarizare;
            s.insert(QStringLiteral("tarifar"), e.int32(58));
            s.insert(QStringLiteral("primaneta"), e.int32(125));
            s.insert(QStringLiteral("primabruta"), e.int32(135));
            s.insert(QStringLiteral("orelucrate"), e.int16(141));
            s.insert(QStringLiteral("orenemotivate"), e.int16(147));
            s.insert(QStringLiteral("oresup1"), e.int16(177));
            s.insert(QStringLiteral("oresup2"), e.int16(179));
            s.insert(QStringLiteral("avans"), e.int32(209));
            s.insert(QStringLiteral("zileco"), e.int16(245));
            s.insert(QStringLiteral("zilecfs"), e.uint8(396));
            s.insert(QStringLiteral("cassperantd"), e.int32(549));
            s.insert(QStringLiteral("cassperantv"), e.int32(553));
            QMap<QString, QVariant> &b = a.bazacalcul;
            const std::optional<Fields> x = xByKey.find(a.cheie);
            // Offsets count from 0 and column names from 1: k = 0 reads the float at 433 into
            // bazacm1, k = 11 the one at 521 into bazacm12.
            for (int k = 0; k < 12; ++k) {
                const QString n = QString::number(k + 1);
                b.insert(QStringLiteral("bazacm") + n, whole(e.float64(433 + 8 * k), personal, r, "bazei de calcul"));
                b.insert(QStringLiteral("zc") + n, e.int8(382 + k));
                b.insert(QStringLiteral("zl") + n, e.int8(397 + k));
                // The bases and days are in personal.sat, but the month and year they belong to
                // are in xpersona.sat. Without that record, the luna and anul columns are left out
                // and the bases stay.
                if (x) {
                    b.insert(QStringLiteral("luna") + n, x->int8(35 + k));
                    b.insert(QStringLiteral("anul") + n, x->int16(47 + 2 * k));
                }
            }
            for (int k = 0; k < 3; ++k) {
                const QString n = QString::number(k + 1);
                // Three 4-byte amounts at 533, 537 and 541, followed at 545 to 547 by their
                // one-byte counts.
                b.insert(QStringLiteral("bazaco") + n, e.int32(533 + 4 * k));
                b.insert(QStringLiteral("zco") + n, e.uint8(545 + k));
            }
            // Done before the append, when the list size equals the position the employee is about
            // to get. The first one is kept when two sections take the same record, so dependants
            // attach to a single employee.
            if (!takenRecord.contains(r))
                takenRecord.insert(r, int(p.angajati.size()));
            p.angajati << a;
        }
    }
    // The last flag keeps one-character counties and towns as they are in the file.
    readDependants(intretin, 466, takenRecord, personalByKey, ff1ByKey, cp, false, p);
    readBanksAndPayDay(folder, cp, p);
    return p;
}

// The code counts from 1 and the table from 0: code 4 reads entry 3 and gets type 4. Types are not
// unique, as codes 3, 11 and 12 all get 10. A code outside 1 to 12 gives an account with neither
// bank nor type set here.
ContBancar bancaLedrox(int cod)
{
    static const struct {
        const char *name;
        int type;
    } banks[] = {{"Bancpost", 7},   {"Banca Tiriac", 5}, {"Raiffeisen", 10},  {"B.C.R.", 4},      {"B.R.D.", 3},       {"Banca Transilvania", 6},
                 {"Romexterra", 9}, {"C.E.C.", 2},       {"I.N.G.", 1},       {"Unicredit", 8},   {"Banca LEUMI", 10}, {"AlphaBankI", 10}};
    ContBancar c;
    if (cod >= 1 && cod <= 12) {
        c.banca = QString::fromLatin1(banks[cod - 1].name);
        c.tipRaportare = banks[cod - 1].type;
    }
    return c;
}

// Follows the same path as citesteLedro over longer records, with three differences. Sections of
// kind 7 produce contracts instead of employees, bonuses are read when cuSporuri is set, and the
// company's details come from firma.sat, with benef.sta giving only the period. The required files
// are all opened before anything is read from them, so a missing file is reported ahead of a wrong
// period. As there, the result exists only in memory until it is returned.
Preluare citesteLedrox(const QString &folder, bool cuSporuri, const CodePage &cp)
{
    Preluare p;
    p.program = Program::Ledrox;
    const RecordFile sectie = RecordFile::require(folder, QStringLiteral("sectie.sat"));
    const RecordFile personal = RecordFile::require(folder, QStringLiteral("personal.sat"));
    const RecordFile ff1 = RecordFile::require(folder, QStringLiteral("ff1.sat"));
    const RecordFile xpersona = RecordFile::require(folder, QStringLiteral("xpersona.sat"));
    const RecordFile intretin = RecordFile::require(folder, QStringLiteral("intretin.sat"));
    // Stays empty without cuSporuri. The later bonus steps test this and `sporuri`, not the
    // switch, so neither file is required when bonuses are not wanted.
    std::optional<RecordFile> persspor;
    if (cuSporuri)
        persspor = RecordFile::require(folder, QStringLiteral("persspor.sat"));
    const RecordFile benef = RecordFile::require(folder, QStringLiteral("benef.sta"));
    const RecordFile codcase = RecordFile::require(folder, QStringLiteral("codcase.sat"));
    std::optional<RecordFile> sporuri;
    if (cuSporuri)
        sporuri = RecordFile::require(folder, QStringLiteral("sporuri.sat"));
    const RecordFile firma = RecordFile::require(folder, QStringLiteral("firma.sat"));

    const QStringList fundSlots = readFunds(codcase, cp, p.case_);
    {
        const Fields f(benef.bytes(), cp);
        p.anul = f.int16(170);
        p.luna = f.int16(174);
    }
    // Needed before the readers below use the month for offsets and for the earlier months.
    checkPeriod(benef, p.luna, p.anul);
    p.firma.insert(QStringLiteral("luna"), p.luna);
    p.firma.insert(QStringLiteral("anul"), p.anul);
    if (sporuri) {
        for (int i = 0, n = sporuri->count(40); i < n; ++i) {
            const Fields f(sporuri->record(i, 40), cp);
            const QString name = f.text(2, 21);
            if (name.size() <= 2)
                continue;
            // The file's types may fill slots 0 to 17, because 18 and 19 are taken by the two
            // fixed types added after the loop. Eighteen names pass; the nineteenth name that
            // would be kept ends the reading.
            if (p.sporuri.size() == 18)
                throw RecordError(QStringLiteral("%1 are mai mult de 18 tipuri de sporuri (%2); nu au loc. Nu s-a preluat nimic.")
                                      .arg(fileName(*sporuri), where(*sporuri, i)));
            p.sporuri << TipSpor{int(p.sporuri.size()), name, f.int8(23) != 0};
        }
        p.sporuri << TipSpor{18, QStringLiteral("Sp. conducere"), true} << TipSpor{19, QStringLiteral("Sp. vechime"), false};
    }
    // With three names in the file this holds 0, 1, 2, 18 and 19; without bonuses it is empty.
    // Amounts in a slot that is not listed are ignored later.
    QList<int> usedSlots;
    for (const TipSpor &t : p.sporuri)
        usedSlots << t.slot;

    // The same keys as in citesteLedro, but at the lengths and offsets of the Ledrox records; the
    // two sets cannot be exchanged.
    const Indexed ff1ByKey(ff1, 907, 380, cp), xByKey(xpersona, 916, 37, cp), personalByKey(personal, 640, 436, cp);
    std::optional<Indexed> bonusByKey;
    // Built only with the bonus file. The index points into *persspor, which must stay in place
    // until the employee loop is over.
    if (persspor)
        bonusByKey.emplace(*persspor, 337, 0, cp);
    QHash<int, int> takenRecord;

    for (int s = 0, ns = sectie.count(77); s < ns; ++s) {
        const Fields sf(sectie.record(s, 77), cp);
        Sectie sec;
        sec.denumire = sf.text(2, 34);
        const int kind = sf.int8(36);
        // Only kind 5 gives 0 here. Kind 7 marks a section whose people are contracts, and this
        // flag decides the branch taken for each of its records.
        sec.tip = kind == 5 ? 0 : 1;
        sec.contracte = kind == 7;
        const qint16 code = sf.int16(0);
        p.sectii << sec;
        const int sectionIndex = int(p.sectii.size()) - 1;
        for (int r = 0, nr = personal.count(640); r < nr; ++r) {
            const Fields e(personal.record(r, 640), cp);
            if (e.int16(0) != code)
                continue;
            // Looked up once here because both the contract branch and the employee branch use the
            // tax sheet record.
            const qint32 key = e.int32(436);
            const std::optional<Fields> f = ff1ByKey.find(key);
            const std::optional<Fields> x = xByKey.find(key);
            // A contract does not enter takenRecord, so readDependants passes over this person's
            // dependants unless another section took the same record as an employee.
            if (sec.contracte) {
                Contract k;
                k.sectie = sectionIndex;
                // Without the tax sheet record the contract is still added, with its section,
                // switches and income but no name or code.
                if (f) {
                    k.nume = f->text(1, 36);
                    k.prenume = f->text(37, 36);
                    k.cnp = cnpText(f->float64(73), ff1ByKey.file(), *ff1ByKey.indexOf(key));
                    const QByteArray t = f->textBytes(357, 11).trimmed();
                    // A date that is blank, of another length or impossible is left unset without
                    // a message, and never ends the reading as an employee's date can.
                    if (t.size() == 10 && records::dateText(t).date.isValid())
                        k.dataangajarii = records::dateText(t).date;
                }
                k.platestesomaj = e.int8(359) != 0;
                k.platestepensie = e.int8(397) != 0;
                // This byte works the other way round from the two above it: zero means that the
                // contribution is paid.
                k.platestesanatate = e.int8(146) == 0;
                // The number in the file serves only as a switch: any value but zero gives 16.
                k.procentimpozit = e.int16(133) != 0 ? 16 : 0;
                k.venit = e.int32(58);
                p.contracte << k;
                continue;
            }
            Angajat a;
            a.sectie = sectionIndex;
            a.cheie = key;
            QMap<QString, QVariant> &c = a.personal;
            fixedColumns(c);
            a.functia = e.text(37, 21);
            c.insert(QStringLiteral("marca"), QString::number(e.int32(2)));
            c.insert(QStringLiteral("orepezi"), whole(e.float32(86), personal, r, "orelor pe zi"));
            c.insert(QStringLiteral("pensionar"), e.int8(406) != 0);
            c.insert(QStringLiteral("arefunctiedebaza"), e.int8(549) != 0);
            c.insert(QStringLiteral("indcs"), e.uint8(600));
            a.casaAbreviere = fundOf(fundSlots, e.int8(366));
            if (f) {
                const QString nume = f->text(1, 36), prenume = f->text(37, 36);
                c.insert(QStringLiteral("nume"), nume);
                c.insert(QStringLiteral("prenume"), prenume);
                c.insert(QStringLiteral("cnp"), cnpText(f->float64(73), ff1ByKey.file(), *ff1ByKey.indexOf(key)));
                static const struct {
                    const char *column;
                    int offset, length;
                } layout[] = {{"seriabi", 81, 4}, {"numarulbi", 85, 30}, {"strada", 217, 81}, {"nr", 298, 9}, {"bloc", 307, 33},
                              {"scara", 340, 6},  {"etaj", 346, 6},      {"ap", 352, 4},      {"codpostal", 386, 27}};
                for (const auto &l : layout)
                    c.insert(QString::fromLatin1(l.column), f->text(l.offset, l.length));
                // The sector is a number in one byte here, so 3 becomes "3" and 0 becomes "0". The
                // Ledro record holds a character instead.
                c.insert(QStringLiteral("sector"), QString::number(f->uint8(356)));
                // A place of fewer than two bytes counts as empty, the same rule that
                // readDependants applies with its last flag set.
                a.judet = f->textBytes(196, 21).size() >= 2 ? f->text(196, 21) : QString();
                a.localitate = f->textBytes(115, 81).size() >= 2 ? f->text(115, 81) : QString();
                c.insert(QStringLiteral("handicapat"), f->uint8(885) > 0);
                const int ffRecord = *ff1ByKey.indexOf(key);
                for (const auto &[column, offset] : {std::pair{"dataangajarii", 357}, std::pair{"dataplecarii", 368}}) {
                    const QByteArray t = f->textBytes(offset, 11);
                    // Blanks around the date are removed before its length is tested; the
                    // untrimmed text is kept for the messages.
                    const QByteArray u = t.trimmed();
                    if (u.size() != 10)
                        continue;
                    // The day decides here, where the Ledro reader looks at the year. "00" counts
                    // as no date and leaves the column out, and a day that is no number ends the
                    // reading.
                    const std::optional<int> day = records::wholeNumber(QByteArrayView(u).first(2));
                    if (!day)
                        throw RecordError(QStringLiteral("Data \"%1\" din %2 nu este o data. Nu s-a preluat nimic.")
                                              .arg(QString::fromLatin1(t), where(ff1, ffRecord)));
                    if (*day == 0)
                        continue;
                    const QDate d = records::dateText(t).date;
                    // An impossible date does not stop the takeover: the person and the text are
                    // reported and the column is stored as null.
                    if (!d.isValid())
                        p.mesaje << QStringLiteral("%1 %2: data \"%3\" nu este o data calendaristica; a ramas necompletata.")
                                        .arg(nume, prenume, QString::fromLatin1(t));
                    c.insert(QString::fromLatin1(column), d.isValid() ? QVariant(d) : noDate());
                }
                for (int m = p.luna - 1; m >= 1; --m) {
                    // Blocks of 32 bytes: January starts at 413 and November at 733. They are
                    // longer than the Ledro ones and also give altededuceri at 24 bytes into the
                    // block.
                    const int b = 381 + 32 * m;
                    a.luniAnterioare.append({m,
                                             {{QStringLiteral("tb"), f->int32(b)},
                                              {QStringLiteral("venitnet"), f->int32(b + 4)},
                                              {QStringLiteral("deducere"), f->int32(b + 8)},
                                              {QStringLiteral("venitdebaza"), f->int32(b + 16)},
                                              {QStringLiteral("impozit"), f->int32(b + 20)},
                                              {QStringLiteral("altededuceri"), f->int32(b + 24)}}});
                }
            }
            QMap<QString, QVariant> &s = a.salarizare;
            s.insert(QStringLiteral("tarifar"), e.int32(58));
            s.insert(QStringLiteral("primaneta"), e.int32(125));
            s.insert(QStringLiteral("primabruta"), e.int32(135));
            s.insert(QStringLiteral("orelucrate"), e.int16(141));
            s.insert(QStringLiteral("orenemotivate"), e.uint8(147));
            s.insert(QStringLiteral("salbrut"), e.int32(153));
            s.insert(QStringLiteral("oresup1"), e.int16(177));
            s.insert(QStringLiteral("oresup2"), e.int16(179));
            s.insert(QStringLiteral("avans"), e.int32(209));
            s.insert(QStringLiteral("zileco"), e.int16(245));
            s.insert(QStringLiteral("suma_cml"), e.int32(440));
            s.insert(QStringLiteral("zilecfs"), e.int8(523));
            // Unlike in Ledro, the two cassperant amounts and all the calculation bases are in
            // xpersona.sat. Without that record they are left out, and so is the bank account.
            if (x) {
                s.insert(QStringLiteral("cassperantd"), x->int32(474));
                s.insert(QStringLiteral("cassperantv"), x->int32(478));
                QMap<QString, QVariant> &b = a.bazacalcul;
                const int xRecord = *xByKey.indexOf(key);
                for (int k = 0; k < 12; ++k) {
                    const QString n = QString::number(k + 1);
                    // Twelve 8-byte floats from 354 up to 450, where the three holiday bases
                    // begin. Errors name the xpersona.sat record, since the value comes from there
                    // and not from personal.sat.
                    b.insert(QStringLiteral("bazacm") + n, whole(x->float64(354 + 8 * k), xpersona, xRecord, "bazei de calcul"));
                    b.insert(QStringLiteral("zc") + n, x->int8(273 + k));
                    b.insert(QStringLiteral("zl") + n, x->int8(285 + k));
                    b.insert(QStringLiteral("luna") + n, x->int8(297 + k));
                    b.insert(QStringLiteral("anul") + n, x->int16(309 + 2 * k));
                }
                for (int k = 0; k < 3; ++k) {
                    const QString n = QString::number(k + 1);
                    // These bases are 8-byte floats at 450, 458 and 466, so they go through the
                    // check for a number; the Ledro record has them as integers.
                    b.insert(QStringLiteral("bazaco") + n, whole(x->float64(450 + 8 * k), xpersona, xRecord, "bazei de concediu"));
                    b.insert(QStringLiteral("zco") + n, x->uint8(133 + k));
                }
                // Zero means no account at all. A code above 12 still gives an account with its
                // symbol and number, only without a bank name.
                if (const int bank = x->uint8(224); bank != 0) {
                    ContBancar cont = bancaLedrox(bank);
                    cont.simbol = x->text(136, 28);
                    cont.nrCont = x->text(164, 60);
                    a.cont = cont;
                }
            }
            if (bonusByKey) {
                // An employee without a record in the bonus file simply gets no bonuses.
                if (const std::optional<Fields> b = bonusByKey->find(key)) {
                    const int bRecord = *bonusByKey->indexOf(key);
                    for (int i = 0; i < 20; ++i) {
                        // Twenty percentages from 77 are followed by twenty amounts from 157. Slot
                        // 18, for example, has its percentage at 149 and its amount at 229.
                        const float pct = b->float32(77 + 4 * i);
                        const qint32 amount = b->int32(157 + 4 * i);
                        // Either a percentage or an amount is enough, so a fixed sum with 0
                        // percent is kept. The percentage loses its fraction: 12.5 is stored as
                        // 12.
                        if ((pct != 0.0f || amount != 0) && usedSlots.contains(i))
                            a.sporuri << SporPersoana{i, whole(pct, *persspor, bRecord, "procentului de spor"), amount};
                    }
                }
            }
            // As in citesteLedro, the size before the append is the employee's position, and the
            // first take-over of a record is the one dependants refer to.
            if (!takenRecord.contains(r))
                takenRecord.insert(r, int(p.angajati.size()));
            p.angajati << a;
        }
    }
    // Runs after the loop has filled takenRecord. Records are 470 bytes long here, and the last
    // flag empties counties and towns of fewer than two bytes.
    readDependants(intretin, 470, takenRecord, personalByKey, ff1ByKey, cp, true, p);
    {
        const Fields f(firma.bytes(), cp);
        p.firma.insert(QStringLiteral("numefirma"), f.text(0, 90));
        p.firma.insert(QStringLiteral("cui"), f.text(90, 14, true));
        static const struct {
            const char *column;
            int offset, length;
        } layout[] = {{"localitate", 104, 16}, {"judet", 120, 16}, {"strada", 136, 16}, {"nr", 152, 13}, {"bloc", 165, 6},
                      {"scara", 171, 6},       {"registrucomertului", 180, 15}, {"telefon", 195, 35}, {"email", 230, 50}};
        for (const auto &l : layout)
            p.firma.insert(QString::fromLatin1(l.column), f.text(l.offset, l.length));
        // Floor and apartment are one-byte numbers here, not text, so a zero byte gives "0" and
        // not an empty field.
        p.firma.insert(QStringLiteral("etaj"), QString::number(f.uint8(177)));
        p.firma.insert(QStringLiteral("apartament"), QString::number(f.uint8(178)));
        p.caen = f.text(280, 70);
    }
    // Adds to p.firma and compares the pay month with p.luna, which was set from benef.sta above.
    readBanksAndPayDay(folder, cp, p);
    return p;
}

} // namespace zv::imports::ledro
