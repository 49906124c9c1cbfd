/*
 * Runs seven repairs on the open company's data, one button each, with the work done by functions
 * declared elsewhere. A click passes through reported() to its handler, which may ask for
 * confirmation, then takes the company from the data module and hands it to the job. Where the
 * data module's sets may hold old rows afterwards, the handler refreshes or reopens them. The null
 * fills also need their source set to be open, because their column list is read from it.
 */
#include "tfintegritate.h"

#include "integritate.h"

#include <configurari.h>
#include <atentie.h>
#include <corespondente.h>
#include <reported.h>
#include <udm.h>

#include <dataset.h>

#include <QKeyEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace zv::admin {

using zv::core::reported;

namespace {

// A closed set gives an empty list, so a null fill only knows the columns of a set that is open
// when its button is pressed.
QList<CampSetDate> campuri(const zv::data::DataSet &d)
{
    QList<CampSetDate> fields;
    if (d.isActive())
        for (int i = 0; i < d.fieldCount(); ++i)
            fields.append({d.field(i).fieldName(), d.field(i).dataType()});
    return fields;
}

// Throws when no company is open, so a handler that calls it stops before its job starts and the
// exception reaches the reported() around the click.
zv::core::Company company(Tdm &dm)
{
    std::optional<zv::core::Company> c = dm.company();
    if (!c)
        throw std::runtime_error("Nu este deschisa nicio firma.");
    return *c;
}

} // namespace

TfIntegritate::TfIntegritate(Tdm &dm, QWidget *parent) : QDialog(parent), m_dm(dm)
{
    setObjectName(QStringLiteral("fIntegritate"));
    setWindowTitle(QStringLiteral("Verificare/corectare date"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowSystemMenuHint);
    auto *layout = new QVBoxLayout(this);
    // The handler comes in as a member pointer and is captured by value in the click lambda,
    // because that lambda outlives this constructor's locals.
    const auto button = [&](const char *caption, void (TfIntegritate::*run)()) {
        auto *b = new QPushButton(QString::fromLatin1(caption), this);
        // Keeps Enter from pressing the button, so a repair is not started by a stray key in the
        // dialog.
        b->setAutoDefault(false);
        b->installEventFilter(this);
        connect(b, &QPushButton::clicked, this, [this, run] { reported([this, run] { (this->*run)(); }); });
        layout->addWidget(b);
        return b;
    };
    JvXPButton1 = button("&Corectare campuri nule salarizare", &TfIntegritate::JvXPButton1Click);
    JvXPButton2 = button("Corectare campuri nule retineri", &TfIntegritate::JvXPButton2Click);
    JvXPButton3 = button("&Eliminare inregistrari duplicate", &TfIntegritate::JvXPButton3Click);
    JvXPButton4 = button("&Repunere explicatii prezenta!", &TfIntegritate::JvXPButton4Click);
    JvXPButton5 = button("&Repunere corespondente", &TfIntegritate::JvXPButton5Click);
    JvXPButton6 = button("Sterge directoare cumul", &TfIntegritate::JvXPButton6Click);
    JvXPButton7 = button("Schema sporuri invatamant mai 2001", &TfIntegritate::JvXPButton7Click);
    j4 = new QPushButton(QStringLiteral("Inchide"), this);
    j4->setAutoDefault(false);
    layout->addWidget(j4, 0, Qt::AlignRight);
    connect(j4, &QPushButton::clicked, this, &QDialog::accept);
    // The width is at least 360 and the height stays that of the hint: a hint of 300 x 280 gives
    // 360 x 280.
    setFixedSize(sizeHint().expandedTo(QSize(360, 0)));
}

void TfIntegritate::JvXPButton1Click()
{
    if (!zv::core::atentie(QStringLiteral("Doriti corectarea campurilor nume din salarizare?")))
        return;
    const zv::core::Company c = company(m_dm);
    // Both tables are completed from one column list, that of qSalarizare.
    completeazaNule(c, {QStringLiteral("salarizare"), QStringLiteral("personal")}, coloaneDeCompletat(campuri(m_dm.qSalarizare)));
    normalizeazaNote(c);
    if (m_dm.tPersoaneNote.isActive())
        m_dm.tPersoaneNote.refresh();
}

void TfIntegritate::JvXPButton2Click()
{
    if (!zv::core::atentie(QStringLiteral("Doriti corectarea campurilor nume din retineri?")))
        return;
    completeazaNule(company(m_dm), {QStringLiteral("persoaneretineri")}, coloaneDeCompletat(campuri(m_dm.tPersoaneRetineri)));
}

void TfIntegritate::JvXPButton3Click()
{
    if (!zv::core::atentieStergere(QStringLiteral("Doriti stergerea inregistrarii duplicate?")))
        return;
    // The filter goes off before the job and is not set again here, so first() below lands on the
    // first of all employees.
    m_dm.tPersonal.setFiltered(false);
    eliminaDuplicate(company(m_dm));
    if (m_dm.tPersonal.isActive())
        m_dm.tPersonal.first();
    if (m_dm.tSalarizare.isActive())
        m_dm.tSalarizare.refresh();
}

void TfIntegritate::JvXPButton4Click()
{
    if (!zv::core::atentie(QStringLiteral("Doriti repunerea explicatiilor din prezenta?")))
        return;
    repuneCausale(company(m_dm));
}

void TfIntegritate::JvXPButton5Click()
{
    zv::reports::RepuneCorespondente(company(m_dm));
}

void TfIntegritate::JvXPButton6Click()
{
    stergeDirectoareCumul(company(m_dm));
    rules::redeschideDirectoare(m_dm);
}

void TfIntegritate::JvXPButton7Click()
{
    const int tip = m_dm.tParametrii.isActive() && !m_dm.tParametrii.isEmpty()
                        ? m_dm.tParametrii[QStringLiteral("tipsalarizare")].asInteger()
                        : 0;
    // Checked before the question, so the user is asked only when the law figures, salary type and
    // month qualify. Without an open parameter row the type passed is 0.
    if (!schemaInvatamantMai2011(zv::core::CifreLege::citeste(company(m_dm)), tip, m_dm.luna, m_dm.anul))
        return;
    if (!zv::core::atentie(QStringLiteral("Doriti configurarea sporurilor?")))
        return;
    configureazaSporuriInvatamant(company(m_dm));
    rules::redeschideSporuri(m_dm);
}

bool TfIntegritate::eventFilter(QObject *watched, QEvent *event)
{
    // The filter sees the key before the focused repair button does; returning true ends its
    // handling here, so the dialog is rejected once.
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
        reject();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace zv::admin
