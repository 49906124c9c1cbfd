/*
 * Shows a list of checkable export columns and four option boxes, both read from an ini catalogue.
 * Each showing rebuilds the list through FormShow, and each closing passes through done, which
 * writes all marks back before the dialog ends. The list lines and cheiCampuri are filled
 * together, so a line's index gives the ini key its mark belongs to. Result 1 means confirmed and
 * 2 means given up, but the marks are saved in both cases.
 */
#include "tfselcampuri.h"

#include <inifile.h>
#include <messageboxes.h>

#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace zv::imports {

namespace {
const QString kValori = QStringLiteral("Valori");
// The order must match CheckBox1 to CheckBox4, because reading and writing pair them by index.
const char *const kOptiuni[] = {"plecati", "sporuri", "retineri", "cont"};
} // namespace

Tfselcampuri::Tfselcampuri(QString iniPath, QWidget *parent) : QDialog(parent), m_iniPath(std::move(iniPath))
{
    setObjectName(QStringLiteral("fselcampuri"));
    setWindowTitle(QStringLiteral("Selectie campuri"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(420, 560);
    auto *layout = new QVBoxLayout(this);
    jclb = new QListWidget(this);
    jclb->setObjectName(QStringLiteral("jclb"));
    // The list normally has the focus and gets the keys first, so Enter, Esc, '*' and '-' are
    // caught in eventFilter.
    jclb->installEventFilter(this);
    layout->addWidget(jclb, 1);
    auto *label = new QLabel(QStringLiteral("(* / - ) selectare / deselectare totala"), this);
    label->setObjectName(QStringLiteral("Label1"));
    layout->addWidget(label);
    CheckBox1 = new QCheckBox(QStringLiteral("salveaza si plecatii"), this);
    CheckBox2 = new QCheckBox(QStringLiteral("salveaza sporuri"), this);
    CheckBox3 = new QCheckBox(QStringLiteral("salveaza si retineri"), this);
    CheckBox4 = new QCheckBox(QStringLiteral("salveaza si contul bancar"), this);
    int i = 1;
    for (QCheckBox *b : {CheckBox1, CheckBox2, CheckBox3, CheckBox4}) {
        b->setObjectName(QStringLiteral("CheckBox%1").arg(i++));
        layout->addWidget(b);
    }
    JvXPButton1 = new QPushButton(QStringLiteral("Ok"), this);
    JvXPButton1->setObjectName(QStringLiteral("JvXPButton1"));
    JvXPButton1->setAutoDefault(false);
    layout->addWidget(JvXPButton1);
    connect(JvXPButton1, &QPushButton::clicked, this, [this] { done(1); });
}

void Tfselcampuri::showEvent(QShowEvent *event)
{
    FormShow();
    QDialog::showEvent(event);
}

void Tfselcampuri::FormShow()
{
    jclb->clear();
    const IniFile ini(m_iniPath);
    maxCampuri = 256;
    cheiCampuri.clear();
    for (int n = 1; n <= maxCampuri; ++n) {
        const QString key = QStringLiteral("c%1").arg(n);
        const QString caption = ini.readString(QStringLiteral("Denumiri"), key, QString());
        if (caption.isEmpty())
            continue;
        auto *item = new QListWidgetItem(caption, jclb);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        // Only the exact text 1 counts as ticked; a missing key or any other value gives an
        // unticked line.
        item->setCheckState(ini.readString(kValori, key, QStringLiteral("0")) == QLatin1String("1") ? Qt::Checked : Qt::Unchecked);
        cheiCampuri << key;
    }
    if (jclb->count() > 0)
        jclb->setCurrentRow(0);
    int i = 0;
    for (QCheckBox *b : {CheckBox1, CheckBox2, CheckBox3, CheckBox4})
        b->setChecked(ini.readString(kValori, QString::fromLatin1(kOptiuni[i++]), QStringLiteral("0")) == QLatin1String("1"));
}

void Tfselcampuri::FormClose()
{
    IniFile ini(m_iniPath);
    for (int k = 0; k < jclb->count() && k < cheiCampuri.size(); ++k)
        ini.writeString(kValori, cheiCampuri.at(k), jclb->item(k)->checkState() == Qt::Checked ? QStringLiteral("1") : QStringLiteral("0"));
    int i = 0;
    for (QCheckBox *b : {CheckBox1, CheckBox2, CheckBox3, CheckBox4})
        ini.writeString(kValori, QString::fromLatin1(kOptiuni[i++]), b->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    QString error;
    if (!ini.save(&error))
        zv::ui::showError(QStringLiteral("Alegerea nu a putut fi salvata in %1: %2").arg(m_iniPath, error));
    // With the keys gone, another closing without a new showing writes only the four option boxes
    // and no column marks.
    cheiCampuri.clear();
}

// QDialog::Rejected is 0 and is returned as 2, so the caller of exec() gets 2 for every way of
// giving up.
void Tfselcampuri::done(int result)
{
    FormClose();
    QDialog::done(result == QDialog::Rejected ? 2 : result);
}

bool Tfselcampuri::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == jclb && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            // Enter also ticks the current line before confirming; on an empty list it is
            // swallowed and the dialog stays open.
            if (QListWidgetItem *item = jclb->currentItem()) {
                item->setCheckState(Qt::Checked);
                done(1);
            }
            return true;
        }
        if (key->key() == Qt::Key_Escape) {
            done(2);
            return true;
        }
        // '*' and '-' of the keypad or of the main keyboard (a laptop has no keypad)
        if (key->key() == Qt::Key_Asterisk || key->key() == Qt::Key_Minus) {
            // Marks the whole list at once, '*' ticking and '-' clearing; the four option boxes
            // are not touched.
            for (int i = 0; i < jclb->count(); ++i)
                jclb->item(i)->setCheckState(key->key() == Qt::Key_Asterisk ? Qt::Checked : Qt::Unchecked);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace zv::imports
