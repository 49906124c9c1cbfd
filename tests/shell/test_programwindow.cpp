// The main window as the program builds it, over a new company: every button of the main window
// and every key of the numbered menus they open pressed, the windows that open recorded by
// object name. A window a menu opens that is no form of the program, and a form of the program
// that no menu opens, fail the test.

#include "programwindowfixture.h"

#include <checklist.h>
#include <tfaltestate.h>
#include <uceresectii.h>

TEST_F(ProgramWindowTest, EveryMenuKeyOpensABuiltFormAndEveryFormHasAMenu)
{
    TfMain &main = started();
    // A fatal assertion in a helper ends only that helper, so the test has to stop itself here
    // before it uses the window.
    ASSERT_FALSE(HasFatalFailure());
    main.show();
    main.activateWindow();
    // Shortcuts answer only in an active window; without this wait the first keys could be lost
    // and read as keys that open nothing.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&main));

    Explorer explorer;
    for (VextorButton *b : main.buttons)
        explorer.press(&main, b->keyAction(), b->firstCaption());
    explorer.press(&main, main.Action2, QStringLiteral("F11"));

    QStringList log;
    for (const Explorer::Press &p : explorer.presses)
        log << p.window + QLatin1Char(' ') + p.key + QStringLiteral(" -> ") + p.opened.join(QStringLiteral(", "));
    // Printed before the expectations, so the whole map of keys and windows is at hand when one of
    // them fails.
    std::cout << log.join(QLatin1Char('\n')).toStdString() << std::endl;

    // every key of the main window opens its menu, and the keys work as keys
    for (const Explorer::Press &p : explorer.presses) {
        // Only the main window's keys must each open something. Deeper menus have keys that
        // rightly open no window, such as 'J' and '9' of fModule.
        if (p.window == QLatin1String("fMain")) {
            EXPECT_FALSE(p.opened.isEmpty()) << p.key.toStdString() << " "
                                             << boxes.texts().join(QLatin1Char('|')).toStdString();
        }
    }
    EXPECT_EQ(explorer.keysThatDidNothing, QStringList{});

    // every window a menu opens is a form of the program, never a bare dialog standing for one
    EXPECT_EQ(sorted(explorer.standInsOpened), QStringList{}) << "windows that are no form of the program";
    QStringList bare;
    // findChildren also returns dialogs that were never shown, so a bare dialog is found even when
    // no key leads to it. isWindow() leaves out dialogs embedded in another widget.
    for (QDialog *d : main.findChildren<QDialog *>())
        if (d->isWindow() && standsIn(d))
            bare << nameOf(d);
    EXPECT_EQ(bare, QStringList{}) << "bare dialogs the program made";

    // every form of the program is opened by a menu, but those that a window opens
    QSet<QString> made;
    // Names go into a set, so several dialogs with the same object name count once.
    for (QDialog *d : main.findChildren<QDialog *>())
        if (d->isWindow())
            made << nameOf(d);
    // The set left over must equal the list exactly. With forms A, B and C made and A opened by a
    // menu, the list has to be B and C: a list of B alone fails, and so does one that still names
    // A.
    EXPECT_EQ(sorted(made - explorer.opened), sorted(QSet<QString>(kOpenedFromWindows.begin(), kOpenedFromWindows.end())))
        << "forms that no menu opens";
}

// Measures each window while it is on the screen, first those the menus open and then the
// borderless ones they do not reach. All of them go through the same check, which collects the
// problems, so one run reports every window at fault and not just the first.
TEST_F(ProgramWindowTest, EveryBorderlessEditorHasAnEdgeAndLeavesTheCompanysBarAndTheBannerFree)
{
    TfMain &main = started();
    ASSERT_FALSE(HasFatalFailure());
    main.setWindowState(Qt::WindowMaximized);
    main.show();
    main.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
    // what the clerk needs of the main window: the company and month on top, the banner with the
    // editor's caption at the bottom
    const QWidget *c = main.centralWidget();
    const QRect whole = main.frameGeometry();
    // QRect::bottom() is the last row inside the panel, hence the + 1 for the first row below it
    // and the - 1 for the last row above the matrix. With a panel on rows 0 to 39 and the matrix
    // starting at 770, the free area is rows 40 to 769, 730 high.
    const QRect free(c->mapToGlobal(QPoint(0, main.Panel1->geometry().bottom() + 1)),
                     c->mapToGlobal(QPoint(c->width() - 1, main.matrix->geometry().top() - 1)));
    // The measurements hold for a maximized window that fills a 1280 by 800 screen from its
    // origin. On another screen the test stops here and judges no editor.
    ASSERT_EQ(whole, QRect(0, 0, 1280, 800));
    // Guards the measure itself: a main window not yet laid out would give a tiny or misplaced
    // free area, and the editors would be judged against nonsense.
    ASSERT_TRUE(whole.contains(free) && free.height() > 700) << free.y() << " " << free.height();

    QStringList problems, borderless;
    // Edge problems are gathered for whatever window is passed in, with or without a frame. Only
    // the borderless ones that are not maximized are also noted by name, for the closing proof
    // that the check met them.
    const auto check = [&](QWidget *w) {
        if (w->windowFlags() & Qt::FramelessWindowHint && !(w->windowState() & Qt::WindowMaximized))
            borderless << nameOf(w);
        problems << zv::test::edgeProblems(w, free, whole);
        zv::test::keepScreenShot(w, QStringLiteral("shell_editors"), nameOf(w));
    };
    // the windows the menus open, as they open them
    Explorer explorer;
    // Set before the first press, because the windows have to be measured while the Explorer has
    // them open.
    explorer.onShown = check;
    for (VextorButton *b : main.buttons)
        explorer.press(&main, b->keyAction(), b->firstCaption());
    // and the editors a window opens, each shown over the main window
    for (QDialog *d : main.findChildren<QDialog *>()) {
        if (!d->isWindow() || standsIn(d) || explorer.opened.contains(nameOf(d)) ||
            !(d->windowFlags() & Qt::FramelessWindowHint) || nameOf(d) == QLatin1String("fLogin") ||
            nameOf(d) == QLatin1String("fRetea"))
            continue;
        d->show();
        // Lets the event loop deliver the show, layout and paint events, so that the geometry and
        // the screenshot are those of the finished window.
        for (int i = 0; i < 3; ++i)
            QTest::qWait(5);
        // A dialog may close itself while those events run; a hidden one has nothing to measure.
        if (d->isVisible())
            check(d);
        // Hidden before the next one is shown, so that each is judged alone over the main window.
        d->hide();
    }
    EXPECT_EQ(problems, QStringList{}) << problems.join(QLatin1Char('\n')).toStdString();
    // the check saw the borderless editors of the menus and of the windows
    for (const char *name : {"fActualizareSectii", "fFunctii", "fSanatate", "fPersRec", "fRectificativa", "fSelOperatie",
                             "fViramente", "fStatSocial", "fAjutorSocial"})
        EXPECT_TRUE(borderless.contains(QString::fromLatin1(name))) << name << ": " << borderless.join(QLatin1Char(' ')).toStdString();
}

