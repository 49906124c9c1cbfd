/*
 * Runs the monthly declaration window: figures typed in boxes, obligation rows edited in a panel
 * under a grid, and buttons that generate, validate, print and write to CD. Showing the window
 * loads the figures, and closing it or generating writes back the changed ones. A run generates in
 * memory, asks for a folder, saves, validates, and then either goes on to the PDF program or
 * deletes the file and lists the errors. The annex buttons work from the month's saved file, so
 * they need it to exist. Function members stand for the dialogs the window opens and can be
 * replaced.
 */
#include "udeclunica.h"

#include <programpaths.h>
#include <qanexa11.h>
#include "uanexa12.h"

#include <anexa11.h>
#include <anexa12.h>
#include <uceresalariat.h>
#include <uextra_dm.h>
#include <uvextorpreview.h>

#include <asteptati.h>
#include <cd.h>
#include <declaratie.h>
#include <inifile.h>
#include <validare.h>

#include <udm.h>

#include <dberror.h>
#include <messageboxes.h>

#include <obligatiidb.h>

#include <dataset.h>
#include <datasetmodel.h>
#include <vextorgrid.h>

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QIntValidator>
#include <QLineEdit>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QProgressBar>
#include <QPushButton>
#include <QStandardPaths>
#include <QVBoxLayout>

namespace zv::d112 {

TfDeclUnica *fDeclUnica = nullptr;
TfErori *fErori = nullptr;

// With no window made the answer is Rejected, the same as for a cancelled dialog.
int ArataDeclaratiaUnica() { return fDeclUnica ? fDeclUnica->exec() : QDialog::Rejected; }

namespace {

/// A line of the error list wrapped at the list's width, between words or, in a word longer
/// than the line, anywhere: a schema message that names some 600 CAEN codes reads whole without
/// scrolling sideways.
class LinieEroare : public QStyledItemDelegate {
public:
    // The list is the delegate's parent and deletes it; setItemDelegate takes no ownership.
    explicit LinieEroare(QListView *list) : QStyledItemDelegate(list), m_list(list) {}

    static constexpr int kMargine = 4;

    /// Between words; anywhere when a word is longer than the line.
    static int flags(const QFontMetrics &fm, int latime, const QString &text)
    {
        // Word wrap cannot break a long word, so the measured box then comes out wider than asked:
        // with 300 to fill, a word of 420 gives 420 > 300 and wrapping anywhere is added. The
        // height of 1 << 20 is just large enough not to limit the measure.
        const int cuvinte = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap;
        return fm.boundingRect(QRect(0, 0, latime, 1 << 20), cuvinte, text).width() <= latime ? cuvinte
                                                                                              : cuvinte | Qt::TextWrapAnywhere;
    }

    // Measures with the same text width and flags as paint; a difference between the two would cut
    // lines off or leave gaps.
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const int latime = m_list->viewport()->width();
        // A viewport of 870 leaves 870 - 8 = 862 for the text. The floor of 1 covers a viewport
        // narrower than its margins.
        const int loc = std::max(1, latime - 2 * kMargine);
        const QString text = index.data().toString();
        const QRect r = option.fontMetrics.boundingRect(QRect(0, 0, loc, 1 << 20), flags(option.fontMetrics, loc, text), text);
        return {latime, r.height() + kMargine};
    }

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QStyleOptionViewItem o(option);
        initStyleOption(&o, index);
        const QString text = o.text;
        // With the text emptied the style draws just the background, selection and focus; the
        // wrapped text is drawn by hand afterwards and would otherwise appear twice.
        o.text.clear();
        QStyle *style = o.widget ? o.widget->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &o, painter, o.widget);
        painter->save();
        painter->setPen(o.palette.color(o.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::Text));
        // Leaves 2 above the text and, out of the 4 that sizeHint added, 2 below it.
        const QRect loc = o.rect.adjusted(kMargine, kMargine / 2, -kMargine, 0);
        painter->drawText(loc, flags(o.fontMetrics, loc.width(), text), text);
        painter->restore();
    }

private:
    QListView *m_list;
};

} // namespace

// The dialog holds just the list, which the declaration window clears and fills before showing it.
TfErori::TfErori(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("fErori"));
    setWindowTitle(QStringLiteral("Erori declaratie 112"));
    setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    resize(870, 500);
    QFont f = font();
    f.setBold(true);
    setFont(f);
    auto *l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    erori = new QListWidget(this);
    erori->setObjectName(QStringLiteral("erori"));
    erori->setItemDelegate(new LinieEroare(erori));
    erori->setWordWrap(true);
    // Rows differ in height, so one item's size cannot stand for the rest. Adjust lays the list
    // out again on a resize, and the wrapped heights then follow the new width.
    erori->setUniformItemSizes(false);
    erori->setResizeMode(QListView::Adjust);
    erori->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // A long message can be taller than the list, and scrolling by item would jump over part of
    // it.
    erori->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    l->addWidget(erori);
}

