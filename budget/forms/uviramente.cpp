/*
 * Lets the user mark sections in a check list, by hand or through five presets, and runs the
 * month's computations over them. Showing the dialog fills the list and the two boxes from the
 * current company; the slots then read the marks back by position and pass them to the computing
 * functions. The list of transfers and the saved record share calculeaza(), while the note, the
 * reductions and the average head-count run their own computation. Results go into report objects
 * kept for the dialog's life and are shown through replaceable callbacks. The slots that compute
 * or store run inside incearca(), which turns exceptions into messages.
 */
#include "uviramente.h"

#include <algorithm>

#include "qrdiminuari.h"
#include "qrnote.h"
#include "qrviramente.h"

#include <company.h>
#include <dberror.h>
#include <messageboxes.h>
#include <udm.h>
#include <uvextorpreview.h>
#include <asteptati.h>
#include <dbftable.h>
#include <notedb.h>
#include <salvare.h>

#include <QButtonGroup>
#include <QComboBox>
#include <QCoreApplication>
#include <QFileDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace zv::budget {

// The three reports are built once here and refilled by umple() on each run, so the references
// handed out by the accessors stay valid as long as the dialog lives.
TfViramente::TfViramente(Tdm &dm, QWidget *parent) : QDialog(parent), m_dm(dm), m_qr(std::make_unique<TqrViramente>()), m_qrNote(std::make_unique<TqrNoteContabile>()),
      m_qrDiminuari(std::make_unique<TqrReducerileQuoril>())
{
    setObjectName(QStringLiteral("fViramente"));
    setWindowTitle(QStringLiteral("Viramente"));
    // Without a frame there is no title bar to close the window from; Escape and the j2 button
    // both end in reject().
    setWindowFlag(Qt::FramelessWindowHint);
    setFixedSize(510, 595);

    jclb = new QListWidget(this);
    jclb->setObjectName(QStringLiteral("jclb"));
    rgBox = new QGroupBox(this);
    rgBox->setObjectName(QStringLiteral("rg"));
    QFont bold = rgBox->font();
    bold.setBold(true);
    rgBox->setFont(bold);
    rg = new QButtonGroup(this);
    auto *rgLayout = new QVBoxLayout(rgBox);
    const char *preseturi[] = {"&Toate sectiile", "&Salariati", "&Colaboratori", "&Puncte de lucru/surse finantare",
                               "&Centre de cost"};
    // The loop index becomes the button's id in the group, and preset() returns that id. The order
    // of the captions is therefore fixed: id 3 has to stay the work point and id 4 the cost
    // centre, as other methods compare with these numbers.
    for (int i = 0; i < 5; ++i) {
        auto *b = new QRadioButton(QString::fromLatin1(preseturi[i]), rgBox);
        rg->addButton(b, i);
        rgLayout->addWidget(b);
        b->installEventFilter(this);
    }
    rg->button(0)->setChecked(true);

    DBLookupComboBox1 = new QComboBox(this);
    DBLookupComboBox1->setEnabled(false);
    JvXPButton4 = new QPushButton(QStringLiteral("Selecteaza sectiile !"), this);
    DBLookupComboBox2 = new QComboBox(this);
    DBLookupComboBox2->setEnabled(false);
    nr_mediu = new QLineEdit(QStringLiteral("0"), this);
    JvXPButton3 = new QPushButton(QStringLiteral("Calculeaza!"), this);
    j1 = new QPushButton(QStringLiteral("Afiseaza lista &viramente"), this);
    JvXPButton6 = new QPushButton(QStringLiteral("Afiseaza &viramente diminuari (Ordin 1933/2010)"), this);
    j3 = new QPushButton(QStringLiteral("&Afiseaza nota contabila"), this);
    j4 = new QPushButton(QStringLiteral("Afiseaza situatie recapitulativa"), this);
    JvXPButton1 = new QPushButton(QStringLiteral("Declaratie unica 112"), this);
    JvXPButton2 = new QPushButton(QStringLiteral("Salveaza pentru cumulare"), this);
    j2 = new QPushButton(QStringLiteral("Inchide"), this);

    auto *dreapta = new QVBoxLayout;
    dreapta->addWidget(rgBox);
    dreapta->addWidget(new QLabel(QStringLiteral("Punct de lucru:"), this));
    dreapta->addWidget(DBLookupComboBox1);
    dreapta->addWidget(JvXPButton4);
    dreapta->addWidget(new QLabel(QStringLiteral("Centru de cost"), this));
    dreapta->addWidget(DBLookupComboBox2);
    auto *nr = new QHBoxLayout;
    nr->addWidget(new QLabel(QStringLiteral("Nr.mediu salariati(Ordin590)"), this));
    nr->addWidget(nr_mediu);
    nr->addWidget(JvXPButton3);
    dreapta->addLayout(nr);
    for (QPushButton *b : {j1, JvXPButton6, j3, j4, JvXPButton1, JvXPButton2}) {
        dreapta->addWidget(b);
        b->installEventFilter(this);
    }
    dreapta->addStretch();
    dreapta->addWidget(j2, 0, Qt::AlignRight);
    auto *layout = new QHBoxLayout(this);
    layout->addWidget(jclb, 1);
    layout->addLayout(dreapta, 1);
    jclb->installEventFilter(this);

    // the operations of the later steps stay disabled until their screens are built
    for (QPushButton *b : {j4, JvXPButton1, JvXPButton2})
        b->setEnabled(false);
    bffd1 = [this] { return QFileDialog::getExistingDirectory(this, QStringLiteral("Selectati folderul")); };
    connect(JvXPButton2, &QPushButton::clicked, this, &TfViramente::JvXPButton2Click);
    connect(j3, &QPushButton::clicked, this, &TfViramente::j3Click);
    connect(JvXPButton3, &QPushButton::clicked, this, &TfViramente::JvXPButton3Click);
    connect(JvXPButton6, &QPushButton::clicked, this, &TfViramente::JvXPButton6Click);
    connect(j4, &QPushButton::clicked, this, &TfViramente::j4Click);
    // The default callbacks look at the global preview when they are called, not here, so the
    // preview may be created after this dialog. While it is null, the report is filled but not
    // shown.
    arataDiminuari = [](TqrReducerileQuoril &r) {
        if (fVextorPreview)
            fVextorPreview->ArataRaport(&r);
    };
    // editingFinished comes on Enter as well as on leaving the field, so both store the typed
    // average.
    connect(nr_mediu, &QLineEdit::editingFinished, this, &TfViramente::nr_mediuExit);
    arataNota = [](TqrNoteContabile &r) {
        if (fVextorPreview)
            fVextorPreview->ArataRaport(&r);
    };

    // idClicked is emitted for the user's clicks only; checking a radio button from code does not
    // run rgClick() and leaves the marks as they are.
    connect(rg, &QButtonGroup::idClicked, this, [this] { rgClick(); });
    connect(JvXPButton4, &QPushButton::clicked, this, &TfViramente::JvXPButton4Click);
    connect(j1, &QPushButton::clicked, this, &TfViramente::j1Click);
    connect(j2, &QPushButton::clicked, this, &QDialog::reject);
    connect(JvXPButton1, &QPushButton::clicked, this, [this] {
        if (m_arataDeclaratiaUnica)
            m_arataDeclaratiaUnica();
    });
    arataRaport = [](TqrViramente &r) {
        if (fVextorPreview)
            fVextorPreview->ArataRaport(&r);
    };
}

