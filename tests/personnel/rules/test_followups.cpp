/*
 * Checks the lookup from a form's name to its list of follow-up steps, and two small pieces of
 * state behind saving. ImportRunningScope raises the import flag for its lifetime and
 * numbersNewEmployees follows that flag, so these tests need it down on entry. NewSectionMark goes
 * from inserted to either saved or cancelled, and both end the mark.
 */
#include <followups.h>

#include <gtest/gtest.h>

using namespace zv::personnel;
using F = EmployeeFollowUp;

namespace {

TEST(EmployeeFollowUps, ByTheFormInFront)
{
    struct Case {
        const char *form;
        bool sickLeaveShown;
        QList<F> steps;
    };
    // The lists are compared in order, so TfTichete must ensure the pay row before it reloads the
    // tickets. Names without a rule give an empty list.
    const Case cases[] = {
        {"", false, {}},
        {"TfMain", false, {}},
        {"TfPersonalDrepturiBanesti", false, {}},  // nothing further
        {"TfPersonalDecizii", false, {F::ReopenDecisions}},
        {"TfActe_aditionale", false, {F::ReopenAmendments}},
        {"TfPersonal", false, {F::FollowInRecord}},
        {"TfPontajSalarizare", false, {F::SickLeaveTotals}},
        {"TfPontajSalarizare", true, {}},
        {"TfAcord", false, {F::ReopenPieceWork}},
        {"TfActualizareAvans", false, {F::EnsurePayRow}},
        {"TfBazaCm", false, {F::EnsureBaseRow}},
        {"TfBazaCo", false, {F::EnsureBaseRow}},
        {"TfCV", false, {F::ReopenEducationAndPhoto}},
        {"TfTichete", false, {F::EnsurePayRow, F::ReloadMealTickets}},
        {"TfTransferPeCard", false, {F::ReopenCardAccounts}},
        {"TfMeniuPersonal", false, {F::ShowMarcaInMenu}},
        {"TfModulPreluari", false, {}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(employeeFollowUps(QString::fromLatin1(c.form), c.sickLeaveShown), c.steps) << c.form;
}

TEST(EmployeeSaveRules, ByTheFormInFront)
{
    EXPECT_TRUE(numbersNewEmployees());
    {
        // The inner braces matter: the flag falls when takeover is destroyed, before numbering is
        // checked again.
        ImportRunningScope takeover;
        EXPECT_FALSE(numbersNewEmployees());
    }
    EXPECT_TRUE(numbersNewEmployees());
    EXPECT_TRUE(takesSectionFromList("TfPersonal"));
    EXPECT_FALSE(takesSectionFromList("TfSchimbaSectia"));
    EXPECT_FALSE(takesSectionFromList(""));
}

TEST(ImportRunningScope, SetForItsLifeAndPutBackAsItWas)
{
    ASSERT_FALSE(importRunning());
    {
        ImportRunningScope outer;
        EXPECT_TRUE(importRunning());
        {
            // A scope that simply cleared the flag at its end would fail the check after this
            // block.
            ImportRunningScope inner;
            EXPECT_TRUE(importRunning());
        }
        EXPECT_TRUE(importRunning()); // the inner scope leaves the outer one's flag
    }
    EXPECT_FALSE(importRunning());
}

TEST(NewSectionMark, NoteLinesOnlyForTheFirstSaveOfANewSection)
{
    NewSectionMark mark;
    EXPECT_FALSE(mark.saved());  // an edited section
    mark.inserted();
    // Asking is also consuming: saved() answers true once and drops the mark.
    EXPECT_TRUE(mark.saved());
    EXPECT_FALSE(mark.saved());  // saved again later
    mark.inserted();
    mark.cancelled();            // an insert given up
    EXPECT_FALSE(mark.isSet());
    EXPECT_FALSE(mark.saved());  // the next edit of any section adds no lines twice
}

} // namespace
