// The alias proposed for an imported auth file, over real files in a temporary folder, and the
// exported text.
#include "AuthFile.h"
#include "CLITestSupport.h"
#include "FakeScenario.h"
#include "SFCLI.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// What stands at the path handed to aliasForImport.
enum class Entry { file, missing, folder, pipe, danglingLink, unreadable };

QByteArray authJson(const QString &location, const QString &authURL)
{
    const QByteArray quoted = '"' + authURL.toUtf8() + '"';
    if (location == "result"_L1)
        return "{\"status\":0,\"result\":{\"sfdxAuthUrl\":"_ba + quoted + "},\"warnings\":[]}"_ba;
    if (location == "top"_L1)
        return "{\"sfdxAuthUrl\":"_ba + quoted + "}"_ba;
    return "{\"url\":"_ba + quoted + "}"_ba;
}

const QString kSandboxURL = u"force://PlatformCLI::5Aep861FakeRefresh.qa@acme--uat.sandbox.my.salesforce.com"_s;
// Names a different org: a proposal taken from it shows that the file was read.
const QByteArray kElsewhere = authJson(u"result"_s, u"force://PlatformCLI::t@elsewhere.my.salesforce.com"_s);

} // namespace

Q_DECLARE_METATYPE(Entry)

class TestAuthFiles : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void aliasForImport_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<Entry>("entry");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("expected");

        // Each generic name with the auth URL at each of its three places.
        for (const char *generic : {"auth", "sfdx_auth", "sfdx-url", "sfdx_url", "salesforce"}) {
            for (const char *location : {"result", "top", "url"}) {
                QTest::addRow("%s.json, %s", generic, location)
                    << QString::fromLatin1(generic) + ".json"_L1 << Entry::file
                    << authJson(QString::fromLatin1(location), kSandboxURL) << u"acme--uat"_s;
            }
        }
        QTest::newRow("recorded export") << u"auth.json"_s << Entry::file
                                         << fixture(u"auth-show-sfdx-auth-url.json"_s) << u"acme--uat"_s;
        QTest::newRow("address with a scheme")
            << u"auth.json"_s << Entry::file
            << authJson(u"result"_s, u"force://PlatformCLI::t@https://acme--uat.sandbox.my.salesforce.com"_s)
            << u"acme--uat"_s;
        QTest::newRow("production My Domain with a port")
            << u"salesforce.json"_s << Entry::file
            << authJson(u"top"_s, u"force://PlatformCLI::t@acme.my.salesforce.com:443"_s) << u"acme"_s;
        QTest::newRow("other host kept whole")
            << u"auth.json"_s << Entry::file
            << authJson(u"url"_s, u"force://c:s:t@widgets-dev-ed.develop.my.salesforce.com/x"_s)
            << u"widgets-dev-ed.develop"_s;
        QTest::newRow("priority: result first")
            << u"auth.json"_s << Entry::file
            << "{\"url\":\"a@c.my.salesforce.com\",\"sfdxAuthUrl\":\"a@b.my.salesforce.com\",\"result\":{\"sfdxAuthUrl\":\"a@first.my.salesforce.com\"}}"_ba
            << u"first"_s;
        QTest::newRow("priority: top-level sfdxAuthUrl before url")
            << u"auth.json"_s << Entry::file
            << "{\"url\":\"a@c.my.salesforce.com\",\"sfdxAuthUrl\":\"a@second.my.salesforce.com\",\"result\":{\"sfdxAuthUrl\":5}}"_ba
            << u"second"_s;
        QTest::newRow("priority: result not an object")
            << u"auth.json"_s << Entry::file
            << "{\"result\":\"a@r.my.salesforce.com\",\"url\":\"a@third.my.salesforce.com\"}"_ba
            << u"third"_s;
        QTest::newRow("found auth URL without an address is final")
            << u"auth.json"_s << Entry::file
            << "{\"sfdxAuthUrl\":\"force://nothing-here\",\"url\":\"a@u.my.salesforce.com\"}"_ba
            << u"auth"_s;
        QTest::newRow("nothing after the @")
            << u"auth.json"_s << Entry::file << authJson(u"top"_s, u"force://c:s:t@"_s) << u"auth"_s;
        QTest::newRow("host that does not parse")
            << u"auth.json"_s << Entry::file << authJson(u"top"_s, u"force://c:s:t@bad host"_s)
            << u"auth"_s;
        QTest::newRow("no auth URL") << u"auth.json"_s << Entry::file << "{\"result\":{}}"_ba << u"auth"_s;
        QTest::newRow("top level an array")
            << u"auth.json"_s << Entry::file << "[\"a@x.my.salesforce.com\"]"_ba << u"auth"_s;
        QTest::newRow("not JSON") << u"salesforce.json"_s << Entry::file << "{\"sfdxAuthUrl\":"_ba
                                  << u"salesforce"_s;
        QTest::newRow("plain text file")
            << u"auth.txt"_s << Entry::file << kSandboxURL.toUtf8() + '\n' << u"auth"_s;
        QTest::newRow("empty file") << u"sfdx_url.json"_s << Entry::file << QByteArray() << u"sfdx_url"_s;
        QTest::newRow("too large to be an auth file")
            << u"auth.json"_s << Entry::file
            << authJson(u"top"_s, kSandboxURL) + QByteArray(AuthFile::kReadLimit, ' ') << u"auth"_s;
        QTest::newRow("missing") << u"auth.json"_s << Entry::missing << QByteArray() << u"auth"_s;
        QTest::newRow("folder") << u"auth.json"_s << Entry::folder << QByteArray() << u"auth"_s;
        QTest::newRow("named pipe") << u"auth.json"_s << Entry::pipe << QByteArray() << u"auth"_s;
        QTest::newRow("dangling link") << u"auth"_s << Entry::danglingLink << QByteArray() << u"auth"_s;
        QTest::newRow("unreadable") << u"auth.json"_s << Entry::unreadable << kElsewhere << u"auth"_s;

        // Names that are not generic: the file is never read.
        QTest::newRow("export name") << u"acme-prod-sfdx-auth.json"_s << Entry::file << kElsewhere
                                     << u"acme-prod"_s;
        QTest::newRow("export name of a username")
            << u"admin@acme-prod.example-sfdx-auth.json"_s << Entry::file << kElsewhere
            << u"admin_acme-prod.example"_s;
        QTest::newRow("hyphenated sfdx-auth") << u"sfdx-auth.json"_s << Entry::file << kElsewhere
                                              << u"sfdx-auth"_s;
        QTest::newRow("letter case counts") << u"Auth.json"_s << Entry::file << kElsewhere << u"Auth"_s;
        QTest::newRow("named pipe, not generic") << u"acme.json"_s << Entry::pipe << QByteArray() << u"acme"_s;
        QTest::newRow("spaces and punctuation") << u"my org (copy).json"_s << Entry::missing
                                                << QByteArray() << u"my_org_copy"_s;
        QTest::newRow("only the last extension") << u"acme.uat.json"_s << Entry::missing
                                                 << QByteArray() << u"acme.uat"_s;
        QTest::newRow("no extension") << u"acme-uat"_s << Entry::missing << QByteArray() << u"acme-uat"_s;
        QTest::newRow("markers") << u"a.sfdx-auth_sfdx_auth-sfdx-auth.json"_s << Entry::missing
                                 << QByteArray() << u"a"_s;
        QTest::newRow("markers anywhere") << u"x.sfdx-authy.json"_s << Entry::missing << QByteArray()
                                          << u"xy"_s;
        QTest::newRow("My Domain suffixes")
            << u"acme--uat.sandbox.my.salesforce.com-sfdx-auth.json"_s << Entry::missing
            << QByteArray() << u"acme--uat"_s;
        QTest::newRow("generic after clean-up")
            << u"auth.sfdx-auth.json"_s << Entry::file << kElsewhere << u"elsewhere"_s;
        QTest::newRow("non-ASCII letters") << u"Zoë Org.json"_s << Entry::missing << QByteArray()
                                           << u"Zo_Org"_s;

        for (const char *empty : {"_-_-.json", "-sfdx-auth.json", "(((.json", "東京.json", ".sfdx-auth"})
            QTest::addRow("cleans to nothing: %s", empty)
                << QString::fromUtf8(empty) << Entry::missing << QByteArray() << u"imported_org"_s;
    }

    void aliasForImport()
    {
        QFETCH(QString, name);
        QFETCH(Entry, entry);
        QFETCH(QByteArray, content);
        QFETCH(QString, expected);

        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString folder = dir.filePath(u"chosen files"_s);
        QVERIFY(QDir().mkpath(folder));
        const QString path = folder + u'/' + name;
        const QByteArray native = QFile::encodeName(path);
        switch (entry) {
        case Entry::file:
        case Entry::unreadable: {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            QCOMPARE(f.write(content), content.size());
            f.close();
            if (entry == Entry::unreadable) {
                QVERIFY(f.setPermissions(QFile::WriteOwner));
                if (::access(native.constData(), R_OK) == 0)
                    QSKIP("this user reads files without read permission");
            }
            break;
        }
        case Entry::missing:
            break;
        case Entry::folder:
            QVERIFY(QDir().mkpath(path));
            break;
        case Entry::pipe:
            QCOMPARE(::mkfifo(native.constData(), 0600), 0);
            break;
        case Entry::danglingLink:
            QVERIFY(QFile::link(dir.filePath(u"gone.json"_s), path));
            break;
        }

        const QString alias = SFCLI::aliasForImport(path);
        QCOMPARE(alias, expected);
    }

    void emptyPathGivesAnAlias()
    {
        QCOMPARE(SFCLI::aliasForImport(QString()), u"imported_org"_s);
        QCOMPARE(SFCLI::aliasForImport(u"/"_s), u"imported_org"_s);
    }

    void readSmallStopsAtTheLimit()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(u"auth.json"_s);
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(100, 'x'));
        f.close();
        QCOMPARE(AuthFile::readSmall(path, 100), QByteArray(100, 'x'));
        QCOMPARE(AuthFile::readSmall(path, 99), std::nullopt);
        QCOMPARE(AuthFile::readSmall(path + QChar(u'\0') + "x"_L1), std::nullopt);
    }

    void exportReturnsTheOutputUntrimmed_data()
    {
        QTest::addColumn<QByteArray>("output");
        QTest::newRow("recorded, with a trailing line break")
            << fixture(u"auth-show-sfdx-auth-url.json"_s) + '\n';
        QTest::newRow("white space at both ends") << "\n  {\"status\":0}\n\n"_ba;
    }

    void exportReturnsTheOutputUntrimmed()
    {
        QFETCH(QByteArray, output);
        FakeScenario fake;
        fake.answer(u"org_auth_show-sfdx-auth-url"_s, output);
        QCOMPARE(SFCLI(QStringLiteral(FAKE_SF_PATH), {}).exportAuth(u"acme-uat"_s),
                 QString::fromUtf8(output));
    }
};

QTEST_GUILESS_MAIN(TestAuthFiles)
#include "tst_authfiles.moc"