// Defined here and not in the header, because the unique_ptr members need the complete report
// types to delete them and the header only declares those types.
TfViramente::~TfViramente() = default;

// Runs an action and shows a failure as a message, so that no database or standard exception
// escapes into Qt's event loop, which does not support exceptions thrown through it. True means
// only that nothing was thrown: an action that gave up early with a plain return also counts as
// true.
bool TfViramente::incearca(const std::function<void()> &fn)
{
    try {
        fn();
        return true;
    } catch (const zv::db::DbError &e) {
        zv::ui::showError(e.message());
    } catch (const std::exception &e) {
        zv::ui::showError(QString::fromUtf8(e.what()));
    }
    return false;
}

// Item i of the result belongs to row i of jclb and to element i of m_listate, since FormShow()
// fills both in the same order. Sorting or filtering the widget alone would attach the marks to
// other sections.
QList<bool> TfViramente::bife() const
{
    QList<bool> b;
    for (int i = 0; i < jclb->count(); ++i)
        b.append(jclb->item(i)->checkState() == Qt::Checked);
    return b;
}

// Stops at the shorter of the two lists: with 5 rows and 3 marks, rows 0 to 2 are set and rows 3
// and 4 keep their state.
void TfViramente::setBife(const QList<bool> &b)
{
    for (int i = 0; i < jclb->count() && i < b.size(); ++i)
        jclb->item(i)->setCheckState(b.at(i) ? Qt::Checked : Qt::Unchecked);
}

