/*
 * Lets the user pick a dBase file, match its fields to target columns in seventeen slots and run
 * one of two imports over them. Showing the dialog or choosing a file leads to Deschide, which
 * opens the table, fills the lists and then restores the saved positions; the mapping panel is
 * visible only when that succeeds. The two import buttons read the ticked slots, run the import
 * and save the mapping afterwards. Slots are numbered from 1 while the widget arrays count from 0,
 * and the open table in m_table is shared by Deschide, both imports and done, which closes it.
 */
#include "tfpreluaredateexterne.h"

#include <preluareexterna.h>

#include <atentie.h>
#include <inifile.h>
#include <udm.h>

#include <messageboxes.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace zv::imports {

namespace {

QString slotName(const char *stem, int n)
{
    return QString::fromLatin1(stem) + QString::number(n);
}

void fill(QComboBox *box, const QStringList &items)
{
    box->clear();
    box->addItems(items);
}

// A saved position that no longer fits the list becomes -1, which is no selection: position 12 in
// a list of 10 fields selects nothing instead of a wrong entry.
void select(QComboBox *box, int position)
{
    box->setCurrentIndex(position >= 0 && position < box->count() ? position : -1);
}

// The cursor is restored in the destructor, so an import that throws does not leave the wait
// cursor on.
struct WaitCursor {
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};

} // namespace

