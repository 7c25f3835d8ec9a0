#!/usr/bin/env bash
# Starts a local PostgreSQL server for the OrbSales PostgreSQL tests.
#
#   bash scripts/start-postgres.sh
#
# Installs PostgreSQL if absent, creates a cluster if there is none, starts it,
# and makes sure role "orbsales" (password "orbsales", LOGIN CREATEDB) and
# database "orbsales" (owned by that role) exist. Idempotent. All progress goes
# to stderr; the only line on stdout is the connection string, e.g.
#
#   postgresql://orbsales:orbsales@127.0.0.1:5432/orbsales
#
# Typical use:  export ORBSALES_PG="$(bash scripts/start-postgres.sh)"
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
role=orbsales
password=orbsales
dbname=orbsales

log() { echo "start-postgres.sh: $*" >&2; }

if (( EUID != 0 )); then
    if command -v sudo >/dev/null 2>&1; then
        exec sudo -- bash "$0" "$@"
    fi
    log "must run as root (or with sudo available)"
    exit 1
fi

bash "$root/scripts/setup-debian.sh" --with-postgres >&2

# Pick a cluster: "ver name port status" per line, no header.
list_clusters() { pg_lsclusters -h 2>/dev/null | awk '{print $1, $2, $3, $4}'; }

clusters="$(list_clusters || true)"
if [[ -z "$clusters" ]]; then
    version="$(find /usr/lib/postgresql -mindepth 3 -maxdepth 3 -path '*/bin/postgres' 2>/dev/null \
               | awk -F/ '{print $5}' | sort -n | tail -1)"
    if [[ -z "$version" ]]; then
        log "no PostgreSQL server binaries found under /usr/lib/postgresql"
        exit 1
    fi
    log "creating cluster $version/main"
    pg_createcluster "$version" main >&2
    clusters="$(list_clusters)"
fi

# Prefer a cluster that is already running, then a "main" one of the newest version.
pick="$(awk '$4 ~ /^online/' <<<"$clusters" | sort -k1,1nr | head -1)"
[[ -n "$pick" ]] || pick="$(awk '$2 == "main"' <<<"$clusters" | sort -k1,1nr | head -1)"
[[ -n "$pick" ]] || pick="$(sort -k1,1nr <<<"$clusters" | head -1)"
read -r version cluster port status <<<"$pick"

if [[ "$status" != online* ]]; then
    log "starting cluster $version/$cluster on port $port"
    install -d -o postgres -g postgres -m 2775 /var/run/postgresql
    pg_ctlcluster "$version" "$cluster" start >&2
fi

for _ in $(seq 1 60); do
    if pg_isready -q -h 127.0.0.1 -p "$port"; then
        break
    fi
    sleep 1
done
if ! pg_isready -q -h 127.0.0.1 -p "$port"; then
    log "cluster $version/$cluster is not accepting connections on 127.0.0.1:$port"
    exit 1
fi

as_postgres_psql() {
    (cd / && runuser -u postgres -- psql -X -q -v ON_ERROR_STOP=1 -p "$port" -d postgres "$@")
}

if [[ "$(as_postgres_psql -tA -c "SELECT 1 FROM pg_roles WHERE rolname = '$role'")" != 1 ]]; then
    log "creating role $role"
    as_postgres_psql -c "CREATE ROLE $role LOGIN CREATEDB PASSWORD '$password'"
else
    as_postgres_psql -c "ALTER ROLE $role LOGIN CREATEDB PASSWORD '$password'"
fi

if [[ "$(as_postgres_psql -tA -c "SELECT 1 FROM pg_database WHERE datname = '$dbname'")" != 1 ]]; then
    log "creating database $dbname"
    as_postgres_psql -c "CREATE DATABASE $dbname OWNER $role"
else
    as_postgres_psql -c "ALTER DATABASE $dbname OWNER TO $role"
fi

uri="postgresql://$role:$password@127.0.0.1:$port/$dbname"

# Check that password authentication over TCP works as the tests will use it.
if ! PGCONNECT_TIMEOUT=10 psql -X -q -tA "$uri" -c 'SELECT 1' </dev/null >/dev/null; then
    log "cannot log in as $role over 127.0.0.1:$port with a password; check pg_hba.conf of $version/$cluster"
    exit 1
fi

log "PostgreSQL $version/$cluster ready on 127.0.0.1:$port"
echo "$uri"
