/*
 * Edits one sick-leave certificate, the current row of the data module's table, without posting or
 * cancelling it. Text fields and check boxes are bound to the row, while the dates and the place
 * of issue are copied to and from it by hand. Calculations go through withCertificate, which lets
 * the CertificateEdit rules work only on a row being edited, and a binder refresh then shows what
 * they wrote. Opening the window reads the averages into medii; the amounts and the final
 * acceptance use them, and the base link reads them again.
 */
#include "tfconcediimedicale.h"

#include <dateedit.h>

#include "tfcertificatinitial.h"
#include "tfselcoduriboli.h"

#include <concedii.h>
#include <reported.h>

#include <databinder.h>
#include <dataset.h>
#include <messageboxes.h>
#include <udm.h>

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>

TfConcediiMedicale *fConcediiMedicale = nullptr;

namespace {

using zv::timesheet::CertificateEdit;

zv::data::Table &certificate(Tdm &dm)
{
    return dm.tConcediiMedicale;
}

// A closed or merely browsed table gives false, so the callers leave the row alone instead of
// writing to it.
bool editing(Tdm &dm)
{
    const zv::data::DataSetState s = certificate(dm).state();
    return s == zv::data::DataSetState::Edit || s == zv::data::DataSetState::Insert;
}

/// Runs `f` with the certificate of the open company.
template <class F> void withCertificate(Tdm &dm, F &&f)
{
    // When no company is open or the row is not being edited, f is not run and the caller gets no
    // sign of it. Results that f hands back through captured variables therefore need sensible
    // starting values. The CertificateEdit lives only for this call, so f must not keep a
    // reference to it.
    zv::core::reported([&] {
        const std::optional<zv::core::Company> company = dm.company();
        if (!company || !editing(dm))
            return;
        CertificateEdit edit(*company, certificate(dm));
        f(edit, *company);
    });
}

} // namespace

