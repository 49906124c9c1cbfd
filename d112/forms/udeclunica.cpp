#include "udeclunica.h"

#include <asteptati.h>
#include <cd.h>
#include <declaratie.h>
#include <inifile.h>
#include <validare.h>

#include <udm.h>

#include <dberror.h>
#include <messageboxes.h>

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QStandardPaths>
#include <QVBoxLayout>

namespace zv::d112 {

TfDeclUnica *fDeclUnica = nullptr;
TfErori *fErori = nullptr;

int ArataDeclaratiaUnica() { return fDeclUnica ? fDeclUnica->exec() : QDialog::Rejected; }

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

TfDeclUnica::TfDeclUnica(Tdm &dm, TfErori &erori, QWidget *parent) : QDialog(parent), m_dm(dm), m_erori(erori)
{
    setObjectName(QStringLiteral("fDeclUnica"));
    setWindowTitle(QStringLiteral("Declaratia 112"));
    setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setFixedSize(983, 624);
    folderProgram = QCoreApplication::applicationDirPath();
    auto *l = new QVBoxLayout(this);
    JvXPButton1 = buton(this, "JvXPButton1", QStringLiteral("Genereaza Declaratie 112"));
    JvXPButton1->setMinimumHeight(72);
    cb = new QCheckBox(QStringLiteral("Declaratie rectificativa"), this);
    cb->setObjectName(QStringLiteral("cb"));
    cd = buton(this, "cd", QStringLiteral("Inscriptioneaza CD"));
    JvXPButton2 = buton(this, "JvXPButton2", QStringLiteral("Listeaza Anexa 1.1"));
    JvXPButton3 = buton(this, "JvXPButton3", QStringLiteral("Listeaza Anexa 1.2"));
    j4 = buton(this, "j4", QStringLiteral("Inchide"));
    // The annexes and the CD are read from the saved file by steps not built yet.
    JvXPButton2->setEnabled(false);
    JvXPButton3->setEnabled(false);
    l->addWidget(JvXPButton1);
    l->addWidget(cb);
    auto *r = new QHBoxLayout;
    for (QPushButton *b : {cd, JvXPButton2, JvXPButton3})
        r->addWidget(b);
    l->addLayout(r);
    l->addStretch();
    l->addWidget(j4, 0, Qt::AlignRight);
    auto *esc = new TastaEscape(this);
    for (QPushButton *b : {JvXPButton1, cd, JvXPButton2, JvXPButton3})
        b->installEventFilter(esc);
    connect(JvXPButton1, &QPushButton::clicked, this, [this] { JvXPButton1Click(); });
    connect(j4, &QPushButton::clicked, this, &QDialog::reject);
    connect(cd, &QPushButton::clicked, this, [this] { cdClick(); });
    bffd1 = [this](const QString &start) {
        return QFileDialog::getExistingDirectory(this, QStringLiteral("Alegeti folderul declaratiei"), start);
    };
    arataErori = [this] { m_erori.exec(); };
}

void TfDeclUnica::showEvent(QShowEvent *event)
{
    cd->setEnabled(false);
    QDialog::showEvent(event);
}

QString TfDeclUnica::appIni() const
{
    return QDir(m_dm.folder().isEmpty() ? folderProgram : m_dm.folder()).filePath(QStringLiteral("app.ini"));
}

QString TfDeclUnica::dosarDeclaratii() const
{
    const QString implicit = QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation))
                                 .filePath(QStringLiteral("D112"));
    return IniFile(appIni()).readString(QStringLiteral("D112"), QStringLiteral("DosarDeclaratii"), implicit);
}

void TfDeclUnica::JvXPButton1Click()
{
    if (!isEnabled())
        return;
    setEnabled(false);
    struct Reactivare {
        QWidget *w;
        ~Reactivare() { w->setEnabled(true); }
    } reactivare{this};
    CerereRun c;
    c.schema = m_dm.schema.endsWith(QLatin1Char('.')) ? m_dm.schema.chopped(1) : m_dm.schema;
    c.idFirma = m_dm.idFirma.toLongLong();
    c.luna = m_dm.luna;
    c.anul = m_dm.anul;
    c.rectificativa = cb->isChecked();
    c.sablon = QDir(folderProgram).filePath(QStringLiteral("Data/DecUnica.xml"));
    std::optional<RezultatRun> rezultat;
    try {
        zv::controls::fAsteptati()->jga1->hide();
        zv::controls::fAsteptati()->jga2->show();
        zv::controls::WaitScope asteptati;
        rezultat.emplace(genereazaDeclaratia(m_dm.db, c));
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
    const QString start = dosarDeclaratii();
    QDir().mkpath(start);
    const QString dosar = bffd1(start);
    if (dosar.isEmpty())
        return;
    IniFile ini(appIni());
    ini.writeString(QStringLiteral("D112"), QStringLiteral("DosarDeclaratii"), dosar);
    ini.save();
    try {
        const QString nume = salveazaDeclaratia(*rezultat, dosar, c.luna, c.anul);
        m_cui = rezultat->cui;
        m_dosar = dosar;
        const ConfigValidare config = ConfigValidare::citeste(appIni(), folderProgram);
        const Verdict v = valideaza(dosar, nume, c.luna, c.anul, config);
        if (v.ok) {
            zv::ui::messageBoxes().show(
                {zv::ui::MsgType::Custom, QCoreApplication::applicationName(),
                 QString(44, QLatin1Char(' ')) + QStringLiteral("Validare OK!\n") + QString(17, QLatin1Char(' ')) +
                     QStringLiteral("Se va porni aplicatia MF de generare a fiserului PDF.\n") +
                     QStringLiteral("Apasati pe <<validare + creare PDF >> apoi inchideti aplicatia MF."),
                 zv::ui::Ok});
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
        try {
            persoane = numeDupaIdAsig(Document::load(QDir(dosar).filePath(nume)).root());
        } catch (const std::exception &) {
        }
        for (const QString &linie : v.linii)
            m_erori.erori->addItem(rescrieLinieEroare(linie, persoane));
        arataErori();
    } catch (const RunOprit &e) {
        zv::ui::showError(e.mesaj());
    } catch (const std::exception &e) {
        zv::ui::showError(QString::fromUtf8(e.what()));
    }
}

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
