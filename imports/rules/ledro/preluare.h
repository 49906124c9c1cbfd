#pragma once

// A company taken over from a folder of the older DOS programs Ledro and Ledrox: first the
// whole folder read and checked into the rows below (nothing is written while a file is
// missing or a value is refused), then the company's tables emptied and filled from them in
// one transaction.

#include <recordfile.h>

#include <QDate>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <optional>

namespace zv::core {
class Company;
}

namespace zv::imports::ledro {

enum class Program { Ledro, Ledrox };

/// A health fund (casesanatate); `sediu` for the first record of the file.
struct CasaSanatate {
    QMap<QString, QString> campuri; ///< denumire, abreviere, oras, strada, nr, judet, telefon, fax, reprezentant, executiv, juridic
    bool sediu = false;
};

/// A section (sectii) and whether it holds civil contracts instead of employees.
struct Sectie {
    QString denumire;
    int tip = 1;
    bool impozit10 = false;
    bool contracte = false;
};

/// The bank account of an employee (conturilabanci) at a bank found or added by name.
struct ContBancar {
    QString banca;
    int tipRaportare = 0;
    QString simbol;
    QString nrCont;
};

/// A bonus of an employee: the slot of the bonus types and its values.
struct SporPersoana {
    int slot = 0;
    qlonglong procent = 0;
    qlonglong suma = 0;
};

/// An employee with the rows that belong to him.
struct Angajat {
    int sectie = 0;     ///< index in Preluare::sectii
    qint32 cheie = 0;   ///< the employee number that links the files
    QString functia;
    QString judet, localitate;
    QString casaAbreviere; ///< the health fund's abbreviation (empty: the default fund 1)
    /// Columns of personal besides idsectie, id_functie, idlocalitate and idcasaasigurari
    /// (a null QVariant stores NULL).
    QMap<QString, QVariant> personal;
    /// Columns of the period's pay row.
    QMap<QString, QVariant> salarizare;
    /// The earlier months of the year: month -> columns of its pay row.
    QList<QPair<int, QMap<QString, QVariant>>> luniAnterioare;
    QMap<QString, QVariant> bazacalcul;
    std::optional<ContBancar> cont;
    QList<SporPersoana> sporuri;
};

/// A civil contract (dda) with its income of the period (sdda).
struct Contract {
    int sectie = 0;
    QString nume, prenume, cnp;
    bool platestesomaj = false, platestepensie = false, platestesanatate = true;
    int procentimpozit = 0;
    std::optional<QDate> dataangajarii;
    qlonglong venit = 0;
};

/// A dependant (coasigurati) of the employee Preluare::angajati[angajat].
struct Coasigurat {
    int angajat = 0;
    QString judet, localitate;
    QMap<QString, QVariant> campuri;
};

/// A bonus type (sporuri) and the slot (0 to 19) of the employees' bonuses it stands for.
struct TipSpor {
    int slot = 0;
    QString denumire;
    bool permanent = true;
};

/// Everything read from the folder, checked, ready to be written.
struct Preluare {
    Program program = Program::Ledro;
    int luna = 1, anul = 2000;
    /// Columns of the company's row of public.scheme_zovirav.
    QMap<QString, QVariant> firma;
    QString caen;
    QList<CasaSanatate> case_;
    QList<TipSpor> sporuri;
    QList<Sectie> sectii;
    QList<Angajat> angajati;
    QList<Contract> contracte;
    QList<Coasigurat> coasigurati;
    /// The optional files that are missing ("Nu pot deschide ... !"), and the employees whose
    /// dates name no calendar day (stored empty).
    QStringList mesaje;
};

/// Reads and checks a Ledro folder. Throws records::RecordError with the Romanian message (a
/// missing needed file, a period month outside 1 to 12, a date whose year is not a number).
Preluare citesteLedro(const QString &folder, const records::CodePage &codePage = {});
/// Reads and checks a Ledrox folder, with the bonuses when `cuSporuri`. Throws RecordError
/// likewise (also for more than 18 bonus types, which the slots cannot hold).
Preluare citesteLedrox(const QString &folder, bool cuSporuri, const records::CodePage &codePage = {});

/// What writing needs besides the rows: the default parameters of the period loaded into its
/// row of parametri, called inside the transaction after the row exists.
struct Scriere {
    std::function<void()> parametriImpliciti;
    /// After each employee and contract written.
    std::function<void()> pas;
};

/// Empties the company's tables and fills them from `p`, the company row and the period's
/// parameters included, in one transaction; any error rolls all back and is thrown again
/// (records::RecordError naming the row for a refused row, the database's own otherwise).
void scriePreluare(zv::core::Company &company, const Preluare &p, const Scriere &scriere = {});

/// The bank of a Ledrox bank code (1 to 12; above 12 the empty name and report type 0).
ContBancar bancaLedrox(int cod);

} // namespace zv::imports::ledro
