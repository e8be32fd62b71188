#include "controls/FileText.h"
#include "document/AnimationDocument.h"
#include "output/PreviewPage.h"
#include "output/ProjectFiles.h"
#include "output/cli/FileCommands.h"
#include "platform/AppFolders.h"

#include "PromptsDouble.h"
#include "TestEnvironment.h"

#include "TestFiles.h"
#include "../imaging/TestPictures.h"
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTest>

#include <sys/stat.h>

namespace {

ProgramRun runCli(const QStringList &arguments, const QString &workingFolder = QString())
{
    return runProgram(QStringLiteral(REELCRAFT_CLI_PATH), arguments, workingFolder);
}


QString classesFolder()
{
    return ProgramFolder() + QStringLiteral("/classes");
}

} // namespace

class TestCliCopyPreview : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void copy_data();
    void copy();
    void copyIntoRelativeFolder();
    void classFilesAreExtractedWhenMissing();
    void preview();
    void previewOfAnEmptyAnimation();
    void hostileReferences_data();
    void hostileReferences();
    void failures_data();
    void failures();
    void usage_data();
    void usage();

private:
    QString m_folder;
    QString m_project;
    QString m_empty;
};

void TestCliCopyPreview::initTestCase()
{
    m_folder = TestEnvironment::instance().freshFolder(QStringLiteral("cli-files"));
    writeAll(m_folder + QStringLiteral("/pics/x.gif"), TestPictures::gifOfSize(QSize(10, 10)));
    writeAll(m_folder + QStringLiteral("/photos/y.jpg"), TestPictures::jpegOfSize(QSize(12, 12)));
    // The project keeps the soundtrack's and background's locations, so they are found
    // wherever the tool runs.
    writeAll(m_folder + QStringLiteral("/theme.au"), ".snd theme");
    writeAll(m_folder + QStringLiteral("/sky.jpg"), TestPictures::jpegOfSize(QSize(20, 20)));

    PromptsDouble prompts;
    AnimationDocument document(prompts);
    document.appendFrame(m_folder + QStringLiteral("/pics/x.gif"), QStringLiteral("One & only"));
    document.appendFrame(m_folder + QStringLiteral("/photos/y.jpg"), QStringLiteral("Two"));
    document.setText(TextSetting::Soundtrack, m_folder + QStringLiteral("/theme.au"));
    document.setText(TextSetting::BackImage, m_folder + QStringLiteral("/sky.jpg"));
    m_project = m_folder + QStringLiteral("/show.rcf");
    WriteFileText(m_project, ProjectFiles::ProjectFileText(document));

    AnimationDocument empty(prompts);
    m_empty = m_folder + QStringLiteral("/empty.rcf");
    WriteFileText(m_empty, ProjectFiles::ProjectFileText(empty));
}

void TestCliCopyPreview::copy_data()
{
    QTest::addColumn<QStringList>("arguments"); // FILE and DIR are %p and %d
    QTest::addColumn<bool>("besideProject");    // run in the project's folder
    QTest::addColumn<int>("count");
    QTest::addColumn<QStringList>("files");
    const QString a = QStringLiteral("WrappingLabel.class");
    const QString b = QStringLiteral("quilanim.class");
    const QStringList everything{a, b, QStringLiteral("sky.jpg"), QStringLiteral("theme.au"), QStringLiteral("x.gif"),
                                 QStringLiteral("y.jpg")};
    QTest::newRow("class files") << QStringList{QStringLiteral("%p"), QStringLiteral("%d")} << true << 2
                                 << QStringList{a, b};
    QTest::newRow("all") << QStringList{QStringLiteral("%p"), QStringLiteral("%d"), QStringLiteral("--all")} << true
                         << 6 << everything;
    QTest::newRow("all first") << QStringList{QStringLiteral("--all"), QStringLiteral("%p"), QStringLiteral("%d")}
                               << true << 6 << everything;
    QTest::newRow("all, run elsewhere")
        << QStringList{QStringLiteral("%p"), QStringLiteral("%d"), QStringLiteral("--all")} << false << 6 << everything;
    QTest::newRow("empty animation") << QStringList{QStringLiteral("%e"), QStringLiteral("%d"), QStringLiteral("--all")}
                                     << true << 2 << QStringList{a, b};
    // The web player comes right after the class files, with or without the rest.
    const QString js = QStringLiteral("quilanim.js");
    QTest::newRow("class files and player")
        << QStringList{QStringLiteral("%p"), QStringLiteral("%d"), QStringLiteral("--player")} << true << 3
        << QStringList{a, b, js};
    QStringList everythingAndPlayer = everything;
    everythingAndPlayer.insert(2, js);
    QTest::newRow("all and player")
        << QStringList{QStringLiteral("--player"), QStringLiteral("%p"), QStringLiteral("--all"), QStringLiteral("%d")}
        << true << 7 << everythingAndPlayer;
}

