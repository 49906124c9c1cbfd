/*
 * Shows the list of companies and lets the clerk add, open or delete one; a successful opening
 * ends the dialog with mrOk. Each showing reads the update script and, if it loads, runs it on the
 * database before choosing the starting row. m_rows and the grid hold the same companies in the
 * same order, so a grid row number indexes m_rows, and reload refreshes both together. Keys, label
 * and buttons lead to the same four click handlers. Opening a company also installs a handler that
 * opens it again when another workstation closes its month.
 */
#include "monitor.h"

#include "companies.h"
#include "updatescript.h"

#include <lookdialog.h>
#include <asteptati.h>
#include <vextorbutton.h>
#include <dberror.h>
#include <failures.h>
#include <inputprompts.h>
#include <messageboxes.h>
#include <programgroup.h>

#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>

namespace zv::shell {

using namespace zv::controls;
using namespace zv::widgets;

namespace {

/// From now on a save refused because another workstation closed the company's month opens the
/// company again, at the month its row now holds.
void reopenWhenTheMonthCloses(Session &session, const QDomDocument &updateXml, const QList<DataModule> &modules)
{
    // The handler outlives this call and the dialog's click: it keeps its own copies of the script
    // document and the module list but only a reference to the session, which must therefore live
    // as long as the handler can be called.
    setClosedMonthHandler([&session, updateXml, modules] {
        guarded([&] {
            // The list is read afresh, so the row passed to openCompany carries the new month. If
            // the company is no longer listed, nothing is opened and no message appears.
            for (const CompanyRow &r : listCompanies(session.db)) {
                if (r.id != session.dm.firma.id)
                    continue;
                {
                    WaitScope wait;
                    openCompany(session, r, updateXml, modules);
                }
                // Shown after the inner block has ended the wait scope. The month is padded to two
                // digits: month 3 of 2012 reads 03/2012.
                zv::ui::showMessage(QStringLiteral("Firma a fost redeschisa in luna curenta: %1/%2.")
                                        .arg(r.luna, 2, 10, QLatin1Char('0'))
                                        .arg(r.anul));
                return;
            }
        });
    });
}

} // namespace

// Builds the grid and the buttons only; the companies are loaded by FormShow when the dialog is
// shown.
TfMonitor::TfMonitor(Session &session, std::function<QList<DataModule>()> modules, QWidget *parent)
    : LookDialog(parent), m_session(session), m_modules(std::move(modules))
{
    setObjectName(QStringLiteral("fMonitor"));
    setWindowTitle(QStringLiteral("Monitor Firme"));
    setFixedSize(635, 462);
    QFont f = font();
    f.setBold(true);
    f.setPixelSize(14);
    setFont(f);
    dbg = new QTableWidget(0, 5, this);
    dbg->setObjectName(QStringLiteral("dbg"));
    dbg->setHorizontalHeaderLabels({QStringLiteral("Denumire firma"), QStringLiteral("Schema lucru"), QStringLiteral("cui"),
                                    QStringLiteral("luna"), QStringLiteral("anul")});
    const int widths[] = {319, 101, 92, 42, 45};
    for (int i = 0; i < 5; ++i)
        dbg->setColumnWidth(i, widths[i]);
    dbg->setSelectionBehavior(QAbstractItemView::SelectRows);
    dbg->setSelectionMode(QAbstractItemView::SingleSelection);
    dbg->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dbg->setAlternatingRowColors(true);
    dbg->verticalHeader()->hide();
    dbg->verticalHeader()->setDefaultSectionSize(19);
    dbg->horizontalHeader()->setFixedHeight(20);
    QPalette pal = dbg->palette();
    pal.setColor(QPalette::Base, windowsColor(16569809));
    pal.setColor(QPalette::AlternateBase, windowsColor(16501188));
    dbg->setPalette(pal);
    // The filter sees key presses before the table does, so Enter, Insert and Delete reach the
    // handlers instead of the table's own key handling.
    dbg->installEventFilter(this);
    connect(dbg, &QTableWidget::cellDoubleClicked, this, [this] { j2Click(); });

    auto mk = [this](const QString &caption) {
        auto *b = new VextorButton(this);
        b->SetCaption(caption);
        b->FromColor = QColor(0x36, 0x36, 0x36);
        b->ToColor = QColor(0xC0, 0xC0, 0xC0);
        b->TubeEfect = true;
        b->XShadowDepth = b->YShadowDepth = 4;
        QFont bf(QStringLiteral("Arial"));
        bf.setBold(true);
        bf.setPixelSize(12);
        b->CaptionFont = bf;
        b->setMinimumHeight(34);
        b->setMinimumWidth(120);
        // A focused button would otherwise receive Escape first; the filter makes it close the
        // dialog from there too.
        b->installEventFilter(this);
        b->setFocusPolicy(Qt::StrongFocus);
        return b;
    };
    j1 = mk(QStringLiteral("Firma noua (INS)"));
    j2 = mk(QStringLiteral("Salarizare pentru firma selectata (ENTER)"));
    j2->setMinimumWidth(280);
    j3 = mk(QStringLiteral("Sterge firma (DEL)"));
    j4 = mk(QStringLiteral("X"));
    j4->setMinimumWidth(34);
    j4->setMaximumWidth(40);
    connect(j1, &VextorButton::clicked, this, &TfMonitor::j1Click);
    connect(j2, &VextorButton::clicked, this, &TfMonitor::j2Click);
    connect(j3, &VextorButton::clicked, this, &TfMonitor::j3Click);
    connect(j4, &VextorButton::clicked, this, &TfMonitor::j4Click);
    JvLabel1 = new QLabel(QStringLiteral("Stipra"), this);
    JvLabel1->setCursor(Qt::PointingHandCursor);
    // QLabel has no clicked signal, so eventFilter turns a mouse release on it into j2Click.
    JvLabel1->installEventFilter(this);

    auto *bottom = new QHBoxLayout;
    bottom->addWidget(JvLabel1);
    bottom->addWidget(j1);
    bottom->addWidget(j2);
    bottom->addWidget(j3);
    bottom->addWidget(j4);
    auto *l = new QVBoxLayout(this);
    l->addWidget(dbg, 1);
    l->addLayout(bottom);
}

// Gives -1 only when there are no companies. A table without a current row reports -1 itself,
// which is raised to 0, so with three companies and no selection the first one is used.
int TfMonitor::currentRow() const
{
    return m_rows.isEmpty() ? -1 : std::max(0, dbg->currentRow());
}

// An index outside m_rows is ignored and leaves the selection as it was.
void TfMonitor::setCurrentRow(int row)
{
    if (row >= 0 && row < m_rows.size())
        dbg->selectRow(row);
}

// Rebuilds m_rows and the grid together and selects the company whose id is keepId. With ids 4, 9
// and 12 and keepId 9, row 1 is selected; an id not in the list selects row 0.
void TfMonitor::reload(qint64 keepId)
{
    m_rows = listCompanies(m_session.db);
    dbg->setRowCount(int(m_rows.size()));
    int keep = 0;
    for (int i = 0; i < m_rows.size(); ++i) {
        const CompanyRow &c = m_rows[i];
        const QStringList cells{c.numefirma, c.nume, c.cui, QString::number(c.luna), QString::number(c.anul)};
        for (int k = 0; k < 5; ++k) {
            auto *item = new QTableWidgetItem(cells[k]);
            item->setTextAlignment(k == 0 ? Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter) : Qt::Alignment(Qt::AlignCenter));
            // The table takes ownership of the item and deletes the one it replaces, so repeated
            // reloads don't pile up items.
            dbg->setItem(i, k, item);
        }
        if (c.id == keepId)
            keep = i;
    }
    if (!m_rows.isEmpty())
        dbg->selectRow(keep);
}

