// The store driven against the fake `sf` (real processes) and a fake Chrome: state, filtering,
// selection, and every action's messages, busy flag, CLI calls and resulting selection.
#include "AppError.h"
#include "AuthFile.h"
#include "FakeScenario.h"
#include "OpenTarget.h"
#include "OrgStore.h"
#include "SFCLI.h"
#include "BrowserLocations.h"

#include <QClipboard>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QSignalSpy>
#include <QTest>

#include <cerrno>
#include <csignal>

#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace {

const QString kFake = QStringLiteral(FAKE_SF_PATH);
const QByteArray kAuthOutput = "{\n  \"status\": 0,\n  \"result\": {\"sfdxAuthUrl\": \"force://PlatformCLI::5Aep861.x@b.my.salesforce.com\"}\n}\n"_ba;

CLIOrg makeOrg(std::optional<QString> alias, const QString &username, const QString &url,
               std::optional<QString> orgId, bool connected)
{
    CLIOrg o;
    o.alias = std::move(alias);
    o.username = username;
    o.instanceUrl = url;
    o.orgId = std::move(orgId);
    o.loginUrl = u"https://test.salesforce.com/special"_s;
    o.connectedStatus = connected ? u"Connected"_s : u"RefreshTokenAuthError"_s;
    o.category = u"Other"_s;
    return o;
}

QByteArray entry(const QString &alias, bool connected)
{
    return "{\"username\":\""_ba + alias.toUtf8() + "@x.com\",\"instanceUrl\":\"https://"_ba
        + alias.toUtf8() + ".my.salesforce.com\",\"alias\":\""_ba + alias.toUtf8()
        + "\",\"connectedStatus\":\""_ba + (connected ? "Connected"_ba : "expired"_ba) + "\"}"_ba;
}

// An org list whose orgs are named by `names`: "a" not connected, "B+" connected.
QByteArray list(const QStringList &names)
{
    QByteArrayList entries;
    for (const QString &s : names)
        entries.append(entry(s.endsWith(u'+') ? s.chopped(1) : s, s.endsWith(u'+')));
    return "{\"status\":0,\"result\":{\"other\":["_ba + entries.join(',') + "]}}"_ba;
}

QStringList ids(const QList<CLIOrg> &orgs)
{
    QStringList out;
    for (const CLIOrg &o : orgs)
        out.append(o.id());
    return out;
}

// Everything the store says, in order: each status and each busy value as it is assigned.
struct Recorder
{
    explicit Recorder(OrgStore &store)
    {
        QObject::connect(&store, &OrgStore::statusChanged, [this, &store] { statuses.append(store.status()); });
        QObject::connect(&store, &OrgStore::isBusyChanged, [this, &store] { busy.append(store.isBusy()); });
    }
    QStringList statuses;
    QList<bool> busy;
};

bool processGone(qint64 pid) { return ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH; }

std::shared_ptr<const SFCLI> fakeCLI() { return std::make_shared<const SFCLI>(kFake, QStringList()); }

std::shared_ptr<BrowserLocations> targets(const QString &chrome = QStringLiteral(FAKE_CHROME_PATH))
{
    auto e = std::make_shared<BrowserLocations>();
    e->chromeCandidates = {chrome.isEmpty() ? u"/nonexistent/chrome"_s : chrome};
    e->openInSystemBrowser = [](const QUrl &) { qFatal("the store must not open the system browser itself"); };
    return e;
}

} // namespace

class TestStore : public QObject
{
    Q_OBJECT

    QList<CLIOrg> m_sample{
        makeOrg(u"acme-dev"_s, u"dev@acme.com"_s, u"https://acme.my.salesforce.com"_s, u"00DABC"_s, false),
        makeOrg(std::nullopt, u"qa@widgets.io"_s, u"https://widgets--qa.sandbox.my.salesforce.com"_s, std::nullopt, true),
        makeOrg(u"café-prod"_s, u"ops@bistro.fr"_s, u"https://bistro.my.salesforce.com"_s, u"00DBSTRO"_s, true),
    };

