#pragma once

// "CumulFirme": the consolidation of the declarations of the companies that declare under one
// fiscal code. "Cumuleaza" gathers the files of every folder of "Directoare Cumul" into the
// company's declaration work tables and its transfer record; then the consolidated files are
// saved, the annexes previewed from the three bars and the group's transfers list printed.

#include <cumul/cumul.h>

#include <QDialog>

#include <functional>
#include <memory>
#include <optional>

class QGroupBox;
class QLabel;
class QProgressBar;
class QPushButton;
class Tdm;

namespace zv::report {
class Report;
}
namespace zv::budget {
class TqrViramente;
}

namespace zv::declarations {

class Tqa3a;
class Tqa3b;
class Tqa3c;
class Tqcma1;
class Tqcma2;
class TqrAnexa11;
class TqrAnexa12;
class TqCap1;
class TqCap2;

struct CumulServices {
    /// The folders of the consolidation list, in the list's order.
    std::function<QStringList()> dosare;
    std::function<std::optional<QString>()> alegeDosar;
    std::function<void(zv::report::Report &)> arataRaport;
    /// The program's `Data` folder (the templates) and its transfer file.
    std::function<QString()> dosarSabloane;
    std::function<QString()> viramente;
    std::function<QString(int luna)> numeLuna;
    std::function<bool()> dataPeListe;
};

class TfCumulFirme : public QDialog {
    Q_OBJECT
public:
    TfCumulFirme(Tdm &dm, CumulServices services, QWidget *parent = nullptr);
    ~TfCumulFirme() override;

    QPushButton *j1, *b_salvare, *b_vir, *JvXPButton3;
    QGroupBox *sanatate, *pensii, *somaj;
    /// The bars' items: the health annexes 3a, 3b, 3c, sick-leave 1 and 2; the pension and the
    /// unemployment annexes 1 and 2.
    QPushButton *actiuniItems0, *actiuniItems1, *actiuniItems2, *actiuniItems3, *actiuniItems4;
    QPushButton *JvXPBar1Items0, *JvXPBar1Items1, *JvXPBar2Items0, *JvXPBar2Items1;
    QProgressBar *pb;

    /// "Cumuleaza": true when the consolidation was written.
    bool j1Click();
    /// "Salvare declaratii": the ten files into a chosen folder.
    void b_salvareClick();
    /// "&Viramente": the group's transfers list.
    void b_virClick();
    void actiuniItems0Click();
    void actiuniItems1Click();
    void actiuniItems2Click();
    void actiuniItems3Click();
    void actiuniItems4Click();
    void JvXPBar1Items0Click();
    void JvXPBar1Items1Click();
    void JvXPBar2Items0Click();
    void JvXPBar2Items1Click();

    struct Rapoarte;
    Rapoarte &rapoarte() { return *m_rapoarte; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void FormShow();
    void arata(zv::report::Report &r);

    Tdm &m_dm;
    CumulServices m_services;
    std::unique_ptr<Rapoarte> m_rapoarte;
    bool m_viramente = false;
    /// The companies' transfer records of the last consolidation, for the group's list.
    QList<ViramenteFirma> m_firme;
};

struct TfCumulFirme::Rapoarte {
    Rapoarte();
    ~Rapoarte();
    std::unique_ptr<Tqa3a> qa3a;
    std::unique_ptr<Tqa3b> qa3b;
    std::unique_ptr<Tqa3c> qa3c;
    std::unique_ptr<Tqcma1> qcma1;
    std::unique_ptr<Tqcma2> qcma2;
    std::unique_ptr<TqrAnexa11> anexa11;
    std::unique_ptr<TqrAnexa12> anexa12;
    std::unique_ptr<TqCap1> cap1;
    std::unique_ptr<TqCap2> cap2;
    std::unique_ptr<zv::budget::TqrViramente> viramente;
};

} // namespace zv::declarations