void TestCliCopyPreview::copy()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, besideProject);
    QFETCH(int, count);
    QFETCH(QStringList, files);
    const QString target = TestEnvironment::instance().freshFolder(QStringLiteral("cli-target"))
        + QStringLiteral("/new/site");
    for (QString &argument : arguments) {
        argument.replace(QStringLiteral("%p"), m_project);
        argument.replace(QStringLiteral("%e"), m_empty);
        argument.replace(QStringLiteral("%d"), target);
    }
    const ProgramRun run = runCli(QStringList{QStringLiteral("copy")} + arguments,
                           besideProject ? m_folder : TestEnvironment::instance().root());
    QCOMPARE(run.status, 0);
    QCOMPARE(run.err, QByteArray());
    QCOMPARE(run.out, (QString::number(count) + QStringLiteral(" files copied to ") + target + QStringLiteral(".\n")).toUtf8());
    QCOMPARE(filesIn(target), files);
    if (files.contains(QStringLiteral("y.jpg")))
        QCOMPARE(readAll(target + QStringLiteral("/y.jpg")), readAll(m_folder + QStringLiteral("/photos/y.jpg")));
    QCOMPARE(readAll(target + QStringLiteral("/quilanim.class")), readAll(QStringLiteral(":/quilanim")));
    if (files.contains(QStringLiteral("quilanim.js")))
        QCOMPARE(readAll(target + QStringLiteral("/quilanim.js")), readAll(QStringLiteral(":/quilanim.js")));
}

void TestCliCopyPreview::copyIntoRelativeFolder()
{
    const QString work = TestEnvironment::instance().freshFolder(QStringLiteral("cli-work"));
    const ProgramRun run = runCli({QStringLiteral("copy"), m_project, QStringLiteral("out/"), QStringLiteral("--all")}, work);
    QCOMPARE(run.status, 0);
    QCOMPARE(run.out, QByteArray("6 files copied to out/.\n"));
    QCOMPARE(filesIn(work + QStringLiteral("/out")).size(), 6);
}

void TestCliCopyPreview::classFilesAreExtractedWhenMissing()
{
    QDir(classesFolder()).removeRecursively();
    const QString target = TestEnvironment::instance().freshFolder(QStringLiteral("cli-extract"));
    const ProgramRun run = runCli({QStringLiteral("copy"), m_project, target});
    QCOMPARE(run.status, 0);
    QCOMPARE(readAll(classesFolder() + QStringLiteral("/quilanim.class")), readAll(QStringLiteral(":/quilanim")));
    QCOMPARE(readAll(classesFolder() + QStringLiteral("/WrappingLabel.class")), readAll(QStringLiteral(":/wraplabel")));
    QCOMPARE(readAll(target + QStringLiteral("/WrappingLabel.class")), readAll(QStringLiteral(":/wraplabel")));
}

