/*
 * Turns four editable figures into one labour-inspectorate record that is printed or saved.
 * Showing the form fills the fields from the company's data; both actions read the fields again
 * when clicked, so what the user typed is what enters the record. Printing and saving share one
 * path: the values are gathered by declaratie, turned into a record by inregistrareItm and passed
 * through verificaInregistrareItm, and a refused check ends the action with its message. The
 * company is asked for anew at each step, and without one nothing happens.
 */
#include "tfdecitm.h"

#include <dialogkeys.h>
#include <reported.h>
#include <itm/decitm.h>
#include <itm/itmdata.h>
#include <itm/trlunff.h>

#include <asteptati.h>
#include <messageboxes.h>

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QPushButton>
#include <QVBoxLayout>

#include <stdexcept>

namespace zv::declarations {

TfDecItm::TfDecItm(DecItmServices services, QWidget *parent) : QDialog(parent), m_services(std::move(services))
{
    setObjectName(QStringLiteral("fDecItm"));
    setWindowTitle(QStringLiteral("Raportare Inspectoratul Teritorial de Munca"));
    // The digit count is the field's longest input: 5 gives the pattern \d{0,5}, so 12345 is
    // accepted and a sixth typed digit is refused.
    const auto edit = [this](const char *name, int digits) {
        auto *e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        // Digits only, none of them required; no placeholder characters shown in the field.
        e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,%1}").arg(digits)), e));
        return e;
    };
    m1 = edit("m1", 5);
    m2 = edit("m2", 7);
    m3 = edit("m3", 6);
    m4 = edit("m4", 6);
    cb = new QCheckBox(QStringLiteral("Declaratie rectificativa"), this);
    cb->setObjectName(QStringLiteral("cb"));
    JvXPButton1 = new QPushButton(QStringLiteral("&Listare declaratie I.T.M."), this);
    JvXPButton1->setObjectName(QStringLiteral("JvXPButton1"));
    JvXPButton2 = new QPushButton(QStringLiteral("&Salvare declaratie I.T.M."), this);
    JvXPButton2->setObjectName(QStringLiteral("JvXPButton2"));
    JvgButton1 = new QPushButton(QStringLiteral("Inchide"), this);
    JvgButton1->setObjectName(QStringLiteral("JvgButton1"));
    // Push buttons in a dialog are auto-default, so Enter pressed in a field could otherwise press
    // one of them and start a print.
    for (QPushButton *b : {JvXPButton1, JvXPButton2, JvgButton1})
        b->setAutoDefault(false);

    auto *layout = new QVBoxLayout(this);
    auto *header = new QLabel(windowTitle(), this);
    QFont f = header->font();
    f.setBold(true);
    f.setPointSize(12);
    header->setFont(f);
    layout->addWidget(header);
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Numar de salariati"), m1);
    form->addRow(QStringLiteral("Fond lunar de salarii"), m2);
    form->addRow(QStringLiteral("Contributie datorata"), m3);
    form->addRow(QStringLiteral("Contributie virata"), m4);
    layout->addLayout(form);
    layout->addWidget(cb);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(JvXPButton1);
    buttons->addWidget(JvXPButton2);
    buttons->addStretch();
    buttons->addWidget(JvgButton1);
    layout->addLayout(buttons);

    connect(JvXPButton1, &QPushButton::clicked, this, [this] { zv::core::reported([this] { JvXPButton1Click(); }); });
    connect(JvXPButton2, &QPushButton::clicked, this, [this] { zv::core::reported([this] { JvXPButton2Click(); }); });
    connect(JvgButton1, &QPushButton::clicked, this, &QDialog::reject);
    auto *keys = new zv::core::FieldKeys(this, [this] { reject(); });
    for (QWidget *w : std::initializer_list<QWidget *>{m1, m2, m3, m4, cb, JvXPButton1, JvXPButton2})
        keys->watch(w);
}

TfDecItm::~TfDecItm() = default;

void TfDecItm::showEvent(QShowEvent *event)
{
    // The starting values are computed again at each show event, so figures typed before the form
    // was hidden are replaced.
    QDialog::showEvent(event);
    zv::core::reported([this] { FormShow(); });
}

