#pragma once

#include <listitem.h>

#include <QList>
#include <QString>
#include <QVariantMap>

namespace zv::personnel {

using zv::core::ListItem;

/// "Tip salariat" (`tipcadru`) for the month's salary type.
QList<ListItem> staffCategoryItems(int tipsalarizare);
/// "Grupa munca" (`grupamunca`).
QList<ListItem> workConditionItems();
/// "Indicator cond.speciale" (`indcs`).
QList<ListItem> specialConditionItems();
/// "Tip contract" (`tip_contract`).
QList<ListItem> contractTypeItems();
/// "Tip asigurat" (`tip_asigurat`).
QList<ListItem> insuredTypeItems();
/// "TASCA" (`tasca`).
QList<ListItem> tascaItems();
/// "Tip venit" (`tipvenitff2`).
QList<ListItem> incomeKindItems();
/// "Tip coasigurat" (`tip` of `coasigurati`).
QList<ListItem> dependantTypeItems();
/// "Tip" of a section (`tip` of `sectii`).
QList<ListItem> sectionTypeItems();
/// "Se aplica la" of a deduction type (`seaplicala`).
QList<ListItem> deductionBaseItems();

/// "Indicator cond.speciale" may be changed only under special work conditions (1).
bool specialConditionsEnabled(int grupamunca);
/// "Tip venit" may be changed only when this unit is not the employee's main job.
bool incomeKindEnabled(bool arefunctiedebaza);
/// "plecat la" may be typed only in a passive section (type 0).
bool leftForEnabled(int sectionTip);
/// "impozitare cu 10%" is offered only in category 2 ("Indemnizatii (CAR)").
bool tax10Visible(int sectionTip);

/// The changes that leaving "Tip contract" makes to the employee row: "CONSILIERI LOCALI" (6)
/// pays no unemployment contribution and is insured as "Consilieri locali" (19).
QVariantMap contractTypeChanges(int tipContract);

/// The function list of salary types 1 and 2 for company schema `schema` (already checked and
/// quoted): each function as its name, studies and hierarchical step, cut to 100 characters.
QString composedFunctionListSql(const QString &quotedSchema);

} // namespace zv::personnel