int TfViramente::preset() const { return rg->checkedId(); }

// The preset has to be tested as well as the index: the box selects its first entry when it is
// filled and keeps a selection while disabled, so without the test a cost centre would restrict
// the computation under the other presets too.
std::optional<qint64> TfViramente::centruAles() const
{
    if (preset() != 4 || DBLookupComboBox2->currentIndex() < 0)
        return std::nullopt;
    return DBLookupComboBox2->currentData().toLongLong();
}

void TfViramente::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    incearca([this] { FormShow(); });
}

void TfViramente::FormShow()
{
    // Emptied before the company is looked up, so that with no company open the dialog shows
    // nothing left over from the previous one.
    jclb->clear();
    m_listate.clear();
    DBLookupComboBox1->clear();
    DBLookupComboBox2->clear();
    const auto company = m_dm.company();
    if (!company)
        return;
    nr_mediu->setText(TextGeneral(CitesteParametriViramente(*company).nrMediu));
    // The rows are made from this list, and the presets later work on it; it has to be replaced
    // together with the rows.
    m_listate = SectiiListate(CitesteSectiiViramente(*company));
    for (const SectieViramente &s : m_listate) {
        auto *item = new QListWidgetItem(s.denumire, jclb);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        // Each showing starts with all the sections marked; marks from an earlier showing are not
        // kept.
        item->setCheckState(Qt::Checked);
    }
    for (const ElementLista &p : CitestePuncteLucru(*company))
        DBLookupComboBox1->addItem(p.denumire, p.id);
    for (const ElementLista &c : CitesteCentreCost(*company))
        DBLookupComboBox2->addItem(c.denumire, c.id);
}

void TfViramente::rgClick()
{
    DBLookupComboBox1->setEnabled(preset() == 3);
    DBLookupComboBox2->setEnabled(preset() == 4);
    // The presets get the current marks too and return a full list of marks in the order of
    // m_listate.
    setBife(BifeDupaPreset(m_listate, preset(), bife()));
}

void TfViramente::JvXPButton4Click()
{
    if (DBLookupComboBox1->currentIndex() < 0)
        return;
    // The name is remembered at the moment the marks are applied. If the user then picks another
    // work point without pressing the button, the list of transfers still prints the one its marks
    // came from.
    m_sursa = DBLookupComboBox1->currentText();
    setBife(BifePunctLucru(m_listate, DBLookupComboBox1->currentData().toLongLong()));
}

void TfViramente::setArataDeclaratiaUnica(std::function<void()> f)
{
    // The member is tested on the next line, not the parameter, which is left unspecified by the
    // move. An empty function disables the button again.
    m_arataDeclaratiaUnica = std::move(f);
    JvXPButton1->setEnabled(bool(m_arataDeclaratiaUnica));
}