TfPreluareDateExterne::TfPreluareDateExterne(Tdm &dm, QString appIni, QWidget *parent)
    : QDialog(parent), m_dm(dm), m_appIni(std::move(appIni))
{
    setObjectName(QStringLiteral("fPreluareDateExterne"));
    setWindowTitle(QStringLiteral("Preluare date"));
    resize(642, 555);
    QFont bold = font();
    bold.setBold(true);
    setFont(bold);
    // getOpenFileName returns an empty string on Cancel; it is turned into nullopt so that the
    // caller can tell a cancelled choice from a path.
    chooseFile = [](QWidget *owner) -> std::optional<QString> {
        const QString f = QFileDialog::getOpenFileName(owner, QString(), QDir::homePath(), QStringLiteral("Fisiere dBase (*.dbf *.DBF *.Dbf)"));
        if (f.isEmpty())
            return std::nullopt;
        return f;
    };

    auto *layout = new QVBoxLayout(this);
    auto *pathRow = new QHBoxLayout;
    pathRow->addWidget(new QLabel(QStringLiteral("Se preia din"), this));
    Cale = new QLineEdit(this);
    Cale->setObjectName(QStringLiteral("Cale"));
    // The path can be changed only through the "..." button, so the text and the opened table
    // change together.
    Cale->setEnabled(false);
    pathRow->addWidget(Cale, 1);
    JvXPButton1 = new QPushButton(QStringLiteral("..."), this);
    JvXPButton1->setObjectName(QStringLiteral("JvXPButton1"));
    pathRow->addWidget(JvXPButton1);
    layout->addLayout(pathRow);

    panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("panel"));
    auto *grid = new QGridLayout(panel);
    grid->setVerticalSpacing(1);
    grid->setContentsMargins(0, 0, 0, 0);
    ComboBox4 = new QComboBox(panel);
    ComboBox4->setObjectName(QStringLiteral("ComboBox4"));
    ComboBox4->addItems({QStringLiteral("marca"), QStringLiteral("cnp")});
    ComboBox1 = new QComboBox(panel);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    grid->addWidget(new QLabel(QStringLiteral("Campul de legatura in salarizare"), panel), 0, 0);
    grid->addWidget(new QLabel(QStringLiteral("Campul de legatura"), panel), 0, 1);
    grid->addWidget(ComboBox4, 1, 0);
    grid->addWidget(ComboBox1, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("Se preia in:"), panel), 2, 0);
    grid->addWidget(new QLabel(QStringLiteral("Campul preluat:"), panel), 2, 1);
    int row = 3;
    // The slots fall into four groups by target: 1 to 8 pay columns, 9 and 10 personnel columns,
    // 11 to 15 contract persons, 16 and 17 contract amounts. Object names restart in each name
    // family: k = 12 gives cbc2, ComboBoxD2 and ComboBoxC2, and k = 17 gives cbsc2, ComboBoxSD2
    // and ComboBoxSC2.
    for (int k = 1; k <= 17; ++k) {
        QString sw, src, tgt;
        if (k <= 10) {
            sw = slotName("cb", k), src = slotName("ComboBoxI", k), tgt = slotName("ComboBoxS", k);
        } else if (k <= 15) {
            sw = slotName("cbc", k - 10), src = slotName("ComboBoxD", k - 10), tgt = slotName("ComboBoxC", k - 10);
        } else {
            sw = slotName("cbsc", k - 15), src = slotName("ComboBoxSD", k - 15), tgt = slotName("ComboBoxSC", k - 15);
        }
        // The first import button closes the block of slots 1 to 10. Those take rows 3 to 12, so
        // the button gets row 13, both headings share row 14 (only the second one advances the
        // row) and slot 11 starts at row 15.
        if (k == 11) {
            JvXPButton2 = new QPushButton(QStringLiteral("Preluare date"), panel);
            JvXPButton2->setObjectName(QStringLiteral("JvXPButton2"));
            grid->addWidget(JvXPButton2, row++, 0, 1, 3);
            grid->addWidget(new QLabel(QStringLiteral("Se preia in:"), panel), row, 0);
            grid->addWidget(new QLabel(QStringLiteral("Campul preluat:"), panel), row++, 1);
        }
        auto *target = new QComboBox(panel);
        target->setObjectName(tgt);
        auto *source = new QComboBox(panel);
        source->setObjectName(src);
        auto *check = new QCheckBox(panel);
        check->setObjectName(sw);
        if (k == 9 || k == 10) {
            target->setStyleSheet(QStringLiteral("color: red"));
            source->setStyleSheet(QStringLiteral("color: red"));
        } else if (k >= 16) {
            target->setStyleSheet(QStringLiteral("color: green"));
            source->setStyleSheet(QStringLiteral("color: green"));
        }
        // The three arrays must be filled before enableSlot(k) runs below, because it reads all of
        // them.
        targets[size_t(k - 1)] = target;
        sources[size_t(k - 1)] = source;
        switches[size_t(k - 1)] = check;
        grid->addWidget(target, row, 0);
        grid->addWidget(source, row, 1);
        grid->addWidget(check, row++, 2);
        // These lists do not depend on the open company, so they are filled once; the targets of
        // slots 1 to 8 are filled by Deschide from the company's pay columns.
        if (k == 9 || k == 10)
            fill(target, personnelImportColumns());
        else if (k >= 11 && k <= 15)
            fill(target, contractPersonColumns());
        else if (k >= 16)
            fill(target, contractAmountColumns());
        connect(check, &QCheckBox::toggled, this, [this, k] { enableSlot(k); });
        // A new check box is unticked and has sent no signal yet, so the first call disables both
        // lists of the slot.
        enableSlot(k);
    }
    JvXPButton3 = new QPushButton(QStringLiteral("Preluare date conventii dda"), panel);
    JvXPButton3->setObjectName(QStringLiteral("JvXPButton3"));
    grid->addWidget(JvXPButton3, row++, 0, 1, 3);
    layout->addWidget(panel, 1);
    panel->hide();

    auto *bottom = new QHBoxLayout;
    pb1 = new QProgressBar(this);
    pb1->setObjectName(QStringLiteral("pb1"));
    pb1->hide();
    bottom->addWidget(pb1, 1);
    bottom->addStretch();
    j4 = new QPushButton(QStringLiteral("Inchide"), this);
    j4->setObjectName(QStringLiteral("j4"));
    bottom->addWidget(j4);
    layout->addLayout(bottom);

    // A cancelled choice leaves the current path, table and mapping as they were. The path is put
    // in Cale before Deschide runs because its error message quotes that text.
    connect(JvXPButton1, &QPushButton::clicked, this, [this] {
        const std::optional<QString> f = chooseFile ? chooseFile(this) : std::nullopt;
        if (!f)
            return;
        Cale->setText(*f);
        panel->setVisible(Deschide(*f));
    });
    connect(JvXPButton2, &QPushButton::clicked, this, [this] { JvXPButton2Click(); });
    connect(JvXPButton3, &QPushButton::clicked, this, [this] { JvXPButton3Click(); });
    connect(j4, &QPushButton::clicked, this, &QDialog::reject);
}

