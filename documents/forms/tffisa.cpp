/*
 * Lets the user edit an RTF document in a full-screen window and saves it over the same file. A
 * caller goes through editeaza, which loads the file into the editor, runs the window modally and
 * writes back when the result is mrOk, the value the first button ends with. Any other result
 * leaves the file as it was.
 */
#include "tffisa.h"

#include <documentvalues.h>
#include <rtfreader.h>
#include <rtfwriter.h>

#include <QDir>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScreen>
#include <QTextEdit>
#include <QVBoxLayout>

namespace zv::documents {

TfFisa::TfFisa(QWidget *parent) : LookDialog(parent)
{
    setObjectName(QStringLiteral("fFisa"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    fisa = new QTextEdit(this);
    fisa->setObjectName(QStringLiteral("fisa"));
    fisa->setAcceptRichText(true);
    layout->addWidget(fisa, 1);
    auto *bottom = new QWidget(this);
    bottom->setFixedHeight(41);
    auto *row = new QHBoxLayout(bottom);
    QFont big = font();
    big.setPointSize(12);
    JvXPButton1 = new QPushButton(QStringLiteral("&De acord"), bottom);
    JvXPButton2 = new QPushButton(QStringLiteral("Re&nunta"), bottom);
    for (QPushButton *b : {JvXPButton1, JvXPButton2}) {
        b->setFixedWidth(150);
        b->setFont(big);
        // Push buttons in a dialog are auto-default, so without this Enter could press one.
        b->setAutoDefault(false);
    }
    JvXPButton1->setObjectName(QStringLiteral("JvXPButton1"));
    JvXPButton2->setObjectName(QStringLiteral("JvXPButton2"));
    row->addWidget(JvXPButton1);
    row->addStretch(1);
    row->addWidget(JvXPButton2);
    layout->addWidget(bottom);
    connect(JvXPButton1, &QPushButton::clicked, this, &TfFisa::JvXPButton1Click);
    connect(JvXPButton2, &QPushButton::clicked, this, &TfFisa::JvXPButton2Click);
}

void TfFisa::showEvent(QShowEvent *event)
{
    // Done at each show; the available geometry leaves out space kept by a taskbar or dock.
    if (QScreen *s = screen())
        setGeometry(s->availableGeometry());
    LookDialog::showEvent(event);
    fisa->setFocus();
}

bool TfFisa::editeaza(const QString &path)
{
    // The editor's own document is loaded, edited and written, so the user's changes need no
    // copying back.
    auto *doc = fisa->document();
    QString why;
    if (!zv::rtf::readRtfFile(path, *doc, &why))
        throw DocumentError(QStringLiteral("Nu se poate citi documentul %1:\n%2").arg(QDir::toNativeSeparators(path), why));
    fisa->moveCursor(QTextCursor::Start);
    if (exec() != mrOk)
        return false;
    if (!zv::rtf::writeRtfFile(*doc, path))
        throw DocumentError(QStringLiteral("Nu se poate scrie documentul:\n%1").arg(QDir::toNativeSeparators(path)));
    return true;
}

} // namespace zv::documents
