#pragma once

// "Listare adeverinte": the certificates of one employee of the chosen section, filled from the
// company's templates.

#include <lookdialog.h>

class QLabel;
class QPushButton;
class QRadioButton;
class Tdm;
class VextorGrid;

namespace zv::documents {

class DocumentPrinter;
class TfZileCM;

/// The employees are `dm.tPersonal`'s (the menu restricts it to the chosen section). Enter on an
/// employee chooses him, Enter moves through the kinds, "&Listeaza" prints the checked one; Esc
/// goes back to the list, a second Esc closes the window.
class TfAdeverinte : public zv::widgets::LookDialog {
    Q_OBJECT
public:
    TfAdeverinte(Tdm &dm, DocumentPrinter &printer, TfZileCM &zileCm, QWidget *parent = nullptr);

    VextorGrid *dbg;
    QWidget *panel;
    QRadioButton *salariat, *venit, *cm, *co, *medic, *sanatate;
    QPushButton *b1, *JvgButton1;
    QLabel *caption;

    void SeteazaModSalariat(bool ales);
    /// Prints the checked document for the current employee; false when it stopped (the
    /// message shown) or nothing was printed.
    bool b1Click();

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void adeverintaSalariat();
    void adeverintaVenit();
    void adeverintaSanatate();
    void cerereCo();
    void adeverintaMedic();

    Tdm &m_dm;
    DocumentPrinter &m_printer;
    TfZileCM &m_zileCm;
    bool m_printed = false;
};

} // namespace zv::documents
