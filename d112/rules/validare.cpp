/*
 * Names the declaration file, checks it, and gives back a verdict whose lines can be shown with
 * persons' names. valideaza clears the old eroare.txt, then either runs the configured kit or
 * checks the file with eroriSchema against the schema schemaPentru picks, writing the lines
 * itself. Both routes end in reading eroare.txt back, and its first line decides. The "[idAsig =
 * N]" tag that laEroare adds is what rescrieLinieEroare looks up in the map from numeDupaIdAsig.
 */
#include "validare.h"

#include "generator.h"
#include "xmldoc.h"

#include <inifile.h>
#include <selkarnredirect.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTextStream>

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlschemas.h>

namespace zv::d112 {

// Only 1 to 13 digits pass, so the fiscal code brings no space or path separator into the name.
// The year is padded to four places and the month to two: code 123, year 2011, month 3 give
// d112_123_2011_03.xml.
QString numeFisierDeclaratie(const QString &cui, int anul, int luna, const char *extensie)
{
    const QString c = cui.trimmed();
    static const QRegularExpression cifre(QStringLiteral("^[0-9]{1,13}$"));
    if (!cifre.match(c).hasMatch())
        throw RunOprit(QStringLiteral("Codul fiscal al firmei (\"%1\") trebuie sa fie format numai din cifre: "
                                      "corectati-l in datele firmei, apoi generati din nou.").arg(c));
    return QStringLiteral("d112_%1_%2_%3.%4")
        .arg(c)
        .arg(anul, 4, 10, QLatin1Char('0'))
        .arg(luna, 2, 10, QLatin1Char('0'))
        .arg(QString::fromLatin1(extensie));
}

// Reads the direct children of the root. Persons without idAsig share the empty key, which
// rescrieLinieEroare does not look up.
QHash<QString, QString> numeDupaIdAsig(const Element &radacina)
{
    QHash<QString, QString> out;
    for (const Element &e : radacina.children())
        if (e.name() == QLatin1String("asigurat")) {
            const QString id = e.attr("idAsig");
            if (!out.contains(id))
                out.insert(id, e.attr("numeAsig") + QLatin1Char(' ') + e.attr("prenAsig"));
        }
    return out;
}

// With 7 mapped to "NUME PRENUME", "E: linia 5: x [idAsig = 7]" becomes "Eroare la NUME PRENUME",
// then " linia 5: x [idAsig = 7]". A line without the mark, or with a number not in the map, comes
// back as it was.
QString rescrieLinieEroare(const QString &linie, const QHash<QString, QString> &nume)
{
    const QString marca = QStringLiteral("[idAsig =");
    const int p = linie.indexOf(marca);
    if (p < 0)
        return linie;
    const int inceput = p + marca.size();
    // This is the first bracket of the whole line: when it stands before the mark, or there is
    // none, the number is empty and the line stays unchanged.
    const int sfarsit = linie.indexOf(QLatin1Char(']'));
    const QString id = (sfarsit >= inceput ? linie.mid(inceput, sfarsit - inceput) : QString()).trimmed();
    if (id.isEmpty())
        return linie;
    const auto it = nume.constFind(id);
    if (it == nume.constEnd())
        return linie;
    return QStringLiteral("Eroare la ") + *it + QLatin1Char(' ') + linie.mid(2);
}

namespace {

// March 2011 gives 201103, so comparing two such numbers compares the months in time.
int luna6(int luna, int anul) { return anul * 100 + luna; }

QString absolut(const QString &cale, const QString &folder)
{
    return QDir::isAbsolutePath(cale) ? cale : QDir(folder).filePath(cale);
}

// Lent to libxml2 as the untyped context of laEroare; it lives in eroriSchema for as long as the
// validation runs.
struct Colector {
    QStringList linii;
};

// libxml2 calls this for each schema error while xmlSchemaValidateDoc runs. The walk up the
// parents finds the nearest asigurat, so an error deep inside a person's element still names that
// person.
void laEroare(void *ctx, const xmlError *err)
{
    auto *c = static_cast<Colector *>(ctx);
    // libxml2 ends its messages with a line break, which would split one error over two lines of
    // the verdict.
    QString mesaj = QString::fromUtf8(err->message ? err->message : "eroare").trimmed();
    QString id;
    for (auto *n = static_cast<xmlNodePtr>(err->node); n; n = n->parent) {
        if (n->type == XML_ELEMENT_NODE && xmlStrEqual(n->name, BAD_CAST "asigurat")) {
            // xmlGetProp returns a copy that must be freed here, or null without the attribute;
            // null gives an empty id and so no tag.
            xmlChar *v = xmlGetProp(n, BAD_CAST "idAsig");
            id = QString::fromUtf8(reinterpret_cast<const char *>(v));
            xmlFree(v);
            break;
        }
    }
    QString linie = QStringLiteral("E: linia %1: %2").arg(err->line).arg(mesaj);
    if (!id.isEmpty())
        linie += QStringLiteral(" [idAsig = %1]").arg(id);
    c->linii.append(linie);
}

// The lines go to a temporary file that takes the place of `cale` at commit, so a failed write
// does not leave half a verdict there.
bool scrieLinii(const QString &cale, const QStringList &linii)
{
    QSaveFile f(cale);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Text))
        return false;
    QTextStream s(&f);
    for (const QString &l : linii)
        s << l << '\n';
    // The stream has a buffer of its own: without the flush its last lines would miss the commit.
    s.flush();
    return f.commit();
}

} // namespace

