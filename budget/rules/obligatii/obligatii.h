#pragma once

#include <decimal.h>

#include <QList>
#include <QString>
#include <QStringList>

#include <stdexcept>

/// The rules of the declaration of obligations to the consolidated budget (forms 100 and 102)
/// and of the payments that settle it, over plain data. The screen reads the tables and hands
/// the rows here; the tests call these functions alone.
namespace zv::budget {

/// A rule refused its input (a code with letters, a fiscal code that cannot name a file).
class ObligatiiError : public std::runtime_error {
public:
    explicit ObligatiiError(const QString &message) : std::runtime_error(message.toStdString()), m_message(message) {}
    const QString &message() const { return m_message; }

private:
    QString m_message;
};

/// One row of `d100` or `d102`. The amounts are whole lei.
struct RandDeclaratie {
    QString rand;
    QString cod;      ///< budget account (10 characters), "-", obligation code (3 characters)
    QString denumire;
    bool valNul = false;
    qint64 datorata = 0;
    qint64 deductibila = 0;
    qint64 plata = 0;
    qint64 recuperat = 0;

    /// Characters 12 to 14 of `cod`.
    QString codObligatie() const { return cod.mid(11, 3); }
    /// Characters 1 to 10 of `cod`.
    QString contBugetar() const { return cod.left(10); }
};

/// Which declaration: 100 (state budget), 102 (social insurance and special funds).
enum class Formular { D100, D102 };

// ---- Payment evidence number -----------------------------------------------------------

/// The payment evidence number of an obligation: "10" + code + "01" + the period (month, year
/// - 2000) + "25" + the month after it (month, year - 2000) + `sufix`, then, with `cuControl`,
/// the sum of its digits modulo 100. Throws ObligatiiError when the control is asked for and the
/// text holds a character that is not a digit.
QString NumarEvidentaPlata(const QString &cod, int luna, int an, const QString &sufix, bool cuControl);

// ---- Amount in words -------------------------------------------------------------------

enum Gen { Masculin = 1, Feminin = 2, Neutru = 3 };

/// The words of one group of three characters (hundreds, tens, units; digits or blanks),
/// joined without blanks; the empty text for a group of zeros or blanks.
QString GrupInLitere(const QString &grup, int gen);

/// The amount in Romanian words, lei and bani, as payment documents spell it (amounts from 0 to
/// 999 999 999.99 lei; the bani are the amount rounded to two decimals).
QString SumaInLitere(const zv::rtl::Decimal &suma);

/// The amount as the hand-off files write it: "%d" when whole, else with two decimals.
QString SumaText(const zv::rtl::Decimal &suma);

// ---- Treasury accounts -----------------------------------------------------------------

/// The account part of the state budget's collecting account.
inline const QString ContBugetStat = QStringLiteral("20470101XX");
/// The account part of the social-insurance and special funds budget's collecting account.
inline const QString ContBugetAsigurari = QStringLiteral("5502XXXXXX");

/// The treasury account "RO" + check digits + "TREZ" + the treasury's code (three digits) +
/// the 10-character account part + "XXX"; check digits by ISO 7064 MOD 97-10.
QString IbanTrezorerie(int codTrezorerie, const QString &contParte);

/// A payment order or deposit slip that the generation makes from a declaration's total.
struct OrdinGenerat {
    QString numar;
    qint64 sumaLei = 0;
    QString beneficiar;
    QString iban;
    QString explicatie;
};

/// The rows the generation makes: the state budget's when `total100` is not 0, then the social
/// insurance's when `total102` is not 0, numbered on from `ultimul`.
QList<OrdinGenerat> GenereazaOrdine(qint64 total100, qint64 total102, int ultimul, int codTrezorerie);

// ---- Electronic declaration ------------------------------------------------------------

/// The fiscal code as it may name a declaration file: trimmed, 13 digits (a person's CNP) or
/// 1 to 10 digits. Throws ObligatiiError ("Cod fiscal invalid ...") otherwise.
QString CodFiscalPentruFisier(const QString &cui);

/// "100_" or "102_" + month and year - 2000 + "_" + "F" (13-character code) or "J" + code +
/// ".txt". Throws as CodFiscalPentruFisier.
QString NumeFisierDeclaratie(Formular formular, int luna, int an, const QString &cui);

/// The lines of the electronic declaration (without line ends): form 100 starts with the line
/// of the payments from salary reductions when `reduceri` is not 0; a row is reported when its
/// amount due or to pay is not 0 or it is marked `valNul`. Every blank of a line is removed.
QStringList LiniiDeclaratie(Formular formular, const QString &cui, int luna, int an,
                            const QList<RandDeclaratie> &randuri, qint64 reduceri = 0);

/// The deductible and the amount to pay that form 100 declares for a row: the amount typed to pay
/// when there is one. A row of the social-insurance budget's account (the single declaration's
/// obligations) sets its deductible off as the single declaration does: at most the amount due is
/// deducted and the rest is paid. Any other row whose deductible is more than the amount due pays
/// the deductible (the minimum tax) and declares it; otherwise it pays the amount due.
struct SumeDeclarate {
    qint64 deductibila = 0;
    qint64 plata = 0;
};
SumeDeclarate SumeDeclarate100(const RandDeclaratie &rand);

/// The lines joined with CR LF after each, the last included, in Windows-1250.
QByteArray TextFisier(const QStringList &linii);

/// Drops leading and trailing blanks and control characters.
QString TrimCtl(const QString &text);

} // namespace zv::budget
