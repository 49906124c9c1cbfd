/*
 * Fills a check-list from one of two tables and later turns the check marks back into rows by
 * position: item k stands for the k-th row, so the table's filter and order must hold from filling
 * to reading. `dinDeclaratie` picks the table and has to be set before the form is shown. In
 * declaration mode the form prints while it stays open; in employee mode the free functions run it
 * modally and then collect the ids. Filling, printing and collecting all move the cursors of the
 * shared tables.
 */
#include "uceresalariat.h"

#include "checklist.h"

#include <reportprinter.h>
#include <messageboxes.h>
#include <report.h>
#include <udm.h>
#include <uextra_dm.h>
#include <uvextorpreview.h>

#include <QKeyEvent>
#include <QLabel>
#include <QPrinter>
#include <QPushButton>
#include <QVBoxLayout>

TfCereSalariat *fCereSalariat = nullptr;
zv::report::Report *TfCereSalariat::qPagina5 = nullptr;
zv::report::Report *TfCereSalariat::qPagina6 = nullptr;

TfCereSalariat::TfCereSalariat(QWidget *parent) : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("fCereSalariat"));
    setWindowTitle(QStringLiteral("Selectare persoane ..."));
    setFixedSize(343, 553);
    QFont bold = font();
    bold.setBold(true);
    setFont(bold);
    auto *layout = new QVBoxLayout(this);
    jclb = new CheckList(this);
    jclb->setObjectName(QStringLiteral("jclb"));
    QPalette pal = jclb->palette();
    pal.setColor(QPalette::Base, QColor(0xd3, 0xd3, 0xd3));
    jclb->setPalette(pal);
    Label1 = new QLabel(QStringLiteral("(* / - ) selectare / deselectare totala"), this);
    listeaza1 = new QPushButton(QStringLiteral("Listeaza sectiunea B.C."), this);
    listeaza1->setObjectName(QStringLiteral("listeaza1"));
    listeaza = new QPushButton(QStringLiteral("Listeaza direct la imprimanta"), this);
    listeaza->setObjectName(QStringLiteral("listeaza"));
    for (QPushButton *b : {listeaza1, listeaza}) {
        // Push buttons in a QDialog are auto-default unless told otherwise, and Enter could then
        // click one of them.
        b->setAutoDefault(false);
        b->installEventFilter(this);
    }
    layout->addWidget(jclb, 1);
    layout->addWidget(Label1);
    layout->addWidget(listeaza1);
    layout->addWidget(listeaza);
    connect(listeaza1, &QPushButton::clicked, this, &TfCereSalariat::listeaza1Click);
    connect(listeaza, &QPushButton::clicked, this, &TfCereSalariat::listeazaClick);
    // Enter previews and keeps the form open in declaration mode, but closes it in employee mode.
    // An empty list has no current item to check, yet employee mode still accepts.
    jclb->onEnter = [this] {
        if (QListWidgetItem *i = jclb->currentItem())
            i->setCheckState(Qt::Checked);
        if (dinDeclaratie)
            listeaza1Click();
        else
            accept();
    };
    jclb->onEscape = [this] { reject(); };
}

// Rebuilds the list on showing, so marks from an earlier showing are lost. A table that is not
// open leaves the list empty.
void TfCereSalariat::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    jclb->clear();
    zv::data::Table &t = dinDeclaratie ? extra_dm->tAsiguratb : dm->tPersonal;
    const QString a = dinDeclaratie ? QStringLiteral("numeasig") : QStringLiteral("nume");
    const QString b = dinDeclaratie ? QStringLiteral("prenasig") : QStringLiteral("prenume");
    if (t.isActive()) {
        for (t.first(); !t.eof(); t.next())
            jclb->addUnchecked(t[a].asString() + QLatin1Char(' ') + t[b].asString());
        t.first();
    }
    listeaza1->setVisible(dinDeclaratie);
    listeaza->setVisible(dinDeclaratie);
    if (jclb->count() > 0)
        jclb->setCurrentRow(0);
    jclb->setFocus();
}

