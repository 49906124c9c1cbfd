#pragma once

#include <QDialog>
#include <QList>

#include <optional>

class CheckList;
class QLabel;
class QPushButton;

namespace zv::report {
class Report;
}
namespace zv::data {
class DataSet;
}

/// The person check-list. In employee mode (`dinDeclaratie` false) it lists the rows of
/// `dm->tPersonal` and the caller reads the check marks; in declaration mode it lists the
/// insured persons of the monthly declaration (`extra_dm->tAsiguratb`) and prints, for each
/// checked one, sections B and C of the declaration, in the preview or straight to the printer.
class TfCereSalariat : public QDialog {
    Q_OBJECT
public:
    explicit TfCereSalariat(QWidget *parent = nullptr);

    bool dinDeclaratie = false;
    CheckList *jclb;
    QLabel *Label1;
    QPushButton *listeaza1;
    QPushButton *listeaza;

    /// The reports of sections B (labels named after the columns of `asiguratb`) and C (over
    /// `dm->qManevra`, band `QRBand2`) of the declaration; set by the declaration's forms.
    static zv::report::Report *qPagina5;
    static zv::report::Report *qPagina6;

public slots:
    /// Each report in the preview.
    void listeaza1Click();
    /// Each report straight to the printer.
    void listeazaClick();

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void print(bool preview);
};

extern TfCereSalariat *fCereSalariat;

/// Shows `fCereSalariat` over the rows of `dm->tPersonal` (as filtered): the checked employees'
/// ids in the list's order; nullopt on Cancel or without the form.
std::optional<QList<qlonglong>> cereSalariatiBifati();

/// The same over the employees of section `sectie`: `angajati` (the program's `tPersonal`)
/// filtered to it while the picker is open, the filter lifted after, also on a failure.
std::optional<QList<qlonglong>> cereSalariatiSectiei(zv::data::DataSet &angajati, qlonglong sectie);
