#include "document/AnimationDocument.h"
#include "document/SettingsKey.h"
#include "integration/HostSession.h"
#include "output/ClassFiles.h"
#include "output/compile/CompileCommand.h"
#include "output/compile/TfrmCompile.h"
#include "output/AppletTagWriter.h"
#include "output/ShowPage.h"
#include "platform/AppFolders.h"
#include "platform/EError.h"
#include "platform/NoHostLink.h"
#include "platform/Registry.h"

#include "HostLinkDouble.h"
#include "PromptsDouble.h"
#include "TestEnvironment.h"

#include "TestFiles.h"
#include "../imaging/TestPictures.h"
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <memory>

namespace {

const QLatin1String NoRelativeBaseMessage(
    "For a proper set of relative directories to be worked out you must have a saved document open in Quillon4.  "
    "In the meantime the Java Reelcraft will display absolute references to your graphics.");

// The value of the element's imagelist parameter.
QString imageList(const QString &element)
{
    static const QRegularExpression line(QStringLiteral("<param name=\"imagelist\" value=\"([^\"]*)\">"));
    const QRegularExpressionMatch match = line.match(element);
    return match.hasMatch() ? match.captured(1) : QStringLiteral("(no imagelist)");
}

// One dialog with everything it works on; host is linked or not as the case asks.
struct Fixture
{
    explicit Fixture(const QString &name, bool linked = false, bool withObject = true)
        : folder(TestEnvironment::instance().freshFolder(name)),
          registry(folder + QStringLiteral("/registry.json"), folder + QStringLiteral("/machine.json")),
          document(prompts),
          session(linked ? static_cast<HostLink &>(hostLink) : static_cast<HostLink &>(noHost), prompts)
    {
        if (linked) {
            if (withObject)
                session.ConnectHost();
            else
                session.IsHostRunning();
            hostLink.clearCalls();
        }
        // Most tests pin what the dialog gives with the web player box off, which must stay
        // what it always was; webPlayerBox covers the box itself.
        registry.writeString(Registry::Root::CurrentUser, SettingsKey, WebPlayerValue, QStringLiteral("false"));
    }

    TfrmCompile &open()
    {
        dialog = std::make_unique<TfrmCompile>(document, session, prompts, registry);
        return *dialog;
    }
    void close() { dialog.reset(); }
    QString storedCopyFolder() const
    {
        return registry.readString(Registry::Root::CurrentUser, SettingsKey, CopyFilesToValue, QStringLiteral("(none)"));
    }

    QString folder;
    PromptsDouble prompts;
    Registry registry;
    HostLinkDouble hostLink;
    NoHostLink noHost;
    AnimationDocument document;
    HostSession session;
    std::unique_ptr<TfrmCompile> dialog;
};

} // namespace

class TestCompileDialog : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void openingShowsBareNamesAtOnce();
    void withoutHostRelativeIsOffAndSendCopiesToClipboard();
    void differentDirectory_data();
    void differentDirectory();
    void differentDirectoryWithEmptyFieldKeepsTheElement();
    void copyHeadingFollowsTheBox();
    void copyReports_data();
    void copyReports();
    void missingCopyFolder_data();
    void missingCopyFolder();
    void copyNotConfirmedCopiesNothing();
    void emptyCopyFolderAsksForOne();
    void copyErrorShowsItsMessage();
    void folderThatCannotBeCreatedEndsTheCommand();
    void copyFolderIsOfferedNextTime();
    void browse_data();
    void browse();
    void hostDefaultCopyFolder_data();
    void hostDefaultCopyFolder();
    void hostRelativeOption_data();
    void hostRelativeOption();
    void hostSendButton_data();
    void hostSendButton();
    void compileCommand_data();
    void compileCommand();
    void layoutFitsTheWindow();
    void webPlayerBox_data();
    void webPlayerBox();
    void writePage_data();
    void writePage();

private:
    QString m_sources;
    QString m_x;
    QString m_y;
    QString m_z;
    QString m_sound;
    QString m_key;
};

void TestCompileDialog::initTestCase()
{
    PromptsDouble prompts;
    QVERIFY(ExtractClassFiles(prompts));
    m_sources = TestEnvironment::instance().freshFolder(QStringLiteral("sources"));
    m_x = m_sources + QStringLiteral("/a/x.gif");
    m_y = m_sources + QStringLiteral("/b/y.jpg");
    m_z = m_sources + QStringLiteral("/b/z.gif");
    m_sound = m_sources + QStringLiteral("/music/theme.au");
    writeAll(m_x, TestPictures::gifOfSize(QSize(10, 10)));
    writeAll(m_y, TestPictures::jpegOfSize(QSize(12, 12)));
    writeAll(m_z, TestPictures::gifOfSize(QSize(14, 14)));
    writeAll(m_sound, ".snd");
    m_key = m_sources + QStringLiteral("/.ssh/id_rsa");
    writeAll(m_key, "-----BEGIN OPENSSH PRIVATE KEY-----");
    QVERIFY(QFile::setPermissions(m_key, QFile::ReadOwner | QFile::WriteOwner));
}

