/*
 * Takes a bank, one kind of amount and a funding date from the clerk and turns the month's
 * transfer list into a report or a file for the bank. Showing the dialog reads the banks again and
 * resets the kind and the date. Both buttons then build the list afresh from the controls through
 * PregatesteListaTransfer, with company, month and year taken from the data module. The report is
 * shown through the `arataRaport` callback, and the file needs a folder from `bffd1`.
 */
#include "tfcarelabanca.h"

#include <payrows.h>
#include <qrtransferlabanca.h>

#include <dialogkeys.h>
#include <reported.h>
#include <semnaturiraport.h>

#include <udm.h>

#include <messageboxes.h>
#include <connectionloss.h>
#include <dberror.h>

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace zv::bank {

using zv::core::reported;

TfCareLaBanca::TfCareLaBanca(Tdm &dm, QWidget *parent)
    : LookDialog(parent), m_dm(dm), m_qr(std::make_unique<TqrTransferLaBanca>())
{
    setObjectName(QStringLiteral("fCareLaBanca"));
    setWindowTitle(QStringLiteral("Raportare banca"));
    auto *layout = new QGridLayout(this);
    // Enter moves to the next control, Esc closes the dialog.
    auto *keys = new zv::core::FieldKeys(this, [this] { done(mrCancel); });
    layout->addWidget(new QLabel(QStringLiteral("banca  pentru raportare:"), this), 0, 0);
    DBLookupComboBox1 = new QComboBox(this);
    DBLookupComboBox1->setObjectName(QStringLiteral("DBLookupComboBox1"));
    layout->addWidget(DBLookupComboBox1, 0, 1);
    auto *group = new QGroupBox(QStringLiteral(" Sume ce se raporteaza"), this);
    auto *gl = new QVBoxLayout(group);
    rg1 = new QButtonGroup(this);
    static const char *captions[] = {"&lichidare", "&avans", "&prime", "&stimulente", "&salariul 13", "avansco", "conventii"};
    // The button's id is its place in `captions` and is later cast to FelSuma, so the two orders
    // must agree: "&prime" has id 2 and goes on as FelSuma(2).
    for (int i = 0; i < 7; ++i) {
        auto *r = new QRadioButton(QString::fromLatin1(captions[i]), group);
        keys->watch(r);
        rg1->addButton(r, i);
        gl->addWidget(r);
        items << r;
    }
    layout->addWidget(group, 1, 0, 1, 2);
    comision = new QCheckBox(QStringLiteral("comision suportat de unitate"), this);
    comision->setObjectName(QStringLiteral("comision"));
    layout->addWidget(comision, 2, 0, 1, 2);
    layout->addWidget(new QLabel(QStringLiteral("Data alimentarii:"), this), 3, 0);
    data = new QDateEdit(this);
    data->setObjectName(QStringLiteral("data"));
    data->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    data->setCalendarPopup(true);
    layout->addWidget(data, 3, 1);
    surse = new QCheckBox(QStringLiteral("Pe surse de finantare"), this);
    surse->setObjectName(QStringLiteral("surse"));
    layout->addWidget(surse, 4, 0, 1, 2);
    but = new QPushButton(QStringLiteral("Borderou"), this);
    but->setObjectName(QStringLiteral("but"));
    b2 = new QPushButton(QStringLiteral("Discheta"), this);
    b2->setObjectName(QStringLiteral("b2"));
    // An auto-default button of a dialog is pressed by Enter; here Enter belongs to FieldKeys,
    // which moves the focus.
    for (QPushButton *b : {but, b2})
        b->setAutoDefault(false), keys->watch(b);
    layout->addWidget(but, 5, 0);
    layout->addWidget(b2, 5, 1);
    setFixedSize(420, 420);
    connect(but, &QPushButton::clicked, this, [this] { butClick(); });
    connect(b2, &QPushButton::clicked, this, [this] { b2Click(); });

    // The callback holds a pointer to the dialog to reach `m_dm`; the dialog owns the report
    // through `m_qr`.
    m_qr->semnaturi = [this](zv::report::Report &r) {
        zv::reports::BlocSemnaturi bloc;
        bloc.linia1 = QStringLiteral("QRLabel12");
        bloc.linia2 = QStringLiteral("QRLabel13");
        bloc.linia3 = QStringLiteral("QRLabel14");
        bloc.latime = 140;
        bloc.regula = zv::reports::TextAbsent::Gol;
        zv::reports::CompleteazaSemnaturi(m_dm, r, bloc);
    };
}

// Defined here because the header only declares TqrTransferLaBanca, and the unique_ptr needs the
// complete type to delete it.
TfCareLaBanca::~TfCareLaBanca() = default;

void TfCareLaBanca::showEvent(QShowEvent *event)
{
    LookDialog::showEvent(event);
    reported([this] {
        // The combo and `m_banci` are emptied first, so that without a company no bank of an
        // earlier one stays on offer.
        DBLookupComboBox1->clear();
        m_banci.clear();
        if (const std::optional<zv::core::Company> c = m_dm.company()) {
            m_banci = ListaBanci(*c);
            surse->setVisible(CitesteDateFirma(*c).tipSalarizare == 3);
        }
        for (const Banca &b : m_banci)
            DBLookupComboBox1->addItem(b.denumire, b.id);
    });
    // The box is shown only for `tipSalarizare` 3; once hidden it is unticked too, so that no
    // choice stays which the clerk cannot see.
    if (!surse->isVisible())
        surse->setChecked(false);
    items.first()->setChecked(true);
    items.first()->setFocus();
    data->setDate(QDate::currentDate());
    m_listareInCurs = false;
}

// The combo holds only the id, and the bank is looked up by it in `m_banci`. An empty combo gives
// an invalid value that converts to 0, which matches no bank unless one has that id.
std::optional<Banca> TfCareLaBanca::banca() const
{
    const qlonglong id = DBLookupComboBox1->currentData().toLongLong();
    for (const Banca &b : m_banci)
        if (b.id == id)
            return b;
    return std::nullopt;
}

ListaTransfer TfCareLaBanca::PregatesteListaTransfer() const
{
    const std::optional<zv::core::Company> c = m_dm.company();
    if (!c)
        return {};
    CerereTransfer q;
    q.idbanca = banca() ? banca()->id : 0;
    // `checkedId` is -1 when no button is checked; `max` turns that into 0, the first kind.
    q.fel = FelSuma(std::max(0, rg1->checkedId()));
    q.comision = comision->isChecked();
    q.tipSalarizare = CitesteDateFirma(*c).tipSalarizare;
    // The namespace is needed: inside the class the plain name finds this method, not the free
    // function.
    return zv::bank::PregatesteListaTransfer(*c, q);
}

void TfCareLaBanca::butClick()
{
    // Drops a click that comes while an earlier one is still filling or showing the same report in
    // `m_qr`.
    if (m_listareInCurs)
        return;
    m_listareInCurs = true;
    reported([this] {
        if (const std::optional<zv::core::Company> c = m_dm.company())
            if (const QStringList vechi = zv::core::staleCardNames(*c); !vechi.isEmpty())
                zv::ui::showMessage(zv::core::staleCardMessage(vechi));
        const ListaTransfer lista = PregatesteListaTransfer();
        // `numeLuni` is indexed by the month's own number, and the clamp keeps the index in range:
        // month 0 would take entry 1, month 13 entry 12.
        const QString luna = m_dm.numeLuni[size_t(std::clamp(m_dm.luna, 1, 12))] + QStringLiteral(" - ") + QString::number(m_dm.anul);
        const std::optional<zv::core::Company> c = m_dm.company();
        m_qr->umple(lista, FelSuma(std::max(0, rg1->checkedId())), banca().value_or(Banca()),
                    c ? CitesteDateFirma(*c).numefirma : QString(), luna);
        if (arataRaport)
            arataRaport(*m_qr);
    });
    m_listareInCurs = false;
}

// The conditions are checked in turn before anything is written: a bank with a file kind, a
// company, the clerk's consent to stale amounts, a folder. The first one that fails ends the work
// without a message.
void TfCareLaBanca::b2Click()
{
    reported([this] {
        // a refusal of the database while the list or the company is read is a failed save too
        try {
            const std::optional<Banca> b = banca();
            if (!b || FelulFisierului(b->tipRaportare) == FelFisier::Niciunul)
                return;
            const std::optional<zv::core::Company> c = m_dm.company();
            if (!c)
                return;
            // amounts that the pay sheet no longer gives go to the bank only when the clerk says so
            // (a warning answered No to Enter)
            if (const QStringList vechi = zv::core::staleCardNames(*c); !vechi.isEmpty() &&
                zv::ui::messageDlg(zv::core::staleCardMessage(vechi) + QStringLiteral("\nFaceti totusi fisierul pentru banca?"),
                                   zv::ui::MsgType::Warning, zv::ui::Yes | zv::ui::No) != zv::ui::Answer::Yes)
                return;
            // An unset callback counts as Cancel.
            const QString dosar = bffd1 ? bffd1() : QString();
            if (dosar.isEmpty())
                return;
            const ListaTransfer lista = PregatesteListaTransfer();
            const DateFirmaBanca firma = CitesteDateFirma(*c);
            DateExport d;
            d.tipRaportare = b->tipRaportare;
            d.contBanca = b->contBanca;
            d.codois = b->codois;
            d.procent = b->comision;
            d.comision = comision->isChecked();
            d.cui = firma.cui;
            d.ziuaLichidarii = firma.ziuaLichidarii;
            d.luna = m_dm.luna;
            d.anul = m_dm.anul;
            d.numeLuna = m_dm.numeLuni[size_t(std::clamp(m_dm.luna, 1, 12))];
            d.dataAlimentarii = data->date();
            d.textPlata = lista.textPlata;
            const QString mesaj = ExportaDischeta(lista, d, dosar, sabloane);
            // The export answers with text, not with a status: a text that begins with one of the
            // two save messages is shown as information, another one as an error, and an empty one
            // not at all.
            if (mesaj.startsWith(mesajSalvareText()) || mesaj.startsWith(mesajSalvareDbf()))
                zv::ui::showMessage(mesaj);
            else if (!mesaj.isEmpty())
                zv::ui::showError(mesaj);
        } catch (const zv::db::ConnectionLostError &) {
            // A lost connection goes on to `reported` instead of being shown as a failed save.
            throw;
        } catch (const zv::db::DbError &e) {
            zv::ui::showError(mesajEroareSalvare() + QLatin1Char('\n') + e.message());
        }
    });
}

} // namespace zv::bank
