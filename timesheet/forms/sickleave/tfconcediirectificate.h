#pragma once

#include <company.h>

#include <lookdialog.h>

#include <functional>
#include <optional>

class QPushButton;
class QTableWidget;

namespace zv::data {
class DataSet;
}

/// "Selectare concedii de rectificat": the certificates of the opener's dataset (opened before
/// the dialog is shown) with their series and number, whether the correcting declaration
/// corrects each one and the kind of change; "De acord" stores every listed certificate's marks.
class TfConcediiRectificate : public zv::widgets::LookDialog {
    Q_OBJECT
public:
    TfConcediiRectificate(zv::data::DataSet &certificates, std::function<std::optional<zv::core::Company>()> company,
                          QWidget *parent = nullptr);

    /// "De acord".
    void j1Click();

    /// Serie, Numar (read-only), Se rectifica (check), Tip modificare (M, A, S).
    QTableWidget *DBGrid1;
    QPushButton *j1;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void load();
    zv::data::DataSet &m_certificates;
    std::function<std::optional<zv::core::Company>()> m_company;
    QList<qlonglong> m_ids;
};