void TestCompileDialog::openingShowsBareNamesAtOnce()
{
    Fixture f(QStringLiteral("open"));
    f.document.appendFrame(m_x, QStringLiteral("One"));
    f.document.appendFrame(m_y, QStringLiteral("Two"));
    TfrmCompile &dialog = f.open();

    QCOMPARE(dialog.windowTitle(), QStringLiteral("Compile Java Animation"));
    QCOMPARE(dialog.size(), QSize(364, 334));
    QVERIFY(dialog.rbSameDir->isChecked());
    QVERIFY(dialog.txtDir->isHidden());
    QCOMPARE(imageList(dialog.html()), QStringLiteral("x.gif,y.jpg"));
    QVERIFY(dialog.html().startsWith(QStringLiteral("<applet code=\"quilanim\" width=600 height=200>\r\n")));
    QVERIFY(dialog.html().endsWith(QStringLiteral("</applet>")));
    // The box shows the element line by line.
    QCOMPARE(dialog.txtHTML->toPlainText(), QString(dialog.html()).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    QVERIFY(dialog.txtHTML->isReadOnly());
    QVERIFY(dialog.btnOut->isEnabled());
    QVERIFY(!dialog.chkCopyAllFiles->isChecked());
    QCOMPARE(dialog.lblCopyHeading->text(), QStringLiteral("Copy Class Files To"));
    QCOMPARE(dialog.txtCopyDir->text(), QString());
    QCOMPARE(dialog.GroupBox1->title(), QStringLiteral("In Which Remote Directory Will Your Animation Images Be Stored ?"));
    QCOMPARE(dialog.rbSameDir->text(), QStringLiteral("Same directory as my HTML page."));
    QCOMPARE(dialog.rbOtherDir->text(), QStringLiteral("A different directory (please specify)"));
    QCOMPARE(dialog.rbRelative->text(), QStringLiteral("A relative directory that matches the structure on my computer."));
    QCOMPARE(dialog.chkCopyAllFiles->text(), QStringLiteral("Copy all files for this animation"));
    QCOMPARE(dialog.chkCopyAllFiles->toolTip(),
             QStringLiteral("Copy all your images, soundtracks and Java Classes.  If unselected then only the class "
                            "files are copied."));
    QCOMPARE(dialog.btnCopyFiles->toolTip(), QStringLiteral("Copy image,sound and class files to a single directory"));
    QVERIFY(!dialog.btnOut->icon().isNull());
    QVERIFY(!dialog.btnCopyFiles->icon().isNull());
    QVERIFY(f.prompts.shown.isEmpty());
}

void TestCompileDialog::withoutHostRelativeIsOffAndSendCopiesToClipboard()
{
    Fixture f(QStringLiteral("clipboard"));
    f.document.appendFrame(m_x, QString());
    TfrmCompile &dialog = f.open();
    QVERIFY(!dialog.rbRelative->isEnabled());
    QCOMPARE(dialog.btnOut->toolTip(), QStringLiteral("Send the HTML to clipboard"));

    QGuiApplication::clipboard()->setText(QStringLiteral("something else"));
    dialog.btnOut->click();
    QCOMPARE(QGuiApplication::clipboard()->text(), dialog.html());
    QVERIFY(QGuiApplication::clipboard()->text().contains(QStringLiteral("\r\n<param name=\"imagelist\" value=\"x.gif\">\r\n")));
    QCOMPARE(f.prompts.messages(),
             QStringList{QStringLiteral("The Java animation code has been copied to the clipboard.")});
    // The dialog stays open for more.
    QVERIFY(dialog.result() == 0);
}

void TestCompileDialog::differentDirectory_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("list");
    QTest::newRow("folder name") << QStringLiteral("images") << QStringLiteral("images/x.gif,images/y.jpg");
    QTest::newRow("trailing slash") << QStringLiteral("images/") << QStringLiteral("images/x.gif,images/y.jpg");
    QTest::newRow("windows folder") << QStringLiteral("D:\\site\\img") << QStringLiteral("D:\\site\\img\\x.gif,D:\\site\\img\\y.jpg");
    QTest::newRow("absolute") << QStringLiteral("/var/www/img") << QStringLiteral("/var/www/img/x.gif,/var/www/img/y.jpg");
    QTest::newRow("web address") << QStringLiteral("http://example.com/img")
                                 << QStringLiteral("http://example.com/img/x.gif,http://example.com/img/y.jpg");
}

void TestCompileDialog::differentDirectory()
{
    QFETCH(QString, typed);
    QFETCH(QString, list);
    Fixture f(QStringLiteral("otherdir"));
    f.document.appendFrame(m_x, QString());
    f.document.appendFrame(m_y, QString());
    TfrmCompile &dialog = f.open();
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    dialog.rbOtherDir->click();
    QVERIFY(dialog.txtDir->isVisible());
    QTest::keyClicks(dialog.txtDir, typed);
    QCOMPARE(imageList(dialog.html()), list);

    // Emptying the field gives bare names again; going back to the same directory too.
    dialog.txtDir->clear();
    QCOMPARE(imageList(dialog.html()), QStringLiteral("x.gif,y.jpg"));
    QTest::keyClicks(dialog.txtDir, typed);
    dialog.rbSameDir->click();
    QVERIFY(dialog.txtDir->isHidden());
    QCOMPARE(imageList(dialog.html()), QStringLiteral("x.gif,y.jpg"));
    // Choosing the option again with text in the field uses it at once.
    dialog.rbOtherDir->click();
    QCOMPARE(imageList(dialog.html()), list);
    QVERIFY(f.prompts.shown.isEmpty());
}