void TestCliCopyPreview::preview()
{
    const QString previewFolder = ProgramFolder() + QStringLiteral("/preview");
    QDir(previewFolder).removeRecursively();
    const ProgramRun run = runCli({QStringLiteral("preview"), m_project}, m_folder);
    QCOMPARE(run.status, 0);
    QCOMPARE(run.err, QByteArray());
    const QString page = previewFolder + QStringLiteral("/~jvprev.htm");
    QCOMPARE(run.out, (page + QLatin1Char('\n')).toUtf8());

    // The page is the one the program writes for the project read back.
    PromptsDouble prompts;
    AnimationDocument document(prompts);
    QString problem;
    const QString current = QDir::currentPath();
    QVERIFY(QDir::setCurrent(m_folder));
    const bool read = ReelcraftCli::ReadDocumentFile(m_project, document, &problem);
    QVERIFY(QDir::setCurrent(current));
    QVERIFY(read);
    QCOMPARE(document.frameCount(), 2);
    const QByteArray text = readAll(page);
    QCOMPARE(text, PreviewPageText(document).toUtf8());
    QVERIFY(text.contains("<param name=\"imagelist\" value=\"x.gif,y.jpg\">\r\n"));
    QVERIFY(text.contains("&lt;param name=\"captionlist\" value=\"One &amp;amp; only|Two\"&gt;\r\n"));
    // The preview plays in any browser: the web player lies beside the page.
    QVERIFY(text.contains("</applet>\r\n<script src=\"quilanim.js\"></script>\r\n<hr>"));
    QCOMPARE(filesIn(previewFolder),
             (QStringList{QStringLiteral("WrappingLabel.class"), QStringLiteral("quilanim.class"),
                          QStringLiteral("quilanim.js"), QStringLiteral("sky.jpg"), QStringLiteral("theme.au"), QStringLiteral("x.gif"),
                          QStringLiteral("y.jpg"), QStringLiteral("~jvprev.htm")}));
}

void TestCliCopyPreview::previewOfAnEmptyAnimation()
{
    const ProgramRun run = runCli({QStringLiteral("preview"), m_empty});
    QCOMPARE(run.status, 0);
    const QByteArray text = readAll(QString::fromUtf8(run.out.trimmed()));
    QVERIFY2(text.contains("<param name=\"imagelist\" value=\"\">\r\n"), text.constData());
    QVERIFY(text.endsWith("</pre></body>\r\n</html>"));
}

// A page from elsewhere names private files as its pictures and sound; only what plays is
// published, and each file left out is named. %h is the folder around the page's folder
// a/b, %k the private key (mode 0600) in it.
void TestCliCopyPreview::hostileReferences_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("imagelist");
    QTest::addColumn<QString>("soundtrack");
    QTest::addColumn<QString>("background");
    QTest::addColumn<QStringList>("published"); // besides the class files (and the preview's own)
    QTest::addColumn<QStringList>("leftOut");   // the paths named on standard error, in order

    const QString picture = QStringLiteral(" was not copied: it is not a picture.");
    const QString sound = QStringLiteral(" was not copied: it is not a Sun audio file.");
    const QStringList privateFiles{QStringLiteral("%h/etc/passwd") + picture, QStringLiteral("%k") + picture,
                                   QStringLiteral("%h/etc/hostname") + picture, QStringLiteral("%h/etc/shadow") + sound};
    for (const QString &command : {QStringLiteral("copy"), QStringLiteral("preview")}) {
        QTest::addRow("%s: system files and a private key", qPrintable(command))
            << command << QStringLiteral("file://%h/etc/passwd,file://%k,../../etc/hostname")
            << QStringLiteral("file://%h/etc/shadow") << QString() << QStringList() << privateFiles;
        QTest::addRow("%s: a key among real pictures", qPrintable(command))
            << command << QStringLiteral("../../good/x.gif,../../home/.ssh/id_rsa,../../good/photo.jpg")
            << QStringLiteral("../../good/theme.au") << QStringLiteral("file://%k")
            << QStringList{QStringLiteral("photo.jpg"), QStringLiteral("theme.au"), QStringLiteral("x.gif")}
            << QStringList{QStringLiteral("%k") + picture};
    }
    // The reader takes no FIFO as a frame, so nothing waits for a writer.
    QTest::newRow("copy: a FIFO, a cut picture, text as sound")
        << QStringLiteral("copy") << QStringLiteral("../../good/pipe.gif,../../good/cut.gif,../../good/x.gif")
        << QStringLiteral("../../good/song.au") << QStringLiteral("../../good/cut.gif")
        << QStringList{QStringLiteral("x.gif")}
        << QStringList{QStringLiteral("%h/good/cut.gif") + picture, QStringLiteral("%h/good/song.au") + sound};
}

