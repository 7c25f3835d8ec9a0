#include "commands.h"
#include "safe_output.h"

#include "orbsales/data/connection.h"

#include <QCoreApplication>

namespace {

using orbsales::cli::Invocation;

struct Command {
    const char *name;
    int (*run)(const Invocation &);
    const char *summary;
};

constexpr Command kCommands[] = {
    {"init", orbsales::cli::runInit, "create the schema and the demo company"},
    {"demo", orbsales::cli::runDemo, "walk through the documents, printing what they hold (--atomic)"},
    {"describe", orbsales::cli::runDescribe, "list the identifiers, or the members of one (describe [--json] [IDENTIFIER])"},
    {"run", orbsales::cli::runScenario, "run scenario files (run [--atomic] FILE...)"},
    {"bench", orbsales::cli::runBench, "time document creation, fresh and on a full table (--rows N, --count N, --atomic)"},
    {"books", orbsales::cli::runBooks, "show the books"},
    {"verify", orbsales::cli::runVerify, "check the books balance and list half-done documents"},
    {"check", orbsales::cli::runCheck, "a random workload from a seed, then verify (--seed N, --steps M, --clients N)"},
};

void usage(QTextStream &stream) {
    stream << "usage: orbsales COMMAND [ARGS] [--db DB]\n\n";
    for (const Command &command : kCommands)
        stream << "  " << QString::fromLatin1(command.name).leftJustified(10) << command.summary << '\n';
    stream << "\n--db names a SQLite file or a PostgreSQL connection string "
              "(postgresql://user:password@host:port/dbname); the default is orbsales.db.\n"
              "--atomic makes every operation all-or-nothing: one transaction, committed when it answers True,\n"
              "rolled back when it answers False or fails (the objects' AtomicFlag).\n";
}

} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv); // Qt's database drivers are plugins found through it
    // Everything printed goes through the safe output: control characters escaped, the
    // database's password hidden.
    orbsales::cli::SafeOutput outDevice(stdout);
    orbsales::cli::SafeOutput errDevice(stderr);
    QTextStream out(&outDevice);
    QTextStream err(&errDevice);

    // --db DB (or --db=DB) may stand anywhere; the first other word is the command.
    QString db = QStringLiteral("orbsales.db");
    bool explicitDb = false;
    QString command;
    QStringList args;
    const QStringList words = app.arguments().mid(1);
    for (qsizetype i = 0; i < words.size(); ++i) {
        const QString &word = words[i];
        if (word == QStringLiteral("--db")) {
            if (i + 1 >= words.size()) {
                err << "orbsales: --db needs a database\n";
                return orbsales::cli::kExitUsage;
            }
            db = words[++i];
            explicitDb = true;
        } else if (word.startsWith(QStringLiteral("--db="))) {
            db = word.mid(5);
            explicitDb = true;
        } else if (command.isEmpty()) {
            command = word;
        } else {
            args << word;
        }
    }
    outDevice.setConnectionString(db);
    errDevice.setConnectionString(db);
    if (command == QStringLiteral("help") || command == QStringLiteral("--help") || command == QStringLiteral("-h")) {
        usage(out);
        return orbsales::cli::kExitOk;
    }
    for (const Command &known : kCommands) {
        if (command == QLatin1String(known.name)) {
            const Invocation call{db, args, out, err, explicitDb};
            const int code = known.run(call);
            orbsales::Connection::closeIdleSessions(); // before the drivers go with the application
            out.flush();
            err.flush();
            return code;
        }
    }
    if (!command.isEmpty())
        err << "orbsales: unknown command " << command << "\n\n";
    usage(err);
    return orbsales::cli::kExitUsage;
}
