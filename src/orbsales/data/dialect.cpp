#include "orbsales/data/dialect.h"

#include "orbsales/data/legacy_sql.h"
#include "orbsales/values/errors.h"

#include <QAtomicInteger>
#include <QHash>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUrl>
#include <QUrlQuery>

namespace orbsales {

namespace {

bool startsWithCi(const QString &text, const QString &prefix) { return text.startsWith(prefix, Qt::CaseInsensitive); }

ConnectionTarget parsePostgresUri(const QString &uri) {
    const QUrl url(uri);
    if (!url.isValid()) // the parser's own text quotes the user information, password included
        throw DatabaseError(
            QStringLiteral("Invalid PostgreSQL connection string: %1").arg(hidePassword(url.errorString(), uri)));
    ConnectionTarget target;
    target.dialect = Dialect::PostgreSQL;
    target.host = url.host();
    target.port = url.port(-1);
    target.user = url.userName(QUrl::FullyDecoded);
    target.password = url.password(QUrl::FullyDecoded);
    target.databaseName = url.path(QUrl::FullyDecoded).mid(1);
    QStringList options;
    for (const auto &[key, value] : QUrlQuery(url).queryItems(QUrl::FullyDecoded))
        options << key + QLatin1Char('=') + value;
    target.options = options.join(QLatin1Char(';'));
    return target;
}

ConnectionTarget parsePostgresKeywords(const QString &text) {
    ConnectionTarget target;
    target.dialect = Dialect::PostgreSQL;
    QStringList options;
    static const QRegularExpression pair(QStringLiteral(R"((\w+)\s*=\s*('(?:[^'\\]|\\.)*'|\S+))"));
    for (auto it = pair.globalMatch(text); it.hasNext();) {
        const auto match = it.next();
        const QString key = match.captured(1).toLower();
        QString value = match.captured(2);
        if (value.startsWith(QLatin1Char('\'')))
            value = value.mid(1, value.size() - 2).replace(QStringLiteral("\\'"), QStringLiteral("'"));
        if (key == u"host" || key == u"hostaddr")
            target.host = value;
        else if (key == u"port")
            target.port = value.toInt();
        else if (key == u"dbname")
            target.databaseName = value;
        else if (key == u"user")
            target.user = value;
        else if (key == u"password")
            target.password = value;
        else
            options << key + QLatin1Char('=') + value;
    }
    target.options = options.join(QLatin1Char(';'));
    return target;
}

// "scheme://user:password@..." in any scheme, malformed or not: the user information is what
// lies between "://" and the last "@" before the options (a password may hold "@" and "/").
struct UserInfo {
    qsizetype start = -1; // of the password
    QString user;
    QString password;
};

UserInfo urlUserInfo(const QString &text) {
    static const QRegularExpression scheme(QStringLiteral(R"(^\s*[A-Za-z][A-Za-z0-9+.\-]*://)"));
    const QRegularExpressionMatch match = scheme.match(text);
    if (!match.hasMatch())
        return {};
    const qsizetype from = match.capturedEnd();
    const qsizetype options = text.indexOf(QLatin1Char('?'), from);
    const qsizetype at = text.lastIndexOf(QLatin1Char('@'), options < 0 ? -1 : options);
    if (at < from)
        return {};
    const qsizetype colon = text.indexOf(QLatin1Char(':'), from);
    if (colon < 0 || colon > at)
        return {};
    return {colon + 1, text.mid(from, colon - from), text.mid(colon + 1, at - colon - 1)};
}

const QRegularExpression &keywordPassword() {
    static const QRegularExpression pattern(QStringLiteral(R"((\bpassword\s*=\s*)('(?:[^'\\]|\\.)*'?|\S+))"),
                                            QRegularExpression::CaseInsensitiveOption);
    return pattern;
}

} // namespace

QString databaseKey(const ConnectionTarget &target) {
    if (target.dialect == Dialect::PostgreSQL)
        return QStringLiteral("postgresql|%1|%2|%3|%4").arg(target.host).arg(target.port).arg(target.databaseName, target.user);
    if (target.databaseName == QLatin1String(":memory:") || target.databaseName.isEmpty()) {
        static QAtomicInteger<quint64> memory;
        return QStringLiteral("sqlite-memory|%1").arg(++memory);
    }
    const QFileInfo file(target.databaseName);
    const QString canonical = file.canonicalFilePath();
    return QStringLiteral("sqlite|") + (canonical.isEmpty() ? file.absoluteFilePath() : canonical);
}

QString withoutPassword(const QString &connectionString) {
    QString shown = connectionString;
    const UserInfo info = urlUserInfo(shown);
    if (info.start >= 0)
        shown.replace(info.start, info.password.size(), QStringLiteral("***"));
    shown.replace(keywordPassword(), QStringLiteral("\\1***"));
    return shown;
}

QString hidePassword(const QString &text, const QString &connectionString) {
    QString hidden = text;
    if (!connectionString.isEmpty())
        hidden.replace(connectionString, withoutPassword(connectionString));
    QStringList passwords;
    const UserInfo info = urlUserInfo(connectionString);
    if (info.start >= 0 && !info.password.isEmpty()) {
        hidden.replace(info.user + QLatin1Char(':') + info.password, info.user + QStringLiteral(":***"));
        passwords << info.password << QUrl::fromPercentEncoding(info.password.toUtf8());
    }
    for (auto it = keywordPassword().globalMatch(connectionString); it.hasNext();) {
        QString value = it.next().captured(2);
        if (value.startsWith(QLatin1Char('\'')))
            value = value.mid(1, value.size() - (value.endsWith(QLatin1Char('\'')) && value.size() > 1 ? 2 : 1));
        passwords << value;
    }
    hidden.replace(keywordPassword(), QStringLiteral("\\1***"));
    // A password that is also the user's name or part of the server's or the database's is no
    // secret they do not tell already: hiding it there would hide them and nothing more.
    QString shown;
    if (info.start >= 0) {
        shown = info.user + QLatin1Char('\n') + connectionString.mid(info.start + info.password.size() + 1);
    } else {
        const ConnectionTarget target = parsePostgresKeywords(connectionString);
        shown = target.user + QLatin1Char('\n') + target.host + QLatin1Char('\n') + target.databaseName;
    }
    for (const QString &password : passwords)
        if (password.size() >= 4 && !shown.contains(password))
            hidden.replace(password, QStringLiteral("***"));
    return hidden;
}

ConnectionTarget parseConnectionString(const QString &connectionString) {
    const QString text = connectionString.trimmed();
    if (text.isEmpty())
        throw DatabaseError(QStringLiteral("The connection string is empty"));
    if (startsWithCi(text, QStringLiteral("postgresql://")) || startsWithCi(text, QStringLiteral("postgres://")))
        return parsePostgresUri(text);
    static const QRegularExpression keyword(QStringLiteral(R"(\b(dbname|host|hostaddr)\s*=)"),
                                            QRegularExpression::CaseInsensitiveOption);
    if (keyword.match(text).hasMatch())
        return parsePostgresKeywords(text);
    ConnectionTarget target;
    target.databaseName = startsWithCi(text, QStringLiteral("sqlite:")) ? text.mid(7) : text;
    return target;
}

namespace {

QString adaptAfresh(Dialect dialect, const QString &sql) {
    QString adapted = legacy_sql::standardForm(sql);
    if (dialect == Dialect::SQLite && adapted.contains(QLatin1String("DateValue("), Qt::CaseInsensitive)) {
        static const QRegularExpression dateValue(QStringLiteral(R"(\bDateValue\()"),
                                                  QRegularExpression::CaseInsensitiveOption);
        adapted.replace(dateValue, QStringLiteral("datetime("));
    }
    return adapted;
}

} // namespace

// Documents send the same few statements over and over (a watcher sees each, and statements
// without values are not kept prepared): each is adapted once per thread.
QString adaptStatement(Dialect dialect, const QString &sql) {
    constexpr qsizetype kKept = 4096; // far more than the statements of every document together
    thread_local QHash<QString, QString> adapted[2];
    QHash<QString, QString> &known = adapted[dialect == Dialect::SQLite ? 0 : 1];
    if (const auto it = known.constFind(sql); it != known.constEnd())
        return *it;
    if (known.size() >= kKept)
        known.clear();
    return *known.insert(sql, adaptAfresh(dialect, sql));
}

QStringList sessionSettings(Dialect dialect) {
    if (dialect == Dialect::SQLite)
        return {QStringLiteral("PRAGMA synchronous=NORMAL")};
    return {QStringLiteral("SET client_min_messages TO warning")};
}

} // namespace orbsales
