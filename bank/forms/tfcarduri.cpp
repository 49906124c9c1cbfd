#include "tfcarduri.h"

#include <forms/reported.h>
#include <lookdialog.h>
#include <lookup.h>
#include <vextorbutton.h>

#include <dataset.h>

#include <QFrame>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>

namespace zv::bank {

using zv::personnel::reported;

TfCarduri::TfCarduri(QObject &dataModule, CarduriServices services, QWidget *parent)
    : QDialog(parent), m_dm(dataModule), m_services(std::move(services))
{
    setObjectName(QStringLiteral("fCarduri"));
    setWindowTitle(QStringLiteral("Carduri"));
    setWindowFlag(Qt::FramelessWindowHint);
    setWindowState(Qt::WindowMaximized);

    img = new QLabel(this);
    img->setObjectName(QStringLiteral("img"));
    img->setScaledContents(true);
    auto *top = new QFrame(this);
    top->setFixedHeight(24);
    auto *bottom = new QFrame(this);
    bottom->setFixedHeight(26);
    for (QFrame *shape : {top, bottom})
        shape->setFrameShape(QFrame::Panel), shape->setFrameShadow(QFrame::Raised);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(top);
    auto *grid = new QGridLayout;
    grid->setContentsMargins(40, 40, 40, 40);
    grid->setSpacing(40);
    layout->addLayout(grid, 1);
    layout->addWidget(bottom);

    static const char *captions[] = {"Banci", "Transfer/Anulare sume", "Modificare sume card", "Raportari banca"};
    QFont font(QStringLiteral("Arial"));
    font.setBold(true);
    font.setPixelSize(16);
    for (int i = 0; i < 4; ++i) {
        auto *vb = new zv::controls::VextorButton(this);
        vb->setObjectName(QStringLiteral("VextorButton%1").arg(i + 1));
        vb->CaptionFont = font;
        vb->FirstCaptionFont = font;
        vb->FromColor = zv::widgets::windowsColor(3552822);
        vb->ToColor = QColor(0xC0, 0xC0, 0xC0);
        vb->BorderColor = zv::widgets::windowsColor(15906728);
        vb->BorderSize = 2;
        vb->XShadowDepth = vb->YShadowDepth = 5;
        vb->TrueShadow = true;
        vb->TubeEfect = true;
        vb->Decoration = false;
        vb->SetFirstCaption(QString::number(i + 1));
        vb->SetCaption(QString::fromLatin1(captions[i]));
        vb->SetActionList(this);
        vb->setMinimumSize(240, 70);
        vb->setMaximumHeight(110);
        // Buttons 1 to 3 in a row at the top (left, centre, right), button 4 centred at the bottom.
        if (i < 3)
            grid->addWidget(vb, 0, i, (i == 0 ? Qt::AlignLeft : i == 2 ? Qt::AlignRight : Qt::AlignHCenter) | Qt::AlignTop);
        else
            grid->addWidget(vb, 1, 1, Qt::AlignHCenter | Qt::AlignBottom);
        const int number = i + 1;
        connect(vb, &zv::controls::VextorButton::clicked, this, [this, number] {
            reported([this, number] { press(number); });
            writeCaption();
        });
        buttons[size_t(i)] = vb;
    }
    grid->setRowStretch(1, 1);
}

void TfCarduri::writeCaption()
{
    if (m_services.banner)
        m_services.banner(windowTitle());
}

void TfCarduri::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    writeCaption();
}

void TfCarduri::changeEvent(QEvent *event)
{
    QDialog::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        writeCaption();
}

void TfCarduri::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    img->setGeometry(rect());
    img->lower();
    if (m_services.loadBackground)
        m_services.loadBackground(img);
}

void TfCarduri::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape)
        reject();
    else
        QDialog::keyPressEvent(event);
    writeCaption();
}

void TfCarduri::press(int number)
{
    if (number < 1 || number > 4)
        return;
    if (number == 3) {
        VextorButton3Click();
        return;
    }
    if (const auto &show = m_services.open[size_t(number - 1)])
        show();
}

void TfCarduri::VextorButton3Click()
{
    zv::data::DataSet &employees = zv::core::dataSet(m_dm, QStringLiteral("tPersonal"));
    const auto unfilter = [&employees] {
        employees.setFiltered(false);
        employees.setFilter(QString());
    };
    try {
        const std::optional<qlonglong> section = m_services.selectSection ? m_services.selectSection() : std::nullopt;
        if (section) {
            employees.setFilter(QStringLiteral("idsectie = '%1'").arg(*section));
            employees.setFiltered(true);
            if (m_services.open[2])
                m_services.open[2]();
        }
    } catch (...) {
        unfilter();
        throw;
    }
    unfilter();
}

} // namespace zv::bank
