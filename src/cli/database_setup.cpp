#include "database_setup.h"

#include "orbsales/data/connection.h"
#include "orbsales/services/package/demo_company.h"
#include "orbsales/services/package/seed_invoices.h"
#include "orbsales/services/package/seed_returns.h"
#include "orbsales/data/dialect.h"
#include "orbsales/data/schema.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <algorithm>

namespace orbsales::cli {

bool isInitialised(Connection &connection) {
    const QStringList tables = connection.database().tables(QSql::Tables);
    const bool hasTable = std::any_of(tables.begin(), tables.end(), [](const QString &name) {
        return name.compare(QStringLiteral("Schema_Version"), Qt::CaseInsensitive) == 0;
    });
    return hasTable && connection.scalar(QStringLiteral("Select count(*) from Schema_Version")).toInt() > 0;
}

void seedDemoDatabase(Connection &connection) {
    demo::seedDemoCompany(connection); // in a transaction of its own
    // The demo company starts with processed deliveries waiting for their invoice and a direct
    // sales invoice to return goods against; the tests' companies start without, so that each
    // test makes the documents it counts.
    package::seedOpenDeliveries(connection);
    package::seedReturnHistory(connection);
}

bool initialiseDatabase(Connection &connection) {
    if (isInitialised(connection))
        return false;
    schema::Schema::instance().apply(connection); // one transaction of its own
    try {
        seedDemoDatabase(connection);
    } catch (...) {
        // Without its seed the database is not initialised: the next init tries again.
        connection.execute(QStringLiteral("Delete from Schema_Version"));
        throw;
    }
    return true;
}

QString displayName(const QString &connectionString) {
    QString shown = connectionString;
    // postgresql://user:secret@host/db
    static const QRegularExpression urlPassword(QStringLiteral("^(postgres(?:ql)?://[^:/@]*:)[^@]*@"));
    shown.replace(urlPassword, QStringLiteral("\\1***@"));
    // host=... password=secret ...
    static const QRegularExpression keywordPassword(QStringLiteral("(password\\s*=\\s*)\\S+"));
    shown.replace(keywordPassword, QStringLiteral("\\1***"));
    return shown;
}

bool isMissingSqliteFile(const QString &connectionString) {
    const ConnectionTarget target = parseConnectionString(connectionString);
    return target.dialect == Dialect::SQLite && target.databaseName != QStringLiteral(":memory:") &&
           !QFileInfo::exists(target.databaseName);
}

} // namespace orbsales::cli