// A timer plays the clerk, since a modal window runs its own event loop and the key click that
// opened it may not return until it closes. The road is menu, '3', health window, Escape, menu,
// Escape, with step going from 0 to 3. The rows of a3c are counted while the health window is
// open, which shows that they exist by then.
TEST_F(ProgramWindowTest, TheHealthDeclarationOpensFromTheDeclarationsMenuAndBuildsOnShowing)
{
    TfMain &main = started();
    ASSERT_FALSE(HasFatalFailure());
    const QString schema = mainModule->schema;
    // The schema stands directly before the table name, so any dot between the two has to come
    // from the schema's own text. "returning id" lets the insert be read as a scalar.
    const QVariant house = db().scalar(
        QStringLiteral("insert into %1casesanatate (denumire, abreviere, sediu, casigvirat) values ('CAS BUCURESTI', 'CASMB', true,"
                       " 'true') returning id").arg(schema));
    // Without a where clause this puts every employee under the new house.
    db().exec(QStringLiteral("update %1personal set idcasaasigurari = $1").arg(schema), {house});
    main.show();
    main.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
    QStringList seen;
    // -1 tells "the health window was never reached" from a count of 0 rows.
    qlonglong annexRows = -1;
    int step = 0;
    // Declared after the variables its slot captures by reference, so it is destroyed before them,
    // also when an assertion leaves the test early.
    QTimer driver;
    driver.setInterval(10);
    QObject::connect(&driver, &QTimer::timeout, [&] {
        QWidget *m = QApplication::activeModalWidget();
        if (!m)
            return;
        // The timer finds the same window again on many ticks. Testing the step together with the
        // name makes each visit act once, and tells the first sight of fRaportari (step 0) from
        // the return to it (step 2).
        if (step == 0 && nameOf(m) == QLatin1String("fRaportari")) {
            seen << nameOf(m);
            step = 1;
            // The key is sent from a shot of its own and not from the driver's slot: it opens
            // another modal loop, and the slot would stay unfinished while that loop needs the
            // driver's ticks. The step is moved on beforehand, so the next tick already looks for
            // the next window. With m as context the shot is dropped if the window is destroyed
            // first.
            QTimer::singleShot(0, m, [m] { QTest::keyClick(m, Qt::Key_3); });
        } else if (step == 1 && qobject_cast<zv::declarations::TfSanatate *>(m)) {
            seen << nameOf(m);
            annexRows = db().scalar(QStringLiteral("select count(*) from %1a3c").arg(schema)).toLongLong();
            step = 2;
            QTimer::singleShot(0, m, [m] { QTest::keyClick(m, Qt::Key_Escape); });
        } else if (step == 2 && nameOf(m) == QLatin1String("fRaportari")) {
            // Seeing the menu again is the proof that Escape closed only the health window; a
            // second Escape then closes the menu.
            seen << nameOf(m);
            step = 3;
            QTimer::singleShot(0, m, [m] { QTest::keyClick(m, Qt::Key_Escape); });
        }
    });
    driver.start();
    VextorButton *reports = nullptr;
    for (VextorButton *b : main.buttons)
        if (b->firstCaption() == QLatin1String("4"))
            reports = b;
    ASSERT_NE(reports, nullptr);
    // The key is taken from the button's own shortcut, so the test follows the program if the key
    // changes; [0] is the first key of the sequence.
    QTest::keyClick(&main, reports->keyAction()->shortcut()[0].key());
    // Waits at most about a second, 100 times 10 ms, for the case that the click returns before
    // the road is finished.
    for (int i = 0; i < 100 && step < 3; ++i)
        QTest::qWait(10);
    driver.stop();
    EXPECT_EQ(seen, (QStringList{"fRaportari", "fSanatate", "fRaportari"})) << boxes.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(annexRows, 1);
    EXPECT_EQ(db().scalar(QStringLiteral("select count(*) from %1cm1").arg(schema)).toLongLong(), 1);
}

