#pragma once

#include "nomenclatureeditor.h"

#include <employeerecord.h>

#include <QHash>
#include <QList>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QRadioButton;

class TZANBOAutoCompletitionEdit;

namespace zv::controls {
class DateEdit;
}

namespace zv::personnel {

/// " Calcul: " of a bonus type (`modcalcul`).
QList<ListItem> bonusCalculationItems();

/// "Functii publice": job functions, with `Selecteaza` for the employee record's function field.
class TfFunctii : public NomenclatureEditor {
    Q_OBJECT
public:
    TfFunctii(QObject &dataModule, std::function<std::optional<zv::core::Company>()> company,
              std::function<void(const QString &)> warn, QWidget *parent = nullptr);
    QCheckBox *conducere;   ///< "e functie de conducere"
    QComboBox *treapta;     ///< "Treapta ierarhica"
    QLineEdit *dudRef;      ///< "Salariul de referinta"

protected:
    void onShow() override;
    void beforePost() override;
    void afterSave() override;
};

/// "Case asigurari sanatate": the health funds, with `Selecteaza`.
class TfCaseSanatate : public NomenclatureEditor {
    Q_OBJECT
public:
    TfCaseSanatate(QObject &dataModule, std::function<std::optional<zv::core::Company>()> company,
                   std::function<void(const QString &)> warn, QWidget *parent = nullptr);
    /// The text fields after the name, by column.
    QHash<QString, QLineEdit *> edits;
    zv::controls::DateEdit *dataContract;  ///< "Data contract": typed and shown dd.mm.yyyy
    QCheckBox *sediu;  ///< "Casa de baza - (sediul social al unitatii)"

protected:
    void afterSave() override;
    void onClose() override;
};

/// "Banci pentru carduri": the banks of the card payments, with `Selecteaza`. Its list of
/// report types is the bank files' layouts (the bank's program gives them, in their order).
class TfActualizareBanciForm : public NomenclatureEditor {
    Q_OBJECT
public:
    TfActualizareBanciForm(QObject &dataModule, std::function<std::optional<zv::core::Company>()> company,
                           std::function<void(const QString &)> warn, QList<ListItem> formate, QWidget *parent = nullptr);
    QComboBox *tipRaportare;  ///< "Tip raportare la banca"
    QLineEdit *contBanca;     ///< "Iban colector"
    QLineEdit *comision;      ///< "Comision"
    QLineEdit *codois;        ///< "Cod OIS"

protected:
    void afterSave() override;
    void onClose() override;
};

/// "Actualizare sporuri": the bonus types, with `Selecteaza` for the bonus picker.
class TfActualizareSporuri : public NomenclatureEditor {
    Q_OBJECT
public:
    TfActualizareSporuri(QObject &dataModule, std::function<std::optional<zv::core::Company>()> company,
                         std::function<void(const QString &)> warn, QWidget *parent = nullptr);
    QCheckBox *permanent;        ///< "spor permanent"
    TZANBOAutoCompletitionEdit *bazaCalcul; ///< "Baza de calcul", by the base's name
    /// Adds a base whose typed name is not in the list (the bases editor's `Selecteaza`); returns
    /// the name saved, or the text given when the clerk gives up.
    std::function<QString(const QString &)> selecteazaBaza;
    QCheckBox *intralaco;        ///< "intra la calcul CO"
    QGroupBox *calcul;           ///< " Calcul: "
    QList<QRadioButton *> modCalcul;  ///< its three buttons, by `modcalcul`
    QCheckBox *intralaplora;     ///< "intra la plata cu ora" (salary types 1 and 3)
    QCheckBox *intralacumul;     ///< "intra la cumul" (salary types 1 and 3)
    QCheckBox *innouabaza, *labaza2009, *laLimita, *laminimrealizat;

protected:
    void onShow() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showCalculation();
    void followCalculation();
    void baseNotInList();
    QButtonGroup *m_modes;
};

} // namespace zv::personnel