QString faraSchema() { return QStringLiteral("Nu exista schema pentru aceasta perioada"); }

QString doarKit()
{
    return QStringLiteral("Declaratiile lunilor iulie 2012 - decembrie 2013 sunt verificate numai de kitul de validare "
                          "al ANAF: configurati-l in app.ini ([D112] KitValidare), apoi validati din nou.");
}

// "E: asigurat (2) [idAsig = 2]" followed by " eroare atribut: x" becomes "E: asigurat (2) [idAsig
// = 2]: eroare atribut: x". The joined line still passes the test, so further indented lines are
// added to it as well.
QStringList liniiPeSectiuni(const QStringList &linii)
{
    QStringList out;
    for (const QString &l : linii) {
        const bool continuare = !l.isEmpty() && l.at(0).isSpace() && !out.isEmpty() &&
                                out.last().startsWith(QLatin1String("E: ")) && out.last().contains(QLatin1String("[idAsig"));
        if (continuare)
            out.last() += QStringLiteral(": ") + l.trimmed();
        else
            out.append(l);
    }
    return out;
}

ConfigValidare ConfigValidare::citeste(const QString &appIni, const QString &folderProgram, zv::core::CifreLege cifre)
{
    IniFile ini(appIni);
    ConfigValidare c;
    c.folderProgram = folderProgram;
    c.cifre = std::move(cifre);
    const QString sect = QStringLiteral("D112");
    for (int i = 1; i <= 9; ++i) {
        const QString v = ini.readString(sect, QStringLiteral("Schema%1").arg(i), QString());
        const QStringList p = v.split(QLatin1Char(','));
        // A missing key or one with fewer than three parts is skipped. The parts from the third on
        // are joined again, so a path may hold commas: "201207,201312,Data/a,b.xsd" gives the path
        // "Data/a,b.xsd".
        if (p.size() >= 3)
            c.scheme.push_back({p[0].trimmed().toInt(), p[1].trimmed().toInt(),
                                absolut(p.mid(2).join(QLatin1Char(',')).trimmed(), folderProgram)});
    }
    // One usable Schema key is enough to leave the installed schema out for all months.
    if (c.scheme.empty())
        c.schemaInstalata = absolut(QStringLiteral("Data/d112/DecUnica_v1_0_1.xsd"), folderProgram);
    c.kit = ini.readString(sect, QStringLiteral("KitValidare"), QString()).trimmed();
    // Split before the placeholders are filled in, so a folder with spaces in its name remains a
    // single argument.
    c.kitArgumente = QProcess::splitCommand(ini.readString(sect, QStringLiteral("KitValidareArgumente"),
                                                           QStringLiteral("{dosar} {fisier}")));
    c.pdf = ini.readString(sect, QStringLiteral("AplicatiePdf"), QString()).trimmed();
    c.pdfArgumente = QProcess::splitCommand(ini.readString(sect, QStringLiteral("AplicatiePdfArgumente"),
                                                           QStringLiteral("{dosar} {fisier}")));
    return c;
}

// Both ends of a range count, and where ranges overlap the key with the lower number wins. When
// keys are set but none covers the month, schemaInstalata is empty and so is the result.
QString ConfigValidare::schemaPentru(int luna, int anul) const
{
    const int l = luna6(luna, anul);
    for (const SchemaPerioada &s : scheme)
        if (l >= s.de && l <= s.panaLa)
            return s.cale;
    return format(luna, anul) == 1 ? schemaInstalata : QString();
}

// Rounding to scale 0 makes the mantissa the number itself.
int ConfigValidare::format(int luna, int anul) const
{
    return int(cifre.valoare(QStringLiteral("d112_format"), anul, luna).round(0).mantissa());
}

