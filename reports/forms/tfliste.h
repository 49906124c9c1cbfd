#pragma once

#include <meniunumerotat.h>

#include <functional>
#include <map>

namespace zv::reports {

/// What the lists menu needs of the program: the banner and the background, the employee
/// actions menu (F11) and what each key does (a key without one does nothing).
struct ListeServices {
    std::function<void(const QString &)> banner;
    std::function<void(QLabel *)> loadBackground;
    std::function<void()> employeeActions;
    std::map<QString, std::function<void()>> open;
};

/// "Liste Aplicatie": the lists of the month, the bonus and incentive statements, slips and
/// summaries, the sick-leave lists, the difference sheet and the hired-and-left list.
class TfListe : public zv::controls::MeniuNumerotat {
    Q_OBJECT
public:
    explicit TfListe(ListeServices services, QWidget *parent = nullptr);

    void press(const QString &numar) override;
    ListeServices &services() { return m_services; }

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    ListeServices m_services;
};

} // namespace zv::reports
