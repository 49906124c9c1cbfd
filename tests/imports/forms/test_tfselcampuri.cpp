// The export's column chooser offscreen over a catalogue file: the listed entries, their marks,
// the keys of the list, and what every closing writes (only Valori; the rest byte for byte).
#include <forms/tfselcampuri.h>

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using zv::imports::Tfselcampuri;

namespace {

// The part no closing may touch, compared byte for byte. Denumiri gives the captions for the keys
// of Configurari; the comment line, the gap at c2 and the key c257 are there to show that they
// survive.
const QByteArray kOther = "[Configurari]\r\nc1=marca\r\nc3=nume\r\nc5=salbrut\r\nc257=cnp\r\n"
                          "; kept as it is\r\n[Denumiri]\r\nc1=Marca\r\nc3=Nume\r\nc5=Brut\r\nc257=CNP\r\n";

class Chooser : public ::testing::Test {
protected:
    void SetUp() override
    {
        path = dir.filePath(QStringLiteral("export.ini"));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // true and yes have to read as off, and retineri and cont are missing. c2 has a value but
        // no caption, so it is not listed.
        f.write(kOther + "[Valori]\r\nc1=1\r\nc2=7\r\nc3=true\r\nc5=0\r\nplecati=1\r\nsporuri=yes\r\n");
    }
    QByteArray file() const
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    /// Shows the dialog modally and runs `act` on it once it is up; the modal result.
    int run(Tfselcampuri &d, const std::function<void()> &act)
    {
        // exec() blocks until the dialog closes, so the act is queued first and runs inside its
        // event loop. A key in act may have closed the dialog already; otherwise it is closed
        // here, or exec() would not return.
        QTimer::singleShot(0, &d, [&] {
            act();
            if (d.isVisible())
                d.done(QDialog::Rejected);
        });
        return d.exec();
    }
    QStringList marks(const Tfselcampuri &d) const
    {
        QStringList m;
        for (int i = 0; i < d.jclb->count(); ++i)
            m << d.jclb->item(i)->text() + (d.jclb->item(i)->checkState() == Qt::Checked ? "+" : "-");
        return m;
    }

    QTemporaryDir dir;
    QString path;
};

TEST_F(Chooser, ListsTheCaptionedEntriesWithTheirMarksAndWritesThemBackOnEveryClose)
{
    Tfselcampuri d(path);
    QStringList shown;
    bool boxes[4] = {};
    const int result = run(d, [&] {
        shown = marks(d);
        boxes[0] = d.CheckBox1->isChecked(), boxes[1] = d.CheckBox2->isChecked();
        boxes[2] = d.CheckBox3->isChecked(), boxes[3] = d.CheckBox4->isChecked();
        d.jclb->item(1)->setCheckState(Qt::Checked); // Nume, key c3
        d.CheckBox4->setChecked(true);
        QTest::keyClick(d.jclb, Qt::Key_Escape);
    });
    // Esc closes with 2, apart from QDialog's own Accepted (1) and Rejected (0).
    EXPECT_EQ(result, 2);
    EXPECT_EQ(shown, (QStringList{"Marca+", "Nume-", "Brut-"})); // c257 never shown, "true" is off
    EXPECT_TRUE(boxes[0]);
    EXPECT_FALSE(boxes[1]); // "yes" is off
    EXPECT_FALSE(boxes[2] || boxes[3]);
    EXPECT_EQ(d.cheiCampuri, QStringList{}); // released at the close
    // Esc still wrote the marks; c2 (no caption) kept its value; nothing outside Valori changed
    EXPECT_EQ(file(), kOther + "[Valori]\r\nc1=1\r\nc2=7\r\nc3=1\r\nc5=0\r\nplecati=1\r\nsporuri=0\r\n"
                               "retineri=0\r\ncont=1\r\n");
}

TEST_F(Chooser, TheKeysOfTheList)
{
    Tfselcampuri d(path);
    // The cases run in order over one dialog and one file, each starting from the marks the one
    // before has written. The first Enter case expects only Brut marked because the case before it
    // cleared the list.
    const struct {
        const char *what;
        std::function<void(Tfselcampuri &)> keys;
        int result;
        QStringList marks;
    } cases[] = {
        {"keypad * marks all", [](Tfselcampuri &t) { QTest::keyClick(t.jclb, Qt::Key_Asterisk, Qt::KeypadModifier); }, 2,
         {"Marca+", "Nume+", "Brut+"}},
        {"keypad - clears all", [](Tfselcampuri &t) { QTest::keyClick(t.jclb, Qt::Key_Minus, Qt::KeypadModifier); }, 2,
         {"Marca-", "Nume-", "Brut-"}},
        {"the main keyboard's Shift 8 marks all, as on a laptop",
         [](Tfselcampuri &t) { QTest::keyClick(t.jclb, Qt::Key_Asterisk, Qt::ShiftModifier); }, 2, {"Marca+", "Nume+", "Brut+"}},
        {"the main keyboard's - clears all",
         [](Tfselcampuri &t) {
             // Marks first, so the minus has something to clear whatever the earlier cases left.
             QTest::keyClick(t.jclb, Qt::Key_Asterisk, Qt::ShiftModifier);
             QTest::keyClick(t.jclb, Qt::Key_Minus);
         },
         2, {"Marca-", "Nume-", "Brut-"}},
        {"Enter marks the current line and confirms",
         [](Tfselcampuri &t) {
             t.jclb->setCurrentRow(2);
             QTest::keyClick(t.jclb, Qt::Key_Return);
         },
         1, {"Marca-", "Nume-", "Brut+"}},
        {"Enter on a marked line keeps it", [](Tfselcampuri &t) {
             // Brut is still marked from the case before: Enter sets the mark and does not toggle
             // it.
             t.jclb->setCurrentRow(2);
             QTest::keyClick(t.jclb, Qt::Key_Enter, Qt::KeypadModifier);
         },
         1, {"Marca-", "Nume-", "Brut+"}},
        {"Ok confirms", [](Tfselcampuri &t) { QTest::mouseClick(t.JvXPButton1, Qt::LeftButton); }, 1, {"Marca-", "Nume-", "Brut+"}},
    };
    for (const auto &c : cases) {
        QStringList after;
        const int result = run(d, [&] {
            c.keys(d);
            // Taken right after the keys, before exec() returns, even when a key has already
            // closed the dialog.
            after = marks(d);
        });
        EXPECT_EQ(result, c.result) << c.what;
        EXPECT_EQ(after, c.marks) << c.what;
        // the next showing reads what this closing wrote
        QStringList again;
        // No key is sent, so run() itself closes this showing; its writing must leave the marks as
        // they were for the next case.
        run(d, [&] { again = marks(d); });
        EXPECT_EQ(again, c.marks) << c.what;
    }
}

TEST_F(Chooser, NoFileGivesAnEmptyListAndTheCloseWritesTheOptions)
{
    const QString missing = dir.filePath(QStringLiteral("nou.ini"));
    Tfselcampuri d(missing);
    // -1 cannot be a count, so 0 proves that the dialog came up and the list was read.
    int lines = -1;
    run(d, [&] { lines = d.jclb->count(); });
    EXPECT_EQ(lines, 0);
    QFile f(missing);
    // The file did not exist before the run; it opens here only if the close created it.
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray text = f.readAll();
    EXPECT_TRUE(text.contains("plecati=0"));
    EXPECT_TRUE(text.contains("cont=0"));
}

} // namespace
