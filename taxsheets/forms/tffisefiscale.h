#pragma once

// The tax-sheet window: eight numbered commands over the open company's working year.

#include <meniunumerotat.h>

#include <company.h>

#include <QList>

#include <array>
#include <functional>
#include <optional>

class QProgressBar;

namespace zv::report {
class Report;
}

namespace zv::taxsheets {

/// What the window needs of the rest of the program. A missing member counts as cancelled.
struct FiseFiscaleServices {
    std::function<void(const QString &)> banner;
    std::function<void(QLabel *)> loadBackground;
    /// The open company and its working month.
    std::function<std::optional<zv::core::Company>()> company;
    /// The folder of the form-210 file; nothing on Cancel.
    std::function<std::optional<QString>()> alegeDosar;
    /// Reads the pay rows again into the datasets that show them, after a bulk correction.
    std::function<void()> recitesteSalarizare;
    /// The section check-list over every section: the checked sections' ids; nothing on Cancel.
    std::function<std::optional<QList<qlonglong>>()> alegeSectii;
    /// The person check-list over the employees of one section: the checked ones; nothing on Cancel.
    std::function<std::optional<QList<qlonglong>>(qlonglong)> alegeSalariati;
    /// The section picker: the chosen section; nothing on Cancel.
    std::function<std::optional<qlonglong>()> alegeSectie;
    /// The program's app.ini, which keeps the borderou's contact person.
    std::function<QString()> iniPath;
    /// Shows a report in the program's preview, modally.
    std::function<void(zv::report::Report &)> arataRaport;
};

/// "Fise fiscale" (`fFiseFiscale`): the annual tax sheets of the working year. Esc closes it.
class TfFiseFiscale : public zv::controls::MeniuNumerotat {
    Q_OBJECT
public:
    explicit TfFiseFiscale(FiseFiscaleServices services, QWidget *parent = nullptr);

    /// The buttons by their number (index 0 is button 1).
    std::array<zv::controls::VextorButton *, 8> buttons{};
    QProgressBar *pb = nullptr;
    class TfPersoanaContact *fPersoanaContact = nullptr;

    void press(const QString &numar) override;
    void press(int number);

    /// '1' "Listare fisa fiscala": one sheet per chosen employee, each in the preview.
    void VextorButton8Click();
    /// One employee's sheet in the preview, or the message that the employee files none.
    void listeazaFisa(const zv::core::Company &company, qlonglong idpers);
    /// '2' "Date fisa fiscala": a section, then its employees; Enter opens the person's editor.
    void VextorButton1Click();
    /// The editor of one employee (FF1 at the main job, FF2 outside it), modal.
    void editeaza(qint64 idpers);
    /// '3' "Borderou fise fiscale": the contact person, then the borderou in the preview.
    void VextorButton2Click();
    /// '5' "Verificare fise": the anomalies of the year's data, then the invalid personal codes.
    void VextorButton4Click();
    /// '6' "Verificare impozit": the tax by month, for the company or by section.
    void VextorButton5Click();
    /// '4' "Salvare fise fiscale".
    void VextorButton3Click();
    /// '7' "Completare venit brut!".
    void VextorButton6Click();
    /// '8' "Eliminare sume in afara intervalului de activitate".
    void VextorButton7Click();

private:
    std::optional<zv::core::Company> openCompany() const;

    FiseFiscaleServices m_services;
};

/// The captions of the eight buttons, by number (index 0 is button 1).
const std::array<const char *, 8> &fiseFiscaleCaptions();

} // namespace zv::taxsheets
