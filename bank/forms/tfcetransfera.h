#pragma once

// "Se transfera pe card": the month's card amounts written for chosen sections, or cleared.

#include <carduri.h>

#include <lookdialog.h>

#include <functional>
#include <optional>

class QCheckBox;
class QProgressBar;
class QPushButton;
class Tdm;

namespace zv::bank {

class TfCeTransfera : public zv::widgets::LookDialog {
    Q_OBJECT
public:
    explicit TfCeTransfera(Tdm &dm, QWidget *parent = nullptr);

    QCheckBox *lichidare, *dud13, *avans, *prima, *stimulente, *avansco;
    QPushButton *b1, *b2, *JvXPButton1;
    QProgressBar *pb;

    /// The section check list: the chosen sections' `id`, nothing on Cancel.
    std::function<std::optional<QList<qlonglong>>()> cereSectii;

    SumeCard sume() const;
    /// "Transfer(F12)": the working month's account rows without a bank go, then the amounts of
    /// the chosen sections are written; the dialog closes.
    void b1Click();
    /// "Anulare sume": the ticked amounts of the month are cleared; the dialog stays open.
    void JvXPButton1Click();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void refresh();
    Tdm &m_dm;
};

} // namespace zv::bank
