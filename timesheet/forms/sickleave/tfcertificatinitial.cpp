/*
 * Lets the user copy the data of an initial certificate into the sick-leave certificate being
 * edited. The left side is bound to the current row of tConcediiMedicale and the grid lists the
 * employee's initial certificates from qManevra, opened on each show and closed in done. b2Click
 * takes the selected row over into the certificate and keeps the returned average in
 * medieInitiala. Nothing is posted here, so the changes stay with the certificate's row for
 * whoever opened the dialog.
 */
#include "tfcertificatinitial.h"

#include <certificat.h>
#include <reported.h>

#include <databinder.h>
#include <datasetmodel.h>
#include <udm.h>
#include <vextorgrid.h>

#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

TfCertificatInitial *fCertificatInitial = nullptr;

TfCertificatInitial::TfCertificatInitial(Tdm &dm, QWidget *parent)
    : zv::widgets::LookDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint), m_dm(&dm)
{
    setObjectName(QStringLiteral("fCertificatInitial"));
    setWindowTitle(QStringLiteral("Certificat initial"));
    setFixedSize(640, 360);
    sqManevra.setDataSet(&qManevra);
    m_binder = new zv::data::DataBinder(this);
    auto *g = new QGridLayout(this);
    // Makes one labelled field bound to a column of the certificate. The event filter goes on each
    // of these fields, so Enter works the same in all five.
    auto edit = [&](const char *name, const char *field, const QString &caption, int row) {
        auto *e = new QLineEdit(this);
        e->setObjectName(QLatin1String(name));
        m_binder->bind(e, &m_dm->sConcediiMedicale, QLatin1String(field));
        g->addWidget(new QLabel(caption, this), row, 0);
        g->addWidget(e, row, 1);
        e->installEventFilter(this);
        return e;
    };
    DBEdit1 = edit("DBEdit1", "seriei", QStringLiteral("Serie"), 0);
    DBEdit2 = edit("DBEdit2", "numari", QStringLiteral("Numar"), 1);
    DBEdit3 = edit("DBEdit3", "medie", QStringLiteral("Medie zilnica pentru calcul:"), 2);
    DBEdit4 = edit("DBEdit4", "baza_calc", QStringLiteral("Baza calcul:"), 3);
    DBEdit5 = edit("DBEdit5", "zi_bz_calc", QStringLiteral("Zile baza calcul:"), 4);
    auto *b2 = new QPushButton(QStringLiteral("<<"), this);
    b2->setObjectName(QStringLiteral("b2"));
    g->addWidget(b2, 0, 2, 5, 1);
    g->addWidget(new QLabel(QStringLiteral("Certificate initiale:"), this), 0, 3);
    DBGrid1 = new VextorGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->setDataSource(&sqManevra);
    // The rows listed here are a source to copy from, so the model refuses changes as well as the
    // grid.
    DBGrid1->dataModel()->readOnly = true;
    DBGrid1->dataModel()->setColumns({QStringLiteral("numar"), QStringLiteral("serie"), QStringLiteral("medie")},
                                     {QStringLiteral("Numar"), QStringLiteral("Serie"), QStringLiteral("Medie")});
    g->addWidget(DBGrid1, 1, 3, 5, 1);
    auto *b1 = new QPushButton(QStringLiteral("&De acord"), this);
    b1->setObjectName(QStringLiteral("b1"));
    g->addWidget(b1, 6, 3);
    connect(b2, &QPushButton::clicked, this, [this] { b2Click(); });
    // A double click on a row does the same as the "<<" button.
    connect(DBGrid1, &QTableView::doubleClicked, this, [this] { b2Click(); });
    connect(b1, &QPushButton::clicked, this, [this] { done(mrOk); });
}

void TfCertificatInitial::showEvent(QShowEvent *event)
{
    zv::widgets::LookDialog::showEvent(event);
    // The average of an earlier showing is cleared, so medieInitiala stays zero unless a
    // certificate is taken over this time.
    medieInitiala = zv::rtl::Decimal();
    zv::core::reported([this] {
        const std::optional<zv::core::Company> company = m_dm->company();
        zv::data::Table &c = m_dm->tConcediiMedicale;
        if (!company || !c.isActive() || c.isEmpty())
            return;
        // The list is limited to the person of the current certificate, which is why an empty or
        // closed table leaves it unopened.
        zv::timesheet::rules::deschideCertificateInitiale(*company, qManevra, c[QStringLiteral("idpers")].value());
    });
    m_binder->refreshAll();
}

void TfCertificatInitial::b2Click()
{
    zv::core::reported([this] {
        if (!qManevra.isActive() || qManevra.isEmpty())
            return;
        const std::optional<zv::core::Company> company = m_dm->company();
        if (!company)
            return;
        // The number of decimals is asked for the month and year held in dm, so the average is
        // taken over with the precision that applies to that month.
        medieInitiala = zv::timesheet::takeOverInitial(m_dm->tConcediiMedicale, qManevra,
                                                       zv::timesheet::averageDecimals(*company, m_dm->luna, m_dm->anul));
    });
    // Stands outside the reported block, so the fields are read again even when the takeover
    // stopped early.
    m_binder->refreshAll();
}

// Closes the list before the dialog ends, whichever button ended it; the next showEvent opens it
// again for the person current then.
void TfCertificatInitial::done(int r)
{
    qManevra.close();
    zv::widgets::LookDialog::done(r);
}

bool TfCertificatInitial::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // Enter moves to the next control, and returning true keeps the key from reaching the
            // dialog, where it could press a default button.
            focusNextChild();
            return true;
        }
    }
    return zv::widgets::LookDialog::eventFilter(watched, event);
}
