#pragma once

// The look and keys of the menu forms: painted numbered buttons on the background
// picture between two bars, each pressed by its number key; Esc closes the menu; the caption goes
// into the main window's banner when the menu is shown, activated or given a key.

#include <QDialog>

#include <functional>
#include <vector>

class QGridLayout;
class QLabel;

namespace zv::controls {

class VextorButton;

class MeniuNumerotat : public QDialog {
    Q_OBJECT
public:
    /// One button: its number key ("1" ... "9", "0"), component name, caption and grid place.
    struct Buton {
        QString numar;
        const char *nume;
        const char *titlu;
        int rand, coloana;
        Qt::Alignment aliniere;
    };

    MeniuNumerotat(const QString &objectName, const QString &caption, const std::vector<Buton> &butoane,
                   std::function<void(const QString &)> banner, std::function<void(QLabel *)> loadBackground,
                   QWidget *parent = nullptr);

    QLabel *img;
    /// The buttons in the order given.
    std::vector<VextorButton *> butoane;

    /// Presses the button of `numar` (its number key); an unknown number does nothing. A click
    /// runs it with its failures shown in a message box.
    virtual void press(const QString &numar) = 0;

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void changeEvent(QEvent *event) override;
    /// Writes the caption into the banner.
    void writeCaption();

private:
    std::function<void(const QString &)> m_banner;
    std::function<void(QLabel *)> m_loadBackground;
};

} // namespace zv::controls