    // A store whose list is `orgs`, loaded through a real refresh.
    void load(OrgStore &store, FakeScenario &fake, const QStringList &orgs)
    {
        fake.answer(u"org_list"_s, list(orgs));
        store.refresh();
        QTRY_VERIFY(!store.isBusy());
        QCOMPARE(store.orgs().size(), orgs.size());
    }

private Q_SLOTS:
    void filter_data()
    {
        QTest::addColumn<QString>("search");
        QTest::addColumn<QStringList>("expected");
        const QStringList all{u"acme-dev"_s, u"qa@widgets.io"_s, u"café-prod"_s};
        QTest::newRow("empty") << QString() << all;
        QTest::newRow("white space only") << u" \t\n "_s << all;
        QTest::newRow("trimmed, case ignored") << u"  ACME "_s << QStringList{u"acme-dev"_s};
        QTest::newRow("one contiguous piece") << u"acme dev"_s << QStringList{};
        QTest::newRow("accents count") << u"cafe"_s << QStringList{};
        QTest::newRow("accented, other case") << u"CAFÉ"_s << QStringList{u"café-prod"_s};
        QTest::newRow("username") << u"@BISTRO"_s << QStringList{u"café-prod"_s};
        QTest::newRow("instance URL") << u"widgets--QA"_s << QStringList{u"qa@widgets.io"_s};
        QTest::newRow("org id") << u"00dabc"_s << QStringList{u"acme-dev"_s};
        QTest::newRow("order kept") << u"salesforce.com"_s << all;
        QTest::newRow("login URL is not searched") << u"special"_s << QStringList{};
        QTest::newRow("category is not searched") << u"Other"_s << QStringList{};
        QTest::newRow("status is not searched") << u"Connected"_s << QStringList{};
    }

    void filter()
    {
        QFETCH(QString, search);
        QFETCH(QStringList, expected);
        QCOMPARE(ids(OrgStore::filter(m_sample, search)), expected);
    }

    void fallbackSelection_data()
    {
        QTest::addColumn<QStringList>("orgs");
        QTest::addColumn<std::optional<QString>>("expected");
        QTest::newRow("first connected") << QStringList{u"a"_s, u"b+"_s, u"c+"_s} << std::optional(u"b"_s);
        QTest::newRow("none connected") << QStringList{u"a"_s, u"b"_s} << std::optional(u"a"_s);
        QTest::newRow("empty") << QStringList{} << std::optional<QString>();
    }

    void fallbackSelection()
    {
        QFETCH(QStringList, orgs);
        QFETCH(std::optional<QString>, expected);
        QList<CLIOrg> list;
        for (const QString &s : orgs)
            list.append(makeOrg(s.chopped(s.endsWith(u'+') ? 1 : 0), u"u"_s, u"i"_s, {}, s.endsWith(u'+')));
        QCOMPARE(OrgStore::fallbackSelection(list), expected);
    }

    void selectedOrg()
    {
        FakeScenario fake;
        OrgStore store(fakeCLI(), targets());
        // Two records of one org (two categories): the first one is the selected org.
        fake.answer(u"org_list"_s, "{\"status\":0,\"result\":{\"devHubs\":["_ba + entry(u"hub"_s, false)
                                       + "],\"other\":["_ba + entry(u"hub"_s, true) + ","_ba
                                       + entry(u"zed"_s, false) + "]}}"_ba);
        store.refresh();
        QTRY_VERIFY(!store.isBusy());
        store.setSelectedID(u"hub"_s);
        QCOMPARE(store.selectedOrg()->category, u"Other"_s);
        // Hidden by the filter, still selected; filtering never writes the selection.
        QSignalSpy selectionWrites(&store, &OrgStore::selectedIDChanged);
        store.setSearch(u"zed"_s);
        QCOMPARE(ids(store.filteredOrgs()), QStringList{u"zed"_s});
        QCOMPARE(store.selectedOrg()->id(), u"hub"_s);
        QCOMPARE(selectionWrites.size(), 0);
        store.setSelectedID(u"nobody"_s);
        QCOMPARE(store.selectedOrg(), std::nullopt);
        QCOMPARE(store.selectedID(), u"nobody"_s);
    }

    void refreshSelection_data()
    {
        QTest::addColumn<std::optional<QString>>("before");
        QTest::addColumn<QStringList>("orgs");
        QTest::addColumn<std::optional<QString>>("after");
        QTest::newRow("kept while listed, even not connected")
            << std::optional(u"a"_s) << QStringList{u"b+"_s, u"a"_s} << std::optional(u"a"_s);
        QTest::newRow("gone: the first connected") << std::optional(u"gone"_s)
                                                   << QStringList{u"a"_s, u"b+"_s} << std::optional(u"b"_s);
        QTest::newRow("none: the first connected") << std::optional<QString>()
                                                   << QStringList{u"a"_s, u"b+"_s} << std::optional(u"b"_s);
        QTest::newRow("none connected: the first") << std::optional<QString>()
                                                   << QStringList{u"a"_s, u"b"_s} << std::optional(u"a"_s);
        QTest::newRow("empty list") << std::optional(u"a"_s) << QStringList{} << std::optional<QString>();
    }