void TfMonitor::showEvent(QShowEvent *e)
{
    LookDialog::showEvent(e);
    FormShow();
}

// Runs on every show event, so the list, the scripts and the options are processed again each time
// the dialog appears.
void TfMonitor::FormShow()
{
    QString error;
    const auto doc = loadScriptFile(m_session.updateXmlPath(), &error);
    // Loaded before the scripts because runMainScripts is given the first company's nume, or an
    // empty string when there is none. It also fills the grid when the script file can't be read.
    reload();
    if (!doc) {
        zv::ui::showError(error);
    } else {
        runMainScripts(m_session.db, *doc, m_rows.isEmpty() ? QString() : m_rows.first().nume);
        // Read again so that the grid shows whatever the scripts changed in the company rows.
        reload();
    }
    const CompanyOptions options = readCompanyOptions(m_session.appIniPath());
    // Must follow the last reload, which moves the selection itself.
    setCurrentRow(initialRow(m_rows, options));
    m_session.dm.tolvina = options.tolvina;
    m_session.dm.gablen = options.gablen;
    m_session.dm.vistrel = options.vistrel;
    dbg->setFocus();
}

void TfMonitor::j1Click()
{
    if (zv::ui::messageDlg(QStringLiteral("Doriti sa adaugati o firma noua?"), zv::ui::MsgType::Warning,
                           zv::ui::Yes | zv::ui::No) != zv::ui::Answer::Yes)
        return;
    // The new company's name: a blank one is refused and asked again.
    QString name;
    // Left only with a name of 1 to 50 characters or by cancelling. The length is checked after
    // simplified() has trimmed the ends and collapsed inner spaces, so "  Alfa   SRL " counts as
    // "Alfa SRL", 8 characters.
    for (;;) {
        const std::optional<QString> typed =
            zv::ui::inputQuery(QStringLiteral("Firma noua"), QStringLiteral("Denumirea firmei:"), QString());
        if (!typed)
            return;
        name = typed->simplified();
        if (name.isEmpty())
            zv::ui::showMessage(QStringLiteral("Scrieti denumirea firmei: o firma fara denumire nu se poate adauga."));
        else if (name.size() > 50)
            zv::ui::showMessage(QStringLiteral("Denumirea firmei are cel mult 50 de caractere."));
        else
            break;
    }
    // Its first working month, in which the clerk starts the company's pay.
    std::pair<int, int> start;
    // Repeats until parseStartMonth accepts the text. Cancelling here drops the name as well, as
    // nothing has been written to the database yet.
    for (;;) {
        const std::optional<QString> typed = zv::ui::inputQuery(
            QStringLiteral("Firma noua"), QStringLiteral("Luna si anul de inceput (ll.aaaa):"), QStringLiteral("01.2012"));
        if (!typed)
            return;
        if (const auto month = parseStartMonth(*typed)) {
            start = *month;
            break;
        }
        zv::ui::showMessage(QStringLiteral("Scrieti luna si anul de inceput ca ll.aaaa (de exemplu 11.2012), intre 01.%1 si 12.%2.")
                                .arg(kFirstCompanyYear)
                                .arg(kLastCompanyYear));
    }
    // Stays 0 when the creation fails; the reload below then falls back to the first row unless a
    // company has that id.
    qint64 id = 0;
    {
        WaitScope wait;
        try {
            id = createCompany(m_session.db, m_session.settings, name, start.first, start.second).id;
        } catch (const zv::db::DbError &e) {
            zv::ui::showError(e.message());
        }
    }
    reload(id);
    dbg->setFocus();
}