void TfViramente::setTabelViramente(zv::dbase::DbfTable *tabel)
{
    // Only the pointer is kept and the dialog never deletes the table, so the table has to outlive
    // the dialog or be withdrawn with a null pointer.
    m_tViramente = tabel;
    JvXPButton2->setEnabled(tabel != nullptr);
}

// Gives no result in three cases: no company (silently), no marked section and no working days
// (each with a message). The warning about the average head-count does not stop the run; the
// result is returned after it is shown.
std::optional<RezultatViramente> TfViramente::calculeaza(bool modNota)
{
    const auto company = m_dm.company();
    if (!company)
        return std::nullopt;
    const QList<bool> b = bife();
    if (!b.contains(true)) {
        zv::ui::showMessage(MesajFaraSectii());
        return std::nullopt;
    }
    // Declared outside the block so that the progress object is destroyed before a message is
    // shown, while the result outlives it.
    std::optional<RezultatViramente> rez;
    {
        // The marks are set before the sections are summed: the count offers no "Renunta".
        const zv::controls::ProgressScope wait;
        // The callback receives the number of sections already done, so the text adds one: with 0
        // done out of 12 it reads "Sectia 1 din 12".
        rez = CalculeazaViramente(*company, {b, centruAles(), m_dm.sortareListe != 0}, [](int facut, int total) {
            zv::controls::fAsteptati()->progres(facut, total, QStringLiteral("Sectia %1 din %2").arg(facut + 1).arg(total), false);
        });
    }
    // Stored even when empty, so a month without working days also clears the figures of the
    // previous run. The earlier returns leave the previous result in place.
    m_rezultat = rez;
    if (!rez) {
        zv::ui::showMessage(MesajFaraZileLucratoare());
        return std::nullopt;
    }
    if (const auto avertisment = AvertismentNumarMediu(modNota, rez->stare, rez->parametri))
        zv::ui::showMessage(*avertisment);
    return rez;
}

void TfViramente::JvXPButton2Click()
{
    if (!m_tViramente)
        return;
    incearca([this] {
        const auto rez = calculeaza(false);
        if (!rez)
            return;
        const auto company = m_dm.company();
        // The record is written before the folder is asked for, because what gets copied
        // afterwards is the table's own file. Cancelling the folder dialog skips the copy but
        // leaves the record written.
        ScrieViramente(*m_tViramente,
                       InregistrareViramente(rez->stare, CitesteSumeCard(*company, rez->stare.selectie.incluse)));
        const QString folder = bffd1 ? bffd1() : QString();
        if (folder.isEmpty())
            return;
        QString eroare;
        switch (CopiazaViramente(m_tViramente->filePath(), folder, &eroare)) {
        case RezultatCopiere::Copiat:
            zv::ui::showMessage(MesajSalvareReusita());
            break;
        case RezultatCopiere::FolderulCopieiDeLucru:
            zv::ui::showMessage(MesajFolderulCopieiDeLucru());
            break;
        case RezultatCopiere::EroareStergere:
            zv::ui::showError(MesajEroareSalvare());
            break;
        case RezultatCopiere::EroareCopiere:
            zv::ui::showError(eroare);
            break;
        }
    });
}

void TfViramente::j3Click()
{
    incearca([this] {
        const auto company = m_dm.company();
        if (!company)
            return;
        // The company's setting chooses the kind of note. A split note is computed without the
        // marks and the cost centre of this dialog; only the company's note takes them.
        const bool defalcata = CitesteParametriViramente(*company).notedefalcate;
        bool calculat = false;
        {
            zv::controls::WaitScope wait;
            calculat = defalcata ? CalculeazaNoteleDefalcate(*company, m_dm.sortareListe != 0).has_value()
                                 : CalculeazaNotaFirmei(*company, {bife(), centruAles(), m_dm.sortareListe != 0}).has_value();
        }
        if (!calculat) {
            zv::ui::showMessage(MesajFaraZileLucratoare());
            return;
        }
        const QList<LinieNota> linii = LiniiNota(*company, defalcata);
        if (NotaFaraConturi(linii)) {
            zv::ui::showMessage(MesajNotaFaraConturi());
            // Missing accounts only bring a message, and the note is still shown as long as it has
            // lines; it stops here only when there are none.
            if (linii.isEmpty())
                return;
        }
        m_qrNote->umple(m_dm.firma.numefirma, linii, defalcata, m_dm.dataPeListe);
        if (arataNota)
            arataNota(*m_qrNote);
    });
}

