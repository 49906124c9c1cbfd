#pragma once

// "Avans": the advances menu: 1 the advance editor "Avansuri salariati", 2 the advance sheet,
// 3 the advances' summary, 4 the holiday-pay advance sheet "Stat avans odihna".

#include <meniunumerotat.h>

#include <array>
#include <functional>

namespace zv::payroll {

struct AvansServices {
    std::function<void(const QString &)> banner;
    std::function<void(QLabel *)> loadBackground;
    /// The openers of buttons 1 to 4 (an empty one does nothing).
    std::array<std::function<void()>, 4> open;
};

class TfAvans : public zv::controls::MeniuNumerotat {
    Q_OBJECT
public:
    explicit TfAvans(AvansServices services, QWidget *parent = nullptr);

    void press(const QString &numar) override;

private:
    AvansServices m_services;
};

} // namespace zv::payroll
