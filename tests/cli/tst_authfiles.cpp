// The alias proposed for an imported auth file, over real files in a temporary folder, and the
// exported text.
#include "AuthFile.h"
#include "CLITestSupport.h"

#include <sys/stat.h>
#include <unistd.h>

namespace {

QByteArray authJson(const char *location, const QByteArray &authURL)
{
    const QByteArray quoted = '"' + authURL + '"';
    if (qstrcmp(location, "result") == 0)
        return "{\"status\":0,\"result\":{\"sfdxAuthUrl\":"_ba + quoted + "},\"warnings\":[]}"_ba;
    return (qstrcmp(location, "top") == 0 ? "{\"sfdxAuthUrl\":"_ba : "{\"url\":"_ba) + quoted + '}';
}

const QByteArray kSandboxURL = "force://PlatformCLI::5Aep861FakeRefresh.qa@acme--uat.sandbox.my.salesforce.com"_ba;
// Names a different org: a proposal taken from it shows that the file was read.
const QByteArray kElsewhere = authJson("result", "force://PlatformCLI::t@elsewhere.my.salesforce.com");

// What stands at the path: 'f' a file holding the content, 'u' the same without read permission,
// 'd' a folder, 'p' a named pipe, 'l' a dangling link, '-' nothing.
void row(const char *tag, const char *name, const char *expected, char entry = '-', const QByteArray &content = {})
{
    QTest::newRow(tag) << QString::fromUtf8(name) << entry << content << QString::fromUtf8(expected);
}

} // namespace