namespace {

QPushButton *buton(QWidget *parent, const char *nume, const QString &text)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(nume));
    b->setMinimumHeight(48);
    return b;
}

/// Escape on one of the large buttons closes the window.
class TastaEscape : public QObject {
public:
    using QObject::QObject;
    // The filter's parent must be the dialog to close. The key is swallowed, so QDialog does not
    // act on it a second time.
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(e)->key() == Qt::Key_Escape) {
            if (auto *d = qobject_cast<QDialog *>(parent()))
                d->reject();
            return true;
        }
        return QObject::eventFilter(o, e);
    }
};

} // namespace

// dm and erori are kept as references and have to outlive the window. The month's figures are not
// read here but in showEvent, at each showing.
TfDeclUnica::TfDeclUnica(Tdm &dm, TfErori &erori, QWidget *parent) : QDialog(parent), m_dm(dm), m_erori(erori)
{
    setObjectName(QStringLiteral("fDeclUnica"));
    setWindowTitle(QStringLiteral("Declaratia 112"));
    setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setFixedSize(983, 624);
    folderProgram = zv::rtl::defaultsFolder();
    JvXPButton1 = buton(this, "JvXPButton1", QStringLiteral("Genereaza Declaratie 112"));
    cb = new QCheckBox(QStringLiteral("Declaratie rectificativa"), this);
    cb->setObjectName(QStringLiteral("cb"));
    cd = buton(this, "cd", QStringLiteral("Inscriptioneaza CD"));
    JvXPButton2 = buton(this, "JvXPButton2", QStringLiteral("Listeaza Anexa 1.1"));
    JvXPButton3 = buton(this, "JvXPButton3", QStringLiteral("Listeaza Anexa 1.2"));
    j4 = buton(this, "j4", QStringLiteral("Inchide"));
    m_pagina1 = std::make_unique<TqPagina1>();
    m_pagina2 = std::make_unique<TqPagina2>();
    m_pagina3 = std::make_unique<TqPagina3>();
    arataRaport = [](zv::report::Report &r) {
        if (fVextorPreview)
            fVextorPreview->ArataRaport(&r);
    };

    // The month's figures.
    Panel2 = new QWidget(this);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    auto *p2 = new QVBoxLayout(Panel2);
    p2->setContentsMargins(0, 0, 0, 0);
    // Each box goes into figuri under its column name, and loading, saving and the key filter work
    // from that map, so a box made here takes part in all three. Names must be unique: a second
    // insert would replace the first box.
    const auto edit = [this](QWidget *parent, const char *coloana) {
        auto *e = new QLineEdit(parent);
        e->setObjectName(QString::fromLatin1(coloana));
        // The range keeps entries to nine digits, well inside the qint64 they are read into. The
        // box owns its validator.
        e->setValidator(new QIntValidator(-999999999, 999999999, e));
        e->setAlignment(Qt::AlignRight);
        e->setFixedWidth(82);
        e->installEventFilter(this);
        figuri.insert(QString::fromLatin1(coloana), e);
        return e;
    };
    auto *somaj = new QLabel(QStringLiteral("Somaj"), Panel2);
    somaj->setStyleSheet(QStringLiteral("font-weight: bold"));
    p2->addWidget(somaj);
    struct RandFigura {
        const char *text, *rec, *res;
    };
    // Ten rows with two boxes each make 20 of the window's 37 figures; the table below adds 16 and
    // the day labourers' tax one.
    const std::pair<const char *, std::vector<RandFigura>> grupe[] = {
        {" Subventii si reduceri ",
         {{"Art. 80", "sub80rec", "sub80res"},
          {"Art. 85", "sub85rec", "sub85res"},
          {"Art. 58", "sub58rec", "sub58res"},
          {"Art. 116", "sub116rec", "sub116res"},
          {"Art.. 93, 94", "red9394rec", "red9394res"},
          {"Art. 17a", "sub17arec", "sub17ares"},
          {"Art. 17b", "sub17brec", "sub17bres"},
          {"L.72/2007", "sub172rec", "sub172res"}}},
        {" Scutire de la plata ", {{"Art. 80", "sc80144rec", "sc80144res"}, {"Art. 85", "sc85144rec", "sc85144res"}}}};
    for (const auto &[titlu, randuri] : grupe) {
        auto *g = new QGroupBox(QString::fromLatin1(titlu), Panel2);
        auto *gl = new QGridLayout(g);
        gl->setContentsMargins(4, 2, 4, 2);
        gl->setVerticalSpacing(1);
        gl->addWidget(new QLabel(QStringLiteral("recuperate din CAD"), g), 0, 1);
        gl->addWidget(new QLabel(QStringLiteral("de restituit"), g), 0, 2);
        // Row 0 of the grid holds the two headings.
        int i = 1;
        for (const RandFigura &r : randuri) {
            gl->addWidget(new QLabel(QString::fromLatin1(r.text), g), i, 0);
            gl->addWidget(edit(g, r.rec), i, 1);
            gl->addWidget(edit(g, r.res), i, 2);
            ++i;
        }
        p2->addWidget(g);
    }
    auto *pensii = new QGroupBox(QStringLiteral("Pensii"), Panel2);
    auto *pg = new QGridLayout(pensii);
    pg->setContentsMargins(4, 2, 4, 2);
    pg->setVerticalSpacing(1);
    const char *const coloane[] = {"Numar de cazuri", "Numar total de zile", "Suma din  F.A.M.B.P.", "Suma totala"};
    for (int c = 0; c < 4; ++c) {
        auto *h = new QLabel(QString::fromLatin1(coloane[c]), pensii);
        h->setWordWrap(true);
        pg->addWidget(h, 0, c + 1);
    }
    const std::pair<const char *, const char *> feluri[] = {{"Incap. temp. dat. acc. de munca", "it"},
                                                           {"Trecere temp. in alt loc de munca", "tt"},
                                                           {"Reducerea timpului de munca", "rt"},
                                                           {"Cursuri de recalificare profesionala", "cc"}};
    int rand = 1;
    for (const auto &[text, fel] : feluri) {
        pg->addWidget(new QLabel(QString::fromLatin1(text), pensii), rand, 0);
        int c = 1;
        for (const char *prefix : {"nrcaz", "nrpp", "suma", "tsuma"}) {
            // Prefix and kind form the column name: suma and tt give sumatt. The named QByteArray
            // keeps the characters alive while edit copies them.
            const QByteArray coloana = QByteArray(prefix) + fel;
            pg->addWidget(edit(pensii, coloana.constData()), rand, c++);
        }
        ++rand;
    }
    // rand is 5 here, after the four kinds. The caption covers columns 0 to 2 and the box stands
    // in column 4, under the total amounts.
    pg->addWidget(new QLabel(QStringLiteral("Impozit total aferet zilierilor"), pensii), rand, 0, 1, 3);
    pg->addWidget(edit(pensii, "impozitzilieri"), rand, 4);
    p2->addWidget(pensii);
    p2->addStretch();

    // The obligation rows.
    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    auto *p1 = new QVBoxLayout(Panel1);
    p1->setContentsMargins(0, 0, 0, 0);
    Button2 = new QPushButton(QStringLiteral("&Initializare"), Panel1);
    Button2->setObjectName(QStringLiteral("Button2"));
    p1->addWidget(Button2, 0, Qt::AlignRight);
    dbg2 = new VextorGrid(Panel1);
    dbg2->setObjectName(QStringLiteral("dbg2"));
    dbg2->setDataSource(&dm.sd100);
    dbg2->dataModel()->setColumns({QStringLiteral("rand"), QStringLiteral("denumire")});
    dbg2->horizontalHeader()->hide();
    dbg2->verticalHeader()->hide();
    dbg2->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Rows are not edited in the grid itself: Enter opens the panel below it, through eventFilter
    // and ModEditare.
    dbg2->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dbg2->setColumnWidth(0, 44);
    dbg2->setColumnWidth(1, 441);
    dbg2->installEventFilter(this);
    p1->addWidget(dbg2, 1);
    panel = new QWidget(Panel1);
    panel->setObjectName(QStringLiteral("panel"));
    auto *pl = new QGridLayout(panel);
    DBCheckBox4 = new QCheckBox(QStringLiteral("Se raporteaza cind e nul?"), panel);
    DBCheckBox4->setObjectName(QStringLiteral("DBCheckBox4"));
    DBEdit37 = new QLineEdit(panel);
    DBEdit37->setObjectName(QStringLiteral("DBEdit37"));
    DBEdit38 = new QLineEdit(panel);
    DBEdit38->setObjectName(QStringLiteral("DBEdit38"));
    // These boxes are not bound to the data set: afiseazaRandul copies the row in and ModEditare
    // copies it back.
    for (QLineEdit *e : {DBEdit37, DBEdit38}) {
        e->setValidator(new QIntValidator(-999999999, 999999999, e));
        e->setAlignment(Qt::AlignRight);
        e->installEventFilter(this);
    }
    pl->addWidget(DBCheckBox4, 1, 0);
    pl->addWidget(new QLabel(QStringLiteral("Suma datorata"), panel), 0, 1);
    pl->addWidget(new QLabel(QStringLiteral("Deductibil"), panel), 0, 2);
    pl->addWidget(DBEdit37, 1, 1);
    pl->addWidget(DBEdit38, 1, 2);
    setTabOrder(DBCheckBox4, DBEdit37);
    setTabOrder(DBEdit37, DBEdit38);
    p1->addWidget(panel);

    auto *l = new QVBoxLayout(this);
    auto *sus = new QHBoxLayout;
    sus->addWidget(Panel2);
    sus->addWidget(Panel1, 1);
    l->addLayout(sus, 1);
    limita = new QLabel(this);
    limita->setObjectName(QStringLiteral("limita"));
    limita->setWordWrap(true);
    limita->setStyleSheet(QStringLiteral("color: #a00000"));
    limita->hide();
    l->addWidget(limita);
    auto *jos = new QHBoxLayout;
    jos->addWidget(cb);
    for (QPushButton *b : {JvXPButton1, cd, JvXPButton2, JvXPButton3, j4})
        jos->addWidget(b);
    l->addLayout(jos);
    connect(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
    // j4 is left out: Escape there reaches QDialog, which closes the window as well.
    auto *esc = new TastaEscape(this);
    for (QPushButton *b : {JvXPButton1, cd, JvXPButton2, JvXPButton3})
        b->installEventFilter(esc);
    connect(JvXPButton1, &QPushButton::clicked, this, [this] { JvXPButton1Click(); });
    connect(j4, &QPushButton::clicked, this, &QDialog::reject);
    connect(cd, &QPushButton::clicked, this, [this] { cdClick(); });
    connect(JvXPButton2, &QPushButton::clicked, this, [this] { JvXPButton2Click(); });
    connect(JvXPButton3, &QPushButton::clicked, this, [this] { JvXPButton3Click(); });
    // Held by a unique_ptr and also a child of this window. Members are destroyed before the
    // QWidget base deletes its children, so the dialog goes once, through the pointer.
    m_anexa12 = std::make_unique<TfAnexa12>(m_dm, this);
    // The dialog is looked up at the click and may be missing. dinDeclaratie has to be set before
    // exec, which returns only when the dialog closes.
    m_anexa12->alegeSalariati = [] {
        if (!fCereSalariat)
            return;
        fCereSalariat->dinDeclaratie = true;
        fCereSalariat->exec();
    };
    // The person-selection dialog reaches section B's pages through these statics; the destructor
    // takes them back.
    TfCereSalariat::qPagina5 = &m_anexa12->qPagina5();
    TfCereSalariat::qPagina6 = &m_anexa12->qPagina6();
    // The hooks get their default dialogs here, so code that replaces one must do it after
    // construction.
    arataAnexa12 = [this] { m_anexa12->exec(); };
    bffd1 = [this](const QString &start) {
        return QFileDialog::getExistingDirectory(this, QStringLiteral("Alegeti folderul declaratiei"), start);
    };
    arataErori = [this] { m_erori.exec(); };
}

void TfDeclUnica::showEvent(QShowEvent *event)
{
    // The CD button starts off at each showing and comes on after a declaration passes validation.
    cd->setEnabled(false);
    limita->clear();
    limita->setVisible(false);
    QDialog::showEvent(event);
    try {
        // An empty text means there is nothing to say, and the hidden label then takes no room in
        // the layout.
        limita->setText(limitaFormat(m_dm.luna, m_dm.anul, zv::core::CifreLege::citeste(m_dm.db, schema())));
        limita->setVisible(!limita->text().isEmpty());
        // Comes before the reading, so that a month without rows gets them first.
        creeazaFiguri(m_dm.db, schema(), m_dm.luna, m_dm.anul);
        incarcaFiguri();
    } catch (const zv::db::DbError &e) {
        zv::ui::showError(e.message());
    } catch (const std::exception &e) {
        zv::ui::showError(QString::fromUtf8(e.what()));
    }
    // Stands outside the try, so the window ends up in browse mode even when the database failed.
    ModEditare(false);
}

QString TfDeclUnica::schema() const
{
    // Accepts both forms: "x1." gives "x1", and a name without the dot stays whole.
    return m_dm.schema.endsWith(QLatin1Char('.')) ? m_dm.schema.chopped(1) : m_dm.schema;
}

// Fills the boxes and remembers in m_figuriCitite what was read, by which salveazaFiguri tells
// changed figures from untouched ones.
void TfDeclUnica::incarcaFiguri()
{
    const FiguriLuna f = citesteFiguri(m_dm.db, schema(), m_dm.luna, m_dm.anul);
    m_figuriCitite.clear();
    for (auto it = figuri.cbegin(); it != figuri.cend(); ++it) {
        // A column not listed in coloaneA12 is looked for in the cap2 row; when the chosen row
        // lacks it, the box shows 0.
        const Rand &r = coloaneA12().contains(it.key()) ? f.a12 : f.cap2;
        const qint64 v = r.has(it.key()) ? r.whole(it.key().toLatin1().constData()).mantissa() : 0;
        m_figuriCitite.insert(it.key(), v);
        it.value()->setText(QString::number(v));
    }
}

// Writes just the figures that differ from those last read. It is called before a run and when the
// window closes, and leaves its exceptions to those callers to show.
void TfDeclUnica::salveazaFiguri()
{
    QMap<QString, qint64> a12, cap2;
    for (auto it = figuri.cbegin(); it != figuri.cend(); ++it) {
        // An emptied box, or one with a lone minus sign, reads as 0: where 250 was read earlier,
        // that is a change to 0 and gets written.
        const qint64 v = it.value()->text().trimmed().toLongLong();
        if (m_figuriCitite.contains(it.key()) && m_figuriCitite.value(it.key()) == v)
            continue;
        (coloaneA12().contains(it.key()) ? a12 : cap2).insert(it.key(), v);
    }
    // With nothing changed the database is not touched.
    if (a12.isEmpty() && cap2.isEmpty())
        return;
    // a row made now holds zeros, as the window showed it
    creeazaFiguri(m_dm.db, schema(), m_dm.luna, m_dm.anul);
    try {
        // The values read earlier go along, so that figures changed by someone else in the
        // meantime are noticed instead of overwritten.
        scrieFiguri(m_dm.db, schema(), m_dm.luna, m_dm.anul, a12, cap2, m_figuriCitite);
    } catch (const FiguriModificate &) {
        incarcaFiguri(); // another clerk's figures shown
        // Passed on so that a run does not start from figures the user has not seen yet.
        throw;
    }
    // The written values are now the stored ones; without this the next save would compare against
    // the old figures.
    for (auto it = a12.cbegin(); it != a12.cend(); ++it)
        m_figuriCitite.insert(it.key(), it.value());
    for (auto it = cap2.cbegin(); it != cap2.cend(); ++it)
        m_figuriCitite.insert(it.key(), it.value());
}

// Shows the current row in the panel, or empty boxes and no tick when there is none. It changes
// nothing in the data set, so it can be called in either mode.
void TfDeclUnica::afiseazaRandul()
{
    zv::data::DataSet &d = m_dm.td100;
    const bool rand = d.isActive() && !d.isEmpty();
    DBEdit37->setText(rand ? d[QStringLiteral("suma_datorata")].asString() : QString());
    DBEdit38->setText(rand ? d[QStringLiteral("suma_deductibila")].asString() : QString());
    DBCheckBox4->setChecked(rand && d[QStringLiteral("val_nul")].asBoolean());
}

// Switches between browsing and editing one row, during which the grid, the figures and the
// generate button are off. Entering expects the data set to be in edit state already. Leaving
// stores the row whichever key ended it: Escape in a box saves what was typed, just as Enter does.
void TfDeclUnica::ModEditare(bool editare)
{
    Panel2->setEnabled(!editare);
    JvXPButton1->setEnabled(!editare);
    panel->setEnabled(editare);
    dbg2->setEnabled(!editare);
    if (editare) {
        afiseazaRandul();
        DBCheckBox4->setFocus();
        return;
    }
    dbg2->setFocus();
    try {
        zv::data::DataSet &d = m_dm.td100;
        if (d.isActive()) {
            // Tested because this branch also runs when nothing was being edited, at showing and
            // at closing.
            if (d.state() == zv::data::DataSetState::Edit || d.state() == zv::data::DataSetState::Insert) {
                // An empty box counts as 0.
                const auto suma = [](const QLineEdit *e) {
                    return QVariant(e->text().trimmed().isEmpty() ? 0LL : e->text().trimmed().toLongLong());
                };
                // Amounts are compared after conversion: 0250 typed over a stored 250 becomes 250
                // and is no change.
                const bool schimbat =
                    d[QStringLiteral("suma_datorata")].asString() != suma(DBEdit37).toString() ||
                    d[QStringLiteral("suma_deductibila")].asString() != suma(DBEdit38).toString() ||
                    d[QStringLiteral("val_nul")].asBoolean() != DBCheckBox4->isChecked();
                if (schimbat) {
                    d[QStringLiteral("suma_datorata")].setValue(suma(DBEdit37));
                    d[QStringLiteral("suma_deductibila")].setValue(suma(DBEdit38));
                    d[QStringLiteral("val_nul")].setValue(DBCheckBox4->isChecked());
                    d.post();
                } else {
                    // Leaves the edit state without writing a row that stayed the same.
                    d.cancel();
                }
            }
            d.refresh();
        }
    } catch (const zv::db::DbError &e) {
        zv::ui::showError(e.message());
    } catch (const std::exception &e) {
        zv::ui::showError(QString::fromUtf8(e.what()));
    }
    // Reached after an error too, so the panel ends up showing what the data set holds.
    afiseazaRandul();
}

void TfDeclUnica::Button2Click()
{
    try {
        zv::data::DataSet &d = m_dm.td100;
        // An edit in progress is dropped first, because the rows are about to be initialised and
        // the data set opened again.
        if (d.isActive() && d.state() != zv::data::DataSetState::Browse)
            d.cancel();
        rules::initializeazaSiRedeschide(d, m_dm.db, schema(), {m_dm.luna, m_dm.anul});
    } catch (const zv::db::DbError &e) {
        zv::ui::showError(e.message());
    } catch (const std::exception &e) {
        zv::ui::showError(QString::fromUtf8(e.what()));
    }
    afiseazaRandul();
}

// QDialog's accept and reject both end here, so the closing button, Escape and the title bar save
// the figures and the row being edited. An error is shown but does not keep the window open.
void TfDeclUnica::done(int result)
{
    try {
        salveazaFiguri();
    } catch (const zv::db::DbError &e) {
        zv::ui::showError(e.message());
    } catch (const std::exception &e) {
        zv::ui::showError(QString::fromUtf8(e.what()));
    }
    ModEditare(false);
    QDialog::done(result);
}

// Receives the keys of the grid, the two panel boxes and the figure boxes. Enter and Escape are
// used up here, since QDialog would take the one for its default button and the other for closing.
bool TfDeclUnica::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent *>(event)->key();
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter, esc = key == Qt::Key_Escape;
    if (watched == dbg2) {
        if (esc) {
            reject();
            return true;
        }
        if (enter) {
            zv::data::DataSet &d = m_dm.td100;
            if (d.isActive() && !d.isEmpty()) {
                try {
                    // Has to come before ModEditare(true), because leaving the panel posts only in
                    // edit or insert state. If it throws, the window stays in browse mode.
                    d.edit();
                    ModEditare(true);
                } catch (const std::exception &e) {
                    zv::ui::showError(QString::fromUtf8(e.what()));
                }
            }
            // Swallowed even without a row, so Enter in an empty grid does not reach the dialog's
            // buttons.
            return true;
        }
        if (key == Qt::Key_Delete) {
            // an obligation row goes only once the user confirms it
            zv::data::DataSet &d = m_dm.td100;
            // The row is tested first, so an empty list brings up no question.
            if (d.isActive() && !d.isEmpty() &&
                zv::ui::confirmDeletion(QStringLiteral("Stergeti inregistrarea ?"))) {
                try {
                    d.remove();
                } catch (const std::exception &e) {
                    zv::ui::showError(QString::fromUtf8(e.what()));
                }
            }
            return true;
        }
        // Other keys, such as the arrows, go on to the grid.
        return false;
    }
    // Enter leads to the second box and from there ends the edit; Escape ends it at once. Both
    // endings go through ModEditare(false), which saves.
    if (watched == DBEdit37 && (enter || esc)) {
        if (enter)
            DBEdit38->setFocus();
        else
            ModEditare(false);
        return true;
    }
    if (watched == DBEdit38 && (enter || esc)) {
        ModEditare(false);
        return true;
    }
    // A figure box is recognised by being in figuri. Enter moves on like Tab; Escape closes the
    // window, and done saves the figures on the way.
    if (auto *e = qobject_cast<QLineEdit *>(watched); e && figuri.values().contains(e) && (enter || esc)) {
        if (enter)
            focusNextChild();
        else
            reject();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

QString TfDeclUnica::appIni() const
{
    // The data module's folder goes first; the program's folder serves when that one is empty.
    return QDir(m_dm.folder().isEmpty() ? folderProgram : m_dm.folder()).filePath(QStringLiteral("app.ini"));
}

// Gives the folder chosen last time, or D112 under the user's documents while none is stored. The
// folder need not exist.
QString TfDeclUnica::dosarDeclaratii() const
{
    const QString implicit = QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation))
                                 .filePath(QStringLiteral("D112"));
    return IniFile(appIni()).readString(QStringLiteral("D112"), QStringLiteral("DosarDeclaratii"), implicit);
}