TfConcediiMedicale::TfConcediiMedicale(Tdm &dm, QWidget *parent)
    : zv::widgets::LookDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint), m_dm(&dm)
{
    setObjectName(QStringLiteral("fConcediiMedicale"));
    setWindowTitle(QStringLiteral("Certificate concedii medicale"));
    setFixedSize(760, 600);
    m_binder = new zv::data::DataBinder(this);
    // The binder is handed the address of the data module's own source, so the data module must
    // outlive this window.
    zv::data::DataSource *s = &m_dm->sConcediiMedicale;
    auto *g = new QGridLayout(this);
    // The caption goes in the given column and the field in the next one. With an empty caption
    // only the field is placed: the amounts ask for column 2 and so land in column 3, under
    // "Suma".
    auto edit = [&](const char *name, const char *field, const QString &caption, int row, int column) {
        auto *e = new QLineEdit(this);
        e->setObjectName(QLatin1String(name));
        m_binder->bind(e, s, QLatin1String(field));
        if (!caption.isEmpty())
            g->addWidget(new QLabel(caption, this), row, column);
        g->addWidget(e, row, column + 1);
        return e;
    };
    auto check = [&](const char *name, const char *field, const QString &caption, int row, int column) {
        auto *c = new QCheckBox(caption, this);
        c->setObjectName(QLatin1String(name));
        m_binder->bind(c, s, QLatin1String(field));
        g->addWidget(c, row, column, 1, 2);
        return c;
    };
    // Unlike the other fields, a date is not bound to the row: readDates fills it, and the
    // dateEdited handler below stores it.
    auto date = [&](const char *name, const QString &caption, int row, int column) {
        auto *d = new zv::controls::DateEdit(this);
        d->setObjectName(QLatin1String(name));
        g->addWidget(new QLabel(caption, this), row, column);
        g->addWidget(d, row, column + 1);
        return d;
    };
    auto button = [&](const char *name, const QString &caption) {
        auto *b = new QPushButton(caption, this);
        b->setObjectName(QLatin1String(name));
        return b;
    };

    DBEdit2 = edit("DBEdit2", "serie", QStringLiteral("Serie"), 0, 0);
    DBEdit1 = edit("DBEdit1", "numar", QStringLiteral("Numar"), 0, 2);
    cb1 = new QComboBox(this);
    cb1->setObjectName(QStringLiteral("cb1"));
    cb1->setEditable(true);
    for (int c = 1; c <= 16; ++c)
        cb1->addItem(QStringLiteral("%1").arg(c, 2, 10, QLatin1Char('0')));
    // only a code of the list (01 to 16) can be typed
    cb1->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("0[1-9]|1[0-6]")), cb1));
    cb1->lineEdit()->setMaxLength(2);
    m_binder->bind(cb1, s, QStringLiteral("cod"));
    g->addWidget(new QLabel(QStringLiteral("Cod boala"), this), 1, 0);
    g->addWidget(cb1, 1, 1);
    dbcb1 = check("dbcb1", "cu80", QStringLiteral("cu 80%"), 1, 2);
    // Leaving the code with 02, 03 or 04 enables this box; see JvgShadow3ControlExit.
    dbcb1->setEnabled(false);
    DBEdit14 = edit("DBEdit14", "codurgent", QStringLiteral("Cod urgenta medico-chirurgicala"), 2, 0);
    jx1 = button("jx1", QStringLiteral("Verifica ..."));
    g->addWidget(jx1, 2, 2);
    DBEdit15 = edit("DBEdit15", "codcontag", QStringLiteral("Cod boala infecto-contagioasa"), 3, 0);
    jx2 = button("jx2", QStringLiteral("Verifica ..."));
    g->addWidget(jx2, 3, 2);
    icb = check("icb", "initial", QStringLiteral("e initial"), 4, 0);
    jb = button("jb", QStringLiteral("&Concediu       initial"));
    g->addWidget(jb, 4, 2);
    data1 = date("data1", QStringLiteral("De la"), 5, 0);
    JvDBDateTimePicker2 = date("JvDBDateTimePicker2", QStringLiteral("Pana La"), 5, 2);
    DBEdit4 = edit("DBEdit4", "nrzile", QStringLiteral("Numar zile"), 6, 0);
    DBEdit4->setToolTip(QStringLiteral("Primele 5 zile suportate de unitate; Pentru accidente de munca primele 3 zile suportate de unitate "));
    dal = check("dal", "dinaltaluna", QStringLiteral("e din alta luna "), 6, 2);
    mc = new QLabel(QStringLiteral("Medie calcul sugerata"), this);
    mc->setObjectName(QStringLiteral("mc"));
    emc = new QLineEdit(this);
    emc->setObjectName(QStringLiteral("emc"));
    m_binder->bind(emc, s, QStringLiteral("medie"));
    g->addWidget(mc, 7, 0);
    g->addWidget(emc, 7, 1);

    g->addWidget(new QLabel(QStringLiteral("Concediu/indemnizatie"), this), 8, 0);
    g->addWidget(new QLabel(QStringLiteral("Zile"), this), 8, 1);
    g->addWidget(new QLabel(QStringLiteral("Suma"), this), 8, 3);
    DBEdit3 = edit("DBEdit3", "zilecmu", QStringLiteral("suportate din  fondul unitatii"), 9, 0);
    DBEdit9 = edit("DBEdit9", "sumacmu", QString(), 9, 2);
    DBEdit7 = edit("DBEdit7", "zilecma", QStringLiteral("suportate din BFUNASS"), 10, 0);
    DBEdit10 = edit("DBEdit10", "sumacma", QString(), 10, 2);
    g->addWidget(new QLabel(QStringLiteral("Accident munca"), this), 11, 0);
    DBEdit12 = edit("DBEdit12", "zilecmru", QStringLiteral("suportate de unitate"), 12, 0);
    DBEdit13 = edit("DBEdit13", "sumacmru", QString(), 12, 2);
    DBEdit8 = edit("DBEdit8", "zilecmr", QStringLiteral("suportate din FAMBP"), 13, 0);
    DBEdit11 = edit("DBEdit11", "sumacmr", QString(), 13, 2);
    for (QLineEdit *amount : {DBEdit9, DBEdit13, DBEdit10, DBEdit11})
        amount->setStyleSheet(QStringLiteral("background: #d4d4d4"));

    DBEdit5 = edit("DBEdit5", "cnp_copil", QStringLiteral("CNP copil (pt. ingrijire copil)"), 14, 0);
    // Opened only by leaving the code with 09.
    DBEdit5->setEnabled(false);
    auto *places = new QGroupBox(QStringLiteral(" Loc prescriere "), this);
    auto *pl = new QGridLayout(places);
    loc = new QButtonGroup(this);
    const QString placeNames[] = {QStringLiteral("Medic familie"), QStringLiteral("Spital"), QStringLiteral("Ambulatoriu"),
                                  QStringLiteral("CAS")};
    // The button ids run from 0 to 3, while loc_pres holds 1 to 4, so showEvent subtracts one and
    // Button1Click adds it back.
    for (int i = 0; i < 4; ++i) {
        auto *r = new QRadioButton(placeNames[i], places);
        loc->addButton(r, i);
        pl->addWidget(r, 0, i);
    }
    g->addWidget(places, 15, 0, 1, 4);
    JvDBDateTimePicker1 = date("JvDBDateTimePicker1", QStringLiteral("Data acordarii"), 16, 0);
    DBEdit6 = edit("DBEdit6", "nr_aviz", QStringLiteral("Numar aviz medic expert"), 16, 2);

    Label13 = new QLabel(this);
    Label13->setObjectName(QStringLiteral("Label13"));
    Label13->setStyleSheet(QStringLiteral("color: blue; text-decoration: underline"));
    Label13->setCursor(Qt::PointingHandCursor);
    // A QLabel has no clicked signal, so eventFilter turns the mouse release into the click.
    Label13->installEventFilter(this);
    // No month of the last twelve has contribution days: what to type, and where (a click opens it).
    Label15 = new QLabel(QStringLiteral("Stagiul de cotizare incomplet!!! Completati bazele lunilor anterioare (cel putin "
                                        "6 luni cu zile de cotizare din ultimele 12) in \"Baza calcul concedii "
                                        "medicale\": clic aici."),
                         this);
    Label15->setObjectName(QStringLiteral("Label15"));
    Label15->setStyleSheet(QStringLiteral("color: red; font-weight: bold"));
    Label15->setWordWrap(true);
    Label15->setCursor(Qt::PointingHandCursor);
    Label15->installEventFilter(this);
    Label15->hide();
    lBaza = new QLabel(this);
    lBaza->setObjectName(QStringLiteral("lBaza"));
    g->addWidget(Label13, 17, 0, 1, 2);
    // Shares its grid cell with Label13; showAverage shows one of the two and hides the other, so
    // they never overlap.
    g->addWidget(Label15, 17, 0, 1, 2);
    g->addWidget(lBaza, 17, 2, 1, 2);

    j1 = button("j1", QStringLiteral("   Calcul concediu !"));
    Button1 = button("Button1", QStringLiteral("&De acord"));
    Button2 = button("Button2", QStringLiteral("A&nuleaza"));
    g->addWidget(j1, 18, 0);
    g->addWidget(Button1, 18, 2);
    g->addWidget(Button2, 18, 3);

    // tab order as the certificate is read
    QWidget *order[] = {DBEdit2, DBEdit1, cb1, dbcb1, DBEdit14, DBEdit15, icb, jb, data1, JvDBDateTimePicker2, DBEdit4,
                        dal, emc, DBEdit3, DBEdit7, DBEdit12, DBEdit8, j1, Button1, Button2, DBEdit9, DBEdit13,
                        DBEdit10, DBEdit11, jx1, jx2, DBEdit5, JvDBDateTimePicker1, DBEdit6};
    // Each call links a widget to the one before it, hence the start at 1. Enter follows this
    // chain too, because eventFilter moves on with focusNextChild.
    for (std::size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);
    // These widgets get Enter as "next field" and Esc as "cancel", and cb1 also reports its loss
    // of focus this way. As jb is in the list, Enter on it moves on instead of pressing it. A new
    // input field has to be added both here and in the tab order.
    for (QWidget *w : {static_cast<QWidget *>(DBEdit2), static_cast<QWidget *>(DBEdit1), static_cast<QWidget *>(cb1),
                       static_cast<QWidget *>(dbcb1), static_cast<QWidget *>(DBEdit14), static_cast<QWidget *>(DBEdit15),
                       static_cast<QWidget *>(icb), static_cast<QWidget *>(jb), static_cast<QWidget *>(data1),
                       static_cast<QWidget *>(JvDBDateTimePicker2), static_cast<QWidget *>(DBEdit4),
                       static_cast<QWidget *>(dal), static_cast<QWidget *>(emc), static_cast<QWidget *>(DBEdit3),
                       static_cast<QWidget *>(DBEdit7), static_cast<QWidget *>(DBEdit12), static_cast<QWidget *>(DBEdit8),
                       static_cast<QWidget *>(DBEdit5), static_cast<QWidget *>(JvDBDateTimePicker1),
                       static_cast<QWidget *>(DBEdit6)})
        w->installEventFilter(this);

    // An initial certificate has no earlier one to take over, so ticking the box disables the
    // chooser. The signal comes only on a change, which is why showEvent sets the button's state
    // as well.
    connect(icb, &QCheckBox::toggled, this, [this](bool on) { jb->setEnabled(!on); });
    connect(jb, &QPushButton::clicked, this, [this] {
        if (fCertificatInitial) {
            fCertificatInitial->exec();
            // Zero means nothing was taken over during this visit, so an average from an earlier
            // visit to the chooser is kept.
            if (!fCertificatInitial->medieInitiala.isZero())
                medieInitiala = fCertificatInitial->medieInitiala;
        }
        // The chooser writes straight into the certificate row, so the bound fields have to be
        // read again.
        m_binder->refreshAll();
        data1->setFocus();
    });
    connect(jx1, &QPushButton::clicked, this, [this] { pickDisease(true); });
    connect(jx2, &QPushButton::clicked, this, [this] { pickDisease(false); });
    connect(j1, &QPushButton::clicked, this, [this] { j1Click(); });
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    connect(Button2, &QPushButton::clicked, this, [this] { done(mrCancel); });
    // A date is stored as the clerk commits it (Enter or leaving the field); the end date then
    // gives the days at once.
    auto dateField = [this](zv::controls::DateEdit *d, const char *field, bool endDate) {
        // Both field and endDate are captured by value because the handler outlives this call;
        // field points to a string literal, which stays valid.
        connect(d, &zv::controls::DateEdit::dateEdited, this, [this, field, endDate](const QDate &value) {
            if (!editing(*m_dm))
                return;
            // An emptied or invalid date is stored as null, which the check on both dates below
            // relies on.
            zv::core::reported([&] { certificate(*m_dm)[QLatin1String(field)].setValue(value.isValid() ? QVariant(value) : QVariant()); });
            // The start date has its own rule, which must run after the new value is in the row.
            // The three date fields are then read back so that they show what the rule left there.
            if (QLatin1String(field) == QLatin1String("dela")) {
                withCertificate(*m_dm, [](CertificateEdit &edit, const zv::core::Company &) { edit.startDateLeft(); });
                readDates();
            }
            // The days need both ends of the interval. Typing the start first calculates nothing
            // while "panala" is null; typing the end then does, and so does any later change of
            // the start. The date of issue never gets here, as its endDate is false and its field
            // is not "dela".
            if (!certificate(*m_dm)[QStringLiteral("dela")].isNull() && !certificate(*m_dm)[QStringLiteral("panala")].isNull()
                && (endDate || QLatin1String(field) == QLatin1String("dela")))
                JvgShadow6ControlExit();
        });
    };
    dateField(data1, "dela", false);
    dateField(JvDBDateTimePicker2, "panala", true);
    dateField(JvDBDateTimePicker1, "data_acord", false);
    connect(m_binder, &zv::data::DataBinder::failed, this, [](const QString &m) { zv::ui::showError(m); });
}