class TestAuthFiles : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void aliasForImport_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<char>("entry");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("expected");
        // Each generic name with the auth URL at each of its three places.
        for (const char *generic : {"auth", "sfdx_auth", "sfdx-url", "sfdx_url", "salesforce"})
            for (const char *location : {"result", "top", "url"})
                QTest::addRow("%s.json, %s", generic, location) << "%1.json"_L1.arg(QLatin1StringView(generic)) << 'f'
                                                                << authJson(location, kSandboxURL) << u"acme--uat"_s;
        row("recorded export", "auth.json", "acme--uat", 'f', fixture(u"auth-show-sfdx-auth-url.json"_s));
        row("address with a scheme", "auth.json", "acme--uat", 'f', authJson("result", "force://c::t@https://acme--uat.sandbox.my.salesforce.com"));
        row("My Domain with a port", "salesforce.json", "acme", 'f', authJson("top", "force://c::t@acme.my.salesforce.com:443"));
        row("other host kept whole", "auth.json", "widgets-dev-ed.develop", 'f', authJson("url", "force://c:s:t@widgets-dev-ed.develop.my.salesforce.com/x"));
        row("result first", "auth.json", "first", 'f', R"({"url":"a@c.my.salesforce.com","sfdxAuthUrl":"a@b.my.salesforce.com","result":{"sfdxAuthUrl":"a@first.my.salesforce.com"}})");
        row("top-level sfdxAuthUrl before url", "auth.json", "second", 'f', R"({"url":"a@c.my.salesforce.com","sfdxAuthUrl":"a@second.my.salesforce.com","result":{"sfdxAuthUrl":5}})");
        row("result not an object", "auth.json", "third", 'f', R"({"result":"a@r.my.salesforce.com","url":"a@third.my.salesforce.com"})");
        row("auth URL without an address is final", "auth.json", "auth", 'f', "{\"sfdxAuthUrl\":\"force://nothing-here\",\"url\":\"a@u.my.salesforce.com\"}");
        row("empty auth URL", "auth.json", "auth", 'f', R"({"sfdxAuthUrl":"","url":"a@u.my.salesforce.com"})");
        row("nothing after the @", "auth.json", "auth", 'f', authJson("top", "force://c:s:t@"));
        row("host that does not parse", "auth.json", "auth", 'f', authJson("top", "force://c:s:t@bad host"));
        row("no auth URL", "auth.json", "auth", 'f', R"({"result":{}})");
        row("top level an array", "auth.json", "auth", 'f', R"(["a@x.my.salesforce.com"])");
        row("not JSON", "salesforce.json", "salesforce", 'f', R"({"sfdxAuthUrl":)");
        row("plain text file", "auth.txt", "auth", 'f', kSandboxURL + '\n');
        row("too large", "auth.json", "auth", 'f', authJson("top", kSandboxURL) + QByteArray(AuthFile::kReadLimit, ' '));
        row("missing", "auth.json", "auth");
        row("folder", "auth.json", "auth", 'd');
        row("named pipe", "auth.json", "auth", 'p');
        row("dangling link", "auth", "auth", 'l');
        row("unreadable", "auth.json", "auth", 'u', kElsewhere);
        // Names that are not generic: the file is never read.
        row("export name", "acme-prod-sfdx-auth.json", "acme-prod", 'f', kElsewhere);
        row("export name of a username", "admin@acme-prod.example-sfdx-auth.json", "admin_acme-prod.example", 'f', kElsewhere);
        row("hyphenated sfdx-auth", "sfdx-auth.json", "sfdx-auth", 'f', kElsewhere);
        row("letter case counts", "Auth.json", "Auth", 'f', kElsewhere);
        row("named pipe, not generic", "acme.json", "acme", 'p');
        row("spaces and punctuation", "my org (copy).json", "my_org_copy");
        row("only the last extension", "acme.uat.json", "acme.uat");
        row("no extension", "acme-uat", "acme-uat");
        row("markers", "a.sfdx-auth_sfdx_auth-sfdx-auth.json", "a");
        row("markers anywhere", "x.sfdx-authy.json", "xy");
        row("My Domain suffixes", "acme--uat.sandbox.my.salesforce.com-sfdx-auth.json", "acme--uat");
        row("generic after clean-up", "auth.sfdx-auth.json", "elsewhere", 'f', kElsewhere);
        row("non-ASCII letters", "Zoë Org.json", "Zo_Org");
        for (const char *name : {"_-_-.json", "-sfdx-auth.json", "(((.json", "東京.json", ".sfdx-auth"})
            row(name, name, "imported_org");
    }

    void aliasForImport()
    {
        QFETCH(QString, name);
        QFETCH(char, entry);
        QFETCH(QByteArray, content);
        QFETCH(QString, expected);
        QTemporaryDir dir;
        QVERIFY(QDir().mkpath(dir.filePath(u"chosen files"_s)));
        const QString path = dir.filePath(u"chosen files/"_s + name);
        const QByteArray native = QFile::encodeName(path);
        QFile f(path);
        if (entry == 'f' || entry == 'u')
            QVERIFY(f.open(QIODevice::WriteOnly) && f.write(content) == content.size());
        f.close();
        if (entry == 'u') {
            QVERIFY(f.setPermissions(QFile::WriteOwner));
            if (::access(native.constData(), R_OK) == 0)
                QSKIP("this user reads files without read permission");
        }
        if (entry == 'd')
            QVERIFY(QDir().mkpath(path));
        if (entry == 'p')
            QCOMPARE(::mkfifo(native.constData(), 0600), 0);
        if (entry == 'l')
            QVERIFY(QFile::link(dir.filePath(u"gone.json"_s), path));
        QCOMPARE(SFCLI::aliasForImport(path), expected);
    }

    void readSmallStopsAtTheLimit()
    {
        QCOMPARE(SFCLI::aliasForImport(QString()), u"imported_org"_s);
        QCOMPARE(SFCLI::aliasForImport(u"/"_s), u"imported_org"_s);
        QTemporaryDir dir;
        QFile f(dir.filePath(u"auth.json"_s));
        QVERIFY(f.open(QIODevice::WriteOnly) && f.write(QByteArray(100, 'x')) == 100);
        f.close();
        QCOMPARE(AuthFile::readSmall(f.fileName(), 100), QByteArray(100, 'x'));
        QCOMPARE(AuthFile::readSmall(f.fileName(), 99), std::nullopt);
        // A C path ends at the first NUL: it would name another file.
        QCOMPARE(AuthFile::readSmall(f.fileName() + QChar(u'\0') + "x"_L1), std::nullopt);
    }

    void exportReturnsTheOutputUntrimmed()
    {
        const QByteArray output = "\n "_ba + fixture(u"auth-show-sfdx-auth-url.json"_s) + "\n\n"_ba;
        FakeScenario fake;
        fake.answer({}, output);
        QCOMPARE(SFCLI(kFake, {}).exportAuth(u"acme-uat"_s), QString::fromUtf8(output));
    }
};

QTEST_GUILESS_MAIN(TestAuthFiles)
#include "tst_authfiles.moc"