bool TfCereSalariat::eventFilter(QObject *watched, QEvent *event)
{
    if ((watched == listeaza1 || watched == listeaza) && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
        reject();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TfCereSalariat::listeaza1Click() { print(true); }

void TfCereSalariat::listeazaClick() { print(false); }

void TfCereSalariat::print(bool preview)
{
    zv::data::Table &t = extra_dm->tAsiguratb;
    // The empty-list test also keeps `count() - 1` below from becoming -1.
    if (!t.isActive() || jclb->count() == 0)
        return;
    auto show = [preview](zv::report::Report *r) {
        if (!r)
            return;
        // A preview request without a preview form goes to the printer as well. QPrinter is used
        // with its defaults, with no print dialog.
        if (preview && fVextorPreview) {
            fVextorPreview->ArataRaport(r);
        } else {
            r->prepare();
            QPrinter printer;
            zv::report::printReport(*r, printer);
        }
    };
    try {
        int item = 0;
        for (t.first(); !t.eof(); t.next()) {
            // The counter advances for unchecked persons too, which keeps it in step with the
            // table. The index is capped at the last item: with 3 items the records read rows 0,
            // 1, 2, and a fourth would read row 2 again.
            const int row = std::min(item++, jclb->count() - 1);
            if (!jclb->isChecked(row))
                continue;
            if (qPagina5) {
                // Starts at 1, so the first column is never copied; a column without a label of
                // its name is skipped.
                for (int f = 1; f < t.fieldCount(); ++f)
                    if (zv::report::Label *l = qPagina5->label(t.field(f).fieldName()))
                        l->setCaption(t.field(f).asString());
            }
            show(qPagina5);
            // The insured person's rows of section C, the key as a bound value.
            zv::data::Query &q = dm->qManevra;
            q.close();
            q.setSql(QStringLiteral("select * from ") + dm->schema + QStringLiteral("asiguratd where idasig = :idasig"));
            q.setParam(QStringLiteral("idasig"), t[QStringLiteral("idasig")].asString());
            q.open();
            if (qPagina6) {
                // The same report object serves each person, so the band has to be switched back
                // on after someone without rows.
                if (zv::report::Band *b = qPagina6->band(QStringLiteral("QRBand2")))
                    b->setEnabled(!q.isEmpty());
            }
            show(qPagina6);
            q.close();
        }
    } catch (const std::exception &e) {
        // An error ends the whole run, not just the current person; reports already shown or
        // printed stay so.
        zv::ui::showError(QString::fromUtf8(e.what()));
    }
}

std::optional<QList<qlonglong>> cereSalariatiBifati()
{
    if (!fCereSalariat)
        return std::nullopt;
    // Set before exec(), because showEvent reads it to choose the table.
    fCereSalariat->dinDeclaratie = false;
    if (fCereSalariat->exec() != QDialog::Accepted)
        return std::nullopt;
    // Item k is the k-th employee of the list.
    QList<qlonglong> checked;
    zv::data::Table &employees = dm->tPersonal;
    int item = 0;
    // The form is closed but still holds its items, so a second walk in the same order matches
    // them up. Rows beyond the list count as unchecked.
    for (employees.first(); !employees.eof(); employees.next(), ++item)
        if (item < fCereSalariat->jclb->count() && fCereSalariat->jclb->isChecked(item))
            checked.append(employees[QStringLiteral("id")].asLargeInt());
    return checked;
}

std::optional<QList<qlonglong>> cereSalariatiSectiei(zv::data::DataSet &angajati, qlonglong sectie)
{
    if (!fCereSalariat)
        return std::nullopt;
    const auto inapoi = [&angajati] {
        angajati.setFiltered(false);
        angajati.setFilter(QString());
    };
    std::optional<QList<qlonglong>> bifati;
    try {
        // Section 12 gives the filter idsectie = '12'.
        angajati.setFilter(QStringLiteral("idsectie = '%1'").arg(sectie));
        angajati.setFiltered(true);
        // The filter must last until this returns, since the ids are collected in a second walk
        // over the table after the form closes.
        bifati = cereSalariatiBifati();
    } catch (...) {
        inapoi();
        throw;
    }
    inapoi();
    return bifati;
}
