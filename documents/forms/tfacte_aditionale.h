#pragma once

// "Acte aditionale": each employee's amendments to the labour contract, and the selected one
// printed from its template.

#include "editframe.h"

#include <documentvalues.h>

class QLineEdit;

namespace zv::controls {
class DateEdit;
}

namespace zv::documents {

class DocumentPrinter;

class TfActe_aditionale : public EditFrame {
    Q_OBJECT
public:
    TfActe_aditionale(Tdm &dm, DocumentPrinter &printer, QWidget *parent = nullptr);

    zv::controls::DateEdit *numar, *DBEdit1;  ///< "Incheiat la data de", "Incepand cu data de"
    QLineEdit *DBEdit2, *DBEdit3, *DBEdit4, *DBEdit5;

    void j_listareClick() override;
    /// The list's current amendment (an empty one without rows).
    AmendmentDoc currentAmendment() const;

private:
    DocumentPrinter &m_printer;
};

} // namespace zv::documents
