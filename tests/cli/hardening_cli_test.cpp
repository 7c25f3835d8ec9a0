#include "cli_fixture.h"
#include "safe_output.h"
#include "scenario_runner.h"

#include "orbsales/data/connection.h"
#include "support/order_worker.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <gtest/gtest.h>
#include <vector>

namespace orbsales::testing {
namespace {

using Outcome = cli::ScenarioRunner::Outcome;

// ---- the scenario's query step cannot change the database ----

struct Attack {
    const char *name;
    const char *engine; // "sqlite", "pg" or "both"
    const char *steps;
    const char *table; // its rows must stay as they were
};

class QueryStep : public SeededDatabaseTest, public ::testing::WithParamInterface<Attack> {};

TEST_P(QueryStep, IsRefusedByTheDatabase) {
    const Attack &c = GetParam();
    const QString table = QString::fromLatin1(c.table);
    const int before = database().count(table);
    CapturedOutput output;
    {
        cli::ScenarioRunner runner(connectionString(), output.outStream, output.errStream);
        EXPECT_EQ(runner.run(QByteArray("{\"steps\": [") + c.steps + "]}"), Outcome::BadInput);
        EXPECT_TRUE(runner.failure().contains(QStringLiteral("(sql): the query failed: "))) << runner.failure().toStdString();
    }
    Connection::closeIdleSessions();
    EXPECT_EQ(database().count(table), before);
}

// The attacks on the engine this run of the suite uses.
std::vector<Attack> attacks() {
    const std::vector<Attack> all{Attack{"Delete", "both", R"j({"sql": "delete from Currency_Master"})j", "Currency_Master"},
        Attack{"DeleteInsideWith", "both",
               R"j({"sql": "with gone as (delete from Currency_Master returning Currency_Code) select count(*) from gone"})j",
               "Currency_Master"},
        Attack{"CommitThenDrop", "pg", R"j({"sql": "select E'\\'' ; commit; drop table currency_rate; -- '"})j",
               "Currency_Rate"},
        Attack{"CommitThenDelete", "pg", R"j({"sql": "select 1; commit; delete from Currency_Master"})j",
               "Currency_Master"},
        Attack{"SequenceMoved", "pg",
               R"j({"sql": "select setval(pg_get_serial_sequence('currency_master', 'row_id'), 1000)"})j",
               "Currency_Master"},
        Attack{"QueryOnlySwitchedOff", "sqlite",
               R"j({"sql": "pragma query_only = 0"}, {"sql": "delete from Currency_Master"})j", "Currency_Master"}};
    std::vector<Attack> here;
    for (const Attack &attack : all)
        if (QLatin1String(attack.engine) == QLatin1String("both") ||
            QLatin1String(attack.engine) == QLatin1String(onPostgres() ? "pg" : "sqlite"))
            here.push_back(attack);
    return here;
}

INSTANTIATE_TEST_SUITE_P(Attacks, QueryStep, ::testing::ValuesIn(attacks()),
                         [](const ::testing::TestParamInfo<Attack> &info) { return std::string(info.param.name); });

// ---- a database that cannot be used: one exit code from every command, no password shown ----

struct BadDatabase {
    const char *name;
    const char *db; // "@file" for a file of garbage beside the test database
};

struct Command {
    const char *name;
    int (*run)(const cli::Invocation &);
    QStringList args;
    bool explicitDb;
};

const Command kCommands[] = {
    {"init", cli::runInit, {}, false},         {"run", cli::runScenario, {QStringLiteral("x.json")}, false},
    {"demo", cli::runDemo, {}, false},         {"bench", cli::runBench, {QStringLiteral("--count"), QStringLiteral("1")}, true},
    {"books", cli::runBooks, {}, false},       {"verify", cli::runVerify, {}, false},
};

class UnusableDatabase : public DatabaseTest, public ::testing::WithParamInterface<BadDatabase> {};

TEST_P(UnusableDatabase, GivesTheUsageExitCodeFromEveryCommand) {
    QString db = QString::fromLatin1(GetParam().db);
    const QTemporaryDir dir;
    if (db == QLatin1String("@file")) {
        db = dir.filePath(QStringLiteral("garbage.db"));
        QFile file(db);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(8192, 'x'));
    }
    for (const Command &command : kCommands) {
        CapturedOutput output;
        EXPECT_EQ(command.run(output.call(db, command.args, command.explicitDb)), cli::kExitUsage) << command.name;
        output.flush();
        EXPECT_FALSE((output.out + output.err).contains(QStringLiteral("s3cretpass"))) << output.err.toStdString();
        EXPECT_TRUE(output.err.startsWith(QStringLiteral("orbsales %1: ").arg(QLatin1String(command.name))))
            << output.err.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Databases, UnusableDatabase,
    ::testing::Values(BadDatabase{"NotADatabase", "@file"},
                      BadDatabase{"MalformedUrl", "postgresql://orbsales:s3cretpass@127.0.0.1:99999/x"},
                      BadDatabase{"NoServer", "postgresql://orbsales:s3cretpass@127.0.0.1:1/x"},
                      BadDatabase{"NoSuchFile", "/nonexistent/directory/company.db"}),
    [](const ::testing::TestParamInfo<BadDatabase> &info) { return std::string(info.param.name); });

// ---- printing: control characters escaped, the password hidden ----

TEST(SafeOutput, EscapesControlCharactersAndHidesThePassword) {
    FILE *file = std::tmpfile();
    ASSERT_NE(file, nullptr);
    {
        cli::SafeOutput device(file);
        device.setConnectionString(QStringLiteral("postgresql://orbsales:s3cretpass@db.example/company"));
        QTextStream stream(&device);
        stream << QStringLiteral("name \x1b[31mred\x7f, back\rover\u0085 tab\tok\n")
               << QStringLiteral("userinfo = \"orbsales:s3cretpass\"; s3cretpass\n");
        stream.flush();
    }
    std::rewind(file);
    QFile read;
    ASSERT_TRUE(read.open(file, QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(read.readAll()),
              QStringLiteral("name \\x1b[31mred\\x7f, back\\rover\\x85 tab\tok\n"
                             "userinfo = \"orbsales:***\"; ***\n"));
    read.close();
    std::fclose(file);
}

// ---- verify and books on a company file (SQLite, whichever engine the suite runs on) ----

class CompanyFile : public SeededDatabaseTest {
protected:
    // A demo company file of its own, as `orbsales init` makes it, in a directory of its own.
    QString companyFile(const QTemporaryDir &dir) {
        const QString path = dir.filePath(QStringLiteral("company.db"));
        EXPECT_EQ(command(cli::runInit, path), cli::kExitOk);
        Connection::closeIdleSessions(); // the file is whole, without its write-ahead log
        return path;
    }
    static QByteArray fileBytes(const QString &path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    int command(int (*run)(const cli::Invocation &), const QString &db, QString *out = nullptr) {
        CapturedOutput output;
        const int code = run(output.call(db));
        output.flush();
        if (out)
            *out = output.out + output.err;
        return code;
    }
};

TEST_F(CompanyFile, VerifyAndBooksReadADatabaseInAReadOnlyDirectory) {
    QTemporaryDir dir;
    const QString path = companyFile(dir);
    const QByteArray before = fileBytes(path);
    QFile::setPermissions(path, QFileDevice::ReadOwner);
    QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    QString out;
    EXPECT_EQ(command(cli::runVerify, path, &out), cli::kExitOk) << out.toStdString();
    EXPECT_EQ(command(cli::runBooks, path, &out), cli::kExitOk) << out.toStdString();
    Connection::closeIdleSessions();
    EXPECT_EQ(fileBytes(path), before); // read, never written
    QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

TEST_F(CompanyFile, VerifyRefusesADamagedFile) {
    QTemporaryDir dir;
    const QString path = companyFile(dir);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_GT(file.size(), 32768);
    file.seek(16384);
    file.write(QByteArray(8192, '\x5a'));
    file.close();
    QString out;
    EXPECT_EQ(command(cli::runVerify, path, &out), cli::kExitUsage) << out.toStdString();
    EXPECT_FALSE(out.contains(QStringLiteral("The books hold together"))) << out.toStdString();
    Connection::closeIdleSessions();
}

TEST_F(CompanyFile, VerifyListsHalfDoneDocumentsApartFromBreaches) {
    Connection caller;
    caller.open(connectionString());
    ASSERT_TRUE(quotationToProcessedOrder(caller, connectionString(), false));
    caller.execute(QStringLiteral("Update Sales_Order_Master Set Sales_Quot_No = ''"));
    QString out;
    EXPECT_EQ(command(cli::runVerify, connectionString(), &out), cli::kExitHalfDone);
    EXPECT_EQ(out, QStringLiteral("The books hold together: the ledger balances, every account, customer and stock "
                                  "balance agrees with its rows.\n"
                                  "Half-done documents (work stopped part-way; not breaches of the books):\n"
                                  "  Quotation 01HOSQT1: marked processed, but no order refers to it\n"
                                  "1 half-done document\n"));
}

} // namespace
} // namespace orbsales::testing
