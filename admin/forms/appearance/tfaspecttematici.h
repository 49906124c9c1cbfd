#pragma once

// "Aspect Si Tematici": the forms' opacity and background colour (the settings document and the
// shared dialog look), the background picture, its stretching and the monthly themes (app.ini).

#include <lookdialog.h>

#include <functional>

class QCheckBox;
class QProgressBar;
class QRadioButton;
class QSlider;
class Tdm;

namespace zv::admin {

/// The slider's position (0 to 100) of an opacity (155 to 255), clamped; and back.
int sliderOfOpacity(int opacity);
int opacityOfSlider(int position);
/// A colour as the settings document keeps it (0x00BBGGRR).
qint64 windowsValue(const QColor &colour);

class TfAspectTematici : public zv::widgets::LookDialog {
    Q_OBJECT
public:
    explicit TfAspectTematici(Tdm &dm, QWidget *parent = nullptr);

    QSlider *slider;
    QProgressBar *meter;
    QRadioButton *rb1, *rb2;
    QCheckBox *cb1;
    /// The colour the form shows (chosen with "Culori" or "Implicite").
    QColor culoare;

    /// The colour dialog of "Culori" (tests replace it): the chosen colour, invalid on Cancel.
    std::function<QColor(const QColor &)> chooseColour;
    /// The picture dialog of "Fundal": the chosen file, empty on Cancel.
    std::function<QString()> choosePicture;

    void sliderChange(int position);
    void VextorButton1Click(); ///< "Renunta"
    void VextorButton2Click(); ///< "Culori"
    void VextorButton3Click(); ///< "Implicite"
    void VextorButton4Click(); ///< "Aplica"
    void VextorButton5Click(); ///< "Fundal"

protected:
    void showEvent(QShowEvent *event) override;

private:
    Tdm &m_dm;
};

} // namespace zv::admin
