#pragma once

#include <tqrlistacausala.h>

#include <forms/nomenclatureeditor.h>
#include <lookdialog.h>
#include <report.h>

#include <functional>
#include <optional>

class QPushButton;
class Tdm;
class Textra_dm;
class TfPontajPrezenta;

namespace zv::timesheet {

/// "Coduri prezenta": the attendance codes (`causale`: name and abbreviation) with the record bar.
class TfCausale : public zv::personnel::NomenclatureEditor {
    Q_OBJECT
public:
    TfCausale(Textra_dm &extra, std::function<std::optional<zv::core::Company>()> company, QWidget *parent = nullptr);
    QLineEdit *prescurtare;
};

/// "Meniu prezenta": the attendance window of a section, its printed sheet, the list of the
/// codes used, the codes themselves and the cost-centre split of the sheet's current person.
class TfMeniuPrezenta : public zv::widgets::LookDialog {
    Q_OBJECT
public:
    TfMeniuPrezenta(Tdm &dm, Textra_dm &extra, TfPontajPrezenta &pontaj, QWidget *parent = nullptr);

    /// The section picker (`fSelSectie` unless set): the chosen section, nothing on Cancel.
    std::function<std::optional<qlonglong>()> alegeSectia;
    /// Prints the attendance sheet of a section (set by the program; nothing when unset).
    std::function<void(qlonglong idsect)> fisaPrezenta;
    /// Shows a report in the preview (the program's preview unless set).
    std::function<void(zv::report::Report &)> arata;
    /// The cost-centre split of employee `idpers`, modal (set by the program once it exists).
    std::function<void(qlonglong idpers)> repartizareCentre;

    /// "&Pontaj prezenta", "&Fisa de prezenta", "Prezenta pe &cauze", "C&oduri prezenta",
    /// "&Setare centre de cost".
    void JvXPButton1Click();
    void JvXPButton2Click();
    void JvXPButton3Click();
    void JvXPButton4Click();
    void JvXPButton12Click();

    QPushButton *JvXPButton1, *JvXPButton2, *JvXPButton3, *JvXPButton4, *JvXPButton12, *JvgButton1;
    TfCausale *fCausale;

private:
    std::optional<qlonglong> sectia();
    Tdm &m_dm;
    Textra_dm &m_extra;
    TfPontajPrezenta &m_pontaj;
};

} // namespace zv::timesheet