// Works in two halves. The first saves the figures and generates in memory, and a failure there
// returns with no file written. The second starts once a folder is chosen: remember it, save,
// validate, then the PDF or the error list.
void TfDeclUnica::JvXPButton1Click()
{
    // A disabled window means a run is already going, so a call that arrives during it returns
    // here.
    if (!isEnabled())
        return;
    setEnabled(false);
    // Turns the window back on at each way out, early returns included.
    struct Reactivare {
        QWidget *w;
        ~Reactivare() { w->setEnabled(true); }
    } reactivare{this};
    CerereRun c;
    c.schema = schema();
    c.idFirma = m_dm.idFirma.toLongLong();
    c.luna = m_dm.luna;
    c.anul = m_dm.anul;
    c.rectificativa = cb->isChecked();
    c.sablon = QDir(folderProgram).filePath(QStringLiteral("Data/DecUnica.xml"));
    // Optional because the result is made inside the try but used after it.
    std::optional<RezultatRun> rezultat;
    try {
        // the count of the pay rows read, with "Renunta": nothing is stored before the last one
        const zv::controls::ProgressScope asteptati;
        const auto progres = zv::controls::progresInFereastra(QStringLiteral("Salariatul"), true);
        // The run reports two counts while the window also takes a text; the window's answer goes
        // back to the run.
        c.progres = [progres](int facut, int total) { return progres(facut, total, QString()); };
        // Comes before the run, so that figures just typed are in the database by then. A refused
        // save throws and no declaration is generated.
        salveazaFiguri();
        rezultat.emplace(genereazaDeclaratia(m_dm.db, c));
        if (m_dm.td100.isActive())
            m_dm.td100.refresh();
    } catch (const RunOprit &e) {
        zv::ui::showError(e.mesaj());
        return;
    } catch (const zv::db::DbError &e) {
        zv::ui::showError(e.message());
        return;
    } catch (const std::exception &e) {
        zv::ui::showError(QString::fromUtf8(e.what()));
        return;
    }
    for (const QString &avertisment : rezultat->avertismente)
        zv::ui::showMessage(avertisment);
    // The dialog starts in the remembered folder, or the nearest one that is there: no folder is
    // made before the clerk chooses one.
    QString start = QDir::cleanPath(dosarDeclaratii());
    // Climbs one level at a time: with D112 missing, /home/x/Documents/D112 becomes
    // /home/x/Documents. The root ends the loop.
    while (!QFileInfo(start).isDir() && !QDir(start).isRoot() && !start.isEmpty())
        start = QFileInfo(start).absolutePath();
    const QString dosar = bffd1(start);
    // Without a folder the generated document is dropped, while the figures saved before the run
    // stay.
    if (dosar.isEmpty())
        return;
    // Stored before the declaration is saved, so the choice is kept even when the save or the
    // validation fails.
    IniFile ini(appIni());
    ini.writeString(QStringLiteral("D112"), QStringLiteral("DosarDeclaratii"), dosar);
    ini.save();
    try {
        const QString nume = salveazaDeclaratia(*rezultat, dosar, c.luna, c.anul);
        // Kept for the buttons that follow: the CD needs both values, the annexes just the folder.
        m_cui = rezultat->cui;
        m_dosar = dosar;
        const ConfigValidare config =
            ConfigValidare::citeste(appIni(), folderProgram, zv::core::CifreLege::citeste(m_dm.db, schema()));
        const Verdict v = valideaza(dosar, nume, c.luna, c.anul, config);
        if (v.ok) {
            zv::ui::messageBoxes().show(
                {zv::ui::MsgType::Custom, QCoreApplication::applicationName(),
                 QString(44, QLatin1Char(' ')) + QStringLiteral("Validare OK!\n") +
                     QStringLiteral("Declaratia a fost salvata in fisierul %1\n")
                         .arg(QDir::toNativeSeparators(QDir(dosar).filePath(nume))) +
                     QString(17, QLatin1Char(' ')) +
                     QStringLiteral("Se va porni aplicatia MF de generare a fiserului PDF.\n") +
                     QStringLiteral("Apasati pe <<validare + creare PDF >> apoi inchideti aplicatia MF."),
                 zv::ui::Ok});
            // A missing or failed PDF program is reported but does not undo the run: the XML stays
            // and the CD button comes on.
            if (config.pdf.isEmpty())
                zv::ui::showMessage(QStringLiteral("Aplicatia de generare a fisierului PDF nu este configurata "
                                                   "(app.ini, [D112] AplicatiePdf): fisierul PDF nu a fost generat."));
            else if (ruleazaProgram(config.pdf, config.pdfArgumente, dosar, nume, folderProgram) != 0)
                zv::ui::showError(QStringLiteral("Aplicatia de generare a fisierului PDF nu s-a incheiat cu succes."));
            cd->setEnabled(true);
            return;
        }
        m_erori.erori->clear();
        QHash<QString, QString> persoane;
        // The names only help the reader, so a file that cannot be parsed leaves the map empty and
        // the errors are listed all the same. This has to happen before the file is removed below.
        try {
            persoane = numeDupaIdAsig(Document::load(QDir(dosar).filePath(nume)).root());
        } catch (const std::exception &) {
        }
        for (const QString &linie : liniiPeSectiuni(v.linii))
            m_erori.erori->addItem(rescrieLinieEroare(linie, persoane));
        // a refused declaration is not left where it could be sent: the verdict stays in eroare.txt
        QFile::remove(QDir(dosar).filePath(nume));
        // Comes last, since the default dialog blocks until it is closed.
        arataErori();
    } catch (const RunOprit &e) {
        zv::ui::showError(e.mesaj());
    } catch (const std::exception &e) {
        zv::ui::showError(QString::fromUtf8(e.what()));
    }
}