void TfDecItm::FormShow()
{
    // An unset service counts as "no company": calling an empty std::function would throw, so it
    // is tested first.
    const std::optional<zv::core::Company> company = m_services.company ? m_services.company() : std::nullopt;
    if (!company)
        return;
    // Declared outside the block so that the values outlive the WaitScope, which ends before the
    // fields are filled.
    ItmImplicite v;
    {
        zv::controls::WaitScope wait;
        v = valoriImpliciteItm(*company, m_services.ordonare ? m_services.ordonare() : 0);
    }
    m1->setText(QString::number(v.nrsalariati));
    m2->setText(QString::number(v.fondlunsal));
    // The contribution due and the contribution paid start from the same commission: 120 shows as
    // 120 in both, and the user changes m4 when another sum was paid.
    m3->setText(QString::number(v.comision));
    m4->setText(QString::number(v.comision));
}

ItmDeclaratie TfDecItm::declaratie(const zv::core::Company &company) const
{
    // The four figures travel as text exactly as typed, so an emptied field arrives as an empty
    // string and not as 0. The period, the percentage and the employer's details come from the
    // company.
    ItmDeclaratie d;
    d.luna = company.luna();
    d.anul = company.anul();
    d.firma = firmaItm(company);
    d.rectificativa = cb->isChecked();
    d.procent = procentItm(company);
    d.nrsalariati = m1->text();
    d.fondlunsal = m2->text();
    d.comdat = m3->text();
    d.comac = m4->text();
    // Without a representative the three name fields keep their default values.
    if (const std::optional<ReprezentantItm> r = reprezentantItm(company)) {
        d.nrep = r->nume;
        d.prep = r->prenume;
        d.frep = r->functia;
    }
    return d;
}

bool TfDecItm::JvXPButton1Click()
{
    const std::optional<zv::core::Company> company = m_services.company ? m_services.company() : std::nullopt;
    if (!company)
        return false;
    const ItmDeclaratie d = declaratie(*company);
    const VerificareItm check = verificaInregistrareItm(inregistrareItm(d));
    if (!check.ok()) {
        zv::ui::showMessage(check.mesaj);
        return false;
    }
    // The report takes its figures from the check's result, not from the fields. An unset numeLuna
    // gives an empty month name, and an unset preview still counts as success.
    TrLunff report;
    report.umple(check, d.firma.judet, m_services.numeLuna ? m_services.numeLuna(d.luna) : QString(), d.anul);
    report.prepare();
    if (m_services.arataRaport)
        m_services.arataRaport(report);
    return true;
}

void TfDecItm::JvXPButton2Click()
{
    const std::optional<zv::core::Company> company = m_services.company ? m_services.company() : std::nullopt;
    if (!company)
        return;
    // Asked before the record is built, so Cancel ends the action without a message.
    const std::optional<QString> folder = m_services.alegeDosar ? m_services.alegeDosar() : std::nullopt;
    if (!folder)
        return;
    QString record;
    // Only a value that cannot be put into the record is answered here; other exceptions go on to
    // the reported wrapper of the button's connection.
    try {
        record = inregistrareItm(declaratie(*company));
    } catch (const std::invalid_argument &) {
        zv::ui::showMessage(QStringLiteral("Salvarea nu poate fi efectuata!."));
        return;
    }
    // A record that breaks the file's structure would spoil the other employers' lines.
    const VerificareItm check = verificaInregistrareItm(record);
    if (!check.ok()) {
        zv::ui::showMessage(check.mesaj);
        return;
    }
    // The success message below is reached only when the write did not throw.
    try {
        salveazaInregistrareItm(*folder, company->anul(), company->luna(), record);
    } catch (const std::runtime_error &) {
        zv::ui::showMessage(QStringLiteral("Salvarea nu poate fi efectuata!."));
        return;
    }
    zv::ui::showMessage(QStringLiteral("Salvare incheiata cu succes!"));
}

} // namespace zv::declarations
