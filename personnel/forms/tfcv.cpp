/*
 * Shows a list of employees above a panel of bound fields, and switches between browsing the list
 * and editing one row. `ModEditare` is the single switch of the widgets; it does not touch the
 * dataset, so its callers put `tPersonal` into edit, post it or cancel it themselves. Field and
 * photo changes stay pending in that row until "De acord" posts them, and closing the window
 * cancels what is left. Education rows take another path: `editStudy` posts them to `tStudii` at
 * once and then reloads `studii`.
 */
#include "tfcv.h"

#include <dialogkeys.h>
#include <formhelpers.h>
#include <reported.h>
#include "tfstudii.h"

#include <deschiderepersonal.h>
#include <lookup.h>
#include <photo.h>
#include <zanboautocompletitionedit.h>

#include <databinder.h>
#include <dataset.h>
#include <messageboxes.h>

#include <QAction>
#include <QCheckBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace zv::personnel {

using zv::data::DataSet;
using zv::data::DataSetState;

namespace {

// The personal-data columns of `personal`, with their labels, in the order Enter walks them.
const std::pair<const char *, const char *> kFields[] = {
    {"nume", "Nume"}, {"prenume", "Prenume"}, {"initiala", "Initiala"}, {"cnp", "C.N.P."},
    {"seriabi", "Serie act id."}, {"numarulbi", "Numar act id."}, {"elibde", "Elib. de"}, {"elibla", "la data de"},
    {"strada", "Strada"}, {"nr", "Nr."}, {"bloc", "Bloc"}, {"scara", "Scara"}, {"etaj", "Etaj"}, {"ap", "Ap."},
    {"sector", "Sector"}, {"codpostal", "Cod postal"}, {"telefon", "Telefon"}, {"email", "E-mail"},
    {"nrcopii", "Nr. copii"}, {"serie_carte", "Serie carte munca"}, {"nr_carte", "Nr. carte munca"},
    {"serie_contract", "Serie contract"}, {"nr_contract", "Nr. contract"}, {"nr_itm", "Nr. ITM"},
    {"data_itm", "Data ITM"}, {"numar_cartela", "Nr. cartela prezenta"}, {"numar_vestiar", "Nr. vestiar"}};

// Insert counts as editing too, so a new row is posted, cancelled or kept in place like a changed
// one. A null dataset is simply not in edit.
bool inEdit(const DataSet *d)
{
    return d && (d->state() == DataSetState::Edit || d->state() == DataSetState::Insert);
}

} // namespace