void TestCliCopyPreview::hostileReferences()
{
    QFETCH(QString, command);
    QFETCH(QString, imagelist);
    QFETCH(QString, soundtrack);
    QFETCH(QString, background);
    QFETCH(QStringList, published);
    QFETCH(QStringList, leftOut);

    const QString h = TestEnvironment::instance().freshFolder(QStringLiteral("hostile"));
    const QString key = h + QStringLiteral("/home/.ssh/id_rsa");
    writeAll(key, "-----BEGIN OPENSSH PRIVATE KEY-----");
    QVERIFY(QFile::setPermissions(key, QFile::ReadOwner | QFile::WriteOwner));
    for (const char *name : {"passwd", "hostname", "shadow"})
        writeAll(h + QStringLiteral("/etc/") + QLatin1String(name), "root:x:0:0");
    writeAll(h + QStringLiteral("/good/x.gif"), TestPictures::gifOfSize(QSize(10, 10)));
    writeAll(h + QStringLiteral("/good/cut.gif"), TestPictures::gifOfSize(QSize(40, 40)).left(400));
    const QByteArray photo = TestPictures::jpegWithOrientationAndGps(TestPictures::jpegOfSize(QSize(32, 24)));
    writeAll(h + QStringLiteral("/good/photo.jpg"), photo);
    writeAll(h + QStringLiteral("/good/theme.au"), ".snd theme");
    writeAll(h + QStringLiteral("/good/song.au"), "la la la");
    QCOMPARE(::mkfifo(QFile::encodeName(h + QStringLiteral("/good/pipe.gif")).constData(), 0644), 0);
    const auto fill = [&](QString text) {
        return text.replace(QStringLiteral("%k"), key).replace(QStringLiteral("%h"), h);
    };
    QString page = QStringLiteral("<applet code=\"quilanim\" width=10 height=10>\n<param name=\"imagelist\" value=\"")
        + fill(imagelist) + QStringLiteral("\">\n");
    if (!soundtrack.isEmpty())
        page += QStringLiteral("<param name=\"soundtrack\" value=\"") + fill(soundtrack) + QStringLiteral("\">\n");
    if (!background.isEmpty())
        page += QStringLiteral("<param name=\"background\" value=\"") + fill(background) + QStringLiteral("\">\n");
    writeAll(h + QStringLiteral("/a/b/evil.html"), (page + QStringLiteral("</applet>\n")).toUtf8());

    const QString previewFolder = ProgramFolder() + QStringLiteral("/preview");
    QDir(previewFolder).removeRecursively();
    const QString site = command == u"copy" ? h + QStringLiteral("/site") : previewFolder;
    QStringList arguments{command, h + QStringLiteral("/a/b/evil.html")};
    if (command == u"copy")
        arguments << site << QStringLiteral("--all");
    const ProgramRun run = runCli(arguments, h + QStringLiteral("/a/b"));
    QCOMPARE(run.status, 0);
    QStringList expectedErr;
    for (const QString &line : std::as_const(leftOut))
        expectedErr.append(fill(line));
    QCOMPARE(QString::fromUtf8(run.err).split(QLatin1Char('\n'), Qt::SkipEmptyParts), expectedErr);
    QStringList files = published + QStringList{QStringLiteral("WrappingLabel.class"), QStringLiteral("quilanim.class")};
    if (command == u"preview")
        files << QStringLiteral("quilanim.js") << QStringLiteral("~jvprev.htm");
    files.sort();
    QCOMPARE(filesIn(site), files);
    if (command == u"copy")
        QCOMPARE(run.out, (QStringLiteral("%1 files copied to %2.\n").arg(published.size() + 2).arg(site)).toUtf8());
    // The photo arrives without its private data, its pixels untouched.
    if (published.contains(QStringLiteral("photo.jpg"))) {
        const QByteArray copy = readAll(site + QStringLiteral("/photo.jpg"));
        QVERIFY(!copy.contains(TestPictures::PrivateMarker));
        QVERIFY(copy.endsWith(photo.mid(photo.indexOf("\xFF\xDA"))));
    }
}