void TestCompileDialog::differentDirectoryWithEmptyFieldKeepsTheElement()
{
    Fixture f(QStringLiteral("keep"));
    f.document.appendFrame(m_x, QString());
    TfrmCompile &dialog = f.open();
    const QString before = dialog.html();
    // The document changes behind the dialog; an empty field regenerates nothing.
    f.document.appendFrame(m_y, QString());
    dialog.rbOtherDir->click();
    QVERIFY(!dialog.txtDir->isHidden());
    QCOMPARE(dialog.html(), before);
    QCOMPARE(imageList(dialog.html()), QStringLiteral("x.gif"));
    // The first keystroke does.
    QTest::keyClicks(dialog.txtDir, QStringLiteral("p"));
    QCOMPARE(imageList(dialog.html()), QStringLiteral("p/x.gif,p/y.jpg"));
}

void TestCompileDialog::copyHeadingFollowsTheBox()
{
    Fixture f(QStringLiteral("heading"));
    f.document.appendFrame(m_x, QString());
    TfrmCompile &dialog = f.open();
    dialog.chkCopyAllFiles->click();
    QCOMPARE(dialog.lblCopyHeading->text(), QStringLiteral("Copy All Files To"));
    dialog.chkCopyAllFiles->click();
    QCOMPARE(dialog.lblCopyHeading->text(), QStringLiteral("Copy Class Files To"));
}

void TestCompileDialog::copyReports_data()
{
    QTest::addColumn<int>("frames");
    QTest::addColumn<bool>("all");
    QTest::addColumn<bool>("soundtrack");
    QTest::addColumn<int>("count");
    QTest::addColumn<QStringList>("files");
    const QString a = QStringLiteral("WrappingLabel.class");
    const QString b = QStringLiteral("quilanim.class");
    QTest::newRow("two frames unticked") << 2 << false << false << 2 << QStringList{a, b};
    QTest::newRow("two frames ticked") << 2 << true << false << 4
                                       << QStringList{a, b, QStringLiteral("x.gif"), QStringLiteral("y.jpg")};
    QTest::newRow("three frames and a soundtrack")
        << 3 << true << true << 6
        << QStringList{a, b, QStringLiteral("theme.au"), QStringLiteral("x.gif"), QStringLiteral("y.jpg"),
                       QStringLiteral("z.gif")};
    QTest::newRow("soundtrack unticked") << 3 << false << true << 2 << QStringList{a, b};
    // A page read from elsewhere may name any file as a frame: only pictures leave.
    QTest::newRow("a private key as a frame")
        << 4 << true << false << 5 << QStringList{a, b, QStringLiteral("x.gif"), QStringLiteral("y.jpg"), QStringLiteral("z.gif")};
}

void TestCompileDialog::copyReports()
{
    QFETCH(int, frames);
    QFETCH(bool, all);
    QFETCH(bool, soundtrack);
    QFETCH(int, count);
    QFETCH(QStringList, files);
    Fixture f(QStringLiteral("reports"));
    const QStringList pictures{m_x, m_y, m_z, m_key};
    for (int i = 0; i < frames; ++i)
        f.document.appendFrame(pictures.at(i), QString());
    if (soundtrack)
        f.document.setText(TextSetting::Soundtrack, m_sound);
    const QString target = f.folder + QStringLiteral("/site/");
    QVERIFY(QDir().mkpath(target));

    TfrmCompile &dialog = f.open();
    if (all)
        dialog.chkCopyAllFiles->click();
    dialog.txtCopyDir->setText(target);
    f.prompts.answers.enqueue(true);
    dialog.btnCopyFiles->click();

    QCOMPARE(f.prompts.texts(),
             (QStringList{QStringLiteral("This procedure will copy the files you are using into ") + target
                              + QStringLiteral(".  Would you like to proceed with this operation ?"),
                          QString::number(count) + QStringLiteral(" files copied to ") + target + QLatin1Char('.')
                              + (frames > 3 ? QStringLiteral("\r\n\r\n") + m_key + QStringLiteral(" was not copied: it is not a picture.")
                                            : QString())}));
    QCOMPARE(f.prompts.unanswered, 0);
    QCOMPARE(filesIn(target), files);
}

void TestCompileDialog::missingCopyFolder_data()
{
    QTest::addColumn<bool>("create");
    QTest::newRow("created") << true;
    QTest::newRow("AnimFiles instead") << false;
}

void TestCompileDialog::missingCopyFolder()
{
    QFETCH(bool, create);
    Fixture f(QStringLiteral("missing"));
    f.document.appendFrame(m_x, QString());
    const QString animFiles = ProgramFolder() + QStringLiteral("/AnimFiles");
    QDir(animFiles).removeRecursively();
    const QString typed = f.folder + QStringLiteral("/new/site");
    const QString target = create ? typed : animFiles;

    TfrmCompile &dialog = f.open();
    dialog.chkCopyAllFiles->click();
    dialog.txtCopyDir->setText(typed);
    f.prompts.answers.enqueue(create);
    f.prompts.answers.enqueue(true);
    dialog.btnCopyFilesClick();

    QCOMPARE(f.prompts.texts(),
             (QStringList{QStringLiteral("The directory ") + typed + QStringLiteral(" does not exist.  Create it now ?"),
                          QStringLiteral("This procedure will copy the files you are using into ") + target
                              + QStringLiteral(".  Would you like to proceed with this operation ?"),
                          QStringLiteral("3 files copied to ") + target + QLatin1Char('.')}));
    QCOMPARE(filesIn(target), (QStringList{QStringLiteral("WrappingLabel.class"), QStringLiteral("quilanim.class"),
                                           QStringLiteral("x.gif")}));
    QCOMPARE(QFileInfo::exists(typed), create);
    // The field keeps what the user typed.
    QCOMPARE(dialog.txtCopyDir->text(), typed);
    QDir(animFiles).removeRecursively();
}