void TfViramente::JvXPButton3Click()
{
    incearca([this] {
        const auto company = m_dm.company();
        if (!company)
            return;
        const QList<qint64> sectii = SelecteazaSectii(CitesteSectiiViramente(*company), bife()).incluse;
        if (sectii.isEmpty()) {
            zv::ui::showMessage(MesajFaraSectii());
            return;
        }
        const QList<FoaiePrezenta> foi = CitesteFoiPrezenta(*company, sectii, m_dm.tolvina);
        // A single code that is not blank, in any of the sheets, is enough to go on; codes made up
        // of spaces count as not filled in.
        const bool completate = std::any_of(foi.begin(), foi.end(), [](const FoaiePrezenta &f) {
            return std::any_of(f.coduri.begin(), f.coduri.end(), [](const QString &c) { return !c.trimmed().isEmpty(); });
        });
        if (!completate) {
            // nothing to count from: the typed or stored average stays
            zv::ui::showMessage(MesajFaraFoiPrezenta());
            return;
        }
        NumarMediu n;
        {
            zv::controls::WaitScope wait;
            n = CalculeazaNumarMediu(company->anul(), company->luna(), foi, CitestePonderi(*company), CautaFoaieInBaza(*company));
            // Stored before the field is changed: if the write throws, control goes to incearca()
            // and the field keeps its former text.
            ScrieNumarMediu(*company, n.medie);
        }
        const QSignalBlocker blocker(nr_mediu);
        nr_mediu->setText(n.text);
        // The question is asked only when a listing callback is set, as the left operand is tested
        // first.
        if (arataCalculNumarMediu
            && zv::ui::messageDlg(QStringLiteral("Doriti listare calcul numar mediu ?"), zv::ui::MsgType::Confirmation,
                                  zv::ui::Ok | zv::ui::Cancel) == zv::ui::Answer::Ok)
            arataCalculNumarMediu(n, m_dm.numeLuni.at(qBound(1, company->luna(), 12)) + QLatin1Char(' ') + QString::number(company->anul()),
                                  n.text);
    });
}

void TfViramente::JvXPButton6Click()
{
    incearca([this] {
        const auto company = m_dm.company();
        if (!company)
            return;
        // The reductions depend on the marks but not on a chosen cost centre, which is not passed
        // on.
        std::optional<RezultatDiminuari> rez;
        {
            zv::controls::WaitScope wait;
            rez = CalculeazaDiminuarile(*company, bife(), m_dm.sortareListe != 0);
        }
        if (!rez) {
            zv::ui::showMessage(MesajFaraZileLucratoare());
            return;
        }
        m_qrDiminuari->umple(m_dm.firma.numefirma,
                             EticheteDiminuari(rez->diminuari, rez->parametri,
                                               m_dm.numeLuni.at(qBound(1, company->luna(), 12)) + QStringLiteral(" - ")
                                                   + QString::number(company->anul()),
                                               zv::rtl::formatSettings().decimalSeparator));
        if (arataDiminuari)
            arataDiminuari(*m_qrDiminuari);
    });
}

void TfViramente::setArataRecapitulatia(std::function<void(qint64, const QString &, const QString &, bool)> f)
{
    m_arataRecapitulatia = std::move(f);
    j4->setEnabled(bool(m_arataRecapitulatia));
}

