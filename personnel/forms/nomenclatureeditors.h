#pragma once

#include "nomenclatureeditor.h"

class QCheckBox;
class QComboBox;

namespace zv::personnel {

/// "Actualizare sectii": sections, with `Selecteaza` for the section picker.
class TfActualizareSectii : public NomenclatureEditor {
    Q_OBJECT
public:
    TfActualizareSectii(QObject &dataModule, std::function<std::optional<zv::core::Company>()> company,
                        std::function<void(const QString &)> warn, QWidget *parent = nullptr);
    QComboBox *tip;
    QCheckBox *cb1;  ///< "impozitare cu 10%", offered for category 2 only
    QComboBox *punctLucru;
    QLineEdit *cod;
    QLineEdit *capitol;  ///< "Cod capitol": kept hidden and disabled
    /// The work-point editor's `Selecteaza`: offered a work point typed that is in no row.
    std::function<QString(const QString &)> selecteazaPunctLucru;
    /// Leaving "Punct de lucru": a name typed is chosen from the list, or added through
    /// `selecteazaPunctLucru` when the list lacks it.
    void punctLucruParasit();

protected:
    void onShow() override;
    void editingStarts() override;
    bool eventFilter(QObject *watched, QEvent *event) override;
};

/// The deduction and net-right types; "cu mandat postal" has its own column.
class TfActualizareRetineriForm : public NomenclatureEditor {
    Q_OBJECT
public:
    TfActualizareRetineriForm(QObject &dataModule, std::function<std::optional<zv::core::Company>()> company,
                              std::function<void(const QString &)> warn, QWidget *parent = nullptr);
    QComboBox *seaplicala;
    QCheckBox *edesindicat, *einprocent, *dreptnet, *sepastreaza, *apare, *dinavans, *mandat;
    QLineEdit *prioritate;

protected:
    void onClose() override;
};

/// The piece-work operations.
class TfActualizareOperatii : public NomenclatureEditor {
    Q_OBJECT
public:
    TfActualizareOperatii(QObject &dataModule, std::function<std::optional<zv::core::Company>()> company,
                          std::function<void(const QString &)> warn, QWidget *parent = nullptr);
    QLineEdit *valoare;
};

} // namespace zv::personnel