// A state machine driven by a timer: the menu (step 0), '7' to the consolidation (1), back in the
// menu (2), '3' to the health window (3), its buttons and Escape (4), the menu closed (5). seen
// records the windows of this road, within the previews and file dialogs that appear on top of
// them. Keys that do not land are sent again, so a slow machine delays the test but does not break
// the order.
TEST_F(ProgramWindowTest, TheConsolidationAndTheHealthWindowsButtonsAreThePrograms)
{
    // the contract's templates where they ship
    QDir(folder.path()).mkpath(QStringLiteral("Data"));
    for (const QString &t : QDir(QStringLiteral(DOCUMENT_TEMPLATES)).entryList({QStringLiteral("*.rtf")}))
        QFile::copy(QDir(QStringLiteral(DOCUMENT_TEMPLATES)).filePath(t), folder.filePath(QStringLiteral("Data/") + t));
    TfMain &main = started();
    ASSERT_FALSE(HasFatalFailure());
    const QString schema = mainModule->schema;
    const QVariant house = db().scalar(
        QStringLiteral("insert into %1casesanatate (denumire, abreviere, sediu, casigvirat) values ('CAS BUCURESTI', 'CASMB', true,"
                       " 'true') returning id").arg(schema));
    db().exec(QStringLiteral("update %1personal set idcasaasigurari = $1").arg(schema), {house});
    main.show();
    main.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
    QStringList seen, within;
    int step = 0;
    int ticks = 0;        // driver ticks since the step last changed
    int allTicks = 0;
    bool escaped = false; // the health window's Escape sent after its buttons
    // a key for the active window; sent again by the steps below when it did not land
    const auto press = [](QWidget *m, Qt::Key key) {
        // The wait's result is dropped on purpose: the key is sent either way, and the driver
        // sends it again if the window does not change. The shot keeps the driver's slot short, as
        // the key may open a modal loop.
        QTimer::singleShot(0, m, [m, key] {
            m->activateWindow();
            static_cast<void>(QTest::qWaitForWindowActive(m, 500));
            QTest::keyClick(m, key);
        });
    };
    // Called before the key or the clicks are sent, so that the window they open already meets the
    // new step and the count for a repeat starts afresh.
    const auto next = [&](int s) {
        step = s;
        ticks = 0;
    };
    QTimer driver;
    driver.setInterval(10);
    QObject::connect(&driver, &QTimer::timeout, [&] {
        ++ticks;
        QWidget *m = QApplication::activeModalWidget();
        if (!m)
            return;
        // The waiting loop at the end cannot help while a key click is still held in a modal loop,
        // so the way out has to be here. 9000 ticks of 10 ms are at least 90 seconds with a modal
        // window open; after that each tick closes the front window, which unwinds nested ones in
        // turn.
        if (++allTicks > 9000) { // last resort: the test fails instead of hanging
            m->close();
            return;
        }
        // True about once a second: the 101st tick in the same step sets it, and the count starts
        // again from 0. It gives a key time to work before it is repeated.
        const bool again = ticks > 100;
        if (again)
            ticks = 0;
        if (qEnvironmentVariableIsSet("ZOVIRAV_TRACE_WINDOWS"))
            std::cerr << "declarations: step " << step << " " << m->metaObject()->className() << " " << nameOf(m).toStdString()
                      << std::endl;
        // Tested ahead of the steps, because these dialogs lie over the step's window and hold up
        // the click that opened them. Rejecting them lets that click return; the step stays as it
        // is.
        if (auto *preview = qobject_cast<TfVextorPreview *>(m)) {
            // A preview without a report is noted as "?", so it fails the comparison below and is
            // not dereferenced.
            within << (preview->raport ? preview->raport->name() : QStringLiteral("?"));
            preview->reject();
        } else if (auto *files = qobject_cast<QFileDialog *>(m)) {
            within << QStringLiteral("QFileDialog");
            files->reject();
        } else if (step == 0 && nameOf(m) == QLatin1String("fRaportari")) {
            seen << nameOf(m);
            next(1);
            press(m, Qt::Key_7);
        } else if (step == 1 && again && nameOf(m) == QLatin1String("fRaportari")) {
            press(m, Qt::Key_7);
        } else if (step == 1 && qobject_cast<zv::declarations::TfCumulFirme *>(m)) {
            seen << nameOf(m);
            next(2);
            auto *f = static_cast<zv::declarations::TfCumulFirme *>(m);
            // After these two clicks the window has to be gone, since step 2 waits for fRaportari
            // to be the active modal window again.
            QTimer::singleShot(0, m, [f] {
                f->j1->click();
                f->JvXPButton3->click();
            });
        } else if (step == 2 && nameOf(m) == QLatin1String("fRaportari")) {
            seen << nameOf(m);
            next(3);
            press(m, Qt::Key_3);
        } else if (step == 3 && again && nameOf(m) == QLatin1String("fRaportari")) {
            press(m, Qt::Key_3);
        } else if (step == 3 && qobject_cast<zv::declarations::TfSanatate *>(m)) {
            seen << nameOf(m);
            next(4);
            auto *f = static_cast<zv::declarations::TfSanatate *>(m);
            // The clicks run one after another in a single shot. A click that opens a modal dialog
            // returns when the driver has rejected that dialog, so within keeps the order of the
            // buttons.
            QTimer::singleShot(0, m, [f, &escaped] {
                for (QPushButton *b : {f->j7, f->j8, f->j9, f->j10, f->j11, f->j12, f->j13, f->JvXPButton1, f->JvXPButton2,
                                       f->JvXPButton3, f->JvXPButton4})
                    b->click();
                QTest::keyClick(f->dbg_case, Qt::Key_Escape);
                // Set only after all the clicks have returned. Until then no Escape may be
                // repeated, or it could close the window in the middle of its buttons.
                escaped = true;
            });
        } else if (step == 4 && again && escaped && qobject_cast<zv::declarations::TfSanatate *>(m)) {
            press(m, Qt::Key_Escape);
        } else if (step == 4 && nameOf(m) == QLatin1String("fRaportari")) {
            seen << nameOf(m);
            next(5);
            press(m, Qt::Key_Escape);
        } else if (step == 5 && again && nameOf(m) == QLatin1String("fRaportari")) {
            press(m, Qt::Key_Escape);
        }
    });
    driver.start();
    VextorButton *reports = nullptr;
    for (VextorButton *b : main.buttons)
        if (b->firstCaption() == QLatin1String("4"))
            reports = b;
    ASSERT_NE(reports, nullptr);
    QTest::keyClick(&main, reports->keyAction()->shortcut()[0].key());
    // Up to 5 seconds more, for the case that the key click returns before step 5 is reached.
    for (int i = 0; i < 500 && step < 5; ++i)
        QTest::qWait(10);
    driver.stop();
    // fRaportari stands three times: at the start, after the consolidation and after the health
    // window. This shows that each of the two windows returns to its menu.
    EXPECT_EQ(seen, (QStringList{"fRaportari", "fCumulFirme", "fRaportari", "fSanatate", "fRaportari"}))
        << boxes.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(boxes.texts().contains(QStringLiteral("Stabiliti directoarele!"))) << boxes.texts().join(QLatin1Char('|')).toStdString();
    // Compared as an ordered list, so an extra, absent or swapped document fails. There are
    // fifteen entries for the health window's eleven clicks, so a button and an entry do not pair
    // off one to one.
    EXPECT_EQ(within, (QStringList{"qa3a", "qa3b", "qa3c", "qcma1", "qcma2", "qa3a", "qa3b", "qa3c", "qcma1", "qcma2", "QFileDialog",
                                   "qContractSanatate", "qrAnexa1", "qrAnexa2", "QFileDialog"}))
        << boxes.texts().join(QLatin1Char('|')).toStdString();
}

