#pragma once

// "State functii": the staffing tables of schools and hospitals, the posts per job function and
// the schools' salary grid, with the two choice dialogs that come before two of the tables.

#include <company.h>

#include <lookdialog.h>

#include <QDialog>

#include <functional>
#include <memory>
#include <optional>

class QCheckBox;
class QLabel;
class QListWidget;
class QRadioButton;
class QButtonGroup;

namespace zv::controls {
class VextorButton;
}
namespace zv::report {
class Report;
}

namespace zv::documents {

class TqrAnexaInspectorat;
class TqrStatFunctiiInvatamant;
class TqrStatFunctiiSpitale;
class TqrStatInvatamantPosturi;

/// "Forma invatamant": the form of education of the posts table, and the main form into which
/// employees without any norm share are put. Keeps its choices between openings.
class TfSelFormaInvatamant : public zv::widgets::LookDialog {
    Q_OBJECT
public:
    explicit TfSelFormaInvatamant(QWidget *parent = nullptr);
    QCheckBox *CheckBox1;    ///< "Afiseaza statul general"
    QListWidget *ListBox1;   ///< "Forma invatamant:"
    QButtonGroup *RadioGroup1;  ///< "Forma principala"
    /// The chosen form (none while no item is chosen), the main form.
    std::optional<int> forma() const;
    int principala() const;
    bool general() const;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
};

/// "Selectare sporuri din baza": the allowance types, by name; Enter accepts (ticking the
/// current item), Esc gives up; the ticks are stored in `sporuri.selectat` however it ends.
class TfCereSporuri : public zv::widgets::LookDialog {
    Q_OBJECT
public:
    explicit TfCereSporuri(QObject &dataModule, QWidget *parent = nullptr);
    QListWidget *jclb;
    void done(int r) override;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QObject &m_dm;
};

using ArataRaportFn = std::function<void(zv::report::Report &)>;

struct StateFunctiiServices {
    std::function<std::optional<zv::core::Company>()> company;
    ArataRaportFn arata;
    /// The multi-section picker (`fCereSectii`): true when accepted; it ticks `sectii.selectat`.
    std::function<bool()> cereSectii;
    /// The program's own update.xml.
    QString updateXml;
    std::function<void(const QString &)> banner;
    std::function<void(QLabel *)> loadBackground;
    /// Shows the wait window for the length of a call.
    std::function<void(const std::function<void()> &)> asteapta;
};

class TfModulStateFunctii : public QDialog {
    Q_OBJECT
public:
    TfModulStateFunctii(QObject &dataModule, StateFunctiiServices services, QWidget *parent = nullptr);
    ~TfModulStateFunctii() override;

    QLabel *img;
    QList<zv::controls::VextorButton *> buttons;  ///< keys '1' to '6'
    TfCereSporuri *fCereSporuri;
    TfSelFormaInvatamant *fSelFormaInvatamant;
    TqrStatFunctiiSpitale &spitale() { return *m_spitale; }

    void VextorButton8Click();  ///< '1' the hospital table
    void VextorButton3Click();  ///< '2' "Incarca grila"
    void VextorButton1Click();  ///< '3' all staff
    void VextorButton2Click();  ///< '4' posts
    void VextorButton4Click();  ///< '5' non-teaching staff
    void VextorButton5Click();  ///< '6' the inspectorate annex

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    bool invatamant(const zv::core::Company &c) const;
    QString luna(const zv::core::Company &c) const;
    QString monitor(const char *column) const;
    void asteapta(const std::function<void()> &f);

    QObject &m_dm;
    StateFunctiiServices m_s;
    std::unique_ptr<TqrStatFunctiiSpitale> m_spitale;
    std::unique_ptr<TqrStatFunctiiInvatamant> m_invatamant, m_nedidactic;
    std::unique_ptr<TqrStatInvatamantPosturi> m_posturi;
    std::unique_ptr<TqrAnexaInspectorat> m_anexa;
};

} // namespace zv::documents