// The body runs before m_anexa12 is destroyed, while the pages still exist. A pointer is cleared
// only if it leads to this window's page, so one set by another window stays.
TfDeclUnica::~TfDeclUnica()
{
    // the person-selection dialog outlives the window's pages
    if (TfCereSalariat::qPagina5 == &m_anexa12->qPagina5())
        TfCereSalariat::qPagina5 = nullptr;
    if (TfCereSalariat::qPagina6 == &m_anexa12->qPagina6())
        TfCereSalariat::qPagina6 = nullptr;
}

// Returns the path of the month's saved file, or an empty string when it is not on disk. cui is
// filled in both cases and is empty without a company; the annex 1.1 button uses it again for the
// branch offices.
QString TfDeclUnica::fisierulLunii(QString &cui) const
{
    const auto company = m_dm.company();
    cui = company && company->identity() ? company->identity()->cui : QString();
    QString fisier;
    try {
        // The folder of this window's last run goes before the remembered one. When no name can be
        // formed, the exception leaves the path empty and the caller reports a missing file.
        fisier = QDir(m_dosar.isEmpty() ? dosarDeclaratii() : m_dosar).filePath(numeFisierDeclaratie(cui, m_dm.anul, m_dm.luna));
    } catch (const RunOprit &) {
    }
    return !fisier.isEmpty() && QFileInfo::exists(fisier) ? fisier : QString();
}