// True means the opening may go on: at once for an ordinary user, and for a superuser only after a
// Yes to the warning.
bool TfMonitor::confirmServerAdministrator(zv::db::PgConnection &db)
{
    bool superuser = false;
    try {
        superuser = zv::schema::isSuperuser(db);
    } catch (const zv::db::DbError &) {
        return true; // the opening says what the server answers
    }
    if (!superuser)
        return true;
    return zv::ui::messageDlg(superuserWarning(db.settings().user), zv::ui::MsgType::Warning, zv::ui::Yes | zv::ui::No)
        == zv::ui::Answer::Yes;
}

QString TfMonitor::superuserWarning(const QString &user)
{
    return QStringLiteral("Sunteti conectat ca administratorul serverului de baze de date (%1).\n"
                          "Lucrul in firme cu acest utilizator este periculos: orice cod pus in baza de date de un "
                          "utilizator al programului ar rula cu drepturile administratorului serverului si ar putea "
                          "rula programe pe server.\n"
                          "Creati un administrator al programului (Utilizatori) si lucrati cu acesta.\n\n"
                          "Deschideti totusi firma?")
        .arg(user);
}

// Opens the selected company and closes the dialog only if that succeeds; after a failure the list
// stays up for another choice.
void TfMonitor::j2Click()
{
    const CompanyOptions options = readCompanyOptions(m_session.appIniPath());
    const int row = currentRow();
    // Saved before the checks and the opening, so the choice is remembered even if the opening is
    // declined or fails. An empty list stores an empty string.
    if (options.rememberLast)
        writeLastCompany(m_session.appIniPath(), row < 0 ? QString() : QString::number(m_rows[row].id));
    if (row < 0) {
        zv::ui::showMessage(QStringLiteral("Nu exista nici o firma!!!\nApasati tasta <<INSERT>> pentru a adauga o firma!!!"));
        return;
    }
    if (!confirmServerAdministrator(m_session.db))
        return;
    // Carries the result out of the block, so that done() runs after the wait scope has ended.
    bool opened = false;
    {
        WaitScope wait;
        QString error;
        const auto doc = loadScriptFile(m_session.updateXmlPath(), &error);
        if (!doc) {
            // The wait scope lasts until the block is left, so the window is closed by hand before
            // the error box comes up. The catch branches below do the same.
            fAsteptati()->close();
            zv::ui::showError(error);
            return;
        }
        try {
            // The module list comes from a callback asked at each opening; without a callback it
            // is empty.
            const QList<DataModule> modules = m_modules ? m_modules() : QList<DataModule>{};
            openCompany(m_session, m_rows[row], *doc, modules);
            opened = true;
            // Reached only when openCompany has not thrown, so a failed opening leaves the
            // previously set handler in place.
            reopenWhenTheMonthCloses(m_session, *doc, modules);
        } catch (const UpgradeError &) {
            // the step's message has been shown; the dialog stays open
        } catch (const SubstitutionError &e) {
            fAsteptati()->close();
            zv::ui::showError(e.message);
        } catch (const zv::db::DbError &e) {
            fAsteptati()->close();
            zv::ui::showError(e.message());
        } catch (const std::exception &e) {
            fAsteptati()->close();
            zv::ui::showError(QString::fromUtf8(e.what()));
        }
    }
    if (opened)
        done(mrOk);
}

