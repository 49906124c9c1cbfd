/*
 * Lets the user pick an occupation from `tCor` and copies it into the employee being edited in
 * `tPersonal`. `j1Click` writes the code through `scrieCod`; `j2Click` also writes the job title
 * and adds it to `tFunctii` when it is new. Neither posts `tPersonal`, so saving or cancelling the
 * employee stays with the caller. `JvXPButton2Click` reloads the whole list from a file in the
 * program folder, with `tCor` closed during the load and reopened on the way out.
 */
#include "tfcatacor.h"

#include <reported.h>

#include <occupations.h>

#include <asteptati.h>
#include <deschiderepersonal.h>
#include <lookup.h>
#include <vextorgrid.h>

#include <dataset.h>
#include <datasetmodel.h>
#include <messageboxes.h>

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <optional>

namespace zv::personnel {

using zv::data::DataSet;
using zv::data::DataSetState;

namespace {

// Insert counts too, so a code can be picked for an employee who has not been saved yet.
bool editing(const DataSet &ds)
{
    return ds.state() == DataSetState::Edit || ds.state() == DataSetState::Insert;
}

} // namespace

TfCataCor::TfCataCor(QObject &dataModule, QWidget *parent)
    : LookDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), m_dm(dataModule)
{
    setObjectName(QStringLiteral("fCataCor"));
    setWindowTitle(QStringLiteral("Cauta Cor"));
    resize(640, 460);
    auto *layout = new QVBoxLayout(this);
    dbg = new VextorGrid(this);
    dbg->setObjectName(QStringLiteral("dbg"));
    dbg->setDataSource(&zv::core::dataSource(dataModule, QStringLiteral("sCor")));
    dbg->dataModel()->setColumns({QStringLiteral("cod"), QStringLiteral("denumire")});
    dbg->setSelectionBehavior(QAbstractItemView::SelectRows);
    dbg->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dbg->installEventFilter(this);
    layout->addWidget(dbg, 1);
    auto *buttons = new QHBoxLayout();
    j1 = new QPushButton(QStringLiteral("&Adauga cor"), this);
    j1->setObjectName(QStringLiteral("j1"));
    j2 = new QPushButton(QStringLiteral("Adauga cor si &functie"), this);
    j2->setObjectName(QStringLiteral("j2"));
    JvXPButton2 = new QPushButton(QStringLiteral("Actualizeaza nomenclator COR"), this);
    JvXPButton2->setObjectName(QStringLiteral("JvXPButton2"));
    JvXPButton1 = new QPushButton(QStringLiteral("A&nuleaza"), this);
    JvXPButton1->setObjectName(QStringLiteral("JvXPButton1"));
    // Keeps Enter from pressing one of the buttons; in the list it is handled by `eventFilter` as
    // a choice of the current row.
    for (QPushButton *b : {j1, j2, JvXPButton2, JvXPButton1}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    layout->addLayout(buttons);
    progres = new QProgressBar(this);
    progres->setObjectName(QStringLiteral("progres"));
    progres->setTextVisible(false);
    progres->setValue(0);
    layout->addWidget(progres);
    connect(j1, &QPushButton::clicked, this, [this] { zv::core::reported([this] { j1Click(); }); });
    connect(j2, &QPushButton::clicked, this, [this] { zv::core::reported([this] { j2Click(); }); });
    connect(JvXPButton2, &QPushButton::clicked, this, [this] { zv::core::reported([this] { JvXPButton2Click(); }); });
    connect(JvXPButton1, &QPushButton::clicked, this, [this] { done(mrCancel); });
}

void TfCataCor::showEvent(QShowEvent *event)
{
    LookDialog::showEvent(event);
    // `tCor` is opened only if closed, so showing the window again doesn't read the list once
    // more.
    zv::core::reported([this] {
        rules::deschide(zv::core::dataSet(m_dm, QStringLiteral("tCor")), rules::Deschidere::DacaEInchis);
    });
    dbg->setFocus();
}

// Returns false and writes nothing unless there is an occupation in front and the employee is in
// Edit or Insert. `j2Click` relies on this result before it touches the job title.
bool TfCataCor::scrieCod()
{
    const DataSet &cor = zv::core::dataSet(m_dm, QStringLiteral("tCor"));
    DataSet &p = zv::core::dataSet(m_dm, QStringLiteral("tPersonal"));
    if (!cor.isActive() || cor.isEmpty() || !p.isActive() || !editing(p))
        return false;
    p[QStringLiteral("cor")].setValue(cor[QStringLiteral("cod")].asString());
    return true;
}

void TfCataCor::j1Click()
{
    scrieCod();
    done(mrOk);
}

void TfCataCor::j2Click()
{
    if (scrieCod()) {
        const DataSet &cor = zv::core::dataSet(m_dm, QStringLiteral("tCor"));
        DataSet &p = zv::core::dataSet(m_dm, QStringLiteral("tPersonal"));
        DataSet &functii = zv::core::dataSet(m_dm, QStringLiteral("tFunctii"));
        const QString name = functieDinCor(cor[QStringLiteral("denumire")].asString());
        p[QStringLiteral("functia")].setValue(name);
        rules::deschide(functii, rules::Deschidere::DacaEInchis);
        // The search ignores letter case, so a title already in the table under other capitals
        // doesn't get a second row.
        if (!functii.locate(QStringLiteral("denumire"), name, zv::data::LocateOption::CaseInsensitive)) {
            functii.append();
            functii[QStringLiteral("denumire")].setValue(name);
            functii.post();
            // The id is taken before the refresh, since re-reading the table may change the row in
            // front. The `locate` after it brings the new title back in front.
            const QVariant id = functii[QStringLiteral("id")].value();
            functii.refresh();
            functii.locate(QStringLiteral("id"), id);
            p[QStringLiteral("id_functie")].setValue(id);
        }
    }
    done(mrOk);
}

void TfCataCor::JvXPButton2Click()
{
    if (zv::ui::messageDlg(QStringLiteral("Doriti sa incarcati nomenclatorul COR?"), zv::ui::MsgType::Warning,
                           zv::ui::Yes | zv::ui::No)
        != zv::ui::Answer::Yes)
        return;
    DataSet &cor = zv::core::dataSet(m_dm, QStringLiteral("tCor"));
    struct Reread {
        // The destructor resets the bar and reopens `tCor` on every way out, be it a missing file,
        // no connection, an SQL error or an exception. The reopening goes through `reported`
        // because an exception that leaves a destructor ends the program.
        DataSet &cor;
        QProgressBar *bar;
        ~Reread()
        {
            bar->setValue(0);
            zv::core::reported([this] { rules::deschide(cor, rules::Deschidere::DinNou); });
        }
    } reread{cor, progres};
    // Declared after `reread`, so on leaving it is destroyed first. The optional allows ending the
    // wait earlier with `reset`, which is done before a message box is shown.
    std::optional<zv::controls::WaitScope> wait(std::in_place);
    const QString path = QDir(programFolder).filePath(QStringLiteral("Data/cor.sql"));
    if (!QFileInfo::exists(path)) {
        wait.reset();
        zv::ui::showMessage(QStringLiteral("Nu gasesc fisierul!"));
        return;
    }
    const QStringList lines = liniiFisierCor(path);
    // At least 1, because a `QProgressBar` whose minimum and maximum are both 0 turns into a busy
    // indicator. An empty file thus gives a range of 0 to 1.
    progres->setMaximum(std::max<int>(1, int(lines.size())));
    progres->setValue(0);
    zv::db::PgConnection *db = cor.connection();
    if (!db)
        return;
    // The connection is taken from the dataset before it is closed, and the load then runs on that
    // connection directly.
    cor.close();
    // Events are processed so that the bar repaints during the load. User input is held back,
    // otherwise a click could start a second load or close the window in the middle of this one.
    const RezultatCor r = reincarcaCor(*db, lines, [this](int done) {
        progres->setValue(done);
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    });
    wait.reset();
    if (!r.reusit)
        zv::ui::showError(QStringLiteral("Eroare in SQL"));
}

bool TfCataCor::eventFilter(QObject *watched, QEvent *event)
{
    // The filter sees the keys before the grid does. Enter acts like `j1`, and Esc closes with
    // `mrCancel`, leaving the employee's code as it was.
    if (watched == dbg && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            zv::core::reported([this] { j1Click(); });
            return true;
        }
        if (key == Qt::Key_Escape) {
            done(mrCancel);
            return true;
        }
    }
    return LookDialog::eventFilter(watched, event);
}

} // namespace zv::personnel
