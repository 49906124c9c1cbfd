/*
 * Shows two pictures held as text in two columns of one row and lets the user replace or remove
 * each. A chosen file is read, checked as a bitmap, encoded by siglaText and put in the column,
 * then shown by decoding that column again through siglaBytes. The changes stay pending in
 * m_parametri, and saving or cancelling them is left to the owner of that set.
 */
#include "tfsigla.h"

#include <boundedfile.h>

#include <reported.h>

#include <dataset.h>

#include <QFile>
#include <QFileDialog>
#include <QGridLayout>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>

#include <stdexcept>

namespace zv::admin {

using zv::core::reported;

// Every 3 bytes become 4 characters, so a file of 3,000 bytes takes 4,000 characters in the
// column.
QString siglaText(const QByteArray &bytes)
{
    return QString::fromLatin1(bytes.toBase64(QByteArray::Base64Encoding));
}

QByteArray siglaBytes(const QString &text)
{
    // A text of 8 characters holds at most 6 bytes, fewer than the 14-byte header that opens a
    // bitmap file. Longer texts are decoded leniently, as fromBase64 skips characters outside the
    // alphabet, so it is showPicture that judges the result.
    if (text.size() <= 10)
        return {};
    return QByteArray::fromBase64(text.toLatin1(), QByteArray::Base64Encoding);
}

std::optional<QByteArray> citesteFisier(const QString &path)
{
    // The read is bounded by kMaxImageBytes; a result that is not ok becomes nullopt and its
    // reason is dropped.
    const zv::rtl::FileRead f = zv::rtl::readBoundedFile(path, zv::rtl::kMaxImageBytes);
    if (!f.ok())
        return std::nullopt;
    return f.bytes;
}

TfSigla::TfSigla(zv::data::DataSet &parametri, std::function<QString(QWidget *)> chooseFile, QWidget *parent)
    : QDialog(parent), m_parametri(parametri), m_chooseFile(std::move(chooseFile))
{
    setObjectName(QStringLiteral("fSigla"));
    setWindowTitle(QStringLiteral("Sigla"));
    if (!m_chooseFile)
        m_chooseFile = [](QWidget *owner) {
            // Qt's dialog leaves the process's current folder as it was.
            return QFileDialog::getOpenFileName(owner, QStringLiteral("Sigla"), QString(),
                                                QStringLiteral("Imagini bitmap (*.bmp)"));
        };
    auto *grid = new QGridLayout(this);
    const auto picture = [this](const char *name) {
        auto *l = new QLabel(this);
        l->setObjectName(QString::fromLatin1(name));
        l->setFixedSize(240, 160);
        l->setFrameShape(QFrame::Box);
        l->setAlignment(Qt::AlignCenter);
        return l;
    };
    sigla = picture("sigla");
    iso = picture("iso");
    b4 = new QPushButton(QStringLiteral("Incarca &sigla unitate"), this);
    b5 = new QPushButton(QStringLiteral("Fara imagine"), this);
    JvXPButton1 = new QPushButton(QStringLiteral("Incarca sigla &Iso"), this);
    JvXPButton2 = new QPushButton(QStringLiteral("Fara imagine"), this);
    j4 = new QPushButton(QStringLiteral("Inchide"), this);
    grid->addWidget(sigla, 0, 0);
    grid->addWidget(iso, 0, 1);
    grid->addWidget(b4, 1, 0);
    grid->addWidget(JvXPButton1, 1, 1);
    grid->addWidget(b5, 2, 0);
    grid->addWidget(JvXPButton2, 2, 1);
    grid->addWidget(j4, 3, 1, Qt::AlignRight);
    for (QPushButton *b : {b4, b5, JvXPButton1, JvXPButton2, j4}) {
        b->setAutoDefault(false);
        // The filter sits on the buttons because they take the keyboard focus here; it turns
        // Escape into accept before QDialog can make it a reject.
        b->installEventFilter(this);
    }
    connect(b4, &QPushButton::clicked, this, [this] { reported([this] { b4Click(); }); });
    connect(b5, &QPushButton::clicked, this, [this] { reported([this] { b5Click(); }); });
    connect(JvXPButton1, &QPushButton::clicked, this, [this] { reported([this] { JvXPButton1Click(); }); });
    connect(JvXPButton2, &QPushButton::clicked, this, [this] { reported([this] { JvXPButton2Click(); }); });
    connect(j4, &QPushButton::clicked, this, &QDialog::accept);
}

void TfSigla::showPicture(const QString &column, QLabel *box)
{
    const QByteArray bytes = siglaBytes(m_parametri[column].asString());
    if (bytes.isEmpty()) {
        box->setPixmap(QPixmap());
        return;
    }
    const QImage image = QImage::fromData(bytes, "BMP");
    if (image.isNull()) {
        // The box is emptied before the throw, so that an earlier picture does not stay up beside
        // the error.
        box->setPixmap(QPixmap());
        throw std::runtime_error("Imaginea nu este un bitmap valid.");
    }
    // Scaled to fit with its proportions kept: a picture of 480 by 160 becomes 240 by 80 in the
    // box of 240 by 160.
    box->setPixmap(QPixmap::fromImage(image).scaled(box->size(), Qt::KeepAspectRatio));
}

void TfSigla::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Two separate calls, so that an invalid company logo does not keep the other one from being
    // shown.
    reported([this] { showPicture(QStringLiteral("sigla"), sigla); });
    reported([this] { showPicture(QStringLiteral("iso"), iso); });
}

void TfSigla::load(const QString &column, QLabel *box)
{
    const QString path = m_chooseFile(this);
    if (path.isEmpty())
        return;
    const std::optional<QByteArray> bytes = citesteFisier(path);
    if (!bytes)
        return;
    // Only a bitmap is stored: the documents that print the logos read nothing else.
    if (QImage::fromData(*bytes, "BMP").isNull())
        throw std::runtime_error("Fisierul ales nu este o imagine bitmap.");
    // The checks come before this point, so a cancelled choice, an unreadable file or one that is
    // no bitmap leaves the row untouched. The row may already be in edit, and then the value joins
    // that edit.
    if (m_parametri.state() == zv::data::DataSetState::Browse)
        m_parametri.edit();
    m_parametri[column].setValue(siglaText(*bytes));
    // Decodes the column again instead of using the file's bytes, so the box shows what was
    // stored.
    showPicture(column, box);
}

// The empty text is what siglaBytes reads as no picture, so the box stays blank at the next
// showing too.
void TfSigla::clear(const QString &column, QLabel *box)
{
    if (m_parametri.state() == zv::data::DataSetState::Browse)
        m_parametri.edit();
    m_parametri[column].setValue(QString());
    box->setPixmap(QPixmap());
}

void TfSigla::b4Click() { load(QStringLiteral("sigla"), sigla); }
void TfSigla::b5Click() { clear(QStringLiteral("sigla"), sigla); }
void TfSigla::JvXPButton1Click() { load(QStringLiteral("iso"), iso); }
void TfSigla::JvXPButton2Click() { clear(QStringLiteral("iso"), iso); }

bool TfSigla::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
        accept();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace zv::admin
