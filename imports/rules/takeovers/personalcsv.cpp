/*
 * Turns the bytes of a semicolon-separated file into persons and replaces a company's personnel
 * with them. csvPersons splits the bytes with csvLines and csvFields, decodes the texts and checks
 * each line, throwing at the first bad one. importCsvPersonnel takes the finished list, so a
 * malformed file is refused before anything is deleted. It then clears the old rows and writes the
 * new ones in a single transaction. The line number links the two halves: it becomes the person's
 * marca and names the line in error messages.
 */
#include "personalcsv.h"

#include "importtext.h"

#include <connectionloss.h>

#include <company.h>
#include <define.h>
#include <pgconnection.h>
#include <pgresult.h>

#include <QStringDecoder>
#include <QStringList>
#include <QVariant>

#include <stdexcept>

namespace zv::imports {

using zv::rtl::Decimal;

// Quotes are not looked at here, so a line break inside a quoted field still ends the line. Empty
// lines are kept, which keeps the later line numbers equal to those of the file.
QList<QByteArray> csvLines(const QByteArray &bytes)
{
    QList<QByteArray> lines;
    QByteArray line;
    qsizetype i = 0;
    while (i < bytes.size()) {
        const char c = bytes.at(i++);
        if (c == '\r' || c == '\n') {
            if (c == '\r' && i < bytes.size() && bytes.at(i) == '\n')
                ++i;
            lines << line;
            line.clear();
        } else {
            line += c;
        }
    }
    if (!line.isEmpty())
        lines << line;
    return lines;
}

QList<QByteArray> csvFields(const QByteArray &line)
{
    QList<QByteArray> fields;
    // The cast matters where char is signed: bytes from 128 up, such as accented letters, would be
    // negative there and pass for blanks.
    const auto blank = [](char c) { return static_cast<unsigned char>(c) < 33; };
    qsizetype i = 0;
    const qsizetype n = line.size();
    while (i < n && blank(line.at(i)))
        ++i;
    if (i >= n)
        return fields;
    while (true) {
        QByteArray field;
        // Inside quotes a doubled quote adds one and reading goes on, so "a""b" gives a"b. Without
        // a closing quote the field runs to the end of the line. A quote that is not the field's
        // first character is ordinary text.
        if (i < n && line.at(i) == '"') {
            ++i;
            while (i < n) {
                if (line.at(i) == '"') {
                    if (i + 1 < n && line.at(i + 1) == '"') {
                        field += '"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                field += line.at(i++);
            }
            // what follows the closing quote up to the next end of field belongs to it
            while (i < n && line.at(i) != ';' && !blank(line.at(i)))
                field += line.at(i++);
        } else {
            while (i < n && line.at(i) != ';' && !blank(line.at(i)))
                field += line.at(i++);
        }
        fields << field;
        while (i < n && blank(line.at(i)))
            ++i;
        if (i >= n)
            break;
        // One separator is consumed per round, so a;;b gives a, an empty field and b. When a blank
        // ended the field there is none to consume, and the next round starts at the following
        // text: Pop Ion;5 gives three fields.
        if (line.at(i) == ';') {
            ++i;
            while (i < n && blank(line.at(i)))
                ++i;
            if (i >= n) {
                fields << QByteArray();
                break;
            }
        }
    }
    return fields;
}

namespace {

std::runtime_error lineError(int line, const QString &text)
{
    return std::runtime_error(QStringLiteral("Linia %1 a fisierului: %2").arg(line).arg(text).toStdString());
}

// Empty text is refused like any other non-number instead of counting as 0; both cases reach the
// throw at the end.
Decimal number(const QString &text, int line, const char *what)
{
    try {
        if (!text.isEmpty())
            return Decimal::fromString(text);
    } catch (const std::exception &) {
    }
    throw lineError(line, QStringLiteral("%1 \"%2\" nu este un numar.").arg(QString::fromLatin1(what), text));
}

} // namespace

std::vector<CsvPerson> csvPersons(const QByteArray &bytes)
{
    QList<QByteArray> lines = csvLines(bytes);
    // Only trailing blank lines are dropped. One between persons has no fields and fails the count
    // of 13 below.
    while (!lines.isEmpty() && csvFields(lines.last()).isEmpty())
        lines.removeLast();
    std::vector<CsvPerson> persons;
    for (int l = 0; l < lines.size(); ++l) {
        const int line = l + 1;
        QList<QByteArray> raw = csvFields(lines.at(l));
        if (raw.size() < 13)
            throw lineError(line, QStringLiteral("are %1 campuri in loc de cel putin 13.").arg(raw.size()));
        QStringList f;
        for (const QByteArray &b : raw) {
            // Decoding after the split works because the code page has one byte per character and
            // shares the separator and quote with ASCII. Latin-1 stands in when Qt offers no
            // decoder for it.
            QStringDecoder decode("windows-1250");
            QString text = decode.isValid() ? decode(b) : QString::fromLatin1(b);
            f << text;
        }
        CsvPerson p;
        p.marca = line;
        const QString &name = f.at(0);
        // "Pop Ion Dan" gives nume "Pop" and prenume "Ion Dan"; without a blank the whole text
        // goes to prenume.
        const qsizetype blank = name.indexOf(QLatin1Char(' '));
        p.nume = blank < 0 ? QString() : name.left(blank);
        p.prenume = blank < 0 ? name : name.mid(blank + 1);
        p.cnp = f.at(5);
        // A personal code that is not one (its check digit, its birth date) stops the file here.
        const QString cnp = trimmedText(p.cnp);
        if (cnp.size() != 13 || !IsValidFiscalCode(cnp))
            throw lineError(line, QStringLiteral("Codul numeric personal \"%1\" nu este valid (13 cifre, o data a nasterii "
                                                 "care exista si cifra de control).").arg(p.cnp));
        // The code is what precedes the first hyphen: "251401-Programator" gives 251401. Without a
        // hyphen the text passed on is empty, so number() refuses the line.
        const qsizetype hyphen = f.at(7).indexOf(QLatin1Char('-'));
        p.cor = number(trimmedText(hyphen < 0 ? QString() : f.at(7).left(hyphen)), line, "Codul COR");
        p.functie = trimmedText(f.at(8));
        p.sectie = trimmedText(f.at(11));
        p.tarifar = number(trimmedText(f.at(12)), line, "Salariul tarifar");
        persons.push_back(std::move(p));
    }
    return persons;
}

void importCsvPersonnel(const zv::core::Company &company, const std::vector<CsvPerson> &persons, const TakeoverStep &step)
{
    zv::db::PgConnection &db = company.db();
    // The deletions belong to the same transaction as the inserts, so an exception before the
    // commit leaves the old personnel in place.
    zv::db::Transaction tx(db);
    for (const char *t : {"personal", "salarizare", "persoaneretineri", "persoanesporuri", "coasigurati", "bazacalcul", "studii"})
        db.exec(QStringLiteral("delete from %1").arg(company.table(QString::fromLatin1(t))));
    // The company's own sections: a section the file names and the company lacks is added.
    const QString sectii = company.table(QStringLiteral("sectii"));
    const QString functii = company.table(QStringLiteral("functii"));
    const QString insertPerson =
        QStringLiteral("insert into %1 (nume, prenume, cnp, marca, cor, functia, idsectie, idcasaasigurari, pensionar, platestesomaj,"
                       " platestecas, platestecass, platesteimpozit, arefunctiedebaza, orepezi, orenormale, tarifarlamedie, inacord,"
                       " efunctionarpublic, grupamunca, handicapat, id_functie) values ($1, $2, $3, $4, $5, $6, $7, 1, false, true,"
                       " true, true, true, true, 8, 8, false, false, false, 3, false, $8) returning id")
            .arg(company.table(QStringLiteral("personal")));
    // The pay rows of the company's own work month.
    const QString insertPay = QStringLiteral("insert into %1 (idpers, luna, anul, tarifar) values ($1, $2, $3, $4)")
                                  .arg(company.table(QStringLiteral("salarizare")));
    int done = 0;
    for (const CsvPerson &p : persons) {
        if (step)
            step(done++, int(persons.size()));
        try {
            QVariant section =
                db.scalar(QStringLiteral("select id from %1 where denumire = $1 order by id limit 1").arg(sectii), {p.sectie});
            // An invalid QVariant means no row was found. A section added here is found by later
            // persons who name it; an empty name adds nothing and the person gets idsectie 0.
            if (!section.isValid() && !p.sectie.isEmpty())
                section = db.scalar(QStringLiteral("insert into %1 (denumire, tip) values ($1, 1) returning id").arg(sectii), {p.sectie});
            QVariant function =
                db.scalar(QStringLiteral("select id from %1 where denumire = $1 order by id limit 1").arg(functii), {p.functie});
            if (!function.isValid())
                function = db.scalar(QStringLiteral("insert into %1 (denumire) values ($1) returning id").arg(functii), {p.functie});
            // The person's row keeps the first 30 characters of the function's name, while the
            // functii row was looked up or added under the full one. The returned id ties the pay
            // row to the person.
            const QVariant id = db.scalar(insertPerson, {p.nume, p.prenume, p.cnp, QString::number(p.marca), p.cor.toString(),
                                                         p.functie.left(30), section.isValid() ? section.toLongLong() : 0,
                                                         function.toLongLong()});
            db.exec(insertPay, {id.toLongLong(), company.luna(), company.anul(), p.tarifar.toString()});
        } catch (const zv::db::ConnectionLostError &) {
            // Passed on unchanged, so a lost connection is not reported as a fault in one line of
            // the file.
            throw;
        } catch (const zv::db::DbError &e) {
            throw refuzLaScriere(QStringLiteral("Linia %1 a fisierului").arg(p.marca), e);
        }
    }
    tx.commit();
}

} // namespace zv::imports
