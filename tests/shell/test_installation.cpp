// The installation: `cmake --install` into a scratch prefix, the installed program started
// offscreen to its login window from the installed files alone, writing only in the user's
// places; and the Debian package listed by dpkg-deb.

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <map>

namespace {

// Each test drives outside tools through `run`, which folds a process into one `Outcome`, and then
// examines the files those tools leave in a temporary directory of its own. The first stages an
// installation, takes a `snapshot` of it, runs the staged program while polling its log, and takes
// a second `snapshot` to show that nothing in the staged tree moved. The second builds the
// package, lists and unpacks it, and then traces the libraries of the build tree's program to the
// Debian packages that own them. Neither depends on the other, but both need the configured build
// tree that this constant names.
const QString kBuild = QStringLiteral(ZOVIRAV_BUILD_DIR);

// The default of -1 can never pass a comparison with 0, so an outcome that was never filled in
// counts as a failure.
struct Outcome {
    int exitCode = -1;
    QString output;
};

Outcome run(const QString &program, const QStringList &args, const QProcessEnvironment &env = QProcessEnvironment::systemEnvironment())
{
    QProcess p;
    p.setProcessEnvironment(env);
    // Tools print complaints on standard error; merged, they show up in the failure messages, and
    // a check for empty output covers both streams.
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, args);
    // The limit is ten minutes, since installing and packaging can take far longer than the half
    // minute QProcess waits by default.
    p.waitForFinished(600000);
    // A crashed process has no meaningful exit code, so it is reported as -1 and fails the
    // callers' checks for 0.
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAll())};
}