    void refreshSelection()
    {
        QFETCH(std::optional<QString>, before);
        QFETCH(QStringList, orgs);
        QFETCH(std::optional<QString>, after);
        FakeScenario fake;
        OrgStore store(fakeCLI(), targets());
        Recorder record(store);
        store.setSelectedID(before);
        fake.answer(u"org_list"_s, list(orgs));
        store.refresh();
        QCOMPARE(store.isBusy(), true);
        QTRY_VERIFY(!store.isBusy());
        QCOMPARE(store.selectedID(), after);
        QCOMPARE(record.statuses, (QStringList{u"Reading sf org list..."_s,
                                               "Loaded "_L1 + QString::number(orgs.size()) + " CLI connections."_L1}));
        QCOMPARE(record.busy, (QList<bool>{true, false}));
        QCOMPARE(fake.calls().value(0).args, (QStringList{u"org"_s, u"list"_s, u"--json"_s}));
    }

    // Each action that needs a selection, with one: its messages, CLI calls and selection.
    void actions_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QStringList>("statuses");
        QTest::addColumn<QList<QStringList>>("calls"); // after the first load
        QTest::addColumn<std::optional<QString>>("selection");
        using Calls = QList<QStringList>;
        const QStringList list{u"org"_s, u"list"_s, u"--json"_s};
        QTest::newRow("open in the system browser")
            << u"open-system"_s << QStringList{u"Opening b..."_s, u"Opened b in System default."_s}
            << Calls{{u"org"_s, u"open"_s, u"--target-org"_s, u"b"_s}} << std::optional(u"b"_s);
        QTest::newRow("set default")
            << u"default"_s << QStringList{u"Setting default org to b..."_s, u"Default org set to b."_s}
            << Calls{{u"config"_s, u"set"_s, u"target-org=b"_s, u"--global"_s}} << std::optional(u"b"_s);
        QTest::newRow("delete selects the fallback")
            << u"delete"_s << QStringList{u"Deleting connection b..."_s, u"Deleted connection b."_s}
            << Calls{{u"org"_s, u"logout"_s, u"--target-org"_s, u"b"_s, u"--no-prompt"_s}, list}
            << std::optional(u"c"_s);
        QTest::newRow("create with a listed alias")
            << u"create"_s
            << QStringList{u"Opening Salesforce login for a. Complete login and click Allow in the browser..."_s,
                           u"Connection created. Loaded 3 CLI connections."_s}
            << Calls{{u"org"_s, u"login"_s, u"web"_s, u"--instance-url"_s, u"https://test.salesforce.com/"_s,
                      u"--alias"_s, u"a"_s, u"--browser"_s, u"firefox"_s, u"--set-default"_s}, list}
            << std::optional(u"a"_s);
        QTest::newRow("create, blank alias")
            << u"create-blank"_s
            << QStringList{u"Opening Salesforce login for Sandbox. Complete login and click Allow in the browser..."_s,
                           u"Connection created. Loaded 3 CLI connections."_s}
            << Calls{{u"org"_s, u"login"_s, u"web"_s, u"--instance-url"_s, u"https://test.salesforce.com/"_s}, list}
            << std::optional(u"c"_s);
    }

    void actions()
    {
        QFETCH(QString, action);
        QFETCH(QStringList, statuses);
        QFETCH(QList<QStringList>, calls);
        QFETCH(std::optional<QString>, selection);
        FakeScenario fake;
        OrgStore store(fakeCLI(), targets());
        load(store, fake, {u"a"_s, u"b+"_s, u"c+"_s});
        fake.answer(u"org_list"_s, list({u"a"_s, u"c+"_s, u"d+"_s})); // the list after the action
        QCOMPARE(store.selectedID(), u"b"_s);
        Recorder record(store);

        if (action == "open-system"_L1)
            store.openSelected(OpenTarget::systemDefault());
        else if (action == "default"_L1)
            store.setSelectedAsDefault();
        else if (action == "delete"_L1)
            store.deleteSelected();
        else if (action == "create"_L1)
            store.createConnection(LoginKind::sandbox, u"  a \n"_s, BrowserChoice::firefox, true);
        else if (action == "create-blank"_L1)
            store.createConnection(LoginKind::sandbox, u"   "_s, BrowserChoice::systemDefault, false);

        QCOMPARE(record.statuses.value(0), statuses.value(0));
        QTRY_COMPARE(record.statuses.size(), 2);
        QCOMPARE(record.statuses, statuses);
        QCOMPARE(record.busy, (QList<bool>{true, false}));
        QList<QStringList> seen;
        for (const FakeCall &call : fake.calls().mid(1))
            seen.append(call.args);
        QCOMPARE(seen, calls);
        QCOMPARE(store.selectedID(), selection);
    }

    void openInChrome()
    {
        FakeScenario fake;
        QTemporaryDir dir;
        const QString log = dir.filePath(u"chrome.jsonl"_s);
        qputenv("FAKE_CHROME_LOG", QFile::encodeName(log));
        OrgStore store(fakeCLI(), targets());
        load(store, fake, {u"b+"_s});
        fake.answer(u"org_open"_s,
                    "{\"status\":0,\"result\":{\"url\":\"https://b.my.salesforce.com/secur/frontdoor.jsp?otp=x\"}}"_ba);
        Recorder record(store);
        const OpenTarget profile{u"chrome-Profile 2"_s, u"Chrome - work"_s, u"Profile 2"_s};
        store.openSelected(profile);
        QTRY_COMPARE(record.statuses.size(), 2);
        QCOMPARE(record.statuses.last(), u"Opened b in Chrome - work."_s);
        QCOMPARE(fake.calls().last().args,
                 (QStringList{u"org"_s, u"open"_s, u"--target-org"_s, u"b"_s, u"--url-only"_s, u"--json"_s}));
        QFile file(log);
        QTRY_VERIFY(file.exists() && file.size() > 0);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray line = file.readAll();
        QVERIFY2(line.contains("\"--profile-directory=Profile 2\",\"https://b.my.salesforce.com/secur/frontdoor.jsp?otp=x\"]"),
                 line.constData());
        qunsetenv("FAKE_CHROME_LOG");
    }

    void failures_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("message");
        QTest::newRow("CLI refuses") << u"refresh-fails"_s << u"Error (X): boom"_s;
        QTest::newRow("undecodable list") << u"refresh-garbage"_s
                                          << u"Unexpected org list from sf: not valid JSON (illegal value at offset 0)."_s;
        QTest::newRow("CLI missing") << u"missing-cli"_s << AppError::sfNotFound().description();
        QTest::newRow("no open address") << u"open-no-url"_s << AppError::noOpenURL().description();
        QTest::newRow("Chrome missing") << u"open-no-chrome"_s << AppError::chromeNotFound().description();
        QTest::newRow("reload fails after logout") << u"delete-reload-fails"_s << u"Error (Y): reload"_s;
    }

    // A failure shows its message alone, ends busy, and leaves the list and selection.
    void failures()
    {
        QFETCH(QString, action);
        QFETCH(QString, message);
        FakeScenario fake;
        OrgStore store(action == "missing-cli"_L1 ? std::make_shared<const SFCLI>(u"/nonexistent/sf"_s, QStringList())
                                                  : fakeCLI(),
                       targets(action == "open-no-chrome"_L1 ? QString() : QStringLiteral(FAKE_CHROME_PATH)));
        if (action != "missing-cli"_L1)
            load(store, fake, {u"a"_s, u"b+"_s});
        const QList<CLIOrg> before = store.orgs();
        const std::optional<QString> selection = store.selectedID();
        Recorder record(store);

        const OpenTarget chrome = OpenTarget::chromeDefault();
        if (action == "refresh-fails"_L1) {
            fake.answer(u"org_list"_s, {}, 1, "Error (X): boom\n"_ba);
            store.refresh();
        } else if (action == "refresh-garbage"_L1) {
            fake.answer(u"org_list"_s, "Welcome!"_ba);
            store.refresh();
        } else if (action == "missing-cli"_L1) {
            store.refresh();
        } else if (action == "open-no-url"_L1) {
            fake.answer(u"org_open"_s, "{\"status\":0,\"result\":{\"url\":\"--renderer-cmd-prefix=x\"}}"_ba);
            store.openSelected(chrome);
        } else if (action == "open-no-chrome"_L1) {
            fake.answer(u"org_open"_s, "{\"result\":{\"url\":\"https://b.my.salesforce.com/x\"}}"_ba);
            store.openSelected(chrome);
        } else if (action == "delete-reload-fails"_L1) {
            fake.answer(u"org_list"_s, {}, 1, "Error (Y): reload"_ba);
            store.deleteSelected();
        }
        QTRY_COMPARE(record.busy, (QList<bool>{true, false}));
        QCOMPARE(record.statuses.size(), 2);
        QCOMPARE(record.statuses.last(), message);
        QCOMPARE(store.orgs(), before);
        QCOMPARE(store.selectedID(), selection);
    }

    void nothingSelected()
    {
        FakeScenario fake;
        OrgStore store(fakeCLI(), targets());
        Recorder record(store);
        QTemporaryDir dir;
        store.openSelected(OpenTarget::systemDefault());
        store.setSelectedAsDefault();
        store.deleteSelected();
        store.exportSelected(dir.filePath(u"x.json"_s));
        const QString noTarget = u"Select an org with an alias or username."_s;
        QCOMPARE(record.statuses, QStringList(4, noTarget));
        QVERIFY(record.busy.isEmpty());
        QGuiApplication::clipboard()->setText(u"untouched"_s);
        store.copyTarget();
        QCOMPARE(record.statuses.size(), 4);
        QCOMPARE(QGuiApplication::clipboard()->text(), u"untouched"_s);
        QVERIFY(fake.calls().isEmpty());
        QVERIFY(!QFile::exists(dir.filePath(u"x.json"_s)));
    }

    // Org A's alias is org B's username, and the CLI resolves aliases first: B is chosen exactly,
    // every action on it is refused before any CLI run, and A's go on.
    void aliasHidingAUsername()
    {
        FakeScenario fake;
        OrgStore store(fakeCLI(), targets());
        fake.answer(u"org_list"_s,
                    QByteArray("{'status':0,'result':{'other':[{'username':'a@x.com','instanceUrl':"
                               "'https://a.example','alias':'dup@x.com','connectedStatus':'Connected'},"
                               "{'username':'dup@x.com','instanceUrl':'https://b.example',"
                               "'connectedStatus':'Connected'}]}}")
                        .replace('\'', '"'));
        store.refresh();
        QTRY_VERIFY(!store.isBusy());
        const CLIOrg a = store.orgs().at(0), b = store.orgs().at(1);
        QVERIFY(store.isUnreachable(b) && !store.isUnreachable(a));
        store.selectOrg(b);
        QCOMPARE(store.selectedOrg()->username, u"dup@x.com"_s);
        Recorder record(store);
        QTemporaryDir dir;
        store.openSelected(OpenTarget::systemDefault());
        store.setSelectedAsDefault();
        store.deleteSelected();
        store.exportSelected(dir.filePath(u"b.json"_s));
        store.copyTarget();
        QCOMPARE(record.statuses,
                 QStringList(5, u"The Salesforce CLI cannot reach dup@x.com: another connection has dup@x.com "
                                "as its alias, and the CLI looks up aliases first. Rename or remove that alias "
                                "(sf alias unset dup@x.com), then refresh."_s));
        QVERIFY(record.busy.isEmpty());
        store.refresh(); // the choice survives a reload
        QTRY_VERIFY(!store.isBusy());
        QCOMPARE(store.selectedOrg()->username, u"dup@x.com"_s);
        QCOMPARE(fake.calls().size(), 2); // the two lists only

        store.selectOrg(a);
        store.deleteSelected();
        QTRY_VERIFY(!store.isBusy());
        QCOMPARE(fake.calls().at(2).args,
                 (QStringList{u"org"_s, u"logout"_s, u"--target-org"_s, u"dup@x.com"_s, u"--no-prompt"_s}));
    }

    void copyTarget()
    {
        FakeScenario fake;
        OrgStore store(fakeCLI(), targets());
        load(store, fake, {u"b+"_s});
        Recorder record(store);
        store.copyTarget();
        QCOMPARE(QGuiApplication::clipboard()->text(), u"b"_s);
        QCOMPARE(record.statuses, QStringList{u"Copied target: b"_s});
        QVERIFY(record.busy.isEmpty());
    }

    // The file holds the CLI's output byte for byte, readable by its owner only, and replaces
    // what was there.
    void exportWritesSecretFile()
    {
        FakeScenario fake;
        OrgStore store(fakeCLI(), targets());
        load(store, fake, {u"b+"_s});
        fake.answer(u"org_auth_show-sfdx-auth-url"_s, kAuthOutput);
        QTemporaryDir dir;
        const QString name = QString(240, u'b') + "-auth.json"_L1; // 250 bytes: the most a name may have
        const QString path = dir.filePath(name);
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("old content");
        old.close();
        QVERIFY(old.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther));

        Recorder record(store);
        store.exportSelected(path);
        QTRY_COMPARE(record.statuses.size(), 2);
        QCOMPARE(record.statuses, (QStringList{u"Exporting b auth JSON..."_s,
                                               u"Exported auth JSON for b. Treat this file like a password."_s}));
        QFile written(path);
        QVERIFY(written.open(QIODevice::ReadOnly));
        QCOMPARE(written.readAll(), kAuthOutput);
        struct stat info;
        QCOMPARE(::stat(QFile::encodeName(path).constData(), &info), 0);
        QCOMPARE(info.st_mode & 07777, mode_t(0600));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{name});
        QCOMPARE(fake.calls().last().args, (QStringList{u"org"_s, u"auth"_s, u"show-sfdx-auth-url"_s,
                                                        u"--target-org"_s, u"b"_s, u"--json"_s}));
    }

    // A failure leaves the file that was there as it was, and no other file behind.
    void exportFailures_data()
    {
        QTest::addColumn<QString>("where");
        QTest::addColumn<QByteArray>("output");
        QTest::addColumn<int>("exitStatus");
        QTest::addColumn<QString>("reason");
        const QString none = u"The Salesforce CLI did not return an SFDX auth URL for b; nothing was written."_s;
        QTest::newRow("onto a folder") << u"folder"_s << kAuthOutput << 0 << u"Could not write %1: Is a directory."_s;
        QTest::newRow("parent vanished")
            << u"gone/x.json"_s << kAuthOutput << 0 << u"Could not write %1: No such file or directory."_s;
        QTest::newRow("the CLI refuses") << u"old.json"_s << QByteArray() << 1 << u"Error (NoAuth): no such org"_s;
        QTest::newRow("empty output") << u"old.json"_s << QByteArray() << 0 << none;
        QTest::newRow("invalid UTF-8") << u"old.json"_s << QByteArray(kAuthOutput).replace("5Aep", "5\xff") << 0 << none;
        QTest::newRow("JSON without an auth URL") << u"old.json"_s << "{\"status\":0,\"result\":{\"secret\":1}}"_ba << 0 << none;
        QTest::newRow("auth URL where import does not look")
            << u"old.json"_s << "{\"result\":{\"url\":\"force://a::b@c\"},\"sfdxAuthUrl\":\"\"}"_ba << 0 << none;
    }

    void exportFailures()
    {
        QFETCH(QString, where);
        QFETCH(QByteArray, output);
        QFETCH(int, exitStatus);
        QFETCH(QString, reason);
        FakeScenario fake;
        OrgStore store(fakeCLI(), targets());
        load(store, fake, {u"b+"_s});
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir(u"folder"_s));
        const QString old = dir.filePath(u"old.json"_s);
        QFile file(old);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write("old content") == 11);
        file.close();
        QVERIFY(::chmod(QFile::encodeName(old).constData(), 0604) == 0);
        fake.answer(u"org_auth_show-sfdx-auth-url"_s, output, exitStatus, exitStatus ? reason.toUtf8() : QByteArray());
        Recorder record(store);
        store.exportSelected(dir.filePath(where));
        QTRY_COMPARE(record.busy, (QList<bool>{true, false}));
        QCOMPARE(record.statuses.last(), reason.replace(u"%1"_s, dir.filePath(where)));
        QVERIFY(QFileInfo(dir.filePath(u"folder"_s)).isDir());
        QCOMPARE(AuthFile::readSmall(old), "old content"_ba);
        struct stat info;
        QVERIFY(::stat(QFile::encodeName(old).constData(), &info) == 0 && (info.st_mode & 07777) == 0604);
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 (QStringList{u"folder"_s, u"old.json"_s}));
    }

    void importUsesProposedOrTypedAlias_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("alias");
        QTest::newRow("blank: from the file name") << u"  "_s << u"acme-uat"_s;
        QTest::newRow("typed, trimmed") << u" mine\n"_s << u"mine"_s;
    }

    void importUsesProposedOrTypedAlias()
    {
        QFETCH(QString, typed);
        QFETCH(QString, alias);
        FakeScenario fake;
        OrgStore store(fakeCLI(), targets());
        load(store, fake, {u"b+"_s});
        QTemporaryDir dir;
        const QString file = dir.filePath(u"acme-uat-sfdx-auth.json"_s);
        QFile(file).open(QIODevice::WriteOnly);
        fake.answer(u"org_list"_s, list({u"b+"_s, alias}));
        Recorder record(store);
        store.importConnection(file, typed, true);
        QTRY_COMPARE(record.statuses.size(), 2);
        QCOMPARE(record.statuses, (QStringList{"Importing auth JSON as "_L1 + alias + "..."_L1,
                                               "Imported auth JSON as "_L1 + alias + ". Treat imported files like passwords."_L1}));
        QCOMPARE(fake.calls().at(1).args, (QStringList{u"org"_s, u"login"_s, u"sfdx-url"_s, u"--sfdx-url-file"_s,
                                                       file, u"--alias"_s, alias, u"--set-default"_s}));
        // Selected although not connected: it is the one just imported.
        QCOMPARE(store.selectedID(), alias);
    }

    // Two actions at once: busy until the last one ends, and the older list never replaces the
    // newer one.
    void overlappingActions()
    {
        FakeScenario fake;
        OrgStore store(fakeCLI(), targets());
        fake.answer(u"org_list/1"_s, list({u"slow"_s}));
        fake.set(u"org_list/1"_s, u"delay"_s, "0.5"_ba);
        fake.answer(u"org_list/2"_s, list({u"fast1"_s, u"fast2"_s}));
        Recorder record(store);
        store.refresh();
        QTRY_COMPARE(fake.calls().size(), 1); // the slow one has started
        store.refresh();
        QTRY_COMPARE(record.busy.size(), 4);
        QCOMPARE(record.statuses, (QStringList{u"Reading sf org list..."_s, u"Reading sf org list..."_s,
                                               u"Loaded 2 CLI connections."_s}));
        QCOMPARE(record.busy, (QList<bool>{true, true, true, false}));
        QCOMPARE(ids(store.orgs()), (QStringList{u"fast1"_s, u"fast2"_s}));
    }

    // Faults from outside, each leaving the store usable: a CLI that hangs past its limit (and
    // ignores the termination request), Chrome removed between listing and opening, and a list of
    // 100,000 orgs.
    void faults_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("message");
        QTest::newRow("hangs past the limit") << u"hang"_s << u"Salesforce CLI command timed out."_s;
        QTest::newRow("Chrome removed after listing") << u"chrome-gone"_s << u"Google Chrome was not found."_s;
        QTest::newRow("100,000 orgs") << u"huge"_s << u"Loaded 100001 CLI connections."_s;
    }

    void faults()
    {
        QFETCH(QString, fault);
        QFETCH(QString, message);
        // Runs every command with a short limit, so that a hang is over in a moment.
        struct ShortLimit : SFCLI
        {
            using SFCLI::SFCLI;
            QByteArray runForOutput(const QStringList &arguments, double) const override
            {
                return SFCLI::runForOutput(arguments, 0.5);
            }
        };
        auto shortLimit = std::make_shared<ShortLimit>(kFake, QStringList());
        shortLimit->setKillGrace(std::chrono::milliseconds(200));
        QTemporaryDir dir;
        const auto chromeCopy = targets(dir.filePath(u"chrome"_s));
        QVERIFY(QFile::copy(QStringLiteral(FAKE_CHROME_PATH), chromeCopy->chromeCandidates.first()));
        FakeScenario fake;
        OrgStore store(fault == "hang"_L1 ? shortLimit : fakeCLI(), chromeCopy);
        load(store, fake, {u"a+"_s});
        Recorder record(store);

        if (fault == "hang"_L1) {
            fake.set(u"org_list"_s, u"delay"_s, "60"_ba);
            fake.set(u"org_list"_s, u"ignore-term"_s, {});
            store.refresh();
        } else if (fault == "chrome-gone"_L1) {
            QCOMPARE(OpenTarget::loadAvailable(*chromeCopy).size(), 2);
            QVERIFY(QFile::remove(chromeCopy->chromeCandidates.first()));
            fake.answer(u"org_open"_s, "{\"result\":{\"url\":\"https://a.my.salesforce.com/x\"}}"_ba);
            store.openSelected(OpenTarget::chromeDefault());
        } else if (fault == "huge"_L1) {
            QByteArray body = "{\"status\":0,\"result\":{\"other\":["_ba;
            body.reserve(110 * 100'000);
            for (int i = 0; i < 100'000; ++i)
                body += "{\"username\":\"u"_ba + QByteArray::number(i) + "@x.io\",\"instanceUrl\":\"https://x\"},"_ba;
            fake.answer(u"org_list"_s, body + entry(u"last"_s, true) + "]}}"_ba);
            store.refresh();
        }
        QTRY_VERIFY_WITH_TIMEOUT(!record.busy.isEmpty() && !store.isBusy(), 30'000);
        QVERIFY2(record.statuses.last().startsWith(message), qPrintable(record.statuses.last()));
        if (fault == "huge"_L1) {
            QCOMPARE(store.orgs().size(), 100'001);
            QCOMPARE(store.selectedID(), u"last"_s); // the only connected org
            store.setSearch(u"u99999@"_s);
            QCOMPARE(store.filteredOrgs().size(), 1);
            return;
        }
        // Usable again: the next action runs as usual.
        QCOMPARE(ids(store.orgs()), QStringList{u"a"_s});
        fake.answer(u"org_list"_s, list({u"a+"_s, u"b"_s}));
        fake.set(u"org_list"_s, u"delay"_s, "0"_ba);
        QFile::remove(fake.path() + "/org_list/ignore-term"_L1);
        store.refresh();
        QTRY_COMPARE(store.status(), u"Loaded 2 CLI connections."_s);
    }

    // A stopped job ends its child, even one that ignores the termination request, and applies
    // nothing; so does a store that goes while its job runs (nothing touches the freed store:
    // checked under the sanitizers), and one that shuts down for a quit, which stops a web login
    // at once and gives any other command time to finish.
    void stoppedJobs_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("stopped") << u"stop"_s;
        QTest::newRow("store destroyed") << u"destroy"_s;
        QTest::newRow("shut down") << u"shut down"_s;
    }

    void stoppedJobs()
    {
        QFETCH(QString, how);
        FakeScenario fake;
        fake.answer(u"org_list"_s, list({u"a"_s}));
        fake.set(u"org_list"_s, u"delay"_s, how == "shut down"_L1 ? "0.3"_ba : "30"_ba);
        fake.set(u"org_login_web"_s, u"delay"_s, "30"_ba);
        for (const QString &command : {u"org_list"_s, u"org_login_web"_s})
            fake.set(command, u"ignore-term"_s, {});
        auto cli = std::make_shared<SFCLI>(kFake, QStringList());
        cli->setKillGrace(std::chrono::milliseconds(300));
        auto store = std::make_unique<OrgStore>(cli, targets());
        Recorder record(*store);
        store->deleteSelected(); // nothing selected: not a job
        store->createConnection(LoginKind::production, {}, BrowserChoice::systemDefault, false);
        store->refresh();
        const QList<OrgStore::RunningJob> jobs = store->runningJobs();
        QCOMPARE(jobs.size(), 2);
        QCOMPARE(jobs[1].startMessage, u"Reading sf org list..."_s);
        QVERIFY(jobs[0].stopsAtOnce && !jobs[1].stopsAtOnce);
        QTRY_COMPARE(fake.calls().size(), 2);
        QElapsedTimer clock;
        clock.start();
        if (how == "destroy"_L1) {
            store.reset();
        } else if (how == "shut down"_L1) {
            store->shutDown(std::chrono::seconds(60));
            QVERIFY2(clock.elapsed() < 20'000, "the login was not stopped at once");
        } else {
            for (const OrgStore::RunningJob &job : jobs)
                store->stopJob(job.id);
            QVERIFY(store->runningJobs().isEmpty());
            QCOMPARE(record.busy, (QList<bool>{true, true, false}));
            QTest::qWait(500); // past the grace: the children are gone and the jobs have ended
        }
        if (store) {
            QCOMPARE(store->status(), u"Reading sf org list..."_s);
            QVERIFY(store->orgs().isEmpty());
        }
        for (const FakeCall &call : fake.calls())
            QVERIFY(processGone(call.pid));
        QCOMPARE(fake.calls().size(), 2); // the login's reload never started
    }
};

QTEST_MAIN(TestStore)
#include "tst_store.moc"
