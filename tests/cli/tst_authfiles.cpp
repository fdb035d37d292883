// The alias proposed for an imported auth file, over real files in a temporary folder.
#include "AuthFile.h"
#include "FakeScenario.h"

#include <sys/stat.h>

namespace {

// An auth URL where the CLI puts it: under "result" (as it exports), at the top, or as "url".
QByteArray authJson(const char *place, const QByteArray &url)
{
    QByteArray json = (qstrcmp(place, "url") ? "{'sfdxAuthUrl':'" : "{'url':'") + url + "'}";
    if (qstrcmp(place, "result") == 0)
        json = "{'status':0,'result':" + json + '}';
    return json.replace('\'', '"');
}

const QByteArray kSandbox = "force://PlatformCLI::5Aep.qa@acme--uat.sandbox.my.salesforce.com";
// Names a different org: a proposal taken from it shows that the file was read.
const QByteArray kElsewhere = authJson("result", "force://c::t@elsewhere.my.salesforce.com");

// What stands at the path: 'f' a file holding `content`, 'p' a named pipe, '-' nothing; what is
// made is named up to a NUL in `name`.
void row(const char *tag, const QString &name, const char *expected, char entry = '-',
         const QByteArray &content = {})
{
    QTest::newRow(tag) << name << entry << content << QString::fromUtf8(expected);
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
        // Generic names: the org's host in the file, which is read only when small and regular.
        row("auth.json, recorded export", u"auth.json"_s, "acme--uat", 'f', fixture(u"auth-show-sfdx-auth-url.json"_s));
        row("sfdx_auth.json, at the top", u"sfdx_auth.json"_s, "acme--uat", 'f', authJson("top", kSandbox));
        row("sfdx-url.json, as url", u"sfdx-url.json"_s, "acme--uat", 'f', authJson("url", kSandbox));
        row("sfdx_url.json, address with a scheme", u"sfdx_url.json"_s, "acme--uat", 'f',
            authJson("result", "force://c::t@https://acme--uat.sandbox.my.salesforce.com"));
        row("salesforce.json, My Domain with a port", u"salesforce.json"_s, "acme", 'f',
            authJson("top", "force://c::t@acme.my.salesforce.com:443"));
        row("other host kept whole", u"auth.json"_s, "widgets-dev-ed.develop", 'f',
            authJson("url", "force://c:s:t@widgets-dev-ed.develop.my.salesforce.com/x"));
        row("result first", u"auth.json"_s, "first", 'f', "{\"url\":\"a@c.my.salesforce.com\",\"sfdxAuthUrl\":"
            "\"a@b.my.salesforce.com\",\"result\":{\"sfdxAuthUrl\":\"a@first.my.salesforce.com\"}}");
        row("top-level sfdxAuthUrl before url", u"auth.json"_s, "second", 'f', "{\"url\":\"a@c.my.salesforce.com\","
            "\"sfdxAuthUrl\":\"a@second.my.salesforce.com\",\"result\":{\"sfdxAuthUrl\":5}}");
        row("auth URL without an address is final", u"auth.json"_s, "auth", 'f',
            "{\"sfdxAuthUrl\":\"force://nothing\",\"url\":\"a@u.my.salesforce.com\"}");
        row("plain text file", u"auth.txt"_s, "auth", 'f', kSandbox);
        const QByteArray padded = authJson("top", kSandbox).leftJustified(AuthFile::kReadLimit);
        row("as large as read", u"auth.json"_s, "acme--uat", 'f', padded);
        row("too large", u"auth.json"_s, "auth", 'f', padded + ' ');
        row("named pipe", u"auth.json"_s, "auth", 'p');
        // A C path ends at the first NUL: the file read would be another one.
        row("NUL in the path", u"auth\0.json"_s, "auth", 'f', kElsewhere);
        // Other names, cleaned up; the file is never read.
        row("export name of a username", u"admin@acme-prod.example-sfdx-auth.json"_s, "admin_acme-prod.example", 'f', kElsewhere);
        row("generic after clean-up", u"auth.sfdx-auth.json"_s, "elsewhere", 'f', kElsewhere);
        row("markers anywhere", u"x.sfdx-authy_sfdx_auth-sfdx-auth.json"_s, "xy");
        row("other letters and punctuation, last extension", u"Zoë's org (copy).uat.json"_s, "Zo_s_org_copy_.uat");
        row("only separators left", u"_-_-.json"_s, "imported_org");
        row("no file name", QString(), "imported_org");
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
        const QString made = path.section(QChar(u'\0'), 0, 0);
        QFile f(made);
        if (entry == 'f')
            QVERIFY(f.open(QIODevice::WriteOnly) && f.write(content) == content.size());
        f.close();
        if (entry == 'p')
            QCOMPARE(::mkfifo(QFile::encodeName(made).constData(), 0600), 0);
        QCOMPARE(SFCLI::aliasForImport(path), expected);
    }
};

QTEST_GUILESS_MAIN(TestAuthFiles)
#include "tst_authfiles.moc"
