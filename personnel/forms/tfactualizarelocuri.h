#pragma once

#include "nomenclatureeditor.h"

class QComboBox;

namespace zv::personnel {

/// "Actualizare Localitati": the localities with their county; `Selecteaza` adds the one a
/// personal-data form was given and does not find. A name the table has already, whatever the
/// letter case, is refused on adding ("Localitatea introdusa mai exista !!!").
class TfActualizareLocalitati : public NomenclatureEditor {
    Q_OBJECT
public:
    TfActualizareLocalitati(QObject &dataModule, std::function<std::optional<zv::core::Company>()> company,
                            std::function<void(const QString &)> warn, QWidget *parent = nullptr);
    QComboBox *DBLookupComboBox1;  ///< "Judetul"
};

/// "Actualizare puncte de lucru/surse de finantare": the work points with their fiscal code and
/// the tax owed for day labourers; `Selecteaza` adds the one the sections editor was given and
/// does not find. A fiscal code that fails its check digit is only warned of ("C.U.I. incorect!!").
class TfActualizarePuncteLucru : public NomenclatureEditor {
    Q_OBJECT
public:
    TfActualizarePuncteLucru(QObject &dataModule, std::function<std::optional<zv::core::Company>()> company,
                             std::function<void(const QString &)> warn, QWidget *parent = nullptr);
    QLineEdit *DBEdit2;  ///< "Cod fiscal"
    QLineEdit *DBEdit3;  ///< "Impozit datorat de zilieri"

    /// The fiscal code's check when the field is left.
    void codFiscalParasit();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    std::function<void(const QString &)> m_warn;
};

} // namespace zv::personnel
