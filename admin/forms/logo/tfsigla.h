#pragma once

// The company's two logos, the company logo ("sigla unitate") and the certification logo
// ("sigla Iso"): Windows bitmap files kept whole as Base64 text in the columns `sigla` and `iso`
// of the open month's parameters row, which the company-data form has in edit and saves.

#include <QByteArray>
#include <QDialog>
#include <QString>

#include <functional>
#include <optional>

class QLabel;
class QPushButton;

namespace zv::data {
class DataSet;
}

namespace zv::admin {

/// The column text of a picture's bytes: Base64 of RFC 4648 (standard alphabet, "=" padding, no
/// line breaks).
QString siglaText(const QByteArray &bytes);
/// The bytes of a column text; empty for a text of 10 characters or fewer (no picture).
QByteArray siglaBytes(const QString &text);
/// The whole file; nullopt when it cannot be read.
std::optional<QByteArray> citesteFisier(const QString &path);

class TfSigla : public QDialog {
    Q_OBJECT
public:
    /// `chooseFile`: the open-file dialog for bitmaps (an empty text: cancelled); empty: Qt's
    /// own dialog.
    explicit TfSigla(zv::data::DataSet &parametri, std::function<QString(QWidget *)> chooseFile = {},
                     QWidget *parent = nullptr);

    QLabel *sigla, *iso;
    QPushButton *b4, *b5, *JvXPButton1, *JvXPButton2, *j4;

    void b4Click();          ///< "Incarca &sigla unitate"
    void b5Click();          ///< "Fara imagine" under the company logo
    void JvXPButton1Click(); ///< "Incarca sigla &Iso"
    void JvXPButton2Click(); ///< "Fara imagine" under the certification logo

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void load(const QString &column, QLabel *box);
    void clear(const QString &column, QLabel *box);
    /// Shows the column's picture; the bitmap's error when its bytes are no bitmap.
    void showPicture(const QString &column, QLabel *box);

    zv::data::DataSet &m_parametri;
    std::function<QString(QWidget *)> m_chooseFile;
};

} // namespace zv::admin