TfCV::TfCV(QObject &dataModule, QWidget *parent)
    : QDialog(parent), m_dm(dataModule), m_binder(new zv::data::DataBinder(this))
{
    setObjectName(QStringLiteral("fCV"));
    setWindowTitle(QStringLiteral("Date personale"));
    auto *employees = &zv::core::dataSource(dataModule, QStringLiteral("sPersonal"));
    dbg = zv::core::datasetList(employees, {QStringLiteral("nume"), QStringLiteral("prenume")}, this);

    // The fields in three columns, so that the form fits a 1280 x 800 screen.
    auto *form = new QGridLayout;
    // The 27 fields fill the columns one after another, nine in each. Field 8 gives 8 * 3 / 27 =
    // 0, field 9 gives 1 and field 18 gives 2, so "Nr." starts the second column and "Nr. copii"
    // the third.
    QFormLayout *columns[3] = {new QFormLayout, new QFormLayout, new QFormLayout};
    for (int k = 0; k < 3; ++k)
        form->addLayout(columns[k], 0, k);
    int i = 0;
    for (const auto &[field, label] : kFields) {
        auto *e = new QLineEdit(this);
        // The column name doubles as the object name, by which `ModEditare` finds the field that
        // gets the focus.
        e->setObjectName(QString::fromLatin1(field));
        columns[i++ * 3 / int(std::size(kFields))]->addRow(QString::fromLatin1(label), e);
        if (employees)
            m_binder->bind(e, employees, QString::fromLatin1(field));
        fields << e;
    }
    const std::pair<const char *, const char *> flags[] = {
        {"starecivila", "Casatorit"}, {"handicapat", "Are handicap"}, {"permisa", "A"}, {"permisb", "B"},
        {"permisc", "C"}, {"permisd", "D"}, {"permise", "E"}, {"engleza", "Engleza"}, {"franceza", "Franceza"},
        {"germana", "Germana"}, {"italiana", "Italiana"}, {"rusa", "Rusa"}};
    auto *checks = new QGridLayout;
    int c = 0;
    for (const auto &[field, label] : flags) {
        auto *b = new QCheckBox(QString::fromLatin1(label), this);
        b->setObjectName(QString::fromLatin1(field));
        // Four boxes to a row: the sixth, with c = 5, lands in row 1, column 1, and the twelve
        // flags fill three rows.
        checks->addWidget(b, c / 4, c % 4);
        ++c;
        if (employees)
            m_binder->bind(b, employees, QString::fromLatin1(field));
    }
    form->addLayout(checks, 1, 0, 1, 3);
    ZANBOAutoCompletitionEdit1 = new TZANBOAutoCompletitionEdit(this);
    ZANBOAutoCompletitionEdit1->setObjectName(QStringLiteral("ZANBOAutoCompletitionEdit1"));
    // The locality has its own link to the row: `idlocalitate` keeps the `id` of the locality
    // whose `nume` is shown.
    ZANBOAutoCompletitionEdit1->SetDataSource(employees);
    ZANBOAutoCompletitionEdit1->SetDataField(QStringLiteral("idlocalitate"));
    ZANBOAutoCompletitionEdit1->SetListSource(&zv::core::dataSource(dataModule, QStringLiteral("sLocalitati")));
    ZANBOAutoCompletitionEdit1->SetListField(QStringLiteral("nume"));
    ZANBOAutoCompletitionEdit1->SetKeyField(QStringLiteral("id"));
    ZANBOAutoCompletitionEdit1->OnNotInListSource = [this](QObject *) { zv::core::reported([this] { localitateNegasita(); }); };
    auto *locality = new QFormLayout;
    locality->addRow(QStringLiteral("Localitate resedinta"), ZANBOAutoCompletitionEdit1);
    form->addLayout(locality, 2, 0, 1, 3);

    poza = new QLabel(this);
    poza->setObjectName(QStringLiteral("poza"));
    poza->setFixedSize(150, 180);
    // The picture is stretched to the fixed 150 x 180 label, whatever its own proportions.
    poza->setScaledContents(true);
    poza->setFrameShape(QFrame::Box);
    bPoza = new QPushButton(QStringLiteral("P&oza ..."), this);
    bPoza->setAutoDefault(false);
    bStergePoza = new QPushButton(QStringLiteral("Sterge poza"), this);
    bStergePoza->setAutoDefault(false);
    auto *photo = new QVBoxLayout;
    photo->addWidget(poza);
    photo->addWidget(bPoza);
    photo->addWidget(bStergePoza);
    photo->addStretch();

    lStudii = zv::core::datasetList(&zv::core::dataSource(dataModule, QStringLiteral("sqry")),
                          {QStringLiteral("nume"), QStringLiteral("specializare"), QStringLiteral("promotia"),
                           QStringLiteral("localitate")},
                          this);
    bAdauga = new QPushButton(QStringLiteral("&Adauga"), this);
    bModifica = new QPushButton(QStringLiteral("&Modifica"), this);
    auto *studyButtons = new QVBoxLayout;
    for (QPushButton *b : {bAdauga, bModifica}) {
        b->setAutoDefault(false);
        studyButtons->addWidget(b);
    }
    studyButtons->addStretch();
    auto *studies = new QHBoxLayout;
    studies->addWidget(lStudii, 1);
    studies->addLayout(studyButtons);

    bDeAcord = new QPushButton(QStringLiteral("&De acord (F12)"), this);
    bRenunta = new QPushButton(QStringLiteral("Re&nunta (Esc)"), this);
    for (QPushButton *b : {bDeAcord, bRenunta})
        b->setAutoDefault(false);
    auto *bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(bDeAcord);
    bottom->addWidget(bRenunta);

    // the panel: the fields, the photo's buttons and the studies, enabled while editing
    m_panel = new QWidget(this);
    m_panel->setObjectName(QStringLiteral("panel"));
    auto *panelLayout = new QVBoxLayout(m_panel);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    // Adding the layouts to the panel makes their widgets its children, although they were created
    // on the dialog. That is why enabling or disabling `m_panel` reaches all the fields, flags and
    // education controls.
    panelLayout->addLayout(form);
    panelLayout->addWidget(new QLabel(QStringLiteral("Studii"), m_panel));
    panelLayout->addLayout(studies, 1);
    auto *top = new QHBoxLayout;
    top->addWidget(dbg, 1);
    top->addLayout(photo);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addWidget(m_panel, 2);
    layout->addLayout(bottom);

    // Enter moves on, Esc browses again (the row's changes stay pending)
    m_keys = new zv::core::FieldKeys(this, [this] { ModEditare(false); });
    for (QLineEdit *e : fields)
        m_keys->watch(e);
    // The check boxes are gathered by type instead of from a list, so a flag added to the table
    // above gets the Enter and Escape keys without further code.
    for (QCheckBox *b : findChildren<QCheckBox *>())
        m_keys->watch(b);
    // The list and these four buttons are not watched by `m_keys`, so their keys are handled in
    // `eventFilter`.
    dbg->installEventFilter(this);
    for (QPushButton *b : {bDeAcord, bRenunta, bAdauga, bModifica})
        b->installEventFilter(this);
    auto *f12 = new QAction(this);
    f12->setShortcut(Qt::Key_F12);
    f12->setShortcutContext(Qt::WindowShortcut);
    addAction(f12);
    // The button is hidden while browsing, but `click` would still work on a hidden button. The
    // visibility test keeps F12 from acting outside editing.
    connect(f12, &QAction::triggered, this, [this] {
        if (bDeAcord->isEnabled() && bDeAcord->isVisible())
            bDeAcord->click();
    });
    connect(bStergePoza, &QPushButton::clicked, this, [this] { zv::core::reported([this] { StergePozaClick(); }); });

    connect(bPoza, &QPushButton::clicked, this, [this] { zv::core::reported([this] { PozaClick(); }); });
    connect(bAdauga, &QPushButton::clicked, this, [this] { zv::core::reported([this] { editStudy(true); }); });
    connect(bModifica, &QPushButton::clicked, this, [this] { zv::core::reported([this] { editStudy(false); }); });
    // The row is posted before the form returns to browsing. If the post throws,
    // `ModEditare(false)` is not reached, so the clerk sees the error with the fields still open
    // for correction.
    connect(bDeAcord, &QPushButton::clicked, this, [this] {
        try {
            if (DataSet *p = ds("tPersonal"); inEdit(p))
                p->post();
            ModEditare(false);
        } catch (const std::exception &e) {
            zv::ui::showError(QString::fromUtf8(e.what()));
        }
    });
    // The row is cancelled before the list is enabled again, so browsing resumes without pending
    // changes. When no row is in edit, only the widgets switch.
    connect(bRenunta, &QPushButton::clicked, this, [this] {
        zv::core::reported([this] {
            if (DataSet *p = ds("tPersonal"); inEdit(p))
                p->cancel();
            ModEditare(false);
        });
    });
}

