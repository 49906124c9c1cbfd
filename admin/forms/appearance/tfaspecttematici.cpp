/*
 * Lets the user set the dialogs' opacity and background colour, the fill mode and the background
 * picture. Showing the dialog loads the stored values into the controls, and moving the slider
 * previews the opacity at once through sliderChange. Colour, opacity and the check boxes are
 * stored by VextorButton4Click, part in the ini file and part through Tdm settings, whereas a
 * picture is stored as soon as it is chosen. The look returned by dialogLook is shared with code
 * outside this dialog.
 */
#include "tfaspecttematici.h"

#include <inifile.h>
#include <udm.h>
#include <vextorbutton.h>

#include <messageboxes.h>

#include <QCheckBox>
#include <QColorDialog>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QProgressBar>
#include <QRadioButton>
#include <QSlider>
#include <QVBoxLayout>

namespace zv::admin {

// Maps opacity 155 to 255 onto slider positions 0 to 100: 200 gives 45, and anything below 155
// gives 0.
int sliderOfOpacity(int opacity)
{
    return qBound(0, opacity - 155, 100);
}

// Inverse of sliderOfOpacity within its range: 45 gives 200. The lowest result is 155, so the
// slider cannot make a window invisible.
int opacityOfSlider(int position)
{
    return qBound(0, position, 100) + 155;
}

// Packs the colour with red in the lowest byte and drops its alpha: red 255, green 128, blue 0
// gives 255 + 128 * 256 = 33023.
qint64 windowsValue(const QColor &colour)
{
    return qint64(colour.red()) | (qint64(colour.green()) << 8) | (qint64(colour.blue()) << 16);
}

TfAspectTematici::TfAspectTematici(Tdm &dm, QWidget *parent) : LookDialog(parent), m_dm(dm)
{
    setObjectName(QStringLiteral("fAspectTematici"));
    setWindowTitle(QStringLiteral("Aspect Si Tematici"));
    auto *grid = new QGridLayout(this);
    slider = new QSlider(Qt::Horizontal, this);
    slider->setRange(0, 100);
    slider->setSingleStep(1);
    grid->addWidget(new QLabel(QStringLiteral("mai transparent"), this), 0, 0);
    grid->addWidget(slider, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("mai opac"), this), 0, 2);
    meter = new QProgressBar(this);
    meter->setRange(0, 100);
    meter->setFormat(QStringLiteral("Adancime alpha %v"));
    grid->addWidget(meter, 1, 0, 1, 3);
    auto *group = new QGroupBox(QStringLiteral(" Fundal"), this);
    auto *g = new QVBoxLayout(group);
    rb1 = new QRadioButton(QStringLiteral("Fill"), group);
    rb2 = new QRadioButton(QStringLiteral("Strech"), group);
    rb1->setChecked(true);
    cb1 = new QCheckBox(QStringLiteral("Fundal implicit"), group);
    g->addWidget(rb1);
    g->addWidget(rb2);
    g->addWidget(cb1);
    grid->addWidget(group, 2, 0, 1, 3);
    auto *buttons = new QHBoxLayout;
    const auto button = [&](const char *name, const char *caption) {
        auto *b = new zv::controls::VextorButton(this);
        b->setObjectName(QString::fromLatin1(name));
        b->SetCaption(QString::fromLatin1(caption));
        b->setMinimumSize(100, 32);
        buttons->addWidget(b);
        return b;
    };
    connect(button("VextorButton2", "Culori"), &zv::controls::VextorButton::clicked, this, [this] { VextorButton2Click(); });
    connect(button("VextorButton3", "Implicite"), &zv::controls::VextorButton::clicked, this, [this] { VextorButton3Click(); });
    connect(button("VextorButton5", "Fundal"), &zv::controls::VextorButton::clicked, this, [this] { VextorButton5Click(); });
    connect(button("VextorButton4", "Aplica"), &zv::controls::VextorButton::clicked, this, [this] { VextorButton4Click(); });
    connect(button("VextorButton1", "Renunta"), &zv::controls::VextorButton::clicked, this, [this] { VextorButton1Click(); });
    grid->addLayout(buttons, 3, 0, 1, 3);
    // Connected after the range is set, so building the dialog does not touch the shared opacity.
    connect(slider, &QSlider::valueChanged, this, &TfAspectTematici::sliderChange);
    culoare = zv::widgets::dialogLook().culoareFundal;

