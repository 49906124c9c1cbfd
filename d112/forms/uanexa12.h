#pragma once

// Annex 1.2 on paper: the window that lists sections A, B and C of the insured persons' sheets,
// and its four pages (section A, section B's two sheets, section C), printed from the work
// tables the saved declaration was read back into.

#include <report.h>

#include <QDialog>

#include <functional>

class QPushButton;
class Tdm;

namespace zv::d112 {

/// Section A (`asigurata`) and section C (`asiguratc`): a title on the first sheet, one sheet per
/// person, the page number at the foot.
class TqPaginaAsigurati : public zv::report::Report {
public:
    /// `sectiuneA` true: page 4 (section A), else page 7 (section C).
    explicit TqPaginaAsigurati(bool sectiuneA);
    /// The table's rows (column → text) in the order given.
    void umple(const std::vector<QMap<QString, QString>> &randuri);

private:
    zv::report::MemoryRowSource m_rows;
    bool m_a;
};

/// Section B, sheet 1: labels named like the columns of `asiguratb`, filled by the person-selection
/// dialog; five of them printed as words.
class TqPagina5 : public zv::report::Report {
public:
    TqPagina5();
};

/// Section B, sheet 2: the person's B.2 to B.4 values, then one band (`QRBand2`) per certificate of
/// `dm.qManevra`.
class TqPagina6 : public zv::report::Report {
public:
    explicit TqPagina6(Tdm &dm);

private:
    std::unique_ptr<zv::report::RowSource> m_rows;
};

class TfAnexa12 : public QDialog {
    Q_OBJECT
public:
    TfAnexa12(Tdm &dm, QWidget *parent = nullptr);
    ~TfAnexa12() override;

    QPushButton *JvXPButton1, *JvXPButton2, *JvXPButton3, *j2;
    TqPaginaAsigurati &qPagina4() { return *m_pagina4; }
    TqPaginaAsigurati &qPagina7() { return *m_pagina7; }
    TqPagina5 &qPagina5() { return *m_pagina5; }
    TqPagina6 &qPagina6() { return *m_pagina6; }

    /// Shows a report (the shared preview by default).
    std::function<void(zv::report::Report &)> arataRaport;
    /// Section B: the person-selection dialog in its declaration mode.
    std::function<void()> alegeSalariati;

    void JvXPButton1Click();
    void JvXPButton3Click();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    Tdm &m_dm;
    std::unique_ptr<TqPaginaAsigurati> m_pagina4, m_pagina7;
    std::unique_ptr<TqPagina5> m_pagina5;
    std::unique_ptr<TqPagina6> m_pagina6;
};

} // namespace zv::d112