void TestCompileDialog::copyNotConfirmedCopiesNothing()
{
    Fixture f(QStringLiteral("notconfirmed"));
    f.document.appendFrame(m_x, QString());
    TfrmCompile &dialog = f.open();
    dialog.txtCopyDir->setText(f.folder);
    f.prompts.answers.enqueue(false);
    dialog.btnCopyFilesClick();
    QCOMPARE(f.prompts.texts().size(), 1);
    QVERIFY(f.prompts.messages().isEmpty());
    QVERIFY(!QFileInfo::exists(f.folder + QStringLiteral("/quilanim.class")));
}

void TestCompileDialog::emptyCopyFolderAsksForOne()
{
    Fixture f(QStringLiteral("emptycopy"));
    f.document.appendFrame(m_x, QString());
    TfrmCompile &dialog = f.open();
    dialog.show();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    dialog.rbSameDir->setFocus();
    dialog.btnCopyFiles->click();
    QCOMPARE(f.prompts.texts(), QStringList{QStringLiteral("Please indicate where you want to copy the files to.")});
    QTRY_VERIFY(dialog.txtCopyDir->hasFocus());
}

void TestCompileDialog::copyErrorShowsItsMessage()
{
    // A regular file where the fallback folder should be: the copy cannot make its folder.
    Fixture f(QStringLiteral("copyerror"));
    f.document.appendFrame(m_x, QString());
    const QString animFiles = ProgramFolder() + QStringLiteral("/AnimFiles");
    QDir(animFiles).removeRecursively();
    writeAll(animFiles, "not a folder");

    TfrmCompile &dialog = f.open();
    dialog.txtCopyDir->setText(f.folder + QStringLiteral("/nowhere"));
    f.prompts.answers.enqueue(false);
    f.prompts.answers.enqueue(true);
    dialog.btnCopyFilesClick();

    QCOMPARE(f.prompts.messages(),
             QStringList{QStringLiteral("An error occurred while copying your files.\r\n\r\nThe folder ") + animFiles
                         + QStringLiteral(" could not be created.")});
    QCOMPARE(f.prompts.shown.last().kind, Prompts::Kind::Error);
    QCOMPARE(readAll(animFiles), QByteArray("not a folder"));
    QVERIFY(QFile::remove(animFiles));
}

void TestCompileDialog::folderThatCannotBeCreatedEndsTheCommand()
{
    Fixture f(QStringLiteral("cannotcreate"));
    f.document.appendFrame(m_x, QString());
    writeAll(f.folder + QStringLiteral("/file"), "a file");
    const QString typed = f.folder + QStringLiteral("/file/site");
    TfrmCompile &dialog = f.open();
    dialog.txtCopyDir->setText(typed);
    f.prompts.answers.enqueue(true);
    try {
        dialog.btnCopyFilesClick();
        QFAIL("no error for a folder that cannot be created");
    } catch (const EFileError &error) {
        QCOMPARE(error.message(), QStringLiteral("The directory ") + typed + QStringLiteral(" could not be created."));
    }
    // Only the question was asked; nothing was copied or reported.
    QCOMPARE(f.prompts.texts().size(), 1);
}

void TestCompileDialog::copyFolderIsOfferedNextTime()
{
    Fixture f(QStringLiteral("nexttime"));
    f.document.appendFrame(m_x, QString());
    f.open().txtCopyDir->setText(QStringLiteral("/srv/www/show/"));
    QCOMPARE(f.storedCopyFolder(), QStringLiteral("(none)"));
    f.close();
    QCOMPARE(f.storedCopyFolder(), QStringLiteral("/srv/www/show/"));
    QCOMPARE(f.open().txtCopyDir->text(), QStringLiteral("/srv/www/show/"));
    // An emptied field is remembered as empty.
    f.dialog->txtCopyDir->clear();
    f.close();
    QCOMPARE(f.storedCopyFolder(), QString());
}

void TestCompileDialog::browse_data()
{
    QTest::addColumn<QString>("typed");   // %1 stands for the test's folder
    QTest::addColumn<QString>("start");   // empty: the program folder
    QTest::addColumn<QVariant>("answer"); // invalid: cancelled
    QTest::addColumn<QString>("result");
    QTest::newRow("folder with separator") << QStringLiteral("%1/site/") << QStringLiteral("%1/site/")
                                           << QVariant(QStringLiteral("%1/site/img")) << QStringLiteral("%1/site/img/");
    QTest::newRow("folder without separator starts at the parent")
        << QStringLiteral("%1/site") << QStringLiteral("%1/") << QVariant(QStringLiteral("%1/site"))
        << QStringLiteral("%1/site/");
    QTest::newRow("missing folder") << QStringLiteral("%1/gone/away/") << QString()
                                    << QVariant(QStringLiteral("%1/site/")) << QStringLiteral("%1/site/");
    QTest::newRow("empty field") << QString() << QString() << QVariant(QStringLiteral("%1")) << QStringLiteral("%1/");
    QTest::newRow("cancelled") << QStringLiteral("%1/site/") << QStringLiteral("%1/site/") << QVariant()
                               << QStringLiteral("%1/site/");
}

