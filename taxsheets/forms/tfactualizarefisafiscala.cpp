/*
 * Shows one employee's monthly amounts as a grid of line edits, recomputes base and tax as fields
 * are left, and saves on confirmation. The constructor fills the edits from the record that
 * citesteEditor returned. From then on the edits hold the working values, and valoare is the one
 * place where their text is turned into numbers. The recalculations write only to the edits;
 * j1Click copies the edits into a copy of the record and hands that to salveazaEditor. One column
 * index, 0 to 5, is shared by the record, the edits and their object names.
 */
#include "tfactualizarefisafiscala.h"

#include <rules/fisafiscala.h>

#include <failures.h>
#include <messageboxes.h>

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace zv::taxsheets {

namespace {

const char *const kLuni[] = {"Ianuarie", "Februarie", "Martie",     "Aprilie",   "Mai",       "Iunie",
                             "Iulie",    "August",    "Septembrie", "Octombrie", "Noiembrie", "Decembrie"};
const char *const kFF1[] = {"Venit brut impozabil", "Venit net", "Deducere", "Alte deduceri", "Baza de calcul", "Impozit"};
// The order is part of the data: entry i is saved as tipvenitff2 = i + 1, so moving a line would
// change the meaning of stored values.
const char *const kTipuri[] = {
    "venituri din salarii realizate in baza unui contract individual de munca sau a unui statut special prevazut de lege, in afara functiei de baza",
    "indem. lunara bruta, suma din prof. net si alte dr. cuvenite admin. la companii/societati nationale, soc. comerciale, regii autonome, in baza contr. de administrare",
    "sume primite de membrii fondatori ai societatilor comerciale constituite prin subscriptie publica",
    "sume primite de reprezentantii in organisme tripartite, potrivit legii",
    "sume platite reprezentantilor in adunarea generala a actionarilor, in consiliul de administratie, in comitetul de directie si in comisia de cenzori",
    "indemnizatia lunara a asociatului unic",
    "alte drepturi de natura salariala"};

} // namespace

// The record is read in the initialiser list because the title, the enabled months and the checked
// income type below all come from it.
TfActualizareFisaFiscala::TfActualizareFisaFiscala(const zv::core::Company &company, qint64 idpers, bool ff2, QWidget *parent)
    : QDialog(parent), m_company(company), m_idpers(idpers), m_ff2(ff2), m_date(citesteEditor(company, idpers))
{
    setObjectName(ff2 ? QStringLiteral("fActualizareFisaFiscala2") : QStringLiteral("fActualizareFisaFiscala"));
    setWindowTitle(QStringLiteral("Date fisa fiscala pentru ") + m_date.nume);
    auto *top = new QVBoxLayout(this);
    auto *head = new QHBoxLayout;
    auto *jvt = new QLabel(ff2 ? QStringLiteral("FF2") : QStringLiteral("FF1"), this);
    jvt->setObjectName(QStringLiteral("jvt"));
    QFont f = jvt->font();
    f.setBold(true);
    f.setPointSize(14);
    jvt->setFont(f);
    head->addWidget(jvt);
    if (!ff2) {
        calcbaza = new QCheckBox(QStringLiteral("determina automat baza de calcul"), this);
        calcbaza->setObjectName(QStringLiteral("calcbaza"));
        calcbaza->setChecked(true);
        head->addWidget(calcbaza);
    }
    calcimp = new QCheckBox(ff2 ? QStringLiteral("culaculeaza automat impozitul") : QStringLiteral("calculeaza automat impozitul"), this);
    calcimp->setObjectName(QStringLiteral("calcimp"));
    calcimp->setChecked(true);
    head->addWidget(calcimp);
    head->addStretch();
    top->addLayout(head);

    auto *grid = new QGridLayout;
    // FF2 shows three of the record's six columns. The edits of the other three stay null, which
    // the methods below test for.
    const std::vector<int> coloane = ff2 ? std::vector<int>{0, 1, 5} : std::vector<int>{0, 1, 2, 3, 4, 5};
    // Indexed by the record's column, not by the place in the grid, hence the blanks for columns 2
    // to 4.
    const char *ff2Titluri[] = {"Venit brut", "Venit de baza", "", "", "", "Impozit"};
    for (size_t i = 0; i < coloane.size(); ++i)
        grid->addWidget(new QLabel(QString::fromLatin1(ff2 ? ff2Titluri[coloane[i]] : kFF1[coloane[i]]), this), 0, int(i) + 1);
    for (int m = 0; m < 12; ++m) {
        grid->addWidget(new QLabel(QString::fromLatin1(kLuni[m]), this), m + 1, 0);
        for (size_t i = 0; i < coloane.size(); ++i) {
            // c is the column in the record and i the place in the grid: in FF2 the tax is c = 5
            // but i = 2, so it lands in grid column 3 and is named m1c5 for January.
            const int c = coloane[i];
            auto *e = new QLineEdit(this);
            e->setObjectName(QStringLiteral("m%1c%2").arg(m + 1).arg(c));
            e->setAlignment(Qt::AlignRight);
            e->setMaximumWidth(120);
            e->setEnabled(m_date.active[size_t(m)]);
            if (m_date.active[size_t(m)])
                e->setText(QString::number(m_date.luni[size_t(m)][size_t(c)]));
            edits[size_t(m)][size_t(c)] = e;
            grid->addWidget(e, m + 1, int(i) + 1);
            // the recalculations run when a field is left
            if (!ff2 && c == 3)
                connect(e, &QLineEdit::editingFinished, this, [this] { zv::widgets::guarded([this] { DBEdit3Exit(); }); });
            // In FF2 leaving the gross also triggers the tax, although DBEdit4Exit computes it
            // from column 1.
            if ((!ff2 && c == 4) || (ff2 && (c == 0 || c == 1)))
                connect(e, &QLineEdit::editingFinished, this, [this] { zv::widgets::guarded([this] { DBEdit4Exit(); }); });
        }
    }
    top->addLayout(grid);
    if (ff2) {
        tipvenit = new QButtonGroup(this);
        auto *box = new QVBoxLayout;
        box->addWidget(new QLabel(QStringLiteral(" Tip venit "), this));
        for (int i = 0; i < 7; ++i) {
            auto *r = new QRadioButton(QString::fromLatin1(kTipuri[i]), this);
            r->setChecked(m_date.tipvenitff2 == i + 1);
            // Ids run from 1 to 7, which leaves 0 free for a record with no type chosen.
            tipvenit->addButton(r, i + 1);
            box->addWidget(r);
        }
        top->addLayout(box);
    }
    auto *buttons = new QHBoxLayout;
    auto *j1 = new QPushButton(QStringLiteral("&De acord"), this);
    j1->setObjectName(QStringLiteral("j1"));
    auto *j2 = new QPushButton(QStringLiteral("Re&nunta"), this);
    j2->setObjectName(QStringLiteral("j2"));
    connect(j1, &QPushButton::clicked, this, [this] { zv::widgets::guarded([this] { j1Click(); }); });
    connect(j2, &QPushButton::clicked, this, &QDialog::reject);
    buttons->addStretch();
    buttons->addWidget(j1);
    buttons->addWidget(j2);
    top->addLayout(buttons);
}

// A missing edit or a blank one counts as 0; nullopt is kept for text that is not a whole number.
// "1250" gives 1250, while "12,5" or a value too large for 64 bits gives nullopt.
std::optional<qint64> TfActualizareFisaFiscala::valoare(int m, int c) const
{
    QLineEdit *e = edits[size_t(m)][size_t(c)];
    if (!e)
        return 0;
    const QString t = e->text().trimmed();
    if (t.isEmpty())
        return 0;
    bool ok = false;
    const qint64 v = t.toLongLong(&ok);
    return ok ? std::optional<qint64>(v) : std::nullopt;
}

// Net 1000, deduction 250 and other deductions 50 give a base of 700. A month with an unreadable
// amount keeps the base it shows. setText does not emit editingFinished, so the tax is not
// recomputed from here; that waits until a base field is itself left. calcbaza is null in FF2,
// hence the first test.
void TfActualizareFisaFiscala::DBEdit3Exit()
{
    if (!calcbaza || !calcbaza->isChecked())
        return;
    for (int m = 0; m < 12; ++m) {
        const auto net = valoare(m, 1), ded = valoare(m, 2), alte = valoare(m, 3);
        if (net && ded && alte && edits[size_t(m)][4])
            edits[size_t(m)][4]->setText(QString::number(*net - *ded - *alte));
    }
}

void TfActualizareFisaFiscala::DBEdit4Exit()
{
    if (!calcimp->isChecked())
        return;
    const int baza = m_ff2 ? 1 : 4;
    // Months not yet opened take part too, their blank base read as 0. The result only shows in
    // disabled edits, since j1Click skips those months.
    for (int m = 0; m < 12; ++m)
        if (const auto b = valoare(m, baza))
            edits[size_t(m)][5]->setText(QString::number(impozitLunar(*b, m_date.procent)));
}

bool TfActualizareFisaFiscala::j1Click()
{
    // Working on a copy leaves m_date as it was read when a bad amount stops the save halfway
    // through the months.
    DateEditor d = m_date;
    for (int m = 0; m < 12; ++m) {
        if (!d.active[size_t(m)])
            continue;
        for (int c = 0; c < 6; ++c) {
            // Columns that FF2 does not show keep the values read from the record, so saving
            // passes them on unchanged.
            if (!edits[size_t(m)][size_t(c)])
                continue;
            const auto v = valoare(m, c);
            if (!v) {
                zv::ui::showError(QStringLiteral("Suma \"%1\" din luna %2 nu este un numar intreg: nu s-a salvat nimic.")
                                      .arg(edits[size_t(m)][size_t(c)]->text(), QString::fromLatin1(kLuni[m])));
                return false;
            }
            d.luni[size_t(m)][size_t(c)] = *v;
        }
    }
    // checkedId() is -1 when no button is checked, which is stored as 0. In FF1 there is no button
    // group and the type read stays.
    if (tipvenit)
        d.tipvenitff2 = std::max(0, tipvenit->checkedId());
    // Runs before accept(), so if the write throws, the window stays open with the typed amounts.
    salveazaEditor(m_company, m_idpers, d, m_ff2);
    accept();
    return true;
}

} // namespace zv::taxsheets