TfPreluareDateExterne::~TfPreluareDateExterne() = default;

// The slot number runs from 1 to 17; slot 1 is element 0 of each array.
void TfPreluareDateExterne::enableSlot(int slot)
{
    const bool on = switches[size_t(slot - 1)]->isChecked();
    targets[size_t(slot - 1)]->setEnabled(on);
    sources[size_t(slot - 1)]->setEnabled(on);
}

// Works in a fixed order: open the table, fill the lists, select the saved positions, then set the
// switches. Filling clears a list and its selection, so the positions have to be restored after
// it.
bool TfPreluareDateExterne::Deschide(const QString &path)
{
    // The previous table is dropped first, so after a failed opening m_table is empty and both
    // import buttons do nothing.
    m_table.reset();
    try {
        const std::optional<SourcePath> split = splitSourcePath(path);
        // A path that cannot be split goes through the same handler as a file that cannot be
        // opened, so the user gets one message for both.
        if (!split)
            throw std::runtime_error("no .dbf");
        QString file = split->folder.isEmpty() ? split->file : QDir(split->folder).filePath(split->file);
        m_table = zv::dbase::DbfFile::open(file, true);
        m_table->setFallbackCodePage("IBM852");
    } catch (const std::exception &) {
        m_table.reset();
        zv::ui::showMessage(Cale->text() + QStringLiteral(" nu se poate deschide!"));
        return false;
    }
    QStringList fields;
    for (const zv::dbase::DbfField &f : m_table->fields())
        fields << f.name;
    fill(ComboBox1, fields);
    // Every source list holds the same fields in file order. The mapping stores positions and not
    // names, so a saved 3 means the fourth field of whichever file is open.
    for (QComboBox *s : sources)
        fill(s, fields);
    QStringList payColumns;
    // With no open company, or when its columns cannot be read, the targets of slots 1 to 8 stay
    // empty and their saved positions become no selection; the file can still be mapped for the
    // other slots.
    try {
        if (std::optional<zv::core::Company> c = m_dm.company())
            payColumns = payImportColumns(*c);
    } catch (const std::exception &) {
    }
    for (int k = 0; k < 8; ++k)
        fill(targets[size_t(k)], payColumns);

    const RestoredMapping restored = readImportMapping(IniFile(m_appIni));
    const ImportMapping &m = restored.mapping;
    select(ComboBox1, m.link);
    for (int k = 0; k < 17; ++k) {
        select(sources[size_t(k)], m.source[size_t(k)]);
        select(targets[size_t(k)], m.target[size_t(k)]);
    }
    // On a mapping error the switches are left untouched, and the false result keeps the panel
    // hidden.
    if (!restored.error.isEmpty()) {
        zv::ui::showError(restored.error);
        return false;
    }
    for (int k = 0; k < 17; ++k) {
        switches[size_t(k)]->setChecked(m.on[size_t(k)]);
        // setChecked sends toggled only when the state changes, so the lists are brought into step
        // explicitly for switches that already had the restored value.
        enableSlot(k + 1);
    }
    return true;
}

// The panel stays hidden until the remembered file has been opened; with no CalePreluare entry the
// path is zovirav.dbf in the home folder.
void TfPreluareDateExterne::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    panel->hide();
    Cale->setText(IniFile(m_appIni).readString(QStringLiteral("Configurari"), QStringLiteral("CalePreluare"),
                                               QDir::home().filePath(QStringLiteral("zovirav.dbf"))));
    panel->setVisible(Deschide(Cale->text()));
}

// Accepting, rejecting and Esc all come through here, so the source file is released whenever the
// dialog closes; the next showing opens it again.
void TfPreluareDateExterne::done(int result)
{
    m_table.reset();
    QDialog::done(result);
}

