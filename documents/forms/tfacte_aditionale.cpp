/*
 * Sets up the amendment form on the shared editing frame and prints the selected amendment.
 * Editing goes through the table's data source, while printing reads the list query, so what is
 * printed is the row current in the list. The document is assembled from that row, the employee,
 * the company and a monthly percentage, then handed to the printer.
 */
#include "tfacte_aditionale.h"

#include <dateedit.h>

#include "documentprinter.h"

#include <documentfiles.h>
#include <documentrows.h>

#include <udm.h>
#include <vextorgrid.h>

#include <datasetmodel.h>

#include <QFormLayout>
#include <QLineEdit>

namespace zv::documents {

TfActe_aditionale::TfActe_aditionale(Tdm &dm, DocumentPrinter &printer, QWidget *parent)
    : EditFrame(dm, dm.tActe_aditionale, dm.qActe_aditionale, dm.sqActe_aditionale, dm.sActe_aditionale,
                QStringLiteral("fActe_aditionale"), QStringLiteral("Acte aditionale"), parent),
      m_printer(printer)
{
    dbg_decizii->dataModel()->setColumns({QStringLiteral("data")}, {QStringLiteral("Data")});
    auto *form = new QFormLayout;
    // Creates a line edit, binds it through the frame's binder and registers its keys. Rows appear
    // in the form in the order of these calls, which Enter also follows.
    auto edit = [&](const char *name, const char *field, const char *label) {
        auto *e = new QLineEdit(panel);
        e->setObjectName(QString::fromLatin1(name));
        binder.bind(e, &tableSource(), QString::fromLatin1(field));
        keyed(e);
        form->addRow(QString::fromLatin1(label), e);
        return e;
    };
    // the amendment's dates: the program's date field, typed as clerks write dates
    auto date = [&](const char *name, const char *field, const char *label) {
        auto *d = new zv::controls::DateEdit(panel);
        d->setObjectName(QString::fromLatin1(name));
        // Date fields bind themselves to the source instead of going through the binder; the frame
        // commits them separately before posting.
        d->bind(&tableSource(), QString::fromLatin1(field));
        keyed(d);
        form->addRow(QString::fromLatin1(label), d);
        return d;
    };
    // The object name `numar` is what the frame searches for to set the first focus, although the
    // field edited is `data`.
    numar = date("numar", "data", "Incheiat la data de ");
    DBEdit2 = edit("DBEdit2", "conformcu", "Conform cu (cazuri speciale)");
    DBEdit1 = date("DBEdit1", "dela", "Incepand cu data de");
    DBEdit3 = edit("DBEdit3", "salariuvechi", "Salariul vechi");
    DBEdit4 = edit("DBEdit4", "salariunou", "Salariul nou");
    DBEdit5 = edit("DBEdit5", "altemodificari", "Alte modificari");
    fields->addLayout(form);
}

// An inactive or empty list gives a default document, so the caller need not check for rows. Null
// dates become invalid QDate values and null amounts a default Decimal.
AmendmentDoc TfActe_aditionale::currentAmendment() const
{
    AmendmentDoc a;
    zv::data::Query &q = m_dm.qActe_aditionale;
    if (!q.isActive() || q.isEmpty())
        return a;
    auto date = [&](const char *f) {
        const zv::data::Field &x = q[QString::fromLatin1(f)];
        return x.isNull() ? QDate() : x.asDate();
    };
    auto money = [&](const char *f) {
        const zv::data::Field &x = q[QString::fromLatin1(f)];
        return x.isNull() ? zv::rtl::Decimal() : x.asDecimal();
    };
    a.data = date("data");
    a.dela = date("dela");
    a.conformcu = q[QStringLiteral("conformcu")].asString();
    a.salariuVechi = money("salariuvechi");
    a.salariuNou = money("salariunou");
    a.altemodificari = q[QStringLiteral("altemodificari")].asString();
    return a;
}

void TfActe_aditionale::j_listareClick()
{
    // Printing is refused while a row is being edited, and without an employee there is nobody to
    // print for.
    if (modEditare() || m_dm.tPersonal.isEmpty())
        return;
    reportFailures([this] {
        const std::optional<zv::core::Company> company = m_dm.company();
        // With no company open the click ends quietly, with no message.
        if (!company)
            return;
        const EmployeeDoc e = readEmployeeDoc(*company, m_dm.tPersonal[QStringLiteral("id")].asLargeInt());
        m_printer.run(*company, QStringLiteral("act_aditional.rtf"),
                      amendmentDocument(currentAmendment(), e, readCompanyDoc(*company), monthItmPercent(*company)),
                      QString::fromLatin1(decisionOutput), PageKind::Shared);
    });
}

} // namespace zv::documents