void TfDeclUnica::JvXPButton2Click()
{
    try {
        QString cui;
        const QString fisier = fisierulLunii(cui);
        if (fisier.isEmpty()) {
            zv::ui::showMessage(faraFisierXml());
            return;
        }
        const Anexa11 a = eticheteAnexa11(Document::load(fisier).root());
        m_pagina1->umple(a);
        m_pagina2->umple(a);
        // The first two pages come from the XML alone; this one also reads the work points from
        // the database, so it follows their present state.
        m_pagina3->umple(a, sediiSecundare(citestePuncteLucru(m_dm.db, schema()), cui));
        // The pages are shown once the three are filled, so an error while filling leaves no
        // partial annex on screen.
        arataRaport(*m_pagina1);
        arataRaport(*m_pagina2);
        arataRaport(*m_pagina3);
    } catch (const RunOprit &e) {
        zv::ui::showError(e.mesaj());
    } catch (const zv::db::DbError &e) {
        zv::ui::showError(e.message());
    } catch (const std::exception &e) {
        zv::ui::showError(QString::fromUtf8(e.what()));
    }
}

void TfDeclUnica::JvXPButton3Click()
{
    try {
        QString cui;
        const QString fisier = fisierulLunii(cui);
        if (fisier.isEmpty()) {
            zv::ui::showMessage(faraFisierXml());
            return;
        }
        // The sheets are not printed straight from the XML: its persons go into work tables, which
        // the annex window reads. Each click writes them again from the file.
        scrieAnexa12(m_dm.db, schema(), citesteAnexa12(Document::load(fisier).root()));
        // The window opens even without the data module, since sections A and C read their tables
        // through the connection.
        if (!extra_dm) {
            if (arataAnexa12)
                arataAnexa12();
            return;
        }
        zv::data::Table *tabele[] = {&extra_dm->tAsigurata, &extra_dm->tAsiguratb, &extra_dm->tAsiguratc,
                                     &extra_dm->tAsiguratd};
        rules::deschideAsiguratiiAnexei12(*extra_dm);
        // Closes the tables on each way out after this point, an exception included. Its 4 has to
        // match the length of the array above.
        struct Inchide {
            zv::data::Table **t;
            ~Inchide()
            {
                for (int i = 0; i < 4; ++i)
                    t[i]->close();
            }
        } inchide{tabele};
        // The default hook returns when the window is closed, which keeps the tables open for as
        // long as section B can be listed.
        if (arataAnexa12)
            arataAnexa12();
    } catch (const RunOprit &e) {
        zv::ui::showError(e.mesaj());
    } catch (const zv::db::DbError &e) {
        zv::ui::showError(e.message());
    } catch (const std::exception &e) {
        zv::ui::showError(QString::fromUtf8(e.what()));
    }
}

// Looks for the PDF of the last run: m_cui is set there, and the button stays off until a run
// passes validation. scrieCd answers with the text to show.
void TfDeclUnica::cdClick()
{
    try {
        const QString pdf = fisierPdf(m_dosar.isEmpty() ? dosarDeclaratii() : m_dosar, m_cui, m_dm.anul, m_dm.luna);
        zv::ui::showMessage(scrieCd(ConfigCd::citeste(appIni()), pdf));
    } catch (const RunOprit &e) {
        zv::ui::showError(e.mesaj());
    } catch (const std::exception &e) {
        zv::ui::showError(QString::fromUtf8(e.what()));
    }
}

} // namespace zv::d112
