/*
 * Shows and computes the 13th salary for a year and a percent. Showing the dialog takes the year
 * from the open company, refills the section list and loads the grid through incarca(), which also
 * runs whenever the year or section changes. The calculation covers the company as a whole and
 * then reloads the grid; the section box only narrows what is displayed. The buttons and change
 * signals run through raportat(), which turns an exception into an error message. Sheets, payslips
 * and the summary are left to the callbacks in m_services.
 */
#include "tfmoduldud13.h"

#include "tfcereperioada.h"

#include <lichidare.h>
#include <salariul13.h>

#include <messageboxes.h>

#include <stdexcept>
#include <QComboBox>
#include <QHBoxLayout>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>

namespace zv::payroll {

namespace {

// Catches exceptions at the edge of each signal handler, since they must not travel through Qt's
// event loop. Code that calls b1Click() and the others directly gets the exception itself.
void raportat(QWidget *w, const std::function<void()> &f)
{
    Q_UNUSED(w);
    try {
        f();
    } catch (const std::exception &e) {
        zv::ui::showError(QString::fromUtf8(e.what()));
    }
}

} // namespace

TfModulDud13::TfModulDud13(ModulDud13Services services, QWidget *parent)
    : zv::widgets::LookDialog(parent), m_services(std::move(services))
{
    setObjectName(QStringLiteral("fModulDud13"));
    setWindowTitle(QStringLiteral("Salariul 13"));
    resize(900, 600);
    auto *g = new QGridLayout(this);
    g->addWidget(new QLabel(QStringLiteral("Anul"), this), 0, 0);
    anul = new QSpinBox(this);
    anul->setObjectName(QStringLiteral("anul"));
    anul->setRange(2000, 2100);
    g->addWidget(anul, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("Procent"), this), 0, 2);
    procent = new QLineEdit(QStringLiteral("100"), this);
    procent->setObjectName(QStringLiteral("procent"));
    g->addWidget(procent, 0, 3);
    g->addWidget(new QLabel(QStringLiteral("Sectia"), this), 0, 4);
    sectia = new QComboBox(this);
    sectia->setObjectName(QStringLiteral("sectia"));
    g->addWidget(sectia, 0, 5);
    dbg = new QTableWidget(this);
    dbg->setObjectName(QStringLiteral("dbg"));
    dbg->setColumnCount(8);
    dbg->setHorizontalHeaderLabels({QStringLiteral("Marca"), QStringLiteral("Nume"), QStringLiteral("Prenume"),
                                    QStringLiteral("Functia"), QStringLiteral("Sectia"), QStringLiteral("Baza"),
                                    QStringLiteral("Procent"), QStringLiteral("Suma bruta")});
    dbg->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dbg->setSelectionBehavior(QAbstractItemView::SelectRows);
    dbg->verticalHeader()->hide();
    g->addWidget(dbg, 1, 0, 1, 6);
    auto *row = new QHBoxLayout();
    g->addLayout(row, 2, 0, 1, 6);
    const auto button = [&](QPushButton *&b, const char *name, const char *caption) {
        b = new QPushButton(QString::fromLatin1(caption), this);
        b->setObjectName(QLatin1String(name));
        // Keeps Enter in the percent or year field from pressing a button, as QDialog would
        // otherwise do with its auto-default buttons.
        b->setAutoDefault(false);
        row->addWidget(b);
    };
    button(b1, "b1", "Calcul salariul 13");
    button(b2, "b2", "Recalculare salarii baza");
    button(b3, "b3", "Stat salariul 13");
    button(b4, "b4", "Fluturasi salariul 13");
    button(b5, "b5", "Centralizator salariul 13");
    button(b6, "b6", "Iesire");
    connect(b1, &QPushButton::clicked, this, [this] { raportat(this, [this] { b1Click(); }); });
    connect(b2, &QPushButton::clicked, this, [this] { raportat(this, [this] { b2Click(); }); });
    connect(b3, &QPushButton::clicked, this, [this] { raportat(this, [this] { b3Click(); }); });
    connect(b4, &QPushButton::clicked, this, [this] { raportat(this, [this] { b4Click(); }); });
    connect(b5, &QPushButton::clicked, this, [this] { raportat(this, [this] { b5Click(); }); });
    connect(b6, &QPushButton::clicked, this, &QDialog::reject);
    // These two are connected last on purpose: setRange() above already moves the year from 0 to
    // 2000, and an earlier connection would load the grid during construction.
    connect(sectia, &QComboBox::currentIndexChanged, this, [this] { raportat(this, [this] { incarca(); }); });
    connect(anul, &QSpinBox::valueChanged, this, [this] { raportat(this, [this] { incarca(); }); });
}

