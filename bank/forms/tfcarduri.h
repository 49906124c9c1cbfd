#pragma once

// "Carduri": the menu of the salary-card work: the banks, the month's card amounts, single
// amounts and the bank's list and file.

#include <meniunumerotat.h>

#include <array>
#include <functional>
#include <optional>

namespace zv::bank {

/// What the card menu needs of the rest of the program; a member left empty opens nothing (a
/// missing section picker counts as cancelled).
struct CarduriServices {
    std::function<void(const QString &)> banner;
    std::function<void(QLabel *)> loadBackground;
    /// The single-section picker: the chosen section, nothing on Cancel.
    std::function<std::optional<qlonglong>()> selectSection;
    /// 1 "Banci", 2 "Transfer/Anulare sume", 3 the card editor on the section's personnel,
    /// 4 "Raportari banca", each shown modally.
    std::array<std::function<void()>, 4> open;
};

/// The card payments menu. It checks no rights; button 3 restricts `tPersonal` of the data
/// module to the chosen section while the card editor is open.
class TfCarduri : public zv::controls::MeniuNumerotat {
    Q_OBJECT
public:
    TfCarduri(QObject &dataModule, CarduriServices services, QWidget *parent = nullptr);

    void press(const QString &numar) override;
    void press(int number) { press(QString::number(number)); }

private:
    void VextorButton3Click();

    QObject &m_dm;
    CarduriServices m_services;
};

} // namespace zv::bank
