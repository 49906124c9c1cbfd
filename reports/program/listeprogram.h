#pragma once

// The lists menu in the running program: the menu, the documents it prints and what each key
// asks, made once under the main window.

#include <tiparirerapoarte.h>

#include <QList>
#include <QPointer>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

class QWidget;
class Tdm;
namespace zv::data {
class DataSet;
}
class Textra_dm;

namespace zv::reports {

class TfListe;

class ListeProgram {
public:
    ListeProgram(Tdm &dm, Textra_dm &extra);
    ~ListeProgram();
    ListeProgram(const ListeProgram &) = delete;
    ListeProgram &operator=(const ListeProgram &) = delete;

    /// Makes the menu under `owner` once; F11 runs `employeeActions`.
    TfListe *createForms(QWidget *owner, std::function<void()> employeeActions);
    TfListe *liste() const;

    /// Shows a document: the program's preview unless replaced.
    ArataRaportFn arataRaport;
    /// The multi-section picker: the chosen sections in the table's order, none on Cancel
    /// (`fCereSectii` unless replaced).
    std::function<std::optional<QList<int>>()> alegeSectii;
    /// The person picker over the employees of one section: the checked ones, none on Cancel
    /// (`fCereSalariat` over `dm.tPersonal` restricted to the section, unless replaced).
    std::function<std::optional<QList<int>>(int sectie)> alegeAngajati;
    /// The bonus-type picker: the chosen type's id and name, none on Cancel (`TfSelSporuri` over
    /// `dm.tSporuri`, made with the menu, unless replaced).
    std::function<std::optional<std::pair<int, QString>>()> alegeSpor;
    /// The picker of a later period of the same company: the other company schema's name, none on
    /// Cancel (the program's period picker; without it the difference sheet prints nothing).
    std::function<std::optional<QString>()> alegeSchema;

    /// The keys' work, also called by tests: '5' and 'D' the bonus statements, '7' the bonus
    /// summary, '9' the incentive statement, 'A' the incentive slips, 'B' their summary, 'C' the
    /// sick-leave summary.
    void listaPersonal();
    /// '2': the leave-taken list of the chosen sections (one section: the employees ticked in
    /// it, all of the company when none is); a cancelled picker shows the list empty.
    void listaConcedii();
    /// '3': the sick-leave pay sheet, of every leave or only of the leave paid from insurance.
    void statMedicale();
    void sporuriModificate();
    void angajatiPlecati();
    /// 'E': the difference sheet of each chosen section against the picked schema, refused
    /// (before any statement runs) for a schema that is not a company schema of the same fiscal
    /// code.
    void statDiferenta();
    void statPrime();
    void fluturasiPrime();
    void centralizatorPrime();
    void statStimulente();
    void fluturasiStimulente();
    void centralizatorStimulente();
    void concediiMedicale();
    void statPrimeVacanta();

private:
    struct Documente;
    /// The statement of each chosen section with, after each preview, the nets of its rows kept
    /// for the transfer into `coloana` (empty: none), written at the end in one transaction.
    void cuTransfer(const QString &coloana, const std::function<void(const ArataRaportFn &)> &tipareste,
                    zv::data::DataSet &q, const QString &campNet);

    Tdm &m_dm;
    Textra_dm &m_x;
    std::unique_ptr<Documente> m_docs;
    QPointer<TfListe> m_liste;
};

} // namespace zv::reports