TfConcediiMedicale::~TfConcediiMedicale()
{
    // The global pointer is cleared only if it refers to this window, so destroying another
    // instance leaves it valid.
    if (fConcediiMedicale == this)
        fConcediiMedicale = nullptr;
}

void TfConcediiMedicale::readDates()
{
    // Without the blockers, a signal raised by setDate could reach the dateEdited handlers, which
    // would store the date again and restart the day calculation while the window is only being
    // filled.
    const QSignalBlocker b1(data1), b2(JvDBDateTimePicker2), b3(JvDBDateTimePicker1);
    auto set = [this](zv::controls::DateEdit *d, const char *field) {
        // The table must be active before it is asked for rows; with no row, all three dates are
        // shown empty.
        const bool row = certificate(*m_dm).isActive() && !certificate(*m_dm).isEmpty();
        d->setDate(row ? certificate(*m_dm)[QLatin1String(field)].asDate() : QDate()); // no date: empty
    };
    set(data1, "dela");
    set(JvDBDateTimePicker2, "panala");
    set(JvDBDateTimePicker1, "data_acord");
}

void TfConcediiMedicale::showAverage()
{
    // A zero daily average stands for missing contribution bases: the red message then takes the
    // place of the average.
    const bool some = !medii.medieZilnica.isZero();
    Label13->setVisible(some);
    Label15->setVisible(!some);
    Label13->setText(QStringLiteral("Media zilnica curenta este: ") + medii.medieZilnica.toText());
    if (!certificate(*m_dm).isActive() || certificate(*m_dm).isEmpty())
        return;
    // The three stored values are shown side by side and nothing is divided here: a base of 12000,
    // 120 days and an average of 100 would read "12000 / 120 = 100". Passing them to a single arg
    // call replaces the markers in one pass, so the text of a value is never taken for a marker.
    lBaza->setText(QStringLiteral("%1 / %2 = %3")
                       .arg(certificate(*m_dm)[QStringLiteral("baza_calc")].asString(),
                            certificate(*m_dm)[QStringLiteral("zi_bz_calc")].asString(),
                            certificate(*m_dm)[QStringLiteral("medie")].asString()));
}