TEST_F(ProgramWindowTest, TheListsMenuThePayrollDocumentsAndTheTransfersButtonsAreThePrograms)
{
    TfMain &main = started();
    ASSERT_FALSE(HasFatalFailure());

    // button 6: the lists menu itself, with its fifteen keys
    auto *liste = qobject_cast<zv::reports::TfListe *>(main.menuForms[5]);
    ASSERT_NE(liste, nullptr);
    EXPECT_EQ(liste->objectName(), "fListe");
    EXPECT_EQ(liste->windowTitle(), "Liste Aplicatie");
    EXPECT_EQ(liste->butoane.size(), 15u);
    EXPECT_FALSE(standsIn(liste));

    // button 2: the payroll menu asks which document the sheet button prints
    auto *lichidare = qobject_cast<zv::payroll::TfLichidare *>(main.menuForms[1]);
    ASSERT_NE(lichidare, nullptr);
    // These check only that a callback has been set; it is not called here.
    EXPECT_TRUE(bool(lichidare->services().alegeDocument));
    EXPECT_TRUE(bool(lichidare->services().listaPlata));
    EXPECT_NE(main.findChild<TfIntrebareStat *>(QStringLiteral("fIntrebareStat")), nullptr);

    // '8': the transfers screen with its four operations wired
    auto *viramente = main.findChild<zv::budget::TfViramente *>(QStringLiteral("fViramente"));
    ASSERT_NE(viramente, nullptr);
    EXPECT_TRUE(viramente->JvXPButton1->isEnabled()); // "Declaratie unica 112"
    EXPECT_TRUE(viramente->j4->isEnabled());          // "Afiseaza situatie recapitulativa"
    EXPECT_TRUE(viramente->JvXPButton2->isEnabled()); // "Salveaza pentru cumulare"
    EXPECT_TRUE(bool(viramente->arataCalculNumarMediu));
    EXPECT_EQ(viramente->JvXPButton1->text(), "Declaratie unica 112");
}

// Explores the modules menu and compares its keys with a fixed table, then the keys of the windows
// reached from it. Afterwards it changes the salary type in the database and explores again, since
// key '8' depends on that type. Finally it shows the menu on its own to test F11 and Escape.
TEST_F(ProgramWindowTest, TheModulesMenuOpensByItsKeysWhatTheProgramBuilt)
{
    TfMain &main = started();
    ASSERT_FALSE(HasFatalFailure());
    main.show();
    main.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&main));

    // the first window each key of the menu opens ("" when it opens none)
    const auto pressModules = [&main] {
        Explorer explorer;
        explorer.press(&main, main.buttons[8]->keyAction(), main.buttons[8]->firstCaption());
        QMap<QString, QString> first;
        QMap<QString, QStringList> within; // what the keys of the windows it opens open
        for (const Explorer::Press &p : explorer.presses) {
            // value(0) of an empty list is an empty string; that is how a key that opens no window
            // comes to match the "" in the table.
            if (p.window == QLatin1String("fModule"))
                first[p.key] = p.opened.value(0);
            else if (p.window != QLatin1String("fMain"))
                within[p.window + QLatin1Char(' ') + p.key] = p.opened;
        }
        // The last press is taken to be the main window's own. This relies on the Explorer
        // recording a press after the presses made inside the window it opened.
        return std::tuple{explorer.presses.last().opened.value(0), first, within};
    };
    const auto [menu, opened, within] = pressModules();
    EXPECT_EQ(menu, QStringLiteral("fModule"));
    const QMap<QString, QString> expected = {
        {"1", "fModulAjutorSocial"}, {"2", "fTicheteEcran"}, {"3", "fselcampuri"}, {"E", "fdda"}, {"J", ""},
        {"F", "fSectiiConventii"}, {"H", "fSelRetineri"}, {"D", "QFileDialog"}, {"G", "fSelRetineri"}, {"5", "fModulPreluari"}, {"6", "fModulDud13"}, {"C", "fActualizareLocalitati"},
        {"7", "fCarduri"}, {"I", "fActualizare_CentreCost"}, {"8", "fFunctii"}, {"9", ""},
        {"A", "fPreluareDateExterne"}, {"B", "fTrepteIerarhice"},
    };
    // The default text keeps a key that was never pressed apart from one that was pressed and
    // opened nothing, which gives "".
    for (auto it = expected.begin(); it != expected.end(); ++it)
        EXPECT_EQ(opened.value(it.key(), QStringLiteral("<not pressed>")), it.value()) << it.key().toStdString();
    // The loop goes over the expected keys only, so the equal size is what catches a key the menu
    // has gained.
    EXPECT_EQ(opened.size(), expected.size());
    // the subsystems reached are whole: the meal tickets' list and the social-aid statement print
    // in the preview, the social-aid menu opens its two editors
    EXPECT_TRUE(within.value(QStringLiteral("fTicheteEcran 0")).contains(QStringLiteral("fVextorPreview")));
    EXPECT_EQ(within.value(QStringLiteral("fModulAjutorSocial 1")), QStringList{"fAjutorSocial"});
    EXPECT_EQ(within.value(QStringLiteral("fModulAjutorSocial 2")), QStringList{"fStatSocial"});
    EXPECT_EQ(within.value(QStringLiteral("fModulAjutorSocial 3")), QStringList{"fVextorPreview"});
    EXPECT_EQ(within.value(QStringLiteral("fCarduri 4")), QStringList{"fCareLaBanca"});
    // the import wizard: '1', '2' and 'F' ask for the folder, '3' and '4' for the file after their
    // questions (the dialog cancelled), 'D' opens the data-repair tool and 'E' the earlier-month
    // picker, the scheme loaders and checks ask their question first (answered no), 'H' outside
    // 2010 and the keys without action open nothing
    for (const char *key : {"1", "2", "F", "3", "4"})
        EXPECT_EQ(within.value(QStringLiteral("fModulPreluari ") + QLatin1String(key)), QStringList{"QFileDialog"}) << key;
    // Only the first window is compared here; whatever the repair tool or the picker opens after
    // it is left open by this check.
    EXPECT_EQ(within.value(QStringLiteral("fModulPreluari D")).value(0), QStringLiteral("fIntegritate"));
    EXPECT_EQ(within.value(QStringLiteral("fModulPreluari E")).value(0), QStringLiteral("fSelLunaPrecedenta"));
    // The default is a list with one entry, so a key that was not pressed cannot pass as one that
    // opened nothing.
    for (const char *key : {"6", "8", "A", "G", "5", "7", "9", "B", "C", "H", "J"})
        EXPECT_EQ(within.value(QStringLiteral("fModulPreluari ") + QLatin1String(key), {QStringLiteral("<not pressed>")}), QStringList{}) << key;
    // Some keys of the wizard open no window when the question is answered no. The recorded
    // question is then the sign that the key was handled at all.
    for (const char *question : {"Doriti PRELUAREA datelor ?", "Doriti PRELUAREA datelor din FF?",
                                 "Doriti configurarea automata a schemei de calcul sporuri invatamant?",
                                 "Doriti configurarea automata a schemei de calcul sporuri CAR?",
                                 "Doriti configurarea automata a schemei de calcul sporuri - buget?",
                                 "Doriti configurarea automata a schemei de calcul sporuri - spitale?",
                                 "Doriti verificarea(corectarea) bazei de calcul concedii medicale?",
                                 "Doriti preluarea salariului din 2009?"})
        EXPECT_TRUE(boxes.texts().contains(QString::fromUtf8(question))) << question;
    EXPECT_FALSE(boxes.texts().join(QLatin1Char('|')).contains(QStringLiteral("versiune urmatoare a programului")));

    // the salary types of the grid open it under '8'
    Tdm &d = *mainModule;
    // With the type the company starts with, '8' opened fFunctii in the table above; each of these
    // three must turn it to fGrila.
    for (int type : {1, 2, 6}) {
        db().exec(QStringLiteral("update %1parametri set tipsalarizare = $1 where luna = $2 and anul = $3").arg(d.schema),
                  {type, d.luna, d.anul});
        // The update goes past the dataset, so it has to be reopened to read the new type. The
        // cursor is then put back on the row of the working month.
        d.tParametrii.close();
        d.tParametrii.open();
        ASSERT_TRUE(d.tParametrii.locate(QStringLiteral("luna;anul"), {d.luna, d.anul}));
        // Element 1 of the tuple is the map from a key of fModule to the first window it opens.
        EXPECT_EQ(std::get<1>(pressModules()).value(QStringLiteral("8")), QStringLiteral("fGrila")) << type;
    }

    // F11 opens the employee actions menu over it, Esc goes back to the main window
    auto *module = main.findChild<QDialog *>(QStringLiteral("fModule"));
    ASSERT_NE(module, nullptr);
    auto *action1 = module->findChild<QAction *>(QStringLiteral("Action1"));
    ASSERT_NE(action1, nullptr);
    module->show();
    Explorer explorer;
    explorer.press(module, action1, QStringLiteral("F11"));
    EXPECT_EQ(explorer.presses.last().opened.value(0), QStringLiteral("fMeniuPersonal"));
    // The Explorer has just worked with another window, so the menu is made active again before
    // Escape is sent to it.
    module->activateWindow();
    static_cast<void>(QTest::qWaitForWindowActive(module, 500));
    QTest::keyClick(module, Qt::Key_Escape);
    EXPECT_FALSE(module->isVisible());
}