void TestCompileDialog::browse()
{
    QFETCH(QString, typed);
    QFETCH(QString, start);
    QFETCH(QVariant, answer);
    QFETCH(QString, result);
    Fixture f(QStringLiteral("browse"));
    QVERIFY(QDir().mkpath(f.folder + QStringLiteral("/site/img")));
    const auto fill = [&f](QString text) { return text.replace(QStringLiteral("%1"), f.folder); };
    if (start.isEmpty())
        start = ProgramFolder();
    if (answer.isValid())
        answer = fill(answer.toString());
    f.document.appendFrame(m_x, QString());

    TfrmCompile &dialog = f.open();
    dialog.txtCopyDir->setText(fill(typed));
    f.prompts.answers.enqueue(answer);
    dialog.btnBrowseDir->click();
    QCOMPARE(f.prompts.shown.size(), 1);
    QCOMPARE(f.prompts.shown.first().what, QStringLiteral("folder"));
    QCOMPARE(f.prompts.shown.first().text, QStringLiteral("Browse for Folder"));
    QCOMPARE(f.prompts.shown.first().dialog.folder, fill(start));
    QCOMPARE(dialog.txtCopyDir->text(), fill(result));
}

void TestCompileDialog::hostDefaultCopyFolder_data()
{
    QTest::addColumn<QString>("documentName");
    QTest::addColumn<QString>("copyFolder");
    QTest::newRow("saved document") << QStringLiteral("/site/pages/p.htm") << QStringLiteral("/site/pages/");
    QTest::newRow("windows document") << QStringLiteral("C:\\web\\index.htm") << QStringLiteral("C:\\web\\");
    QTest::newRow("unsaved document") << QStringLiteral("error") << QStringLiteral("/stored/");
    QTest::newRow("no name") << QString() << QStringLiteral("/stored/");
}

void TestCompileDialog::hostDefaultCopyFolder()
{
    QFETCH(QString, documentName);
    QFETCH(QString, copyFolder);
    Fixture f(QStringLiteral("hostfolder"), true);
    f.registry.writeString(Registry::Root::CurrentUser, SettingsKey, CopyFilesToValue, QStringLiteral("/stored/"));
    f.hostLink.documentName = documentName;
    f.document.appendFrame(m_x, QString());
    TfrmCompile &dialog = f.open();
    QCOMPARE(dialog.txtCopyDir->text(), copyFolder);
    QVERIFY(dialog.rbRelative->isEnabled());
    QCOMPARE(dialog.btnOut->toolTip(), QStringLiteral("Send the HTML to Quillon"));
    QCOMPARE(f.hostLink.methods(), QStringList{QStringLiteral("currentdocname")});
    QVERIFY(f.prompts.shown.isEmpty());
}

void TestCompileDialog::hostRelativeOption_data()
{
    QTest::addColumn<QString>("documentName");
    QTest::addColumn<QString>("list");
    QTest::addColumn<bool>("warned");
    QTest::newRow("saved document") << QStringLiteral("/site/pages/p.htm")
                                    << QStringLiteral("../img/x.gif,sub/y.jpg,z.gif") << false;
    QTest::newRow("unsaved document") << QStringLiteral("error")
                                      << QStringLiteral("file:///site/img/x.gif,file:///site/pages/sub/y.jpg,"
                                                        "file:///site/pages/z.gif")
                                      << true;
    QTest::newRow("no name") << QString()
                             << QStringLiteral("file:///site/img/x.gif,file:///site/pages/sub/y.jpg,"
                                               "file:///site/pages/z.gif")
                             << true;
}

void TestCompileDialog::hostRelativeOption()
{
    QFETCH(QString, documentName);
    QFETCH(QString, list);
    QFETCH(bool, warned);
    Fixture f(QStringLiteral("relative"), true);
    f.hostLink.documentName = documentName;
    f.document.appendFrame(QStringLiteral("/site/img/x.gif"), QString());
    f.document.appendFrame(QStringLiteral("/site/pages/sub/y.jpg"), QString());
    f.document.appendFrame(QStringLiteral("/site/pages/z.gif"), QString());
    TfrmCompile &dialog = f.open();
    dialog.rbOtherDir->click();
    QTest::keyClicks(dialog.txtDir, QStringLiteral("img"));
    f.hostLink.clearCalls();

    dialog.rbRelative->click();
    QVERIFY(dialog.txtDir->isHidden());
    QCOMPARE(f.hostLink.methods(), QStringList{QStringLiteral("currentdocname")});
    QCOMPARE(imageList(dialog.html()), list);
    QCOMPARE(f.prompts.messages(), warned ? QStringList{NoRelativeBaseMessage} : QStringList());
}