void TestCliCopyPreview::failures_data()
{
    QTest::addColumn<QStringList>("arguments"); // %f is the test's folder
    QTest::addColumn<QString>("message");
    QTest::newRow("copy of a missing file")
        << QStringList{QStringLiteral("copy"), QStringLiteral("%f/gone.rcf"), QStringLiteral("%f/never")}
        << QStringLiteral("cannot read \"%f/gone.rcf\"");
    QTest::newRow("copy into a file")
        << QStringList{QStringLiteral("copy"), QStringLiteral("%p"), QStringLiteral("%f/blocker/sub"), QStringLiteral("--all")}
        << QStringLiteral("The folder %f/blocker/sub could not be created.");
    QTest::newRow("copy into a file, class files only")
        << QStringList{QStringLiteral("copy"), QStringLiteral("%p"), QStringLiteral("%f/blocker")}
        << QStringLiteral("The folder %f/blocker could not be created.");
    QTest::newRow("preview of a missing file") << QStringList{QStringLiteral("preview"), QStringLiteral("%f/gone.rcf")}
                                               << QStringLiteral("cannot read \"%f/gone.rcf\"");
    QTest::newRow("preview of a folder") << QStringList{QStringLiteral("preview"), QStringLiteral("%f")}
                                         << QStringLiteral("cannot read \"%f\"");
    QTest::newRow("preview folder blocked") << QStringList{QStringLiteral("preview"), QStringLiteral("%p")}
                                            << QStringLiteral("preview could not be created.");
}

void TestCliCopyPreview::failures()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);
    const QString folder = TestEnvironment::instance().freshFolder(QStringLiteral("cli-fail"));
    writeAll(folder + QStringLiteral("/blocker"), "a file");
    const QString previewFolder = ProgramFolder() + QStringLiteral("/preview");
    const bool blockPreview = QByteArray(QTest::currentDataTag()) == "preview folder blocked";
    if (blockPreview) {
        QDir(previewFolder).removeRecursively();
        writeAll(previewFolder, "in the way");
    }
    for (QString &argument : arguments) {
        argument.replace(QStringLiteral("%p"), m_project);
        argument.replace(QStringLiteral("%f"), folder);
    }
    message.replace(QStringLiteral("%f"), folder);

    const ProgramRun run = runCli(arguments);
    if (blockPreview)
        QVERIFY(QFile::remove(previewFolder));
    QCOMPARE(run.status, 1);
    QCOMPARE(run.out, QByteArray());
    QVERIFY2(run.err.contains(message.toUtf8()), run.err.constData());
    QVERIFY(!run.err.contains("Usage:"));
    QVERIFY(!QFileInfo::exists(folder + QStringLiteral("/never")));
    QCOMPARE(readAll(folder + QStringLiteral("/blocker")), QByteArray("a file"));
}

void TestCliCopyPreview::usage_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message");
    QTest::newRow("copy alone") << QStringList{QStringLiteral("copy")} << QStringLiteral("copy needs a FILE and a DIR");
    QTest::newRow("copy without DIR") << QStringList{QStringLiteral("copy"), QStringLiteral("a.rcf")}
                                      << QStringLiteral("copy needs a FILE and a DIR");
    QTest::newRow("copy with an empty DIR") << QStringList{QStringLiteral("copy"), QStringLiteral("a.rcf"), QString()}
                                            << QStringLiteral("copy needs a FILE and a DIR");
    QTest::newRow("copy with three") << QStringList{QStringLiteral("copy"), QStringLiteral("a"), QStringLiteral("b"),
                                                    QStringLiteral("c")}
                                     << QStringLiteral("\"c\" is one too many");
    QTest::newRow("copy with an unknown option")
        << QStringList{QStringLiteral("copy"), QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("--al")}
        << QStringLiteral("unknown option \"--al\"");
    QTest::newRow("preview alone") << QStringList{QStringLiteral("preview")} << QStringLiteral("preview needs a FILE");
    QTest::newRow("preview with two") << QStringList{QStringLiteral("preview"), QStringLiteral("a"), QStringLiteral("b")}
                                      << QStringLiteral("\"b\" is one too many");
    QTest::newRow("preview with --all") << QStringList{QStringLiteral("preview"), QStringLiteral("a"), QStringLiteral("--all")}
                                        << QStringLiteral("unknown option \"--all\"");
}

void TestCliCopyPreview::usage()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);
    const ProgramRun run = runCli(arguments);
    QCOMPARE(run.status, 2);
    QCOMPARE(run.out, QByteArray());
    QVERIFY2(run.err.contains(message.toUtf8()), run.err.constData());
    QVERIFY(run.err.contains("Usage: reelcraft-cli tag FILE"));
}

int main(int argc, char **argv)
{
    TestEnvironment::instance();
    QCoreApplication app(argc, argv);
    TestCliCopyPreview test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_cli_copy_preview.moc"
