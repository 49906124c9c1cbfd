#pragma once

// "Listare decizii": each employee's technical-unemployment, suspension and termination
// decisions, and the selected one printed from its template.

#include "editframe.h"

#include <documentvalues.h>

class QComboBox;
class QLineEdit;
class QStackedWidget;

namespace zv::controls {
class DateEdit;
}

namespace zv::documents {

class DocumentPrinter;

class TfPersonalDecizii : public EditFrame {
    Q_OBJECT
public:
    TfPersonalDecizii(Tdm &dm, DocumentPrinter &printer, QWidget *parent = nullptr);

    QLineEdit *numar;
    zv::controls::DateEdit *DBEdit2;  ///< "Din data"
    QComboBox *combo;
    QStackedWidget *pg; ///< the pages "Suspendare somaj tehnic", "Suspendare", "Incetare"
    QLineEdit *nrDc, *activitate, *DBEdit7;
    zv::controls::DateEdit *dataDc, *sstDela, *sstPanala, *suspDela, *suspPanala, *incDela;

    /// The last saved company decision, which prefills the next decision added.
    RememberedDecision ultim;

    void comboClick();
    void DBEdit7Enter();
    void j_listareClick() override;
    /// The list's current decision as the document reads it (an empty one without rows).
    DecisionDoc currentDecision() const;

protected:
    void onShow() override;
    void prefill() override;
    void beforePost() override;
    void afterPost() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    DocumentPrinter &m_printer;
};

} // namespace zv::documents