void TfViramente::j4Click()
{
    if (!m_arataRecapitulatia)
        return;
    incearca([this] {
        const auto company = m_dm.company();
        if (!company)
            return;
        // Takes the work point as selected in the box now, unlike the list of transfers, which
        // prints the one last applied. With nothing selected the id passed is 0.
        const auto sursa = SursaRecapitulatiei(preset(), DBLookupComboBox1->currentData().toLongLong(), DBLookupComboBox1->currentText());
        if (!sursa) {
            zv::ui::showMessage(MesajPresetRecapitulatie());
            return;
        }
        const ParametriViramente p = CitesteParametriViramente(*company);
        // Month names are looked up by month number starting at 1, and qBound keeps the index
        // between 1 and 12: 0 would give the first month and 13 the twelfth.
        m_arataRecapitulatia(sursa->idsursa, sursa->sursa,
                             m_dm.numeLuni.at(qBound(1, company->luna(), 12)) + QStringLiteral(" - ") + QString::number(company->anul()),
                             AlteDrepturiRecapitulatie(p.cifre, company->anul(), company->luna(), p.tipsalarizare, p.schemacealalta));
    });
}

void TfViramente::nr_mediuExit()
{
    incearca([this] {
        const auto company = m_dm.company();
        if (!company)
            return;
        std::optional<Decimal> v = CitesteNumarTastat(nr_mediu->text());
        if (!v) {
            zv::ui::showMessage(MesajNumarInvalid());
            // Text that is not a number is stored as 0 after the message, so the stored average
            // does not keep its old value.
            v = Decimal();
        }
        // Rounded to three decimals before storing, so 12.34567 is kept as 12.346.
        ScrieNumarMediu(*company, v->round(3));
    });
}

void TfViramente::j1Click()
{
    incearca([this] {
        const auto company = m_dm.company();
        const auto rez = calculeaza(false);
        if (!rez)
            return;
        EticheteViramente figuri;
        QList<RetinereDeVirat> retineri;
        {
            zv::controls::WaitScope wait;
            const SumeCard card = CitesteSumeCard(*company, rez->stare.selectie.incluse);
            figuri = FigurileListei(rez->stare, rez->parametri, CitesteConventii(*company), card,
                                    m_dm.numeLuni.at(qBound(1, company->luna(), 12)),
                                    zv::rtl::formatSettings().decimalSeparator, m_dm.dataPeListe);
            retineri = RetineriDeVirat(*company, centruAles());
        }
        // The source line is filled only under presets 3 and 4; the other presets print it empty.
        const QString sursa = preset() == 3 ? m_sursa : preset() == 4 ? DBLookupComboBox2->currentText() : QString();
        m_qr->umple(figuri, m_dm.firma.numefirma, sursa, retineri);
        if (arataRaport)
            arataRaport(*m_qr);
    });
}

// Sees the keys of the section list, the radio buttons and six of the push buttons before they do.
// Escape closes the dialog from each of them; the other shortcuts work only in the list and on the
// radio buttons, so that Enter on a push button keeps its usual effect.
bool TfViramente::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    auto *key = static_cast<QKeyEvent *>(event);
    const bool lista = watched == jclb || qobject_cast<QRadioButton *>(watched);
    if (key->key() == Qt::Key_Escape) {
        reject();
        return true;
    }
    if (!lista)
        return QDialog::eventFilter(watched, event);
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
        // Consumed here, so Enter runs the list of transfers and does not reach the dialog's
        // default button.
        j1Click();
        return true;
    }
    // '*' and '-' of the keypad or of the main keyboard (a laptop has no keypad)
    if (key->key() == Qt::Key_Asterisk || key->key() == Qt::Key_Minus) {
        // Builds one mark per row, true for '*' and false for '-', so the whole list is checked or
        // cleared at once.
        setBife(QList<bool>(jclb->count(), key->key() == Qt::Key_Asterisk));
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace zv::budget