void TestCompileDialog::hostSendButton_data()
{
    QTest::addColumn<bool>("withObject");
    QTest::addColumn<QString>("openDoc");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<QStringList>("methods");
    QTest::newRow("sent")
        << true << QStringLiteral("true") << QStringList{QStringLiteral("Java animation code copied to Quillon.")}
        << QStringList{QStringLiteral("isopendoc"), QStringLiteral("getselstart"), QStringLiteral("puttextatcursor"),
                       QStringLiteral("setselection")};
    QTest::newRow("new document first")
        << true << QStringLiteral("false")
        << QStringList{QStringLiteral("There is no open document in Quillon. A new document will be created."),
                       QStringLiteral("Java animation code copied to Quillon.")}
        << QStringList{QStringLiteral("isopendoc"), QStringLiteral("QL_CREATENEWDOC"), QStringLiteral("getselstart"),
                       QStringLiteral("puttextatcursor"), QStringLiteral("setselection")};
    QTest::newRow("not sent")
        << false << QStringLiteral("true")
        << QStringList{QStringLiteral("No link with Quillon exists - the text cannot be sent out to Quillon."),
                       QStringLiteral("There is no open document in Quillon for the Reelcraft to write to.  Please "
                                      "create or open a document before compiling again.")}
        << QStringList();
}

void TestCompileDialog::hostSendButton()
{
    QFETCH(bool, withObject);
    QFETCH(QString, openDoc);
    QFETCH(QStringList, messages);
    QFETCH(QStringList, methods);
    Fixture f(QStringLiteral("send"), true, withObject);
    f.hostLink.documentName = QStringLiteral("/site/p.htm");
    f.hostLink.openDocAnswer = openDoc;
    f.hostLink.selectionStart = 17;
    f.document.appendFrame(m_x, QString());
    TfrmCompile &dialog = f.open();
    f.hostLink.clearCalls();
    const QString clipboardBefore = QStringLiteral("left alone %1").arg(QLatin1String(QTest::currentDataTag()));
    QGuiApplication::clipboard()->setText(clipboardBefore);

    dialog.btnOut->click();
    QCOMPARE(f.prompts.messages(), messages);
    QCOMPARE(f.hostLink.methods(), methods);
    if (withObject) {
        // Inserted at the caret with CR LF line ends, and left selected.
        QCOMPARE(f.hostLink.calls.at(methods.indexOf(QStringLiteral("puttextatcursor"))).arguments,
                 QVariantList{dialog.html()});
        QCOMPARE(f.hostLink.transcript().last(),
                 QStringLiteral("setselection(17, %1)").arg(dialog.html().size()));
        QVERIFY(dialog.html().contains(QStringLiteral("\r\n")));
    }
    QCOMPARE(QGuiApplication::clipboard()->text(), clipboardBefore);
}

void TestCompileDialog::compileCommand_data()
{
    QTest::addColumn<bool>("linked");
    QTest::addColumn<QString>("hint");
    QTest::newRow("stand-alone") << false << QStringLiteral("Send the HTML to the clipboard");
    QTest::newRow("with host") << true << QStringLiteral("Send the HTML to Quillon");
}

void TestCompileDialog::compileCommand()
{
    QFETCH(bool, linked);
    QFETCH(QString, hint);
    Fixture f(QStringLiteral("command"), linked);

    // An empty strip: the message and no dialog.
    btnCompileClick(f.document, f.session, f.prompts, f.registry, nullptr);
    QCOMPARE(f.prompts.messages(),
             QStringList{QStringLiteral("You have not added any images to the animation yet !  Please click on the "
                                        "\"Add Image\" button and choose one or more image files.")});
    QVERIFY(!QApplication::activeModalWidget());
    f.prompts.clear();

    f.document.appendFrame(m_x, QString());
    QString seenHint;
    bool seenModal = false;
    QTimer closer;
    closer.setInterval(10);
    connect(&closer, &QTimer::timeout, [&] {
        if (auto *dialog = qobject_cast<TfrmCompile *>(QApplication::activeModalWidget())) {
            seenHint = dialog->btnOut->toolTip();
            seenModal = dialog->isModal();
            dialog->txtCopyDir->setText(QStringLiteral("/from/the/command/"));
            dialog->reject();
        }
    });
    closer.start();
    btnCompileClick(f.document, f.session, f.prompts, f.registry, nullptr);
    closer.stop();
    QVERIFY(seenModal);
    QCOMPARE(seenHint, hint);
    QVERIFY(f.prompts.shown.isEmpty());
    // Freed when it closed: the copy folder is stored.
    QCOMPARE(f.storedCopyFolder(), QStringLiteral("/from/the/command/"));
}

