#pragma once

// "fModulAjutorSocial": the social-aid menu of three painted buttons: the beneficiaries, the
// month's amounts and the month's payment statement.

#include <meniunumerotat.h>

#include <array>
#include <functional>

namespace zv::imports {

class TfModulAjutorSocial : public zv::controls::MeniuNumerotat {
    Q_OBJECT
public:
    TfModulAjutorSocial(std::function<void(const QString &)> banner, std::function<void(QLabel *)> loadBackground,
                        QWidget *parent = nullptr);

    /// What buttons 1 to 3 run (index 0 is button 1); an empty one does nothing.
    std::array<std::function<void()>, 3> open;

    void press(const QString &numar) override;
};

} // namespace zv::imports