void TfMonitor::j3Click()
{
    // The flag works as a restriction: when it is true, deleting is refused.
    if (m_session.dm.dreptSalarizare) {
        zv::ui::showMessage(QStringLiteral("Nu aveti drepturi pentru a accesa aceasta prelucrare !"));
        return;
    }
    const int row = currentRow();
    if (row < 0) {
        dbg->setFocus();
        return;
    }
    // A copy, so both questions and the deletion refer to the same company whatever happens to
    // m_rows while the dialogs are open.
    const CompanyRow c = m_rows[row];
    // Twice, naming the company (a warning's Yes/No answers No to Enter): its data go for good.
    if (zv::ui::messageDlg(deleteQuestion(c), zv::ui::MsgType::Warning, zv::ui::Yes | zv::ui::No) != zv::ui::Answer::Yes
        || zv::ui::messageDlg(deleteConfirmation(c), zv::ui::MsgType::Warning, zv::ui::Yes | zv::ui::No)
            != zv::ui::Answer::Yes)
        return;
    try {
        deleteCompany(m_session.db, c);
    } catch (const zv::db::DbError &e) {
        zv::ui::showError(e.message());
    } catch (const std::exception &e) {
        zv::ui::showError(QString::fromUtf8(e.what()));
    }
    // Runs after a failed deletion too, so the grid shows what the database really holds.
    reload();
    dbg->setFocus();
}

void TfMonitor::j4Click() { done(mrCancel); }

namespace {
// Names the company for the delete questions: numefirma " Alfa " with nume "f1" gives 'Alfa' (f1),
// and a blank numefirma gives 'f1'. Both values go into one arg() call, so a "%2" inside a
// company's name is not taken for a placeholder.
QString companyNamed(const CompanyRow &c)
{
    const QString name = c.numefirma.trimmed();
    return name.isEmpty() ? QStringLiteral("'%1'").arg(c.nume) : QStringLiteral("'%1' (%2)").arg(name, c.nume);
}
} // namespace

QString TfMonitor::deleteQuestion(const CompanyRow &c)
{
    return QStringLiteral("Doriti sa stergeti firma %1?").arg(companyNamed(c));
}

QString TfMonitor::deleteConfirmation(const CompanyRow &c)
{
    return QStringLiteral("Toate datele firmei %1 vor fi sterse definitiv. Sigur stergeti firma?").arg(companyNamed(c));
}

// Returning true consumes the event. Escape closes from any watched widget, while Insert, Delete
// and Enter act only when the grid has the focus, so on a button they keep their usual handling.
bool TfMonitor::eventFilter(QObject *o, QEvent *e)
{
    if (o == JvLabel1 && e->type() == QEvent::MouseButtonRelease) {
        j2Click();
        return true;
    }
    if (e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(e)->key();
        if (key == Qt::Key_Escape) {
            j4Click();
            return true;
        }
        if (o == dbg) {
            switch (key) {
            case Qt::Key_Insert: j1Click(); return true;
            case Qt::Key_Delete: j3Click(); return true;
            case Qt::Key_Return:
            case Qt::Key_Enter: j2Click(); return true;
            default: break;
            }
        }
    }
    return LookDialog::eventFilter(o, e);
}

// Catches an Escape that arrives at the dialog itself instead of a watched child, so that this way
// out also ends with mrCancel.
void TfMonitor::keyPressEvent(QKeyEvent *e)
{
    if (e->key() == Qt::Key_Escape) {
        j4Click();
        return;
    }
    LookDialog::keyPressEvent(e);
}

} // namespace zv::shell