// An unreadable schema or document is reported as an error line too, because an empty list means
// valid.
QStringList eroriSchema(const QString &fisierXml, const QString &xsd)
{
    Colector c;
    xmlSchemaParserCtxtPtr pc = xmlSchemaNewParserCtxt(QFile::encodeName(xsd).constData());
    xmlSchemaPtr schema = pc ? xmlSchemaParse(pc) : nullptr;
    if (pc)
        xmlSchemaFreeParserCtxt(pc);
    if (!schema)
        return {QStringLiteral("E: schema %1 nu poate fi citita").arg(xsd)};
    // No network access, and nothing printed by libxml2: malformed text shows itself as a null
    // document.
    xmlDocPtr doc = xmlReadFile(QFile::encodeName(fisierXml).constData(), nullptr,
                                XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    if (!doc) {
        xmlSchemaFree(schema);
        return {QStringLiteral("E: fisierul %1 nu este un document XML corect").arg(fisierXml)};
    }
    xmlSchemaValidCtxtPtr vc = xmlSchemaNewValidCtxt(schema);
    xmlSchemaSetValidStructuredErrors(vc, reinterpret_cast<xmlStructuredErrorFunc>(&laEroare), &c);
    const int rc = xmlSchemaValidateDoc(vc, doc);
    xmlSchemaFreeValidCtxt(vc);
    xmlFreeDoc(doc);
    xmlSchemaFree(schema);
    // The result is also non-zero for an internal failure of libxml2, which may report no error;
    // without this line such a file would pass as valid.
    if (rc != 0 && c.linii.isEmpty())
        c.linii.append(QStringLiteral("E: fisierul nu respecta schema"));
    return c.linii;
}

// Gives -1 as well for a relative path or a file that is not executable, before anything is
// started.
int ruleazaProgram(const QString &program, const QStringList &argumente, const QString &dosar, const QString &fisier,
                   const QString &folderLucru)
{
    if (!QDir::isAbsolutePath(program) || !QFileInfo(program).isExecutable())
        return -1;
    QStringList args;
    for (QString a : argumente) {
        a.replace(QLatin1String("{dosar}"), dosar);
        a.replace(QLatin1String("{fisier}"), fisier);
        args.append(a);
    }
    return zv::core::TSelkarnRedirect::run(program, args, folderLucru).value_or(-1);
}

Verdict valideaza(const QString &dosar, const QString &fisier, int luna, int anul, const ConfigValidare &config)
{
    // Removed before anything else, so that an eroare.txt found after the check comes from this
    // run; if it cannot be removed, validation stops.
    const QString eroare = QDir(dosar).filePath(QStringLiteral("eroare.txt"));
    if (QFile::exists(eroare) && !QFile::remove(eroare))
        return {false, {QStringLiteral("Verdictul unei validari anterioare (%1) nu poate fi sters.").arg(eroare)}};
    if (!config.kit.isEmpty()) {
        // An earlier file beside the declaration goes too, since the copy further down would take
        // it as the new verdict.
        const QString alaturi = QDir(dosar).filePath(fisier + QStringLiteral(".err.txt"));
        if (QFile::exists(alaturi))
            QFile::remove(alaturi);
        const int rc = ruleazaProgram(config.kit, config.kitArgumente, dosar, fisier, config.folderProgram);
        if (rc == -1)
            return {false, {QStringLiteral("Programul de validare %1 nu a putut fi pornit.").arg(config.kit)}};
        // An eroare.txt written by the kit itself has priority over the file beside the
        // declaration.
        if (!QFile::exists(eroare) && QFile::exists(alaturi) && !QFile::copy(alaturi, eroare))
            return {false, {QStringLiteral("Verdictul nu poate fi scris in %1.").arg(eroare)}};
        // A non-zero exit code is a failure only without a verdict; with one, the verdict's lines
        // decide.
        if (rc != 0 && !QFile::exists(eroare))
            return {false, {QStringLiteral("Programul de validare s-a oprit cu codul %1 fara verdict.").arg(rc)}};
    } else {
        const QString xsd = config.schemaPentru(luna, anul);
        QStringList linii;
        if (xsd.isEmpty())
            linii = {config.format(luna, anul) == 2 ? doarKit() : faraSchema()};
        else {
            linii = eroriSchema(QDir(dosar).filePath(fisier), xsd);
            if (linii.isEmpty())
                linii = {QStringLiteral("ok")};
        }
        if (!scrieLinii(eroare, linii))
            return {false, {QStringLiteral("Verdictul nu poate fi scris in %1.").arg(eroare)}};
    }
    // The built-in check reads its own file back too, so both routes fill Verdict in the same way.
    QFile f(eroare);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return {false, {QStringLiteral("Validarea nu a lasat fisierul eroare.txt in %1.").arg(dosar)}};
    QStringList linii;
    QTextStream s(&f);
    while (!s.atEnd())
        linii.append(s.readLine());
    // Blank lines at the end are dropped; those between errors stay.
    while (!linii.isEmpty() && linii.last().isEmpty())
        linii.removeLast();
    if (linii.isEmpty())
        return {false, {QStringLiteral("Fisierul eroare.txt lasat de validare este gol.")}};
    return {linii.first() == QLatin1String("ok"), linii};
}

} // namespace zv::d112