void TestCompileDialog::layoutFitsTheWindow()
{
    Fixture f(QStringLiteral("layout"));
    f.document.appendFrame(m_x, QStringLiteral("One"));
    f.document.appendFrame(m_y, QStringLiteral("Two"));
    std::unique_ptr<TfrmCompile> dialog = CreateCompileDialog(f.document, f.session, f.prompts, f.registry, nullptr);
    QVERIFY(dialog);
    dialog->txtCopyDir->setText(QStringLiteral("/var/www/html/show/"));
    dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));

    QVERIFY(dialog->font().pointSizeF() <= 8.0);
    QVERIFY(dialog->font().pointSizeF() >= 6.0);
    // Every control lies inside its parent, and no two controls of one parent overlap.
    const QList<QWidget *> controls{dialog->GroupBox1, dialog->txtHTML, dialog->btnOut, dialog->chkCopyAllFiles,
                                    dialog->lblCopyHeading, dialog->txtCopyDir, dialog->btnBrowseDir,
                                    dialog->btnCopyFiles, dialog->rbSameDir, dialog->rbOtherDir, dialog->txtDir,
                                    dialog->rbRelative, dialog->chkWebPlayer, dialog->chkWritePage};
    for (QWidget *control : controls) {
        QVERIFY2(control->parentWidget()->rect().contains(control->geometry()), qPrintable(control->objectName()));
        for (QWidget *other : controls) {
            if (other != control && other->parentWidget() == control->parentWidget())
                QVERIFY2(!control->geometry().intersects(other->geometry()),
                         qPrintable(control->objectName() + QStringLiteral(" / ") + other->objectName()));
        }
    }
    // Each text fits its control at the chosen size.
    for (QWidget *text : {static_cast<QWidget *>(dialog->rbSameDir), static_cast<QWidget *>(dialog->rbOtherDir),
                          static_cast<QWidget *>(dialog->rbRelative), static_cast<QWidget *>(dialog->chkCopyAllFiles),
                          static_cast<QWidget *>(dialog->chkWebPlayer), static_cast<QWidget *>(dialog->chkWritePage)})
        QVERIFY2(text->sizeHint().width() <= text->width(), qPrintable(text->objectName()));
    QVERIFY(QFontMetrics(dialog->font()).horizontalAdvance(dialog->GroupBox1->title()) < dialog->GroupBox1->width() - 16);

    // REELCRAFT_SCREENSHOT names a PNG file to look at the dialog (shown with the different
    // directory field and the copy-all heading).
    const QString screenshot = qEnvironmentVariable("REELCRAFT_SCREENSHOT");
    if (!screenshot.isEmpty()) {
        dialog->rbOtherDir->click();
        QTest::keyClicks(dialog->txtDir, QStringLiteral("images"));
        dialog->chkCopyAllFiles->click();
        dialog->chkWebPlayer->click();
        dialog->chkWritePage->click();
        QVERIFY(dialog->grab().save(screenshot));
        qInfo("font %s at %.1f pt", qPrintable(dialog->font().family()), dialog->font().pointSizeF());
    }
}

void TestCompileDialog::webPlayerBox_data()
{
    QTest::addColumn<QString>("stored"); // empty: never stored
    QTest::addColumn<bool>("ticked");
    QTest::newRow("first use") << QString() << true;
    QTest::newRow("left on") << QStringLiteral("true") << true;
    QTest::newRow("switched off") << QStringLiteral("false") << false;
}

