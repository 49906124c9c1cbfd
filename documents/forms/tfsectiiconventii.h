#pragma once

// The convention sections of the civil-law and copyright contracts: their editor and the
// picker that the contracts screen asks first when sections are in use.

#include <forms/nomenclatureeditor.h>

#include <lookdialog.h>

#include <optional>

class QTableView;

namespace zv::documents {

/// "Sectii conventii si drepturi de autor": add, modify, delete the sections.
class TfSectiiConventii : public zv::personnel::NomenclatureEditor {
    Q_OBJECT
public:
    TfSectiiConventii(QObject &dataModule, std::function<std::optional<zv::core::Company>()> company,
                      std::function<void(const QString &)> warn, QWidget *parent = nullptr);
};

/// "Sectii conventii": the list of sections; Enter or a double click picks the current one, Esc
/// gives up.
class TfSelSectiiConventii : public zv::widgets::LookDialog {
    Q_OBJECT
public:
    explicit TfSelSectiiConventii(QObject &dataModule, QWidget *parent = nullptr);
    QTableView *dbg;
    /// The picked section (after an accepted run).
    std::optional<qlonglong> aleasa() const;
    void alege();

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QObject &m_dm;
};

} // namespace zv::documents
