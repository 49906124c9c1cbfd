#pragma once

// The month's payroll parameters: the row of parametri of the working month in dm's
// tParametrii, edited in place, with the defaults of the period and the two signatory lists.

#include <cifrelege.h>
#include <decimal.h>

#include <QDialog>
#include <QString>

#include <functional>
#include <optional>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class Tdm;

namespace zv::data {
class DataBinder;
}

namespace zv::admin {

/// The page of the variant fields: 4 (piece-work) with `tolvina`, else 2 (on-call) for salary
/// type 2, 3 (reference values) for type 3, 1 (empty) for the others.
int parametriPage(bool tolvina, int tipSalarizare);
/// True when the I.T.M. commission is none of 0, 0.75 and 0.25.
bool itmCommissionUnusual(const zv::rtl::Decimal &procent);

struct ParametriiServices {
    /// The section picker: the chosen section's id, nothing on Cancel.
    std::function<std::optional<qlonglong>()> selectSection;
    /// Shows the signatories window of kind `tipLista` (0 statements, 1 declarations).
    std::function<void(int tipLista)> showSignatories;
    /// Whether the question before the defaults is asked (not when the import runs them).
    std::function<bool()> importRunning;
};

class TfParametrii : public QDialog {
    Q_OBJECT
public:
    TfParametrii(Tdm &dm, ParametriiServices services, QWidget *parent = nullptr);

    QLineEdit *zile;          ///< "Zile lucratoare"
    QComboBox *caen;          ///< "Cod C.A.E.N."
    QStackedWidget *pages;
    QPushButton *JvXPButton4, *JvXPButton1, *JvXPButton2, *JvXPButton3, *j4;

    void JvXPButton1Click(); ///< "&Semnaturi pe state"
    void JvXPButton2Click(); ///< "Responsabil declaratii"
    void JvXPButton3Click(); ///< "&De acord"
    void JvXPButton4Click(); ///< "&Valori implicite"
    void j4Click();
    /// The current page, 1 to 4.
    int page() const;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void reject() override;

private:
    QLineEdit *edit(const QString &field, bool editable = true);
    /// The CAEN box: a list over the nomenclature, or typed when the nomenclature is empty.
    void arataCaen();
    /// The company's law's figures (for the months whose CAEN rates the list holds).
    zv::core::CifreLege cifreLege() const;
    void signatories(int tipLista, bool cleanUp);

    Tdm &m_dm;
    ParametriiServices m_services;
    zv::data::DataBinder *m_binder;
    /// The code as typed while the nomenclature is empty (the row's stored code until typing).
    QString m_caenTastat;
};

} // namespace zv::admin
