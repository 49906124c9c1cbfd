#pragma once

// "Lichidare": the month's payroll menu. Its buttons open the timesheet, the sheets, payslips
// and summaries, piece-work, the transfers, the month's deductions, bonuses, incentives and other
// rights of a section, and run the bonus calculation and the penalties' initialisation.
//
// Keys: 1 "Pontaj", 2 "Retineri", 3 "Stat plata lichidare", 4 "Fluturasi lichidare",
// 5 "Centralizator state", 6 "Operatii acord" (salary type 3: "Plata cu ora/Cumul"),
// 7 "Centralizator sporuri", 8 "Lista viramente", 9 "Borderou-centralizat retineri",
// A "Prime", B "Stimulente" (not for salary type 3), C "Alte drepturi", D "Calcul prime",
// E "Initializare penalizari/diminuari", F "Stat plata cu ora/Cumul".

#include <company.h>

#include <meniunumerotat.h>

#include <functional>
#include <optional>

namespace zv::payroll {

class TfCerePerioada;
class TfProcentPenalizari;

/// What the payroll menu needs of the rest of the program; an opener left empty does nothing
/// (a missing picker counts as cancelled).
struct LichidareServices {
    std::function<void(const QString &)> banner;
    std::function<void(QLabel *)> loadBackground;
    std::function<std::optional<zv::core::Company>()> company;
    std::function<int()> tipSalarizare;
    /// The option `PrimeAvans`: bonuses paid apart from the month's pay.
    std::function<bool()> primeAvans;
    /// The single-section picker; the multi-section picker.
    std::function<std::optional<qlonglong>()> selectSection;
    std::function<std::optional<QList<int>>()> selectSections;
    /// F11: the employee actions menu.
    std::function<void()> employeeActions;
    /// Clears the sheet's differences option (when the menu opens and before each sheet).
    std::function<void()> clearDifferences;

    /// Forms shown for one section while `tPersonal` is restricted to it.
    std::function<void()> pontaj, retineri, sporuri, stimulente, alteDrepturi;
    /// Piece-work of a section (restricts `tPersonal` itself).
    std::function<void(qlonglong)> operatiiAcord;
    /// The sheets and the payslips of the chosen sections.
    std::function<void(const QList<int> &)> statPlata, fluturasi;
    /// The sheet button's question: 0 the payroll sheet, 1 the cash-desk list; none on Cancel.
    /// Without it the sheet button prints the sheet.
    std::function<std::optional<int>()> alegeDocument;
    /// The cash-desk list of the chosen sections (every section for salary type 3: an empty list).
    std::function<void(const QList<int> &)> listaPlata;
    std::function<void()> centralizatorState, centralizatorSporuri, viramente, borderouRetineri, plataCuOra,
        statPlataCuOra;
    /// The attendance menu (its own section choice).
    std::function<void()> prezenta;
    /// The month-range dialog and the penalties dialog (not owned).
    TfCerePerioada *cerePerioada = nullptr;
    TfProcentPenalizari *procentPenalizari = nullptr;
};

class TfLichidare : public zv::controls::MeniuNumerotat {
    Q_OBJECT
public:
    TfLichidare(QObject &dataModule, LichidareServices services, QWidget *parent = nullptr);

    void press(const QString &numar) override;

    /// '3' after the section choice: the timesheet check, then the sheets. False (after the
    /// message naming the employee) when a timesheet is incomplete.
    bool statPlata(const QList<int> &sectii);
    /// 'D' "Calcul prime".
    void calculPrime();
    /// 'E' "Initializare penalizari/diminuari".
    void initializarePenalizari();

    LichidareServices &services() { return m_services; }

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    /// Runs `open` for the chosen section with `tPersonal` restricted to it.
    void peSectie(const std::function<void()> &open);
    zv::core::Company company() const;

    QObject &m_dm;
    LichidareServices m_services;
};

} // namespace zv::payroll
