#pragma once

// "Module": the menu of the add-on modules and of the tools that no other menu holds. Eighteen
// painted buttons on three columns, each pressed by its key (digits on both keyboards); F11 the
// employee actions menu; Esc closes it. It checks no rights and computes nothing itself: each
// key runs what the program gives it.

#include <meniunumerotat.h>

#include <functional>
#include <map>
#include <optional>

class QLabel;

namespace zv::data {
class DataSet;
}

namespace zv::imports {

/// What the modules menu needs of the rest of the program; a member left empty does nothing.
struct ModuleServices {
    std::function<void(const QString &)> banner;
    std::function<void(QLabel *)> loadBackground;
    /// The time-clock customer variant's switch, read on every showing and every press.
    std::function<bool()> tolvina;
    /// The month's salary type (`tipsalarizare` of the month's parameters).
    std::function<int()> tipSalarizare;
    /// The employee actions menu (F11).
    std::function<void()> employeeActions;
    /// Whether the user is closed to the payroll side (the personnel user, as the advances):
    /// the payroll's modules, the meal tickets ('2'), the 13th salary ('6') and the card payments
    /// ('7'), and the loaders of pay data, the import wizard ('5') and the external import ('A'),
    /// are refused him, as the server refuses him their amounts.
    std::function<bool()> inchisSalarizarii;
};

/// The keys of the menu in their grid order, with their captions (the time-clock variant's two
/// as they read in that variant).
struct ModuleKey {
    char key;
    const char *name;
    const char *caption;
    int row, column;
};
const std::vector<ModuleKey> &moduleKeys();

class TfModule : public zv::controls::MeniuNumerotat {
    Q_OBJECT
public:
    explicit TfModule(ModuleServices services, QWidget *parent = nullptr);

    /// What each key runs, by key ('1', 'E', ...). '8' runs `grila` for the salary types 2, 1
    /// and 6 and `functii` for any other; '9' runs `preluareMin` and 'B' `preluarePrezenta` in
    /// the time-clock variant, else '9' nothing and 'B' `trepteIerarhice`.
    std::map<char, std::function<void()>> open;
    std::function<void()> grila, functii, preluareMin, preluarePrezenta, trepteIerarhice;

    /// The id of the civil-contract section last chosen with 'E' (0 before); the contracts'
    /// statement and payslip read it while sections are in use.
    int idSectieConventii = 0;

    /// The button of `key`, null for a key the menu has none for.
    zv::controls::VextorButton *button(char key) const;

    void press(const QString &numar) override;
    void Action1Execute();
    /// The captions of the time-clock variant's two buttons after the switch (FormShow).
    void setVariantCaptions();

protected:
    void showEvent(QShowEvent *event) override;

private:
    ModuleServices m_services;
};

/// The civil-law contracts of 'E'. With sections in use (`folosesc` and at least one section),
/// `pickSection` chooses one (nothing on Cancel, which opens nothing); the contracts' persons
/// `tdda` are then filtered to it while `showContracts` runs and `idSectieConventii` is set to
/// it. Otherwise the persons are shown unfiltered and `idSectieConventii` is kept. `tdda` is
/// never left filtered.
struct ConventiiFlow {
    zv::data::DataSet &tdda;
    bool folosesc = false;
    bool existaSectii = false;
    std::function<std::optional<qlonglong>()> pickSection;
    std::function<void()> showContracts;
};
void DeschideConventii(ConventiiFlow flow, int &idSectieConventii);

} // namespace zv::imports