void TfConcediiMedicale::showEvent(QShowEvent *event)
{
    // The window can be shown again for another certificate, so the average taken over earlier is
    // dropped both here and in the chooser. Otherwise j1Click would calculate with the previous
    // certificate's average.
    medieInitiala = zv::timesheet::Decimal();
    if (fCertificatInitial)
        fCertificatInitial->medieInitiala = zv::timesheet::Decimal();
    zv::widgets::LookDialog::showEvent(event);
    esteAfisata = true;
    // Cleared first, so that if withCertificate does not run, the averages are zero and not those
    // of the last opening.
    medii = {};
    withCertificate(*m_dm, [this](CertificateEdit &edit, const zv::core::Company &) { medii = edit.averagesOnOpening(); });
    // The refresh comes after averagesOnOpening so that the fields and the base line show the row
    // as that call leaves it.
    m_binder->refreshAll();
    readDates();
    showAverage();
    // The extra code fields start closed even when the row already has a code; they open when the
    // code field is left.
    DBEdit14->setEnabled(false);
    DBEdit15->setEnabled(false);
    jx1->setEnabled(false);
    jx2->setEnabled(false);
    const bool other = certificate(*m_dm).isActive() && certificate(*m_dm)[QStringLiteral("dinaltaluna")].asBoolean();
    mc->setVisible(other);
    emc->setVisible(other);
    jb->setEnabled(!icb->isChecked());
    // A stored 3 checks the button with id 2, "Ambulatoriu". A value outside 1 to 4, such as 0 or
    // 7, falls back to the first button, so one place is always checked and Button1Click has a
    // valid id to store.
    const int place = certificate(*m_dm).isActive() ? certificate(*m_dm)[QStringLiteral("loc_pres")].asInteger() : 1;
    if (QAbstractButton *b = loc->button(place >= 1 && place <= 4 ? place - 1 : 0))
        b->setChecked(true);
    DBEdit2->setFocus();
}

