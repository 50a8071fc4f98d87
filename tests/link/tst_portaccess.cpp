// Why a device is not opened: the rights its file gives a user, and a pseudo-terminal that is
// some process's controlling terminal.
#include "heldterminal.h"
#include "link/portaccess.h"
#include "link/serialline.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

Q_DECLARE_METATYPE(QVector<unsigned>)

namespace
{

constexpr unsigned kOwner = 1001;
constexpr unsigned kGroup = 20;
constexpr unsigned kUser = 1000;

QString groupName(unsigned gid)
{
    const struct group* entry = ::getgrgid(gid);
    return entry ? QString::fromLocal8Bit(entry->gr_name) : QString::number(gid);
}

QString joinText(const QString& path, const QString& group)
{
    return QStringLiteral("Нет доступа к %1: добавьте пользователя в группу %2 и войдите в систему "
                          "заново")
        .arg(path, group);
}

// The kernel's tty_nr of /proc/<pid>/stat for a device (major, minor).
qulonglong ttyNumber(unsigned major, unsigned minor)
{
    return (minor & 0xffu) | (qulonglong(major) << 8) | (qulonglong(minor & ~0xffu) << 12);
}

} // namespace

class PortAccessTest : public QObject
{
    Q_OBJECT

private slots:
    // What a user is told of a device, by its permission bits, owner and group; "join" means
    // the advice to join the device's group.
    void deniedText_data()
    {
        QTest::addColumn<bool>("exists");
        QTest::addColumn<unsigned>("mode");
        QTest::addColumn<unsigned>("uid");
        QTest::addColumn<QVector<unsigned>>("groups");
        QTest::addColumn<QString>("told"); // "", "join" or "rights"
        const QVector<unsigned> own{kUser};
        const QVector<unsigned> inGroup{kUser, kGroup};
        QTest::newRow("group rw, user outside") << true << 0660u << kUser << own << "join";
        QTest::newRow("group rw, user in it") << true << 0660u << kUser << inGroup << "";
        QTest::newRow("group rw, in it by its own")
            << true << 0660u << kUser << QVector<unsigned>{kGroup} << "";
        QTest::newRow("group read only") << true << 0640u << kUser << inGroup << "rights";
        QTest::newRow("group read only, outside") << true << 0640u << kUser << own << "rights";
        QTest::newRow("others rw") << true << 0666u << kUser << own << "";
        QTest::newRow("owner only, another user") << true << 0600u << kUser << inGroup << "rights";
        QTest::newRow("owner without rw, group would")
            << true << 0060u << kOwner << inGroup << "rights";
        QTest::newRow("owner") << true << 0600u << kOwner << own << "";
        QTest::newRow("no device") << false << 0u << kUser << own << "";
    }

    void deniedText()
    {
        QFETCH(bool, exists);
        QFETCH(unsigned, mode);
        QFETCH(unsigned, uid);
        QFETCH(QVector<unsigned>, groups);
        QFETCH(QString, told);
        DeviceNode node;
        node.exists = exists;
        node.charDevice = true;
        node.mode = mode;
        node.owner = kOwner;
        node.group = kGroup;
        const QString path = QStringLiteral("/dev/ttyUSB0");
        const QString text = accessDeniedText(path, node, {uid, groups});
        if (told.isEmpty())
            QCOMPARE(text, QString());
        else if (told == QLatin1String("join"))
            QCOMPARE(text, joinText(path, groupName(kGroup)));
        else
            QCOMPARE(text, QStringLiteral("Нет доступа к /dev/ttyUSB0: права на устройство не "
                                          "дают этому пользователю его открыть"));
    }

    // The group named is the one the device's file has, not an assumed "dialout".
    void groupReadFromTheDevice()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("ttyUSB0"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        QVERIFY(::chmod(QFile::encodeName(path).constData(), 0660) == 0);
        unsigned gid = ::getegid();
        // As root the file can be given away, as udev gives an adapter to "dialout".
        if (::geteuid() == 0) {
            const struct group* dialout = ::getgrnam("dialout");
            gid = dialout ? dialout->gr_gid : 20;
            QVERIFY(::chown(QFile::encodeName(path).constData(), 65534, gid) == 0);
        }
        const DeviceNode node = deviceNode(path);
        QVERIFY(node.exists);
        QCOMPARE(node.group, gid);
        QCOMPARE(node.mode, 0660u);
        const unsigned stranger = 54321; // neither the owner nor in the group
        QCOMPARE(accessDeniedText(path, node, {stranger, {stranger}}),
                 joinText(path, groupName(gid)));
        QCOMPARE(accessDeniedText(path, node, {stranger, {stranger, gid}}), QString());
        QVERIFY(!deviceNode(dir.filePath(QStringLiteral("missing"))).exists);
    }

    // Processes holding a terminal, read from stat files laid out as in /proc.
    void holdersFromStatFiles()
    {
        QTemporaryDir proc;
        auto process = [&proc](const char* pid, const QByteArray& stat) {
            QDir(proc.path()).mkpath(QString::fromLatin1(pid));
            QFile file(proc.filePath(QString::fromLatin1(pid) + QStringLiteral("/stat")));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(stat);
        };
        const QByteArray pts5 = QByteArray::number(ttyNumber(136, 5));
        const QByteArray pts300 = QByteArray::number(ttyNumber(136, 300));
        process("100", "100 (bash) S 1 100 100 " + pts5 + " 100 4194304 0 0\n");
        process("101", "101 (my prog) x) S 1 101 101 " + pts300 + " 101 0\n");
        process("102", "102 (daemon) S 1 102 102 0 -1 0\n");
        process("103", "103 (vim) S 100 103 100 " + QByteArray::number(ttyNumber(4, 1)) + " 1\n");
        process("self", "1 (init) S 0 1 1 " + pts5 + " 1 0\n"); // not a process number
        process("104", "104 (cut short");

        const QVector<TerminalHolder> five = terminalHolders(136, 5, proc.path());
        QCOMPARE(five.size(), 1);
        QCOMPARE(five.first().pid, 100);
        QCOMPARE(five.first().command, QStringLiteral("bash"));
        const QVector<TerminalHolder> big = terminalHolders(136, 300, proc.path());
        QCOMPARE(big.size(), 1);
        QCOMPARE(big.first().command, QStringLiteral("my prog) x"));
        QVERIFY(terminalHolders(136, 44, proc.path()).isEmpty()); // 300 & 0xff
        QVERIFY(terminalHolders(136, 6, proc.path()).isEmpty());
    }

    // A pseudo-terminal a shell holds is neither opened nor set up; once nobody holds it, it is
    // an ordinary line.
    void heldTerminalIsNotOpened()
    {
        HeldTerminal terminal;
        QVERIFY(terminal.isValid());
        const QByteArray before = terminal.settings();
        QVERIFY(!before.isEmpty());
        const QString refusal = portRefusal(terminal.path());
        QVERIFY2(refusal.startsWith(terminal.path()), qPrintable(refusal));
        QVERIFY2(refusal.contains(QStringLiteral("(PID %1)").arg(terminal.holder())),
                 qPrintable(refusal));
        QCOMPARE(portProblem(terminal.path()), refusal);

        SerialLine line;
        QVERIFY(!line.open(terminal.path()));
        QCOMPARE(terminal.settings(), before);
        QCOMPARE(terminal.written(), QByteArray());

        terminal.release();
        QCOMPARE(portRefusal(terminal.path()), QString());
        QVERIFY(line.open(terminal.path()));
    }
};

QTEST_GUILESS_MAIN(PortAccessTest)
#include "tst_portaccess.moc"