DataSet *TfCV::ds(const char *name) const
{
    return &zv::core::dataSet(m_dm, QString::fromLatin1(name));
}

// The flag must be set before `exec`, because `showEvent` reads it while the window opens. The
// local guard clears it on every way out, an exception included, so a later plain showing browses
// again.
int TfCV::execOnEmployee()
{
    m_onEmployee = true;
    struct Reset {
        bool &flag;
        ~Reset() { flag = false; }
    } reset{m_onEmployee};
    return exec();
}

// The caller must have dealt with the row of `tPersonal` first, as only the widgets and the title
// change here. The list is disabled during editing, so the clerk cannot move to another employee
// from it with a row half changed.
void TfCV::ModEditare(bool editing)
{
    m_editing = editing;
    m_panel->setEnabled(editing);
    dbg->setEnabled(!editing);
    for (QPushButton *b : {bDeAcord, bRenunta})
        b->setVisible(editing);
    // The photo's buttons stand beside the list, outside `m_panel`, so they need a switch of their
    // own.
    for (QPushButton *b : {bAdauga, bModifica, bPoza, bStergePoza})
        b->setEnabled(editing);
    QString caption = QStringLiteral("Date personale");
    if (editing) {
        DataSet *p = ds("tPersonal");
        caption = QStringLiteral("Date personale pentru : ");
        if (p->isActive() && !p->isEmpty())
            caption += p->fieldByName(QStringLiteral("nume")).asString() + QLatin1Char(' ')
                       + p->fieldByName(QStringLiteral("prenume")).asString();
    }
    setWindowTitle(caption);
    // Focus comes last, since the panel or the list must already be enabled to take it. Editing
    // starts in the identity document's series, the fifth field, not in the name.
    if (editing) {
        for (QLineEdit *e : fields)
            if (e->objectName() == u"seriabi")
                e->setFocus();
    } else {
        dbg->setFocus();
    }
}

