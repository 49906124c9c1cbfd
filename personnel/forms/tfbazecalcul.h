#pragma once

#include "nomenclatureeditor.h"

class QPushButton;

namespace zv::personnel {

/// "Baze calcul sporuri": the calculation bases of the bonuses, the bonus types each base sums
/// up, and a check that the bonus type in front (the current row of `tSporuri`) does not depend
/// on itself through the bases.
class TfBazeCalcul : public NomenclatureEditor {
    Q_OBJECT
public:
    TfBazeCalcul(QObject &dataModule, std::function<std::optional<zv::core::Company>()> company,
                 std::function<void(const QString &)> warn, QWidget *parent = nullptr);

    /// The component panel is shown.
    bool componenteVizibile = false;
    QPushButton *Button1;           ///< "Componenta"
    QWidget *Panel1;                ///< the component panel
    QTableView *DBLookupListBox1;   ///< "sporuri disponibile" (`qSporuri`)
    QTableView *DBLookupListBox2;   ///< "sporuri selectate" (`tBazeLaSporuri`)
    QPushButton *sb1;               ///< ">>"
    QPushButton *sb2;               ///< "<<"
    QPushButton *sb3;               ///< "Verifica corectitudinea !"

    /// The bonus types still free for the current base, and the current base's components.
    void ReincarcaListe();
    /// True when a circle through the current bonus type was found (and reported).
    bool VerificaLegaturi();

    void Button1Click();
    void sb1Click();
    void sb2Click();

protected:
    void onShow() override;
    void afterSave() override;
    void onClose() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showComponents(bool on);
    /// The named dataset of the data module (never null: a missing one throws LookupError).
    zv::data::DataSet *ds(const char *name) const;
};

} // namespace zv::personnel
