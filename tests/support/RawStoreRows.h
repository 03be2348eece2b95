#pragma once
// Writes rows into a key-value store file of ours straight through SQLite, past the store's own writes: what
// a foreign tool or a damaged disk leaves in it. The file must already be one of our stores (opened and closed
// by eng::KeyValueStore once); the store reads the rows at its next Open.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>
#include <vector>

namespace testing_support {

struct RawStoreRow {
  std::string key;    // written as SQL text: no single quote in it
  int type;           // the store's type column: 0 integer, 1 float, 2 string; anything else is unknown
  std::string value;  // an SQL literal: 5, 2.5, 'text', x'35', NULL
};

// Inserts (or replaces) the rows in one transaction.
inline void WriteRawStoreRows(const std::string& path, const std::vector<RawStoreRow>& rows) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK) << path;
  std::string sql = "BEGIN;";
  for (const RawStoreRow& r : rows) {
    sql += "INSERT OR REPLACE INTO bubble_kv VALUES(CAST('" + r.key + "' AS BLOB), " + std::to_string(r.type) + ", " +
           r.value + ");";
  }
  sql += "COMMIT;";
  const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
  const std::string error = sqlite3_errmsg(db);
  sqlite3_close(db);
  ASSERT_EQ(rc, SQLITE_OK) << error;
}

}  // namespace testing_support
