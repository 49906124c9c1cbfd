#pragma once

// "Tichete de masa": the menu of the meal tickets: the one-employee form, the ticket lists, the
// bulk generation and cancellation of the month's series, and the statements.

#include <meniunumerotat.h>

#include <serietichete.h>

#include <lookdialog.h>

namespace zv::report {
class Report;
}

#include <functional>
#include <memory>
#include <optional>

class QLineEdit;
class QPushButton;
class Tdm;

namespace zv::bank {

class TqrCentralizatorTichete;
class TqrListaTichete;
class TqrNumarTichete;
class TqrTicheteCompensate;

/// "Serii tichete": the range of one bulk generation.
class TfSerii : public zv::widgets::LookDialog {
    Q_OBJECT
public:
    explicit TfSerii(QWidget *parent = nullptr);
    QLineEdit *dela, *panala;
    QPushButton *j1, *j2;

protected:
    void showEvent(QShowEvent *event) override;
};

/// What the ticket screen needs of the rest of the program; an empty member counts as cancelled
/// (a picker) or opens nothing (a form).
struct TicheteEcranServices {
    std::function<void(const QString &)> banner;
    std::function<void(QLabel *)> loadBackground;
    /// The section check list: the ticked sections' `id` (those whose type is not 0), nothing on
    /// Cancel.
    std::function<std::optional<QList<qlonglong>>()> cereSectii;
    /// The person check list over `tPersonal` (restricted by the screen to one section): the
    /// ticked persons' `id`, nothing on Cancel.
    std::function<std::optional<QList<qlonglong>>()> cerePersoane;
    /// The single-section picker (button 1).
    std::function<std::optional<qlonglong>()> selectSection;
    /// The range dialog: `dela` and `panala` as offered, changed to what was typed; false on
    /// Cancel.
    std::function<bool(QString &dela, QString &panala)> cereSerii;
    /// A question under "ATENTIE!" with OK and Cancel.
    std::function<bool(const QString &)> confirma;
    /// The wait window during a server call.
    std::function<void(bool)> asteapta;
    /// The one-employee form of button 1 ("Serii tichete"), run with `tPersonal` restricted to
    /// the chosen section, which the section picker leaves current in `tSectii`.
    std::function<void()> serii;
    /// Shows a ticket list (the shared preview in the program).
    std::function<void(TqrListaTichete &)> arataLista;
    /// Shows a statement (the shared preview in the program).
    std::function<void(zv::report::Report &)> arataRaport;
};

/// The meal-ticket screen. It checks no rights.
class TfTicheteEcran : public zv::controls::MeniuNumerotat {
    Q_OBJECT
public:
    TfTicheteEcran(Tdm &dm, TicheteEcranServices services, QWidget *parent = nullptr);
    ~TfTicheteEcran() override;

    void press(const QString &numar) override;

    /// The choice the generation and the cancellation share: the ticked persons of a single ticked
    /// section, or the ticked sections when two or more are ticked; nothing when cancelled or when
    /// no section is ticked.
    Alegere SelecteazaSectiiPersoane();
    /// Buttons 4 and 5: ranges asked until everyone chosen holds his tickets or the range dialog
    /// is cancelled; after a range that ran out, the next one is offered from its end.
    void Genereaza(bool deAvans);
    /// Buttons 6 and 7: the chosen people's series of the kind, after the question.
    void Anuleaza(bool deAvans);

    /// Buttons 2 and 3: the list of the advance or the liquidation tickets of each chosen section,
    /// one after the other; the persons without hours per day, whose days worked stay empty, are
    /// named in a message first.
    void ListeazaTichete(bool avans);
    TqrListaTichete &qrListaTichete() { return *m_lista; }

    /// Button 9: the tickets ordered by the employees of the chosen sections, by section.
    void BorderouNumarTichete();
    /// Button 8: the employees of the chosen sections whose tickets are paid in money.
    void BorderouSumeCompensate();
    /// Button 0: the tickets of every section, without a choice.
    void CentralizatorTichete();

    /// The last choice.
    Alegere alegere;

private:
    void restrictie(const std::optional<qlonglong> &sectie, const std::function<void()> &action);

    Tdm &m_dm;
    TicheteEcranServices m_services;
    QString eticheta() const;
    QString numefirma() const;

    std::unique_ptr<TqrListaTichete> m_lista;
    std::unique_ptr<TqrNumarTichete> m_numar;
    std::unique_ptr<TqrTicheteCompensate> m_compensate;
    std::unique_ptr<TqrCentralizatorTichete> m_centralizator;
};

} // namespace zv::bank