// A file that cannot be opened reads as empty text, which lets the first test poll for a log the
// program has yet to create.
QString readText(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

/// Every file under `root` with its size and time of change.
std::map<QString, QString> snapshot(const QString &root)
{
    std::map<QString, QString> files;
    // Directories and hidden entries are listed too, so even an empty folder or a dot file left in
    // the tree makes two snapshots differ.
    QDirIterator it(root, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info(it.next());
        // A file of 120 bytes becomes something like "120 1700000000000". The time in milliseconds
        // reveals a rewrite that keeps the size.
        files[info.filePath()] = QString::number(info.size()) + QLatin1Char(' ') +
                                 QString::number(info.lastModified().toMSecsSinceEpoch());
    }
    return files;
}

TEST(Installation, TheInstalledProgramStartsFromItsOwnFilesAndWritesOnlyInTheUsersPlaces)
{
    QTemporaryDir scratch;
    ASSERT_TRUE(scratch.isValid());
    const QString dest = scratch.filePath(QStringLiteral("root"));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // DESTDIR is put in front of the prefix: with `/usr`, the program lands in
    // `<scratch>/root/usr/bin/zovirav`. The install rules still see the real prefix, and no root
    // rights are needed.
    env.insert(QStringLiteral("DESTDIR"), dest);
    const Outcome install = run(QStringLiteral(ZOVIRAV_CMAKE), {QStringLiteral("--install"), kBuild, QStringLiteral("--prefix"), QStringLiteral("/usr")}, env);
    ASSERT_EQ(install.exitCode, 0) << install.output.toStdString();

    const QString usr = dest + QStringLiteral("/usr");
    for (const char *f : {"bin/zovirav", "bin/schemaseed", "bin/obligform", "bin/depositslip", "bin/payorder",
                          "share/zovirav/update.xml", "share/zovirav/zovirav.xml", "share/zovirav/app.ini",
                          "share/zovirav/fluturas.xml", "share/zovirav/Data/viramente.dbf", "share/zovirav/Data/DecUnica.xml",
                          "share/zovirav/Data/cor.sql", "share/zovirav/translations/zovirav_ro.qm",
                          "share/applications/zovirav.desktop", "share/icons/hicolor/scalable/apps/zovirav.svg",
                          "share/icons/hicolor/64x64/apps/zovirav.png", "share/doc/zovirav/luna.md",
                          "share/doc/zovirav/copyright", "share/man/man1/zovirav.1.gz"})
        EXPECT_TRUE(QFileInfo::exists(usr + QLatin1Char('/') + QLatin1String(f))) << f;
    // Existence says nothing of the mode; a program installed as a plain data file would pass the
    // list above and fail here.
    for (const char *p : {"bin/zovirav", "bin/schemaseed", "bin/payorder"})
        EXPECT_TRUE(QFileInfo(usr + QLatin1Char('/') + QLatin1String(p)).isExecutable()) << p;
    // The programs are in bin/ only, not among the runtime files.
    for (const char *p : {"zovirav", "schemaseed", "obligform", "depositslip", "payorder"})
        EXPECT_FALSE(QFileInfo::exists(usr + QStringLiteral("/share/zovirav/") + QLatin1String(p))) << p;
    const QString desktop = readText(usr + QStringLiteral("/share/applications/zovirav.desktop"));
    for (const char *line : {"Type=Application", "Exec=zovirav", "Icon=zovirav", "Categories=Office;Finance;"})
        EXPECT_TRUE(desktop.contains(QLatin1String(line))) << line;
    // The leading newline ties the key to the start of a line, so a localized `Comment[ro]=` does
    // not satisfy it.
    EXPECT_TRUE(desktop.contains(QStringLiteral("\nComment=Salarizare pentru angajatorii din Romania")));
    // The freedesktop validator reads the entry as a desktop would.
    const Outcome valid = run(QStringLiteral("desktop-file-validate"), {usr + QStringLiteral("/share/applications/zovirav.desktop")});
    EXPECT_EQ(valid.exitCode, 0) << valid.output.toStdString();
    // The validator can print warnings and hints and still exit with 0, so silence is required as
    // well.
    EXPECT_EQ(valid.output.trimmed(), QString()) << valid.output.toStdString();
    // 24 bytes reach just to the end of the image size: 8 of signature, 4 of chunk length, 4 of
    // chunk type, then width and height of 4 each.
    const QByteArray png = [&] {
        QFile f(usr + QStringLiteral("/share/icons/hicolor/64x64/apps/zovirav.png"));
        return f.open(QIODevice::ReadOnly) ? f.read(24) : QByteArray();
    }();
    ASSERT_EQ(png.size(), 24);
    // The hex escape stops at P, which is no hex digit, so the literal is the byte 0x89 followed
    // by "PNG".
    EXPECT_TRUE(png.startsWith("\x89PNG"));
    // PNG stores numbers with the high byte first: 00 00 00 40 is 64, once for the width and once
    // for the height.
    EXPECT_EQ(png.mid(16, 8), QByteArray::fromHex("0000004000000040")); // 64 x 64

    // Taken after the installation and before the program starts; anything the test itself wrote
    // under `dest` from here on would fail the final comparison.
    const auto installed = snapshot(dest);
    // Neither folder is created here: the program has to make them on its first start.
    const QString config = scratch.filePath(QStringLiteral("home/config"));
    const QString data = scratch.filePath(QStringLiteral("home/data"));
    QProcessEnvironment user = QProcessEnvironment::systemEnvironment();
    // A value inherited from the developer's shell would point the program at other defaults and
    // hide a failure to find the installed ones.
    user.remove(QStringLiteral("ZOVIRAV_DEFAULTS_DIR"));
    user.insert(QStringLiteral("ZOVIRAV_CONFIG_DIR"), config);
    user.insert(QStringLiteral("ZOVIRAV_DATA_DIR"), data);
    user.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    QProcess program;
    program.setProcessEnvironment(user);
    // Started from the scratch folder, the program cannot reach the source or build files through
    // a relative path.
    program.setWorkingDirectory(scratch.path());
    program.setProcessChannelMode(QProcess::MergedChannels);
    program.start(usr + QStringLiteral("/bin/zovirav"), {});
    ASSERT_TRUE(program.waitForStarted(30000));
    const QString log = data + QStringLiteral("/zovirav.log");
    QElapsedTimer clock;
    clock.start();
    // The wait ends at the message, after 90 seconds or when the program exits, so an early crash
    // does not cost the whole time.
    while (!readText(log).contains(QStringLiteral("Fereastra de conectare afisata")) && clock.elapsed() < 90000 &&
           program.state() == QProcess::Running)
        QThread::msleep(100);
    // Reading once more catches a message written between the last poll and the end of the loop.
    const QString text = readText(log);
    // The login window waits for a user and would not close by itself. The wait that follows lets
    // the process end before the files are compared.
    program.kill();
    program.waitForFinished(10000);
    ASSERT_TRUE(text.contains(QStringLiteral("Fereastra de conectare afisata (fLogin)")))
        << text.toStdString() << QString::fromUtf8(program.readAll()).toStdString();
    // The closing comma marks the end of the path, so a longer folder name that merely begins the
    // same way does not match.
    EXPECT_TRUE(text.contains(QStringLiteral("implicite ") + QDir::cleanPath(usr + QStringLiteral("/share/zovirav")) + QLatin1Char(',')))
        << text.toStdString();
    EXPECT_FALSE(text.contains(kBuild)) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("lipseste"))) << text.toStdString(); // the translation was found

    // The first start copied the settings from the defaults; the installed tree is unchanged.
    EXPECT_EQ(readText(config + QStringLiteral("/zovirav.xml")), readText(usr + QStringLiteral("/share/zovirav/zovirav.xml")));
    // `isWritable` is false for a missing file too, so this checks both that the copy was made and
    // that the user can change it.
    EXPECT_TRUE(QFileInfo(config + QStringLiteral("/app.ini")).isWritable());
    EXPECT_TRUE(QFileInfo(data + QStringLiteral("/Data/viramente.dbf")).isWritable());
    EXPECT_EQ(snapshot(dest), installed);
}

