/*
 * Editors for localities and for work points, built on NomenclatureEditor with a few fields added
 * to its name field. Text typed in the name, and in the work point's two extra fields, is turned
 * to capitals on the way in. The fiscal code is checked when the focus leaves its box, and a wrong
 * one brings a warning without holding the clerk there.
 */
#include "tfactualizarelocuri.h"

#include <reported.h>

#include <define.h>
#include <lookup.h>

#include <databinder.h>

#include <QComboBox>
#include <QEvent>
#include <QLineEdit>

namespace zv::personnel {

using zv::core::Company;

namespace {

// Typed letters become capitals, the caret staying where it was.
void upperCase(QLineEdit *edit)
{
    // Reacts to typing, not to values loaded from the row. With the caret at 2 in "CLuJ", setText
    // would throw it to the end, so it is put back at 2. setText does not emit textEdited, so it
    // is emitted by hand; the second pass finds the text already in capitals and returns.
    QObject::connect(edit, &QLineEdit::textEdited, edit, [edit](const QString &text) {
        const QString upper = text.toUpper();
        if (upper == text)
            return;
        const int pos = edit->cursorPosition();
        edit->setText(upper);
        edit->setCursorPosition(pos);
        emit edit->textEdited(upper);
    });
}

} // namespace

TfActualizareLocalitati::TfActualizareLocalitati(QObject &dataModule, std::function<std::optional<Company>()> company,
                                                 std::function<void(const QString &)> warn, QWidget *parent)
    : NomenclatureEditor(dataModule, std::move(company), std::move(warn),
                         {"tLocalitati", "sLocalitati", "localitati", QStringLiteral("Actualizare Localitati"), true,
                          "nume", true, "Localitate"},
                         parent)
{
    setObjectName(QStringLiteral("fActualizareLocalitati"));
    upperCase(DBEdit1);
    DBLookupComboBox1 = new QComboBox(panel);
    DBLookupComboBox1->setObjectName(QStringLiteral("DBLookupComboBox1"));
    // Without a source the list is still shown on the form, but it is empty and tied to no column.
    if (source())
        binder()->bindLookup(DBLookupComboBox1, source(), QStringLiteral("idjudet"),
                             &zv::core::dataSource(dataModule, QStringLiteral("sJudete")), QStringLiteral("id"),
                             QStringLiteral("nume"));
    addField(QStringLiteral("Judetul"), DBLookupComboBox1);
}

// The base gets a copy of warn because it is initialised before m_warn, which then takes the
// original; moving it into the base would leave m_warn empty.
TfActualizarePuncteLucru::TfActualizarePuncteLucru(QObject &dataModule, std::function<std::optional<Company>()> company,
                                                   std::function<void(const QString &)> warn, QWidget *parent)
    : NomenclatureEditor(dataModule, std::move(company), warn,
                         {"tPuncteLucru", "sPuncteLucru", "punctelucru",
                          QStringLiteral("Actualizare puncte de lucru/surse de finantare"), true, "denumire", false,
                          "Denumire "},
                         parent),
      m_warn(std::move(warn))
{
    setObjectName(QStringLiteral("fActualizarePuncteLucru"));
    resize(561, 332);
    upperCase(DBEdit1);
    DBEdit2 = boundText("codfiscal");
    DBEdit2->setObjectName(QStringLiteral("DBEdit2"));
    upperCase(DBEdit2);
    addField(QStringLiteral("Cod fiscal"), DBEdit2);
    DBEdit3 = boundText("impozitzilieri");
    DBEdit3->setObjectName(QStringLiteral("DBEdit3"));
    upperCase(DBEdit3);
    addField(QStringLiteral("Impozit datorat de zilieri"), DBEdit3);
}

// Only warns: the typed code is neither changed nor cleared. An empty m_warn makes a wrong code
// pass in silence.
void TfActualizarePuncteLucru::codFiscalParasit()
{
    if (!IsValidFiscalCode(DBEdit2->text()) && m_warn)
        m_warn(QStringLiteral("C.U.I. incorect!!"));
}

bool TfActualizarePuncteLucru::eventFilter(QObject *watched, QEvent *event)
{
    // The focus can also leave the box while the panel is disabled, and then no check is made. The
    // event goes on to the base either way.
    if (watched == DBEdit2 && event->type() == QEvent::FocusOut && panel->isEnabled())
        zv::core::reported([this] { codFiscalParasit(); });
    return NomenclatureEditor::eventFilter(watched, event);
}

} // namespace zv::personnel
