// The layout that ships, printed from rows shaped like the pay sheet's.

#include "payslipsample.h"

#include <dadaduvadav.h>
#include <layoutdocument.h>
#include <pagecanvas.h>

#include <formatsettings.h>
#include <messageboxes.h>
#include <qtprinters.h>

#include <gtest/gtest.h>

using namespace zv::layoutprint;
using namespace zv::layoutprint::test;

// Prints the default layout file once per record, as the payroll loop does, from a company, a
// section and two pay rows held in memory. The recorded pages are then searched for the texts a
// payslip must show, and the boxes of the last page are checked against the paper size.
TEST(DefaultLayout, PrintsAClearPayslipFromThePaySheet)
{
    // The expected "4,020" depends on the comma that the invariant settings use between thousands.
    zv::rtl::setFormatSettings(zv::rtl::FormatSettings::invariant());
    zv::ui::ScriptedMessageBoxes boxes;
    zv::ui::ScopedMessageBoxes scope(&boxes);
    MemoryDataset company("NumeFirma", {"id", "numefirma", "luna", "anul"}, {{"1", "Firma Exemplu SRL", "3", "2026"}},
                          {"id", "luna", "anul"});
    MemoryDataset section("Sectii", {"id", "denumire"}, {{"4", "Contabilitate"}}, {"id"});
    MemoryDataset calcul("qCalcul", payColumns(), payRows(2), payNumericColumns());
    MemoryDataModule module;
    module.datasets = {&company, &section, &calcul};
    RecordingPrintJob job;
    DAdaduvadav printer;
    printer.XMLDataFile = QStringLiteral(ZOVIRAV_DEFAULT_LAYOUT);
    printer.DataModule = &module;
    printer.Job = &job;

    for (calcul.first(); !calcul.eof(); calcul.next())
        printer.Print();

    EXPECT_TRUE(boxes.shown().isEmpty()) << boxes.texts().join(" | ").toStdString();
    ASSERT_EQ(job.pages.size(), 2);
    const QStringList texts = job.texts();
    // The word belongs to the notice printed in place of a formula that does not parse, so this
    // catches a broken formula in the layout.
    for (const QString &t : texts)
        EXPECT_FALSE(t.contains(QLatin1String("grestita"))) << t.toStdString();
    for (const char *expected : {"Firma Exemplu SRL", "Luna 03/2026", "Sectia: Contabilitate", "FLUTURAS DE SALARIU",
                                 "Popescu-2 Ștefan", "Marca: 102", "CNP: 1800101000002", "VENIT BRUT", "4,020",
                                 "REST DE PLATA", "Concediu de odihna (2 zile)"})
        EXPECT_TRUE(texts.contains(QString::fromUtf8(expected))) << expected << "\n" << texts.join(" | ").toStdString();
    // Every box lies on an A4 sheet.
    for (const auto &d : job.pages.last().texts) {
        // The limits lie 100 units inside the 2100 by 2970 tenths of a millimetre of an A4 sheet.
        EXPECT_GE(d.box.left(), 0);
        EXPECT_LE(d.box.right(), 2000);
        EXPECT_LE(d.box.bottom(), 2870);
    }
}
