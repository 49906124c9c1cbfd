#pragma once

#include <decimal.h>
#include <dataset.h>
#include <lookdialog.h>

class Tdm;
class QLineEdit;
class VextorGrid;

namespace zv::data {
class DataBinder;
}

/// "Certificat initial": the employee's initial certificates; "<<" (or a double click) copies the
/// chosen one's series, number, average and base into the continuation being edited
/// (`dm->tConcediiMedicale`), whose fields can also be typed here.
class TfCertificatInitial : public zv::widgets::LookDialog {
    Q_OBJECT
public:
    TfCertificatInitial(Tdm &dm, QWidget *parent = nullptr);

    /// The unrounded average of the certificate taken over since the window was last shown;
    /// 0 when none.
    zv::rtl::Decimal medieInitiala;

    QLineEdit *DBEdit1, *DBEdit2, *DBEdit3, *DBEdit4, *DBEdit5;
    VextorGrid *DBGrid1;
    zv::data::Query qManevra;
    zv::data::DataSource sqManevra;

    /// "<<".
    void b2Click();

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

public:
    void done(int r) override;

private:
    zv::data::DataBinder *m_binder;
    Tdm *m_dm;
};

extern TfCertificatInitial *fCertificatInitial;