TEST(Installation, TheDebianPackageHoldsTheProgramItsFilesAndNamesItsLibraries)
{
    QTemporaryDir scratch;
    ASSERT_TRUE(scratch.isValid());
    const Outcome pack = run(QStringLiteral(ZOVIRAV_CPACK), {QStringLiteral("-G"), QStringLiteral("DEB"), QStringLiteral("--config"),
                                                        kBuild + QStringLiteral("/CPackConfig.cmake"), QStringLiteral("-B"), scratch.path()});
    ASSERT_EQ(pack.exitCode, 0) << pack.output.toStdString();
    // CPack also leaves its working tree in the scratch folder; listing only the files of the top
    // level keeps that out of the count.
    const QStringList debs = QDir(scratch.path()).entryList({QStringLiteral("*.deb")}, QDir::Files);
    ASSERT_EQ(debs.size(), 1) << pack.output.toStdString();
    const QString deb = scratch.filePath(debs.front());
    EXPECT_TRUE(debs.front().startsWith(QStringLiteral("zovirav_"))) << debs.front().toStdString();

    const Outcome contents = run(QStringLiteral("dpkg-deb"), {QStringLiteral("-c"), deb});
    ASSERT_EQ(contents.exitCode, 0) << contents.output.toStdString();
    // The path stands last on each line of the listing, so the newline appended to it in the check
    // rules out names that only begin with it.
    for (const char *f : {"./usr/bin/zovirav", "./usr/bin/schemaseed", "./usr/bin/obligform", "./usr/bin/depositslip",
                          "./usr/bin/payorder", "./usr/share/zovirav/update.xml", "./usr/share/zovirav/zovirav.xml",
                          "./usr/share/zovirav/Data/viramente.dbf", "./usr/share/zovirav/translations/zovirav_ro.qm",
                          "./usr/share/applications/zovirav.desktop", "./usr/share/icons/hicolor/64x64/apps/zovirav.png",
                          "./usr/share/icons/hicolor/scalable/apps/zovirav.svg", "./usr/share/doc/zovirav/copyright",
                          "./usr/share/doc/zovirav/luna.md", "./usr/share/man/man1/zovirav.1.gz"})
        EXPECT_TRUE(contents.output.contains(QLatin1String(f) + QLatin1Char('\n'))) << f;

    // Unpacked, as dpkg would install it.
    const QString root = scratch.filePath(QStringLiteral("root"));
    // `-x` only extracts: no maintainer scripts run and the system's package database stays
    // untouched.
    const Outcome unpack = run(QStringLiteral("dpkg-deb"), {QStringLiteral("-x"), deb, root});
    ASSERT_EQ(unpack.exitCode, 0) << unpack.output.toStdString();
    // The settings name the server's own port, not the checkout's cluster.
    const Outcome port = run(QStringLiteral("xmllint"), {QStringLiteral("--xpath"), QStringLiteral("string(/setari/informatiiutilizator/port/@valoare)"),
                                                      root + QStringLiteral("/usr/share/zovirav/zovirav.xml")});
    ASSERT_EQ(port.exitCode, 0) << port.output.toStdString();
    // XPath's `string()` gives an empty string for a missing node instead of an error, so it is
    // this comparison that catches a lost setting.
    EXPECT_EQ(port.output.trimmed(), QStringLiteral("5432"));
    const Outcome host = run(QStringLiteral("xmllint"), {QStringLiteral("--xpath"), QStringLiteral("string(/setari/informatiiutilizator/gazda/@valoare)"),
                                                      root + QStringLiteral("/usr/share/zovirav/zovirav.xml")});
    EXPECT_EQ(host.output.trimmed(), QStringLiteral("127.0.0.1"));
    // The programs carry no debug information.
    for (const char *p : {"zovirav", "schemaseed", "obligform", "depositslip", "payorder"}) {
        const Outcome sections = run(QStringLiteral("readelf"), {QStringLiteral("-S"), root + QStringLiteral("/usr/bin/") + QLatin1String(p)});
        ASSERT_EQ(sections.exitCode, 0) << p << sections.output.toStdString();
        EXPECT_FALSE(sections.output.contains(QStringLiteral(".debug_"))) << p;
        // `.symtab` goes when a program is stripped; `.dynsym`, which the loader needs, stays and
        // is not matched here.
        EXPECT_FALSE(sections.output.contains(QStringLiteral(".symtab"))) << p;
    }
    // The copyright file in Debian's form and the manual page in Romanian, compressed.
    const QString copyright = readText(root + QStringLiteral("/usr/share/doc/zovirav/copyright"));
    EXPECT_TRUE(copyright.startsWith(QStringLiteral("Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n")))
        << copyright.toStdString();
    EXPECT_TRUE(copyright.contains(QStringLiteral("\nFiles: *\nCopyright: "))) << copyright.toStdString();
    EXPECT_TRUE(copyright.contains(QStringLiteral("\nLicense: "))) << copyright.toStdString();
    const Outcome manual = run(QStringLiteral("gzip"), {QStringLiteral("-dc"), root + QStringLiteral("/usr/share/man/man1/zovirav.1.gz")});
    ASSERT_EQ(manual.exitCode, 0) << manual.output.toStdString();
    // The newlines tie each macro to the start of a line, and `\\-` is the C++ spelling of roff's
    // `\-`.
    for (const char *line : {"\n.TH ZOVIRAV 1 ", "\n.SH NUME\nzovirav \\- salarizare", "\n.SH DESCRIERE\n", "\n.SH FISIERE\n",
                             "~/.config/zovirav/zovirav.xml", "/usr/share/doc/zovirav/luna.md"})
        EXPECT_TRUE(manual.output.contains(QLatin1String(line))) << line << manual.output.toStdString();
    EXPECT_TRUE(QFileInfo::exists(root + QStringLiteral("/usr/share/doc/zovirav/luna.md")));

    // Only two fields are asked for, so a library named in the description cannot pass for a
    // dependency.
    const Outcome fields = run(QStringLiteral("dpkg-deb"), {QStringLiteral("-f"), deb, QStringLiteral("Package"), QStringLiteral("Depends")});
    ASSERT_EQ(fields.exitCode, 0) << fields.output.toStdString();
    EXPECT_TRUE(fields.output.contains(QStringLiteral("Package: zovirav")));
    for (const char *d : {"libqt6widgets6", "libqt6printsupport6", "libpq5", "libxml2", "libxlsxwriter", "libshp", "libzint",
                          "libbz2", "postgresql-client", "xorriso"})
        EXPECT_TRUE(fields.output.contains(QLatin1String(d))) << d << fields.output.toStdString();
    // The server is no dependency: a workstation may use the office's.
    EXPECT_FALSE(fields.output.contains(QStringLiteral("postgresql-15")));
    // Every library the program links directly is a dependency's (the C and C++ runtimes aside).
    const Outcome needed = run(QStringLiteral("readelf"), {QStringLiteral("-d"), kBuild + QStringLiteral("/bin/zovirav")});
    // `readelf` names the direct libraries without their paths, while `ldd` gives paths but lists
    // indirect libraries as well; the loop takes the names from the first and the paths from the
    // second.
    const Outcome resolved = run(QStringLiteral("ldd"), {kBuild + QStringLiteral("/bin/zovirav")});
    ASSERT_EQ(needed.exitCode, 0) << needed.output.toStdString();
    static const QStringList implied = {QStringLiteral("libc6"), QStringLiteral("libstdc++6"), QStringLiteral("libgcc-s1")};
    int checked = 0;
    for (const QString &line : needed.output.split(QLatin1Char('\n'))) {
        if (!line.contains(QStringLiteral("(NEEDED)")))
            continue;
        // From `Shared library: [libpq.so.5]` the first cut leaves `libpq.so.5]` and the second
        // `libpq.so.5`.
        const QString soname = line.section(QLatin1Char('['), 1).section(QLatin1Char(']'), 0, 0);
        if (soname.startsWith(QStringLiteral("ld-linux")))
            continue; // the loader, libc6's
        QString path;
        // A line such as `libpq.so.5 => /lib/libpq.so.5 (0x...)` is cut after the arrow and again
        // at the next space, leaving the path alone.
        for (const QString &l : resolved.output.split(QLatin1Char('\n')))
            if (l.trimmed().startsWith(soname + QStringLiteral(" => ")))
                path = l.section(QStringLiteral("=> "), 1).section(QLatin1Char(' '), 0, 0);
        ASSERT_FALSE(path.isEmpty()) << soname.toStdString();
        // dpkg knows a library by the path its package installed (/lib or /usr/lib on a merged /usr).
        Outcome owner;
        const QString canonical = QFileInfo(path).canonicalFilePath();
        // Tried in order: the path as `ldd` prints it, the file behind its symbolic links, and
        // that file under `/lib/`. The copy is needed because `replace` changes the string in
        // place.
        for (const QString &p : {path, canonical, QString(canonical).replace(QStringLiteral("/usr/lib/"), QStringLiteral("/lib/"))}) {
            owner = run(QStringLiteral("dpkg"), {QStringLiteral("-S"), p});
            if (owner.exitCode == 0)
                break;
        }
        ASSERT_EQ(owner.exitCode, 0) << path.toStdString();
        // `dpkg -S` answers `libpq5:amd64: /usr/lib/...`; the text before the first colon is the
        // package name, with or without an architecture.
        const QString package = owner.output.section(QLatin1Char(':'), 0, 0).trimmed();
        ++checked;
        if (!implied.contains(package))
            EXPECT_TRUE(fields.output.contains(package)) << soname.toStdString() << " of " << package.toStdString();
    }
    // The count includes the implied runtimes. Without this floor, a change in `readelf`'s wording
    // would leave the loop with nothing to check and the test would still pass.
    EXPECT_GE(checked, 8);
}

} // namespace