void TestCompileDialog::webPlayerBox()
{
    QFETCH(QString, stored);
    QFETCH(bool, ticked);
    Fixture f(QStringLiteral("webplayer"));
    if (stored.isEmpty())
        f.registry.deleteValue(Registry::Root::CurrentUser, SettingsKey, WebPlayerValue);
    else
        f.registry.writeString(Registry::Root::CurrentUser, SettingsKey, WebPlayerValue, stored);
    f.document.appendFrame(m_x, QString());
    TfrmCompile &dialog = f.open();
    QCOMPARE(dialog.chkWebPlayer->text(), QStringLiteral("Also play in browsers without Java"));
    QCOMPARE(dialog.chkWebPlayer->isChecked(), ticked);

    // Ticked, every output carries the script line after the element; the path choice stays.
    const QString script = QStringLiteral("\r\n<script src=\"quilanim.js\"></script>");
    if (!ticked)
        dialog.chkWebPlayer->click();
    dialog.rbOtherDir->click();
    dialog.txtDir->setText(QStringLiteral("img"));
    const QString element = dialog.html().chopped(script.size());
    QVERIFY(dialog.html().endsWith(QStringLiteral("</applet>") + script));
    QCOMPARE(imageList(element), QStringLiteral("img/x.gif"));
    QCOMPARE(dialog.txtHTML->toPlainText(), QString(dialog.html()).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    dialog.btnOut->click();
    QCOMPARE(QGuiApplication::clipboard()->text(), element + script);

    const QString target = f.folder + QStringLiteral("/site/");
    QVERIFY(QDir().mkpath(target));
    dialog.txtCopyDir->setText(target);
    f.prompts.answers.enqueue(true);
    dialog.btnCopyFiles->click();
    QVERIFY(f.prompts.texts().contains(QStringLiteral("3 files copied to ") + target + QLatin1Char('.')));
    QCOMPARE(filesIn(target), (QStringList{QStringLiteral("WrappingLabel.class"), QStringLiteral("quilanim.class"),
                                           QStringLiteral("quilanim.js")}));
    QCOMPARE(readAll(target + QStringLiteral("quilanim.js")), readAll(QStringLiteral(":/quilanim.js")));

    // Unticking brings back the element alone; the choice is kept for the next dialog.
    dialog.chkWebPlayer->click();
    QCOMPARE(dialog.html(), element);
    f.close();
    QCOMPARE(f.registry.readString(Registry::Root::CurrentUser, SettingsKey, WebPlayerValue), QStringLiteral("false"));
}

void TestCompileDialog::writePage_data()
{
    QTest::addColumn<QString>("stored");        // "Write Page" before the dialog opens; empty: never
    QTest::addColumn<bool>("copyAll");
    QTest::addColumn<QString>("project");       // the document's file name
    QTest::addColumn<QString>("existing");      // "file", "folder" or empty: what stands at index.html
    QTest::addColumn<QVariant>("replace");      // the answer to the replace question; invalid: not asked
    QTest::addColumn<QString>("outcome");       // "page", "kept", "error" or "none"
    QTest::newRow("off by default") << QString() << true << QString() << QString() << QVariant() << "none";
    QTest::newRow("remembered on, titled Slideshow") << "true" << true << QString() << QString() << QVariant() << "page";
    QTest::newRow("title from the project") << "true" << true << "/shows/My Trip.rcf" << QString() << QVariant() << "page";
    QTest::newRow("Windows project name") << "true" << true << "C:\\shows\\x.y.rcf" << QString() << QVariant() << "page";
    QTest::newRow("only with copy all") << "true" << false << QString() << QString() << QVariant() << "none";
    QTest::newRow("a page there, replaced") << "true" << true << QString() << "file" << QVariant(true) << "page";
    QTest::newRow("a page there, kept") << "true" << true << QString() << "file" << QVariant(false) << "kept";
    QTest::newRow("a folder in the page's way") << "true" << true << QString() << "folder" << QVariant(true) << "error";
}

void TestCompileDialog::writePage()
{
    QFETCH(QString, stored);
    QFETCH(bool, copyAll);
    QFETCH(QString, project);
    QFETCH(QString, existing);
    QFETCH(QVariant, replace);
    QFETCH(QString, outcome);
    Fixture f(QStringLiteral("writepage"));
    if (!stored.isEmpty())
        f.registry.writeString(Registry::Root::CurrentUser, SettingsKey, WritePageValue, stored);
    f.document.appendFrame(m_x, QStringLiteral("One & two"));
    f.document.appendFrame(m_y, QString());
    f.document.SetCurrentFileName(project);
    const QString target = f.folder + QStringLiteral("/site/");
    const QString page = target + QStringLiteral("index.html");
    QVERIFY(QDir().mkpath(target));
    if (existing == QLatin1String("file"))
        writeAll(page, "the user's own page");
    else if (existing == QLatin1String("folder"))
        QVERIFY(QDir().mkpath(page));

    TfrmCompile &dialog = f.open();
    QCOMPARE(dialog.chkWritePage->text(), QStringLiteral("Also write a page"));
    QCOMPARE(dialog.chkWritePage->isChecked(), stored == QLatin1String("true"));
    QVERIFY(!dialog.chkWritePage->isEnabled());
    if (copyAll)
        dialog.chkCopyAllFiles->click();
    QCOMPARE(dialog.chkWritePage->isEnabled(), copyAll);
    // A different directory in the element shown: the page still names the files beside it.
    dialog.rbOtherDir->click();
    dialog.txtDir->setText(QStringLiteral("img"));
    dialog.txtCopyDir->setText(target);
    f.prompts.answers.enqueue(true);
    if (replace.isValid())
        f.prompts.answers.enqueue(replace);
    dialog.btnCopyFiles->click();

    QStringList expected{QStringLiteral("This procedure will copy the files you are using into ") + target
                         + QStringLiteral(".  Would you like to proceed with this operation ?")};
    if (replace.isValid())
        expected.append(target + QStringLiteral(" already holds index.html. Replace it?"));
    const QString copied = QString::number(copyAll ? 4 : 2) + QStringLiteral(" files copied to ") + target + QLatin1Char('.');
    if (outcome == QLatin1String("page"))
        expected.append(copied + QStringLiteral("\r\n\r\nOpen the page ") + page + QStringLiteral(" to see the show."));
    else if (outcome == QLatin1String("none"))
        expected.append(copied);
    else if (outcome == QLatin1String("error"))
        QVERIFY(f.prompts.texts().value(2).startsWith(QStringLiteral("An error occurred while copying your files.")));
    if (outcome != QLatin1String("error"))
        QCOMPARE(f.prompts.texts(), expected);
    QCOMPARE(f.prompts.unanswered, 0);

    if (outcome == QLatin1String("page")) {
        const QString title = project.isEmpty() ? QStringLiteral("Slideshow")
                                                : project.section(QRegularExpression(QStringLiteral("[/\\\\]")), -1).section(u'.', 0, -2);
        QCOMPARE(QString::fromUtf8(readAll(page)),
                 ShowPageText(title, WriteAppletTag(f.document, BuildImageList(f.document, ImageListForm::FileNameOnly))));
        QVERIFY(readAll(page).contains("value=\"x.gif,y.jpg\""));
    } else if (outcome == QLatin1String("kept")) {
        QCOMPARE(readAll(page), QByteArray("the user's own page"));
        QCOMPARE(filesIn(target), QStringList{QStringLiteral("index.html")});
    } else if (outcome == QLatin1String("none")) {
        QVERIFY(!QFileInfo::exists(page));
    }
    dialog.chkWritePage->click();
    f.close();
    // The click turns the box over only where it is enabled.
    const bool ticked = (stored == QLatin1String("true")) != copyAll;
    QCOMPARE(f.registry.readString(Registry::Root::CurrentUser, SettingsKey, WritePageValue),
             ticked ? QStringLiteral("true") : QStringLiteral("false"));
}

int main(int argc, char **argv)
{
    TestEnvironment::instance();
    QApplication app(argc, argv);
    TestCompileDialog test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_compile_dialog.moc"