// Writes two sections and three persons directly to the database, reopens the datasets, and
// presses 'G', 'H' and 'E' in a module menu that has not been used before. The onShown callback
// acts as the clerk in the section picker and counts the persons while fdda is open. The later
// checks make sure that the choice is kept and that the filter is gone.
TEST_F(ProgramWindowTest, TheFundFileKeysAskTheirDeductionPressedFirstAndTheContractsAskTheirSectionOnce)
{
    TfMain &main = started();
    ASSERT_FALSE(HasFatalFailure());
    Tdm &d = *mainModule;
    // the contracts' sections in use, with persons in both
    db().exec(QStringLiteral("update %1parametri set folosescsectiiconventii = true").arg(d.schema));
    db().exec(QStringLiteral("insert into %1sectii_conventii (denumire) values ('CULTURA'), ('SPORT')").arg(d.schema));
    const qlonglong sport =
        db().scalar(QStringLiteral("select id from %1sectii_conventii where denumire = 'SPORT'").arg(d.schema)).toLongLong();
    // Gives one person, A, to CULTURA and two, B and C, to SPORT. The uneven split makes the
    // result readable: 3 would mean no filter and 1 the wrong section.
    db().exec(QStringLiteral("insert into %1dda (nume, prenume, idsectie) select 'A', 'A', id from %1sectii_conventii"
                             " where denumire = 'CULTURA' union all select n, n, $1 from unnest(array['B', 'C']) n")
                  .arg(d.schema),
              {sport});
    // The rows above were written by plain SQL, so the datasets are reopened to read them.
    for (zv::data::DataSet *t : {static_cast<zv::data::DataSet *>(&d.tParametrii), static_cast<zv::data::DataSet *>(&d.tdda),
                                 static_cast<zv::data::DataSet *>(&d.tSectiiConventii)}) {
        t->close();
        t->open();
    }
    // Reopening reads the rows anew, so the cursor is set on the working month, the row that is to
    // be current when the keys are pressed.
    ASSERT_TRUE(d.tParametrii.locate(QStringLiteral("luna;anul"), {d.luna, d.anul}));
    auto *module = qobject_cast<zv::imports::TfModule *>(main.menuForms[8]);
    ASSERT_NE(module, nullptr);
    main.show();
    module->show();
    module->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(module));

    Explorer explorer;
    int persons = -1;
    explorer.onShown = [&](QWidget *w) {
        if (w->objectName() == QLatin1String("fSelSectiiConventii")) {
            // the clerk moves to SPORT and presses Enter
            ASSERT_TRUE(d.tSectiiConventii.locate(QStringLiteral("id"), sport));
            if (auto *grid = w->findChild<QTableView *>())
                QTest::keyClick(grid, Qt::Key_Return);
        } else if (w->objectName() == QLatin1String("fdda")) {
            // Counted while fdda is open, because the filter is expected to be off again once the
            // key has finished.
            persons = int(d.tdda.recordCount());
        }
    };
    // each key first in the menu's session: nothing pressed before it
    for (const char key : {'G', 'H', 'E'}) {
        zv::controls::VextorButton *b = module->button(key);
        ASSERT_NE(b, nullptr) << key;
        explorer.press(module, b->keyAction(), QString(QLatin1Char(key)));
    }
    QMap<QString, QStringList> opened;
    // Stored by key alone, so if a window opened on the way has a key of the same name, the press
    // recorded last is the one that counts.
    for (const Explorer::Press &p : explorer.presses)
        opened[p.key] = p.opened;
    EXPECT_EQ(opened.value("G"), QStringList{"fSelRetineri"}) << boxes.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(opened.value("H"), QStringList{"fSelRetineri"});
    EXPECT_EQ(opened.value("E"), (QStringList{"fSelSectiiConventii", "fdda"}));
    EXPECT_EQ(persons, 2); // SPORT's
    EXPECT_EQ(module->idSectieConventii, sport);
    EXPECT_FALSE(d.tdda.filtered());
    module->hide();
}