void TfConcediiMedicale::closeEvent(QCloseEvent *event)
{
    esteAfisata = false;
    zv::widgets::LookDialog::closeEvent(event);
}

void TfConcediiMedicale::done(int r)
{
    // The buttons and Esc end the window through here, so the flag is cleared here as well as in
    // closeEvent.
    esteAfisata = false;
    zv::widgets::LookDialog::done(r);
}

void TfConcediiMedicale::JvgShadow3ControlExit()
{
    // Both extra codes are closed before the new code is looked at: going from 06 to 05 closes the
    // emergency code and opens only the infectious one.
    DBEdit14->setEnabled(false);
    DBEdit15->setEnabled(false);
    jx1->setEnabled(false);
    jx2->setEnabled(false);
    bool ok = false;
    const int code = cb1->currentText().trimmed().toInt(&ok);
    // Text that is not a number counts as 0 and opens nothing. The leading zero does no harm,
    // since toInt reads base 10: "09" gives 9.
    switch (ok ? code : 0) {
    // In each of these cases the focus is moved to the newly opened input, overriding the field
    // the clerk was heading for.
    case 5: case 12: case 14:
        DBEdit15->setEnabled(true);
        jx2->setEnabled(true);
        DBEdit15->setFocus();
        break;
    case 2: case 3: case 4:
        dbcb1->setEnabled(true);
        dbcb1->setFocus();
        break;
    case 6:
        DBEdit14->setEnabled(true);
        jx1->setEnabled(true);
        DBEdit14->setFocus();
        break;
    case 9:
        DBEdit5->setEnabled(true);
        DBEdit5->setFocus();
        break;
    default:
        break;
    }
}