namespace {

// Takes the mapping as list positions, with -1 for a list that has no selection, which is the form
// Deschide restores.
ImportMapping mappingOf(const TfPreluareDateExterne &f)
{
    ImportMapping m;
    m.link = f.ComboBox1->currentIndex();
    for (int k = 0; k < 17; ++k) {
        m.source[size_t(k)] = f.sources[size_t(k)]->currentIndex();
        m.target[size_t(k)] = f.targets[size_t(k)]->currentIndex();
        m.on[size_t(k)] = f.switches[size_t(k)]->isChecked();
    }
    return m;
}

// Both bounds are slot numbers and are included. Only ticked slots are returned, by field name and
// not by position: with slots 1 and 3 ticked, the range 1 to 8 gives two entries.
QList<ImportSlot> slotsOf(const TfPreluareDateExterne &f, int from, int to)
{
    QList<ImportSlot> mapped;
    for (int k = from; k <= to; ++k)
        if (f.switches[size_t(k - 1)]->isChecked())
            mapped << ImportSlot{f.sources[size_t(k - 1)]->currentText(), f.targets[size_t(k - 1)]->currentText()};
    return mapped;
}

// A failed save is shown and not thrown, because the import itself is already done and its report
// must still follow.
void saveIni(IniFile &ini)
{
    QString error;
    if (!ini.save(&error))
        zv::ui::showError(QStringLiteral("Setarile nu s-au putut salva in %1: %2").arg(ini.path(), error));
}

} // namespace

// Imports slots 1 to 8 as pay columns and 9 and 10 as personnel fields, matching records through
// the two link lists. An exception from any step ends in one error box, and the steps after it are
// skipped.
void TfPreluareDateExterne::JvXPButton2Click()
{
    if (!m_table || !zv::core::atentie(QStringLiteral("Doriti preluarea datelor?")))
        return;
    try {
        std::optional<zv::core::Company> company = m_dm.company();
        if (!company)
            throw std::runtime_error("Nu este deschisa nicio firma.");
        PayImportOutcome outcome;
        {
            // The inner block ends the wait cursor before any message box is shown.
            WaitCursor wait;
            outcome = importIntoPayRows(*company, *m_table, ComboBox1->currentText(), ComboBox4->currentText(), slotsOf(*this, 1, 8),
                                        slotsOf(*this, 9, 10));
        }
        rules::deschideDatelePreluate(m_dm, rules::DatePreluate::Salarizare);
        // The path and the mapping are written only after the import went through, so a failed run
        // leaves the saved ones unchanged.
        IniFile ini(m_appIni);
        writePayMapping(ini, Cale->text(), mappingOf(*this));
        saveIni(ini);
        QString text = QStringLiteral("Au fost preluate %1 din %2 inregistrari.").arg(outcome.written).arg(outcome.records);
        // The joined list is inserted last, so a percent sign inside it cannot be taken for a
        // place marker.
        if (!outcome.unmatched.isEmpty())
            text += QStringLiteral("\nNu s-a gasit persoana pentru %1 inregistrari: %2.")
                        .arg(outcome.unmatched.size())
                        .arg(outcome.unmatched.join(QStringLiteral(", ")));
        if (!outcome.withoutPayRow.isEmpty())
            text += QStringLiteral("\nPersoana nu are salarizare in luna de lucru pentru %1 inregistrari: %2.")
                        .arg(outcome.withoutPayRow.size())
                        .arg(outcome.withoutPayRow.join(QStringLiteral(", ")));
        zv::ui::showMessage(text);
    } catch (const std::exception &e) {
        zv::ui::showError(QString::fromUtf8(e.what()));
    }
}

// Follows the same steps as the pay import with slots 11 to 15 and 16 to 17, but uses neither link
// list and shows no message on success.
void TfPreluareDateExterne::JvXPButton3Click()
{
    if (!m_table || !zv::core::atentie(QStringLiteral("Doriti preluarea datelor despre cc si dda?")))
        return;
    try {
        std::optional<zv::core::Company> company = m_dm.company();
        if (!company)
            throw std::runtime_error("Nu este deschisa nicio firma.");
        {
            WaitCursor wait;
            importContracts(*company, *m_table, slotsOf(*this, 11, 15), slotsOf(*this, 16, 17));
        }
        rules::deschideDatelePreluate(m_dm, rules::DatePreluate::Contracte);
        IniFile ini(m_appIni);
        writeContractMapping(ini, mappingOf(*this));
        saveIni(ini);
    } catch (const std::exception &e) {
        zv::ui::showError(QString::fromUtf8(e.what()));
    }
}

} // namespace zv::imports