// One key on the main window starts a chain of modal windows, and a timer serves each new one
// according to its class. The personnel menu's turn presses '5', '6' and '7' in a row; while one
// of those keys is held in a modal loop, the timer goes on to serve the windows above it. What the
// windows held is copied to local variables, since they are closed by the time of the
// expectations.
TEST_F(ProgramWindowTest, ThePersonnelMenuOpensTheDocumentsAndACertificatePrintsThroughTheRichTextWindow)
{
    QDir(folder.path()).mkpath(QStringLiteral("Data"));
    for (const QString &t : QDir(QStringLiteral(DOCUMENT_TEMPLATES)).entryList({QStringLiteral("*.rtf")}))
        QFile::copy(QDir(QStringLiteral(DOCUMENT_TEMPLATES)).filePath(t), folder.filePath(QStringLiteral("Data/") + t));
    db().tryExec(schemaseed::corText()); // the occupations, as the database's creation gives them
    TfMain &main = started();
    ASSERT_FALSE(HasFatalFailure());
    Tdm &d = *mainModule;
    // a second employee with a decision, for the list that follows the personnel grid
    const qlonglong second = db().scalar(QStringLiteral("insert into %1personal (idsectie, nume, prenume, marca) select idsectie, "
                                                        "'VASILE', 'ANA', '2' from %1personal limit 1 returning id").arg(d.schema))
                                 .toLongLong();
    db().exec(QStringLiteral("insert into %1personal_decizii (idpers, nr, tip) values ($1, '5', 'Incetare')").arg(d.schema), {second});
    // Reopened so that the grid's dataset contains the employee just inserted.
    d.tPersonal.close();
    d.tPersonal.open();
    main.show();
    main.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&main));

    QStringList classes, afterEsc;
    QString editorText, printedPage;
    int decisionsOfSecond = -1;
    // Each window object is served once. Without this the personnel menu would be given its keys
    // again whenever it came back to the front.
    QSet<QWidget *> handled;
    QTimer timer;
    timer.setInterval(5);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        QWidget *m = QApplication::activeModalWidget();
        if (!m || handled.contains(m))
            return;
        handled << m;
        // Takes the part after the last "::", so "zv::personnel::TfEPersonal" gives "TfEPersonal";
        // a class without a namespace keeps its whole name.
        const QString cls = QString::fromLatin1(m->metaObject()->className()).section(QStringLiteral("::"), -1);
        classes << cls;
        if (qEnvironmentVariableIsSet("ZOVIRAV_TRACE_WINDOWS"))
            std::cerr << "documents: " << cls.toStdString() << std::endl;
        // The work is put off to a shot of its own, so the timer's slot can return and tick again
        // inside the modal loops this work starts.
        QTimer::singleShot(0, m, [&, m, cls] {
            if (auto *menu = qobject_cast<zv::personnel::TfEPersonal *>(m)) {
                for (int key : {Qt::Key_5, Qt::Key_6, Qt::Key_7}) {
                    menu->activateWindow();
                    static_cast<void>(QTest::qWaitForWindowActive(menu, 500));
                    QTest::keyClick(menu, key);
                    QTest::qWait(20);
                }
                menu->reject();
            } else if (auto *sections = qobject_cast<TfSelSectie *>(m)) {
                // Called directly in place of a double click on the grid; it takes the section the
                // picker stands on.
                sections->dbgDblClick();
            } else if (auto *certificates = qobject_cast<zv::documents::TfAdeverinte *>(m)) {
                certificates->salariat->setChecked(true);
                certificates->b1->click();
                if (qEnvironmentVariableIsSet("ZOVIRAV_TRACE_WINDOWS"))
                    std::cerr << "documents: boxes " << boxes.texts().join(QLatin1Char('|')).toStdString() << " employees "
                              << d.tPersonal.recordCount() << std::endl;
                // Esc on the grid returns to the personnel menu
                QTest::keyClick(certificates->dbg, Qt::Key_Escape);
                QTest::qWait(20);
                // The personnel menu is already in handled, so the timer does not note its return;
                // it has to be read here, right after Escape.
                if (QWidget *front = QApplication::activeModalWidget())
                    afterEsc << QString::fromLatin1(front->metaObject()->className()).section(QStringLiteral("::"), -1);
            } else if (auto *editor = qobject_cast<zv::documents::TfFisa *>(m)) {
                // Read before the button is clicked, because the click leads on to the preview and
                // may not return until that is closed.
                editorText = editor->fisa->toPlainText();
                editor->JvXPButton1->click();
            } else if (auto *preview = qobject_cast<TfVextorPreview *>(m)) {
                if (preview->raport)
                    printedPage = preview->raport->name();
                preview->reject();
            } else if (cls == QLatin1String("TfPersonalDecizii")) {
                // moving in the personnel grid lists that employee's decisions
                if (d.tPersonal.locate(QStringLiteral("id"), second)) {
                    // Gives the list of decisions a moment to follow the move in the personnel
                    // dataset before it is counted.
                    QTest::qWait(10);
                    decisionsOfSecond = d.qDecizii.recordCount();
                }
                static_cast<QDialog *>(m)->reject();
            } else if (auto *dialog = qobject_cast<QDialog *>(m)) {
                dialog->reject();
            }
        });
    });
    timer.start();
    QTest::keyClick(&main, Qt::Key_3);
    QTest::qWait(50);
    timer.stop();

    // The order follows the keys: '5' goes through the section picker, the certificates and the
    // editor to the preview, then '6' opens the decisions and '7' the last window.
    EXPECT_EQ(classes, (QStringList{QStringLiteral("TfEPersonal"), QStringLiteral("TfSelSectie"), QStringLiteral("TfAdeverinte"),
                                    QStringLiteral("TfFisa"), QStringLiteral("TfVextorPreview"), QStringLiteral("TfPersonalDecizii"),
                                    QStringLiteral("TfActe_aditionale")}))
        << boxes.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(editorText.contains(QStringLiteral("POPESCU ION"))) << editorText.toStdString();
    EXPECT_TRUE(editorText.contains(QStringLiteral("nedeterminata"))) << editorText.toStdString();
    EXPECT_EQ(printedPage, QStringLiteral("qAdeverintaSalariat"));
    EXPECT_EQ(afterEsc, QStringList{QStringLiteral("TfEPersonal")});
    EXPECT_EQ(decisionsOfSecond, 1);
}

