#pragma once

// The salary grid (the job functions as grid rows) and the hierarchical steps, each with the
// picking mode `Selecteaza` of a lookup that is given a name not in its list.

#include <forms/nomenclatureeditor.h>

#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class TZANBOAutoCompletitionEdit;

namespace zv::documents {

/// "Treapta ierarhica": the hierarchical steps (their names only).
class TfTrepteIerarhice : public zv::personnel::NomenclatureEditor {
    Q_OBJECT
public:
    TfTrepteIerarhice(QObject &dataModule, std::function<std::optional<zv::core::Company>()> company,
                      std::function<void(const QString &)> warn, QWidget *parent = nullptr);

protected:
    void afterSave() override;
};

/// "Grila": the job functions as rows of the salary grid.
class TfGrila : public zv::personnel::NomenclatureEditor {
    Q_OBJECT
public:
    TfGrila(QObject &dataModule, std::function<std::optional<zv::core::Company>()> company,
            std::function<void(const QString &)> warn, QWidget *parent = nullptr);

    /// The steps editor's `Selecteaza`, offered a step typed that is in no row.
    std::function<QString(const QString &)> selecteazaTreapta;

    TZANBOAutoCompletitionEdit *treapta;  ///< "Transa vechime" / "Grad"
    QLabel *eticheta;                     ///< the step field's caption
    QCheckBox *conducere;
    QLineEdit *studii;
    QComboBox *tip;                       ///< "Tip personal"

    /// The step field's caption for a salary type: "Grad" for 2, "Transa vechime" otherwise.
    static QString EtichetaTreapta(int tipSalarizare);

protected:
    void onShow() override;
    void beforePost() override;
    void afterSave() override;
};

} // namespace zv::documents