// When browsing, the list starts at the first employee, unless a row is still in edit, which is
// not moved away from. When opened on one employee, the current row is kept. The fields are
// refreshed and `followEmployee` is called only after the position is settled, and `ModEditare`
// comes last because its title reads the current name.
void TfCV::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    zv::core::reported([this] {
        DataSet *p = ds("tPersonal");
        if (!m_onEmployee) {
            poza->clear();
            if (p->isActive() && !inEdit(p))
                p->first();
        }
        m_binder->refreshAll();
        if (followEmployee)
            followEmployee();
        ModEditare(m_onEmployee);
    });
}

// In the list, Enter puts the employee's row into edit before the fields are enabled, and Escape
// closes the window. On one of the watched buttons Escape acts as "Renunta", where the dialog's
// default would close the whole window. Handled keys return true, so they go no further.
bool TfCV::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (watched == dbg) {
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                zv::core::reported([this] {
                    DataSet *p = ds("tPersonal");
                    if (!p->isActive() || p->isEmpty())
                        return;
                    p->edit();
                    ModEditare(true);
                });
                return true;
            }
            if (key == Qt::Key_Escape) {
                reject();
                return true;
            }
        } else if (key == Qt::Key_Escape && qobject_cast<QPushButton *>(watched)) {
            bRenunta->click();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Without `selecteazaLocalitate` the typed text itself is looked up.
void TfCV::localitateNegasita()
{
    const QString typed = ZANBOAutoCompletitionEdit1->text();
    const QString name = selecteazaLocalitate ? selecteazaLocalitate(typed) : typed;
    // The list is refreshed before the search, so that a locality just added by the editor can be
    // found.
    DataSet *list = ds("tLocalitati");
    if (list->isActive())
        list->refresh();
    // The search ignores case but the edit takes the stored spelling: "brasov" becomes "Brasov" if
    // that is the row's name.
    if (list->isActive() && list->locate(QStringLiteral("nume"), name, zv::data::LocateOption::CaseInsensitive)) {
        const QString stored = list->fieldByName(QStringLiteral("nume")).asString();
        ZANBOAutoCompletitionEdit1->setText(stored);
        ZANBOAutoCompletitionEdit1->setCursorPosition(int(stored.size()));
    } else {
        // Without a match the typed text is cut by one character, so "Brasx" becomes "Bras". An
        // empty text stays empty.
        ZANBOAutoCompletitionEdit1->setText(typed.left(typed.size() - 1));
    }
    // The handler is called by hand in both cases, so that it works on the text just set.
    if (ZANBOAutoCompletitionEdit1->OnChange)
        ZANBOAutoCompletitionEdit1->OnChange(ZANBOAutoCompletitionEdit1);
}

// The removal is only a change of the row in edit: "De acord" saves it and "Renunta" cancels it
// with the other fields.
void TfCV::StergePozaClick()
{
    DataSet *p = ds("tPersonal");
    if (!p->isActive() || p->isEmpty())
        return;
    if (!inEdit(p))
        p->edit();
    p->fieldByName(QStringLiteral("poza")).setValue(QString());
    poza->clear();
}

// Accepting, rejecting and closing the window all pass through here, so this one place covers
// every way out. After a successful "De acord" the row is no longer in edit and nothing is
// cancelled.
void TfCV::done(int result)
{
    // Changes not saved with "De acord" are given up.
    zv::core::reported([this] {
        if (DataSet *p = ds("tPersonal"); inEdit(p))
            p->cancel();
    });
    QDialog::done(result);
}

// The file is examined completely before the row is touched, so a refused or abandoned choice
// neither puts the row into edit nor changes the photo shown.
void TfCV::PozaClick()
{
    DataSet *p = ds("tPersonal");
    if (!p->isActive() || p->isEmpty())
        return;
    const QString path = pickPicture ? pickPicture()
                                     : QFileDialog::getOpenFileName(this, QStringLiteral("Poza"), QString(),
                                                                    QStringLiteral("Imagini (*.jpg *.jpeg)"));
    if (path.isEmpty())
        return;
    if (QFileInfo(path).size() > kMaxPoza) {
        zv::ui::showMessage(QStringLiteral("Fisierele trebuie sa aiba dimensiunea mai mica de 10k!"));
        return;
    }
    const QString text = encodePhotoFile(path);
    if (text.isEmpty())
        return;  // not readable
    // The encoded text is decoded again, not the file, so the check and the picture on screen both
    // use exactly what will be stored.
    const QImage image = decodePhoto(text);
    if (image.isNull()) {
        zv::ui::showError(QStringLiteral("Fisierul nu este o imagine: ") + path);
        return;
    }
    if (!inEdit(p))
        p->edit();
    p->fieldByName(QStringLiteral("poza")).setValue(text);
    poza->setPixmap(QPixmap::fromImage(image));
}

// The edits go to `tStudii`, a dataset apart from `studii`, so the rows of `studii` have to be
// read again afterwards. Nothing happens when `studii` is not a `Query`.
void TfCV::reloadStudies()
{
    if (auto *q = qobject_cast<zv::data::Query *>(ds("studii")))
        rules::deschide(*q, rules::Deschidere::DinNouDacaEDeschis);
}

// The row is posted to `tStudii` as soon as the education dialog ends with 1. A later "Renunta"
// cancels only `tPersonal` and does not take the education change back.
void TfCV::editStudy(bool adding)
{
    DataSet *p = ds("tPersonal");
    DataSet *t = ds("tStudii");
    DataSet *rows = ds("studii");
    if (p->isEmpty() || !t->isActive())
        return;
    // The education dialog is created at first use and then kept. This window is its parent and
    // deletes it.
    if (!m_study)
        m_study = new TfStudii(&zv::core::dataSource(m_dm, QStringLiteral("sStudii")), this);
    try {
        if (adding) {
            t->append();
            // The new row is tied to the employee before the dialog opens, as the clerk has no
            // field here to choose him.
            t->fieldByName(QStringLiteral("idpers")).setValue(p->fieldByName(QStringLiteral("id")).value());
        } else {
            // The selected row belongs to `studii`, so the same `id` is sought in `tStudii` before
            // editing. If there is none, the method leaves without a reload, since nothing has
            // changed.
            if (rows->isEmpty() || !t->locate(QStringLiteral("id"), rows->fieldByName(QStringLiteral("id")).value()))
                return;
            t->edit();
        }
        if (m_study->exec() == 1)
            t->post();
        else
            t->cancel();
    } catch (const std::exception &e) {
        // An error in appending, editing or posting also ends in a cancel, so that `tStudii` is
        // not left in edit or insert for the next call.
        t->cancel();
        zv::ui::showError(QString::fromUtf8(e.what()));
    }
    reloadStudies();
}

} // namespace zv::personnel