// One Explorer makes two walks under different salary types, and the results are read from a
// single map. The type has to be set before each press, because the forms a menu offers depend on
// it.
TEST_F(ProgramWindowTest, TheStaffingTablesAndTheSalaryGridOpenFromTheirMenusForTheirSalaryTypes)
{
    TfMain &main = started();
    ASSERT_FALSE(HasFatalFailure());
    main.show();
    main.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
    auto salaryType = [&](int type) { setSalaryType(type); };
    auto button = [&](const QString &key) { return buttonOf(main, key); };

    Explorer explorer;
    salaryType(3);  // "Operatii banca date", '6': "Grila salarizare"
    ASSERT_TRUE(button(QStringLiteral("5")));
    explorer.press(&main, button(QStringLiteral("5"))->keyAction(), QStringLiteral("5"));
    salaryType(1);  // a school: "Personal", "Stat functii" and each of its keys
    ASSERT_TRUE(button(QStringLiteral("3")));
    explorer.press(&main, button(QStringLiteral("3"))->keyAction(), QStringLiteral("3"));

    // insert() replaces an earlier value, so if a window is reached in both walks, the later press
    // of its key is the one compared.
    QMap<QString, QStringList> opened;
    for (const Explorer::Press &p : explorer.presses)
        opened.insert(p.window + QLatin1Char(' ') + p.key, p.opened);
    // Gives "" both for a key that was not pressed and for one that opened nothing. All the names
    // compared below are non-empty, so either case fails.
    auto first = [&](const char *press) { return opened.value(QString::fromLatin1(press)).value(0); };
    EXPECT_EQ(first("fOperatiiBancaDate 6"), "fGrila");
    EXPECT_EQ(first("fEPersonal 4"), "fModulStateFunctii");
    EXPECT_EQ(first("fModulStateFunctii 1"), "fCereSporuri");
    EXPECT_EQ(first("fModulStateFunctii 3"), "fVextorPreview");
    EXPECT_EQ(first("fModulStateFunctii 4"), "fSelFormaInvatamant");
    EXPECT_EQ(first("fModulStateFunctii 5"), "fVextorPreview");
    EXPECT_EQ(first("fModulStateFunctii 6"), "fCereSectii");
    // '2', "Incarca grila", after its two confirmations: the program's update.xml has no grid script
    EXPECT_TRUE(boxes.texts().join(QLatin1Char('|')).contains(QStringLiteral("Nu este instalat niciun script de grila")))
        << boxes.texts().join(QLatin1Char('|')).toStdString();
    for (const char *form : {"fGrila", "fModulStateFunctii", "fCereSporuri", "fSelFormaInvatamant"})
        EXPECT_FALSE(explorer.standInsOpened.contains(QString::fromLatin1(form))) << form;
    EXPECT_EQ(explorer.keysThatDidNothing, QStringList{});
}

TEST_F(ProgramWindowTest, TheOtherSumsOfUniversitiesOpenFromThePayrollMenu)
{
    TfMain &main = started();
    ASSERT_FALSE(HasFatalFailure());
    main.show();
    main.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
    setSalaryType(3);
    VextorButton *payroll = buttonOf(main, QStringLiteral("2"));
    ASSERT_NE(payroll, nullptr);
    Explorer explorer;
    explorer.press(&main, payroll->keyAction(), QStringLiteral("2"));
    QMap<QString, QStringList> opened;
    for (const Explorer::Press &p : explorer.presses)
        opened.insert(p.window + QLatin1Char(' ') + p.key, p.opened);
    // '6' through the section picker to the entry of hourly pay and cumul, 'F' the documents' dialog
    EXPECT_EQ(opened.value(QStringLiteral("fLichidare 6")), (QStringList{"fSelSectie", "fCumulSiAltele"}))
        << boxes.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(opened.value(QStringLiteral("fLichidare F")).value(0), QStringLiteral("fAlteState"));
    for (const char *form : {"fCumulSiAltele", "fAlteState"})
        EXPECT_FALSE(explorer.standInsOpened.contains(QString::fromLatin1(form))) << form;
}

