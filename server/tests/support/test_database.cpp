#include "support/test_database.h"

#include "core/random.h"
#include "storage/postgres/pg_connection.h"

#include <cstdlib>
#include <stdexcept>

namespace orvane::server::testing {

namespace {

std::unique_ptr<postgres::PgConnection> connect(const std::string& url) {
    auto connection = postgres::PgConnection::connect(url);
    if (!connection)
        throw std::runtime_error("cannot reach the test database: " + connection.error().text);
    return std::move(*connection);
}

} // namespace

TestDatabase::TestDatabase() {
    const char* base = std::getenv("ORVANE_TEST_DATABASE");
    if (base == nullptr || *base == '\0')
        return;
    // The throw-away cluster says where it is in PGHOST; never touch a cluster of the
    // machine's own. The test runner reports this text as a skip.
    if (std::getenv("PGHOST") == nullptr)
        throw std::runtime_error("no PostgreSQL here: these tests run inside pg_virtualenv "
                                 "(scripts/test-postgres)");
    m_base = base;
    m_schema = "test_" + random_id("");
    auto connection = connect(m_base);
    // Extensions live in `public` for every test schema. Test programs start side by side, so
    // one that lost the race to create them finds them made.
    const std::string extensions = "CREATE EXTENSION IF NOT EXISTS citext SCHEMA public;"
                                   "CREATE EXTENSION IF NOT EXISTS pg_trgm SCHEMA public;"
                                   "CREATE EXTENSION IF NOT EXISTS unaccent SCHEMA public";
    try {
        connection->execute_script(extensions);
    } catch (const sql::Error&) {
        connection->execute_script(extensions);
    }
    connection->execute_script("CREATE SCHEMA " + m_schema);
    m_url = m_base + (m_base.find('?') == std::string::npos ? "?" : "&") +
            "options=-csearch_path%3D" + m_schema + "%2Cpublic";
}

TestDatabase::~TestDatabase() {
    if (m_schema.empty())
        return;
    try {
        connect(m_base)->execute_script("DROP SCHEMA " + m_schema + " CASCADE");
    } catch (const std::exception&) {
        // The cluster is thrown away after the run anyway.
    }
}

} // namespace orvane::server::testing