void TfConcediiMedicale::JvgShadow6ControlExit()
{
    withCertificate(*m_dm, [this](CertificateEdit &edit, const zv::core::Company &) {
        // The result decides whether the average can be seen and typed. If the rule does not run,
        // the row of the average stays as it was.
        const bool other = edit.endDateLeft();
        mc->setVisible(other);
        emc->setVisible(other);
    });
    m_binder->refreshAll();
}

void TfConcediiMedicale::j1Click()
{
    // Both averages are passed on, the one read from the bases and the one taken over from an
    // initial certificate; the latter is zero when none was chosen.
    withCertificate(*m_dm, [this](CertificateEdit &edit, const zv::core::Company &) { edit.computeAmounts(medii, medieInitiala); });
    m_binder->refreshAll();
}

void TfConcediiMedicale::Button1Click()
{
    // Two flags tell three outcomes apart: accepted closes the window, refused sends the clerk to
    // the unit's days, and a rule that did not run or did not finish leaves the window open with
    // the focus where it was.
    bool accepted = false, mismatch = false;
    withCertificate(*m_dm, [&](CertificateEdit &edit, const zv::core::Company &) {
        // The place is passed as 1 to 4: "Spital" has button id 1 and goes in as 2.
        accepted = edit.accept(medii, loc->checkedId() + 1);
        mismatch = !accepted;
    });
    m_binder->refreshAll();
    if (accepted)
        done(mrOk);
    else if (mismatch)
        DBEdit3->setFocus();
}

void TfConcediiMedicale::pickDisease(bool urgente)
{
    if (fSelCoduriBoli) {
        // Has to be set before exec, because the picker chooses its list from it while being
        // shown.
        fSelCoduriBoli->urgente = urgente;
        if (fSelCoduriBoli->exec() == mrOk && editing(*m_dm))
            zv::core::reported([&] {
                // The picker returns only OK or Cancel; the choice itself is the row left current
                // in tCoduriBoli.
                certificate(*m_dm)[QLatin1String(urgente ? "codurgent" : "codcontag")].setValue(
                    m_dm->tCoduriBoli[QStringLiteral("cod")].asString());
            });
        m_binder->refreshAll();
    }
    icb->setFocus();
}

void TfConcediiMedicale::Label13Click()
{
    zv::core::reported([this] {
        // The opener supplies this function, and calling an empty std::function would throw.
        if (bazaCalcul)
            bazaCalcul();
    });
    // The bases typed or changed in the base window give the averages again, as on opening: the
    // amounts and the certificate's base go by them, not by the average read before (0 in a new
    // installation, whose clerk reaches the bases through this very message).
    withCertificate(*m_dm, [this](CertificateEdit &edit, const zv::core::Company &) { medii = edit.averagesOnOpening(); });
    m_binder->refreshAll();
    showAverage();
}

bool TfConcediiMedicale::eventFilter(QObject *watched, QEvent *event)
{
    if ((watched == Label13 || watched == Label15) && event->type() == QEvent::MouseButtonRelease) {
        Label13Click();
        return true;
    }
    if (event->type() == QEvent::FocusOut) {
        // The event is not consumed: it goes on to the base class, so the combo box still handles
        // its own loss of focus.
        if (watched == cb1)
            JvgShadow3ControlExit();

    }
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // Key_Return is the main key and Key_Enter the one on the keypad. Returning true stops the
        // key here, so it cannot also press the dialog's default button.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            focusNextChild();
            return true;
        }
        if (key == Qt::Key_Escape) {
            done(mrCancel);
            return true;
        }
    }
    return zv::widgets::LookDialog::eventFilter(watched, event);
}
