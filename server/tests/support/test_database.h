#pragma once

// The database a test's service runs on. With ORVANE_TEST_DATABASE set to a postgresql:// URL
// (the test script sets it inside a throw-away cluster) it is a fresh schema of that
// database, dropped afterwards; otherwise SQLite in the service's data folder. The same
// route tests run on both engines this way.

#include "config/server_options.h"

#include <string>

namespace orvane::server::testing {

class TestDatabase {
  public:
    TestDatabase();
    ~TestDatabase();
    TestDatabase(const TestDatabase&) = delete;
    TestDatabase& operator=(const TestDatabase&) = delete;

    // Points `options` at this database.
    void use_in(ServerOptions& options) const { options.database = m_url; }
    // The PostgreSQL URL, or "" for SQLite.
    const std::string& url() const { return m_url; }

  private:
    std::string m_base;
    std::string m_schema;
    std::string m_url;
};

} // namespace orvane::server::testing
