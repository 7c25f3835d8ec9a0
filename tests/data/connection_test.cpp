#include "orbsales/data/connection.h"
#include "orbsales/data/dialect.h"
#include "orbsales/data/schema.h"
#include "orbsales/values/errors.h"
#include "support/test_database.h"

#include <QDate>

namespace orbsales::testing {
namespace {

struct TargetCase {
    const char *text;
    Dialect dialect;
    const char *database;
    const char *host;
    int port;
    const char *user;
};

class ConnectionStrings : public ::testing::TestWithParam<TargetCase> {};

TEST_P(ConnectionStrings, ChooseTheEngineFromTheString) {
    const TargetCase &c = GetParam();
    const ConnectionTarget target = parseConnectionString(QString::fromLatin1(c.text));
    EXPECT_EQ(target.dialect, c.dialect);
    EXPECT_EQ(target.databaseName, QString::fromLatin1(c.database));
    EXPECT_EQ(target.host, QString::fromLatin1(c.host));
    EXPECT_EQ(target.port, c.port);
    EXPECT_EQ(target.user, QString::fromLatin1(c.user));
}

INSTANTIATE_TEST_SUITE_P(
    Forms, ConnectionStrings,
    ::testing::Values(TargetCase{"orbsales.db", Dialect::SQLite, "orbsales.db", "", -1, ""},
                      TargetCase{"sqlite:/tmp/a b.db", Dialect::SQLite, "/tmp/a b.db", "", -1, ""},
                      TargetCase{"postgresql://u:p@db.local:5433/books", Dialect::PostgreSQL, "books", "db.local",
                                 5433, "u"},
                      TargetCase{"postgres://u@localhost/books", Dialect::PostgreSQL, "books", "localhost", -1, "u"},
                      TargetCase{"host=127.0.0.1 port=5432 dbname=books user=u password='p w'",
                                 Dialect::PostgreSQL, "books", "127.0.0.1", 5432, "u"}));

TEST(ConnectionString, EmptyIsRefused) { EXPECT_THROW(parseConnectionString(QStringLiteral("  ")), DatabaseError); }

// The password never appears in what is shown, also when the string is malformed.
struct Shown {
    const char *text;
    const char *shown;
};

class ConnectionStringShown : public ::testing::TestWithParam<Shown> {};

TEST_P(ConnectionStringShown, HidesThePassword) {
    EXPECT_EQ(withoutPassword(QString::fromLatin1(GetParam().text)), QString::fromLatin1(GetParam().shown));
}

INSTANTIATE_TEST_SUITE_P(
    Forms, ConnectionStringShown,
    ::testing::Values(Shown{"postgresql://ann:s3cret@db:5432/books", "postgresql://ann:***@db:5432/books"},
                      Shown{"postgres://ann:p@ss/w0rd@db/books", "postgres://ann:***@db/books"},
                      Shown{"postgresql://ann:s3cret@db:99999/books", "postgresql://ann:***@db:99999/books"},
                      Shown{"postgresq://ann:s3cret@db/books", "postgresq://ann:***@db/books"},
                      Shown{"host=db dbname=books password='se cret' user=ann", "host=db dbname=books password=*** user=ann"},
                      Shown{"host=db password=s3cret", "host=db password=***"},
                      Shown{"postgresql://db/books", "postgresql://db/books"},
                      Shown{"/home/ann/books.db", "/home/ann/books.db"}));

TEST(ConnectionString, AMalformedUrlIsRefusedWithoutItsPassword) {
    try {
        parseConnectionString(QStringLiteral("postgresql://orbsales:s3cretpw@127.0.0.1:99999/x"));
        FAIL() << "a port out of range was accepted";
    } catch (const DatabaseError &error) {
        EXPECT_TRUE(error.description().startsWith(QStringLiteral("Invalid PostgreSQL connection string: ")));
        EXPECT_FALSE(error.description().contains(QStringLiteral("s3cretpw"))) << error.description().toStdString();
    }
}

using ConnectionTest = DatabaseTest;

TEST_F(ConnectionTest, RollbackUndoesAndCommitKeeps) {
    Connection connection;
    connection.open(connectionString());
    connection.beginTransaction();
    connection.execute(QStringLiteral("Insert into Branch_Master (Company_Prefix, Branch_Prefix) values (?, ?)"),
                       {QStringLiteral("01"), QStringLiteral("HO")});
    connection.rollback();
    EXPECT_EQ(database().count(QStringLiteral("Branch_Master")), 0);
    connection.beginTransaction();
    connection.execute(QStringLiteral("Insert into Branch_Master (Company_Prefix, Branch_Prefix) values (?, ?)"),
                       {QStringLiteral("01"), QStringLiteral("B2")});
    connection.commit();
    EXPECT_EQ(database().count(QStringLiteral("Branch_Master")), 1);
}

TEST_F(ConnectionTest, ClosingAnOpenTransactionRollsItBack) {
    {
        Connection connection;
        connection.open(connectionString());
        connection.beginTransaction();
        connection.execute(QStringLiteral("Insert into Branch_Master (Company_Prefix, Branch_Prefix) values (?, ?)"),
                           {QStringLiteral("01"), QStringLiteral("HO")});
    }
    EXPECT_EQ(database().count(QStringLiteral("Branch_Master")), 0);
}

TEST_F(ConnectionTest, AFailedStatementReportsTheDatabaseTextAndTheSessionGoesOn) {
    Connection connection;
    connection.open(connectionString());
    EXPECT_THROW(connection.execute(QStringLiteral("Update No_Such_Table Set X=?"), {1}), DatabaseError);
    EXPECT_EQ(connection.scalar(QStringLiteral("Select count(*) from Branch_Master Where Company_Prefix=?"),
                                {QStringLiteral("01")})
                  .toInt(),
              0);
}

// The code-change statement in both forms: the Access text with DateValue() and the other with a
// plain date literal, each with the values bound.
TEST_F(ConnectionTest, BothCodeChangeStatementFormsRunOnThisDatabase) {
    database().execute(QStringLiteral("Insert into Branch_Master (Company_Prefix, Branch_Prefix, Branch_Name) "
                                      "values ('01','HO','Head'), ('01','B2','Second')"));
    const QString today = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
    database().execute(QStringLiteral("Update Branch_Master Set Branch_Name = ?, Last_Update=DateValue(?)  Where  "
                                      "Branch_Name =?"),
                       {QStringLiteral("O'Head"), today, QStringLiteral("Head")});
    database().execute(QStringLiteral("Update Branch_Master Set Branch_Name = ?,  Last_Update=? Where  Branch_Name =?"),
                       {QStringLiteral("Two"), today, QStringLiteral("Second")});
    EXPECT_EQ(database().count(QStringLiteral("Branch_Master"), QStringLiteral("Branch_Name=?"), {QStringLiteral("O'Head")}), 1);
    EXPECT_EQ(database().count(QStringLiteral("Branch_Master"), QStringLiteral("Branch_Name=?"), {QStringLiteral("Two")}), 1);
    Connection::Result rows = database().connection().select(QStringLiteral("Select Last_Update from Branch_Master"));
    for (const QVariantList &row : rows.rows)
        EXPECT_TRUE(schema::fromDatabase(schema::ColumnType::Date, row.first()).toDateTime().date() == QDate::currentDate());
}

TEST_F(ConnectionTest, ApplyingTheSchemaAgainChangesNothing) {
    database().execute(QStringLiteral("Insert into Branch_Master (Company_Prefix, Branch_Prefix) values ('01','HO')"));
    Connection connection;
    connection.open(connectionString());
    schema::Schema::instance().apply(connection);
    EXPECT_EQ(database().count(QStringLiteral("Branch_Master")), 1);
    EXPECT_EQ(database().scalar(QStringLiteral("Select Version from Schema_Version")).toInt(), schema::Schema::kVersion);
}

} // namespace
} // namespace orbsales::testing
