#pragma once

// Saving and validating the declaration file. The verdict follows the authority's kit: the
// file `eroare.txt` in the folder of the declaration, whose first line is exactly "ok" when the
// declaration is valid, otherwise one error a line, "[idAsig = N]" in an error about one insured
// person. By default the file is checked here, with libxml2, against the installed schema of its
// period; an installation that names the authority's kit runs it instead (no shell).

#include <cifrelege.h>

#include <QHash>
#include <QString>
#include <QStringList>

#include <vector>

namespace zv::d112 {

class Element;

/// "d112_<CUI>_<yyyy>_<mm>.xml"; the fiscal code, trimmed, must be digits only (RunOprit).
QString numeFisierDeclaratie(const QString &cui, int anul, int luna, const char *extensie = "xml");

/// The insured persons' names by `idAsig`, the first element of a number winning.
QHash<QString, QString> numeDupaIdAsig(const Element &radacina);
/// An error line of the verdict, with the person's name when it names an insured number that
/// the file holds: "Eroare la " + name + " " + the line from its third character.
QString rescrieLinieEroare(const QString &linie, const QHash<QString, QString> &nume);

struct SchemaPerioada {
    int de = 0;     ///< yyyymm
    int panaLa = 0; ///< yyyymm, included
    QString cale;   ///< absolute, or relative to the program's folder
};

struct ConfigValidare {
    std::vector<SchemaPerioada> scheme;
    QString kit;           ///< the authority's validation kit, absolute path; empty: validate here
    QStringList kitArgumente; ///< "{dosar}" and "{fisier}" stand for the folder and the file name
    QString pdf;           ///< the authority's PDF application, absolute path; empty: no PDF step
    QStringList pdfArgumente;
    QString folderProgram;
    QString schemaInstalata; ///< the installed schema of the 2011 layout, when no Schema key is set
    zv::core::CifreLege cifre; ///< the company's law's figures: the layout of each month (`d112_format`)

    /// Section [D112] of app.ini: Schema1 .. Schema9 ("yyyymm,yyyymm,path"), KitValidare,
    /// KitValidareArgumente, AplicatiePdf, AplicatiePdfArgumente. Without a Schema key the
    /// installed 2011 schema covers the months of the 2011 layout (`d112_format` 1 of `cifre`:
    /// January 2011 to June 2012).
    static ConfigValidare citeste(const QString &appIni, const QString &folderProgram, zv::core::CifreLege cifre = {});
    /// The schema file for a month, empty when none covers it.
    QString schemaPentru(int luna, int anul) const;
    /// The layout of the month (`d112_format`; 2: the months checked only by the authority's kit).
    int format(int luna, int anul) const;
};

/// The first line of the verdict for a month no installed schema covers.
QString faraSchema();
/// The first line of the verdict for July 2012 to December 2013 without the authority's kit: the
/// layout of those months is checked only by the kit.
QString doarKit();

/// The kit's verdict with each message joined to the line of the section it is about ("E:
/// asigurat (2) [idAsig = 2]" followed by " eroare atribut: ..."), so that a person's messages
/// stand on lines that name the person.
QStringList liniiPeSectiuni(const QStringList &linii);

struct Verdict {
    bool ok = false;
    QStringList linii; ///< the lines of eroare.txt (or the failure, when there is none)
};

/// The errors of `fisierXml` against the schema `xsd`, one line each, "[idAsig = N]" added to an
/// error inside an insured person; empty when the file is valid.
QStringList eroriSchema(const QString &fisierXml, const QString &xsd);

/// Validates `dosar`/`fisier`: removes an earlier eroare.txt, runs the check (or the kit) and
/// reads the new verdict; a missing or empty verdict and a kit that fails are failures. A kit
/// that leaves its verdict beside the file (`fisier` + ".err.txt", as the authority's
/// DUKIntegrator does) has it taken as eroare.txt.
Verdict valideaza(const QString &dosar, const QString &fisier, int luna, int anul, const ConfigValidare &config);

/// Runs a program by its absolute path with the arguments ("{dosar}", "{fisier}" replaced) and
/// waits for it; its exit code, or -1 when it cannot start.
int ruleazaProgram(const QString &program, const QStringList &argumente, const QString &dosar, const QString &fisier,
                   const QString &folderLucru);

} // namespace zv::d112