// A new working month saved in "Date Societate" ends the program for its entry to start it again
// once the settings are written: the event loop is left, nothing is started meanwhile.
TEST_F(ProgramWindowTest, ANewWorkingMonthEndsTheProgramForItsEntryToStartItAgain)
{
    TfMain &main = started();
    ASSERT_FALSE(HasFatalFailure());
    auto *f = main.findChild<zv::admin::TfInstalareAplicatie *>();
    ASSERT_NE(f, nullptr);
    // Read before the change, so that the true found afterwards can only come from the new month.
    EXPECT_FALSE(session->restartRequested);
    // Queued here, but it runs only when exec() below starts the event loop that the change is
    // meant to end.
    QTimer::singleShot(0, f, [f] {
        f->show();
        f->DBEdit19->setText(QStringLiteral("2013"));
        // QLineEdit::setText does not emit textEdited, which is reserved for typing, so the signal
        // is sent by hand to make the change count as the clerk's.
        emit f->DBEdit19->textEdited(QStringLiteral("2013"));
        QTest::keyClick(f->DBEdit19, Qt::Key_Return);
    });
    QTimer guard;
    guard.setSingleShot(true);
    // Leaves the loop with 7 after a minute if the program does not end it. The program's own exit
    // gives 0, so the two cannot be confused.
    QObject::connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(7); });
    guard.start(60000);
    EXPECT_EQ(QApplication::exec(), 0);
    EXPECT_TRUE(session->restartRequested);
    EXPECT_EQ(boxes.texts(), QStringList({QStringLiteral("Aplicatia se va reporni automat.")}));
    // The new year has to be both in the running module and in the stored row, since the next
    // start reads from what was written.
    EXPECT_EQ(mainModule->anul, 2013);
    EXPECT_EQ(db().scalar(QStringLiteral("select anul from public.scheme_zovirav")).toInt(), 2013);
}

// Puts known hours and a known sum on the timesheet, goes from the payroll menu to the printed
// statement by a timer that serves the modal windows, and looks for these figures in the preview's
// texts. menus counts the visits to the payroll menu: the first presses 'F', the second closes it
// and ends the wait.
TEST_F(ProgramWindowTest, ASchoolsHourlyPayStatementPrintsTheHoursOfItsTimesheetFromThePayrollMenu)
{
    // a school: the teacher's hours paid by the hour typed on the timesheet's page, 20 hours for 500 lei
    TfMain &main = started();
    ASSERT_FALSE(HasFatalFailure());
    Tdm &d = *mainModule;
    setSalaryType(1);
    // Inserts one row per employee for the working month, with 20 hours and 500 lei; the same two
    // numbers are looked for in the printed texts.
    db().exec(QStringLiteral("insert into %1salarizare (idpers, luna, anul, oreplora, sumaplora) "
                             "select id, $1, $2, 20, 500 from %1personal").arg(d.schema), {d.luna, d.anul});
    main.show();
    main.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&main));

    // 2, then 'F' "Stat plata cu ora/Cumul", "State" and "Plata cu ora", every section
    QStringList shown, texts;
    QSet<QWidget *> handled;
    int menus = 0;
    bool previewShown = false;
    QTimer timer;
    timer.setInterval(5);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        QWidget *m = QApplication::activeModalWidget();
        if (!m || handled.contains(m))
            return;
        // the menu active again for a moment between its dialogs (a loaded machine) is not one of
        // the windows of the road: it counts again once the statement's preview has shown
        if (menus > 0 && !previewShown && qobject_cast<zv::payroll::TfLichidare *>(m))
            return;
        handled << m;
        shown << nameOf(m);
        QTimer::singleShot(0, m, [&, m] {
            if (qobject_cast<zv::payroll::TfLichidare *>(m)) {
                // On the first visit the menu is taken out of handled again, so that its return
                // can be served as a second visit. This comes before the key, because the key may
                // hold this call until the dialogs it opens are closed, and the timer needs the
                // new state meanwhile.
                if (menus++ == 0) {
                    handled.remove(m);
                    QTest::keyClick(m, Qt::Key_F);
                } else {
                    static_cast<QDialog *>(m)->reject();
                }
            } else if (auto *dialog = qobject_cast<zv::reports::TfAlteState *>(m)) {
                dialog->r1->setChecked(true);
                dialog->plataCuOra->click();
            } else if (auto *sections = qobject_cast<TfCereSectii *>(m)) {
                // Ticks every section, so the employee is printed whatever section he belongs to.
                sections->jclb->setAll(true);
                sections->accept();
            } else if (auto *preview = qobject_cast<TfVextorPreview *>(m)) {
                // The texts are copied page by page while the preview is open, because its report
                // is not used after the reject.
                if (preview->raport)
                    for (const zv::report::PreparedPage &page : preview->raport->pages())
                        for (const QString &t : page.texts())
                            texts << t;
                // Set before the reject: as soon as the preview closes, the menu is in front again
                // and the next tick must be allowed to count it.
                previewShown = true;
                preview->reject();
            } else if (auto *other = qobject_cast<QDialog *>(m)) {
                other->reject();
            }
        });
    });
    timer.start();
    VextorButton *payroll = buttonOf(main, QStringLiteral("2"));
    ASSERT_NE(payroll, nullptr);
    QTest::keyClick(&main, payroll->keyAction()->shortcut()[0].key());
    // Up to 30 seconds, 3000 times 10 ms, though it ends as soon as the menu has been served for
    // the second time.
    for (int i = 0; i < 3000 && menus < 2; ++i)
        QTest::qWait(10);
    timer.stop();
    // Fatal, since the texts below say nothing if the road to the preview was a different one.
    ASSERT_EQ(shown, (QStringList{"fLichidare", "fAlteState", "fCereSectii", "fVextorPreview", "fLichidare"}))
        << boxes.texts().join(QLatin1Char('|')).toStdString();
    const QString page = texts.join(QLatin1Char('|'));
    EXPECT_TRUE(page.contains(QStringLiteral("STAT PLATA  CU ORA"))) << page.toStdString();
    EXPECT_TRUE(page.contains(QStringLiteral("POPESCU"))) << page.toStdString();
    // Looks in the list and not in the joined page, so "20" has to be a whole printed text; as
    // part of a year such as 2012 it would not count.
    EXPECT_TRUE(texts.contains(QStringLiteral("20"))) << page.toStdString();
    EXPECT_TRUE(texts.contains(QStringLiteral("500"))) << page.toStdString();
}