    // The handlers open their pickers through these two members, which can be replaced; an empty
    // one acts like a cancelled choice.
    chooseColour = [this](const QColor &initial) { return QColorDialog::getColor(initial, this); };
    choosePicture = [this] {
        return QFileDialog::getOpenFileName(this, QStringLiteral("Selectati un fundal"), QStringLiteral("."),
                                            QStringLiteral("Imagini (*.bmp *.jpg *.jpeg *.png *.gif)"));
    };
}

void TfAspectTematici::showEvent(QShowEvent *event)
{
    LookDialog::showEvent(event);
    bool ok = false;
    const int opacity = m_dm.setting(QStringLiteral("aspect/culori/alpha")).toInt(&ok);
    // A missing or unreadable setting counts as 255, fully opaque.
    meter->setValue(sliderOfOpacity(ok ? opacity : 255));
    slider->setValue(meter->value());
    // Called directly because setValue emits no signal when the value stays the same, as with a
    // stored 155 on a slider already at 0.
    sliderChange(slider->value());
    rb2->setChecked(m_dm.strech);
    // Unchecking rb2 does not select its partner; checking rb1 does, and clears rb2 through the
    // group's exclusivity.
    if (!m_dm.strech)
        rb1->setChecked(true);
    cb1->setChecked(IniFile(m_dm.iniPath()).readString(QStringLiteral("Configurari"), QStringLiteral("teme"), QStringLiteral("0")) ==
                    QLatin1String("1"));
}

void TfAspectTematici::sliderChange(int position)
{
    const int opacity = opacityOfSlider(position);
    zv::widgets::dialogLook().valoareAlpha = opacity;
    setWindowOpacity(opacity / 255.0);
    meter->setValue(position);
}

void TfAspectTematici::VextorButton2Click()
{
    bool ok = false;
    const qint64 stored = m_dm.setting(QStringLiteral("aspect/culori/fundal")).toLongLong(&ok);
    // The picker starts from the stored colour, or from culoare when none can be read. The choice
    // only recolours this dialog until VextorButton4Click stores it.
    const QColor chosen = chooseColour ? chooseColour(ok ? zv::widgets::windowsColor(stored) : culoare) : QColor();
    if (!chosen.isValid())
        return;
    culoare = chosen;
    QPalette p = palette();
    p.setColor(QPalette::Window, culoare);
    setPalette(p);
}

void TfAspectTematici::VextorButton3Click()
{
    meter->setValue(100); // 240, clamped by the meter
    slider->setValue(meter->value());
    // Set explicitly, since a slider already at 100 sends no change signal.
    setWindowOpacity(opacityOfSlider(slider->value()) / 255.0);
    culoare = zv::widgets::windowsColor(14942207);
    QPalette p = palette();
    p.setColor(QPalette::Window, culoare);
    setPalette(p);
}

// The fill mode and cb1 go to the ini file, opacity and colour to the settings. A failed ini save
// is reported, and the remaining values are still stored.
void TfAspectTematici::VextorButton4Click()
{
    m_dm.strech = rb2->isChecked();
    IniFile ini(m_dm.iniPath());
    ini.writeString(QStringLiteral("Configurari"), QStringLiteral("Strech"), rb2->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    ini.writeString(QStringLiteral("Configurari"), QStringLiteral("teme"), cb1->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    QString error;
    if (!ini.save(&error))
        zv::ui::showError(error);
    m_dm.setSetting(QStringLiteral("aspect/culori/alpha"), QString::number(opacityOfSlider(slider->value())));
    m_dm.setSetting(QStringLiteral("aspect/culori/fundal"), QString::number(windowsValue(culoare)));
    zv::widgets::dialogLook().valoareAlpha = opacityOfSlider(slider->value());
    zv::widgets::dialogLook().culoareFundal = culoare;
    accept();
}

void TfAspectTematici::VextorButton5Click()
{
    const QString file = choosePicture ? choosePicture() : QString();
    // Stored as an absolute path, so it does not depend on the working directory of a later run.
    if (!file.isEmpty())
        m_dm.setSetting(QStringLiteral("aplicatie/fundal"), QFileInfo(file).absoluteFilePath());
    zv::ui::showMessage(QStringLiteral("Trebuie sa reporniti aplicatia ca modificarile sa-si faca efect."));
}

void TfAspectTematici::VextorButton1Click()
{
    reject();
}

} // namespace zv::admin
