// Benchmark of the formula component and the layout printer (not a test):
//   build/tests/layoutprint/layoutprint_bench [layout.xml] [output.pdf]
// 1. compiles and computes a formula of 200 characters 100,000 times;
// 2. prints 1,000 payslips from the layout (default: the one that ships) into one PDF file.
// Each time is printed with its ratio to the reference loop timed in the same run.

#include "benchreference.h"
#include "payslipsample.h"

#include <artformula.h>
#include <dadaduvadav.h>
#include <paintercanvas.h>

#include <formatsettings.h>
#include <messageboxes.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>

#include <cstdio>
#include <ctime>

using namespace zv::formula;
using namespace zv::layoutprint;

int main(int argc, char **argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    zv::rtl::setFormatSettings(zv::rtl::FormatSettings::invariant());

    const QString formula = QStringLiteral(
        "IF (brut > 3000) AND (net > 0) THEN FORMAT('#,##0.00', net - brut * 0.25 / 3) @ ' lei' "
        "ELSE 'sub prag' ENDD @ ' / ' @ MAX(brut, net, 1500) + SUM(1, 2, 3, brut \\ 7) @ MIDSTR('abcdef', 2, 3) @ ' / ' @ (7 % 3)");
    const QStringList names{QStringLiteral("brut"), QStringLiteral("net")};
    const double reference = zv::test::printReferenceLoop();
    TArtFormula f;
    QString last;
    QElapsedTimer timer;
    timer.start();
    std::clock_t cpu = std::clock();
    const int runs = 100000;
    for (int i = 0; i < runs; ++i)
        last = f.ComputeStr(formula, 2, names, {numberItem(4000 + i % 100), numberItem(2340)});
    const qint64 formulaMs = timer.elapsed();
    const long long formulaCpu = (std::clock() - cpu) * 1000LL / CLOCKS_PER_SEC;
    std::printf("formula of %d characters, compiled and computed %d times: %lld ms (processor time %lld ms) = %s\n",
                int(formula.size()), runs, static_cast<long long>(formulaMs), formulaCpu, qPrintable(last));
    std::printf("ratio to the reference: %.2f\n", double(formulaMs) / reference);

    const QString layoutFile = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(ZOVIRAV_DEFAULT_LAYOUT);
    const QString pdf = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QDir::temp().filePath("layoutbench.pdf");
    MemoryDataset company("NumeFirma", {"id", "numefirma", "luna", "anul"}, {{"1", "Firma Exemplu SRL", "12", "2026"}},
                          {"id", "luna", "anul"});
    MemoryDataset section("Sectii", {"id", "denumire"}, {{"4", "Productie"}}, {"id"});
    MemoryDataset calcul("qCalcul", test::payColumns(), test::payRows(1000), test::payNumericColumns());
    MemoryDataModule module;
    module.datasets = {&company, &section, &calcul};
    zv::ui::ConsoleMessageBoxes boxes;
    zv::ui::ScopedMessageBoxes scope(&boxes);
    timer.restart();
    cpu = std::clock();
    int pages = 0;
    {
        PdfPages out(pdf);
        DAdaduvadav printer;
        printer.XMLDataFile = layoutFile;
        printer.DataModule = &module;
        printer.Job = &out;
        for (calcul.first(); !calcul.eof(); calcul.next())
            printer.Print();
        out.finish();
        pages = out.pageCount();
    }
    const qint64 printMs = timer.elapsed();
    const long long printCpu = (std::clock() - cpu) * 1000LL / CLOCKS_PER_SEC;
    std::printf("%d payslips from %s into %s (%lld bytes): %lld ms (processor time %lld ms)\n", pages,
                qPrintable(layoutFile), qPrintable(pdf), static_cast<long long>(QFileInfo(pdf).size()),
                static_cast<long long>(printMs), printCpu);
    std::printf("ratio to the reference: %.2f; load average %.1f\n", double(printMs) / reference,
                zv::test::loadAverage());
    // The targets are read from the figures, never from the exit status: the benchmark also runs
    // as a test on a loaded machine, only to show that it still builds and runs.
    std::printf("targets (formulas 500 ms, payslips 2000 ms): %s\n",
                formulaMs < 500 && printMs < 2000 ? "met" : "not met at this load");
    return 0;
}