zv::core::Company TfModulDud13::company() const
{
    std::optional<zv::core::Company> c = m_services.company ? m_services.company() : std::nullopt;
    if (!c)
        throw std::runtime_error("Nu este deschisa nicio firma");
    return *c;
}

void TfModulDud13::showEvent(QShowEvent *event)
{
    LookDialog::showEvent(event);
    raportat(this, [this] {
        // Fetched first, so that with no open company the exception leaves the year and the
        // section list untouched.
        const zv::core::Company c = company();
        // Setting the year, clearing the list and adding its first item would each emit a change
        // signal and reload the grid. The blockers hold until the lambda ends, so the rows are
        // loaded once, by the direct call to incarca().
        const QSignalBlocker blockYear(anul), blockSection(sectia);
        // The spin box clamps to its range of 2000 to 2100, so a year outside it would be shown as
        // the nearest limit.
        anul->setValue(c.anul());
        sectia->clear();
        // The value 0 marks the choice of all sections; incarca() passes it on as the section id.
        sectia->addItem(QStringLiteral("Toate sectiile"), 0);
        if (m_services.sections)
            for (const auto &[id, name] : m_services.sections())
                sectia->addItem(name, id);
        sectia->setCurrentIndex(0);
        incarca();
    });
}

void TfModulDud13::incarca()
{
    // With nothing selected, currentData() is invalid and toInt() gives 0, the same value as
    // "Toate sectiile".
    const QList<RandDud13> rows = DateDud13(company(), anul->value(), sectia->currentData().toInt());
    dbg->setRowCount(int(rows.size()));
    for (int i = 0; i < rows.size(); ++i) {
        const RandDud13 &r = rows[i];
        // The order must follow the header labels set in the constructor, and the count must stay
        // at 8, the number of columns.
        const QStringList cells = {r.marca, r.nume, r.prenume, r.functia, r.sectie, r.baza.toString(),
                                   r.procent.toString(), r.sumaBruta.toString()};
        for (int k = 0; k < cells.size(); ++k) {
            auto *item = new QTableWidgetItem(cells[k]);
            // Columns 5 to 7 hold the base, the percent and the gross sum, aligned right as
            // numbers.
            if (k >= 5)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            // The table takes ownership of the item and deletes the one it replaces, so reloading
            // does not pile up items.
            dbg->setItem(i, k, item);
        }
    }
}

bool TfModulDud13::b1Click()
{
    zv::rtl::Decimal p;
    try {
        p = zv::rtl::Decimal::fromText(procent->text().trimmed());
    } catch (const std::exception &) {
        zv::ui::showMessage(QStringLiteral("Introduceti o valoare numerica!"));
        procent->setFocus();
        return false;
    }
    // The chosen section is not passed, so changing the section box does not limit the
    // calculation. The key from the ini file is read anew each time, so an edited setting counts
    // from the next press.
    CalculeazaSalariul13(company(), anul->value(), p, CheieDud13(m_services.iniPath));
    incarca();
    return true;
}

// Works on a range of months picked in the dialog; neither the year nor the percent of this window
// is used. The grid is not reloaded afterwards.
void TfModulDud13::b2Click()
{
    if (!m_services.cerePerioada)
        return;
    if (zv::ui::messageDlg(QStringLiteral("Doriti refacerea salariilor de baza din arhive?"), zv::ui::MsgType::Confirmation,
                           zv::ui::Yes | zv::ui::No) != zv::ui::Answer::Yes)
        return;
    TfCerePerioada &d = *m_services.cerePerioada;
    // Hides the percent row, since only the two months are needed. It has to be set before exec()
    // because the dialog checks it when shown.
    d.faraProcent = true;
    if (d.exec() != TfCerePerioada::mrOk)
        return;
    RecalculeazaSalariiBaza(company(), d.primaLuna(), d.ultimaLuna());
}

void TfModulDud13::b3Click()
{
    // The picker comes up before the print callback is tested. A cancelled choice prints nothing,
    // while an empty list is handed on as it is.
    if (const auto s = m_services.selectSections ? m_services.selectSections() : std::nullopt; s && m_services.statDud13)
        m_services.statDud13(*s);
}

void TfModulDud13::b4Click()
{
    if (const auto s = m_services.selectSections ? m_services.selectSections() : std::nullopt; s && m_services.fluturasiDud13)
        m_services.fluturasiDud13(*s);
}

void TfModulDud13::b5Click()
{
    if (m_services.centralizatorDud13)
        m_services.centralizatorDud13();
}

} // namespace zv::payroll
