#include "engine/core/KeyValueStore.h"

#include <sqlite3.h>

#include <cmath>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <limits>
#include <system_error>
#include <unordered_set>

#include "engine/core/Files.h"
#include "engine/core/Log.h"

namespace eng {
namespace {

constexpr const char* MODULE = "store";

// Marks a file as ours: PRAGMA application_id ("BUKV") and the layout version in user_version.
constexpr int APPLICATION_ID = 0x42554B56;
constexpr int SCHEMA_VERSION = 1;

// Keys and strings are stored as blobs so that every byte (even NUL or invalid UTF-8) comes back as written.
constexpr const char* CREATE_SQL =
    "CREATE TABLE bubble_kv(key BLOB PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) WITHOUT ROWID";

enum ValueType { TYPE_INT = 0, TYPE_FLOAT = 1, TYPE_STRING = 2 };

// Turns an empty database into an empty store of ours, in one transaction.
std::string MakeOursSql() {
  return std::string("BEGIN; ") + CREATE_SQL + "; PRAGMA application_id = " + std::to_string(APPLICATION_ID) +
         "; PRAGMA user_version = " + std::to_string(SCHEMA_VERSION) + "; COMMIT;";
}

// How a failed attempt to use a file should be handled.
enum class Outcome { Ok, Damaged, Failed };

struct Attempt {
  Outcome outcome = Outcome::Failed;
  std::string reason;
};

bool IsDamageCode(int rc) {
  const int primary = rc & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_FORMAT;
}

Attempt FromCode(sqlite3* db, int rc, const std::string& what) {
  Attempt a;
  a.outcome = IsDamageCode(rc) ? Outcome::Damaged : Outcome::Failed;
  a.reason = what + ": " + (db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
  return a;
}

// Runs a statement without parameters and, if it yields a row, reads its first column as an integer.
int QueryInt(sqlite3* db, const char* sql, long long* out) {
  sqlite3_stmt* stmt = nullptr;
  int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
  if (rc != SQLITE_OK) return rc;
  rc = sqlite3_step(stmt);
  if (rc == SQLITE_ROW) {
    *out = sqlite3_column_int64(stmt, 0);
    rc = SQLITE_OK;
  } else if (rc == SQLITE_DONE) {
    rc = SQLITE_OK;
  }
  sqlite3_finalize(stmt);
  return rc;
}

std::string QueryText(sqlite3* db, const char* sql, int* rcOut) {
  sqlite3_stmt* stmt = nullptr;
  std::string text;
  int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
  if (rc == SQLITE_OK) {
    rc = sqlite3_step(stmt);
    if (rc == SQLITE_ROW) {
      const unsigned char* t = sqlite3_column_text(stmt, 0);
      if (t != nullptr) text = reinterpret_cast<const char*>(t);
      rc = SQLITE_OK;
    } else if (rc == SQLITE_DONE) {
      rc = SQLITE_OK;
    }
  }
  sqlite3_finalize(stmt);
  *rcOut = rc;
  return text;
}

std::string ColumnBytes(sqlite3_stmt* stmt, int column) {
  const void* data = sqlite3_column_blob(stmt, column);
  const int size = sqlite3_column_bytes(stmt, column);
  if (data == nullptr || size <= 0) return {};
  return std::string(static_cast<const char*>(data), static_cast<size_t>(size));
}

// The files SQLite keeps beside a store: its write-ahead journal, the journal's shared-memory index, and the
// rollback journal of a store that was never switched to WAL.
constexpr const char* SIDE_FILES[] = {"-wal", "-shm", "-journal"};

// The store holds the player's progress and ids: it and its side files are its owner's only. SQLite makes each
// side file with the store file's mode, so a store file made here as 0600 gives them 0600 too; side files an
// earlier build left readable by others lose that before SQLite opens them.
void MakeStorePrivate(const std::string& file) {
  const auto warn = [](const std::string& why) {
    if (!why.empty()) Log::Warning(MODULE, "Key-value store: " + why);
  };
  warn(Files::MakePrivate(file, true));
  for (const char* suffix : SIDE_FILES) warn(Files::MakePrivate(file + suffix));
}

// Renames `from` (and the journal files SQLite keeps beside it) to `to`. A journal that can be neither
// moved nor removed would be replayed into the fresh store, so that is a failure too.
bool MoveStoreFile(const std::string& from, const std::string& to, std::string* error) {
  std::error_code ec;
  std::filesystem::rename(from, to, ec);
  if (ec) {
    *error = "cannot rename to " + to + ": " + ec.message();
    return false;
  }
  for (const char* suffix : SIDE_FILES) {
    const std::string side = from + suffix;
    if (!std::filesystem::exists(side, ec)) continue;
    std::filesystem::rename(side, to + suffix, ec);
    if (ec) std::filesystem::remove(side, ec);
    if (ec) {
      *error = "cannot move aside " + side + ": " + ec.message();
      return false;
    }
  }
  return true;
}

// SQLite's integrity reports span lines; the log keeps one line per event.
std::string OneLine(std::string text) {
  for (char& c : text) {
    if (c == '\n' || c == '\r') c = ' ';
  }
  return text;
}

std::string DamagedName(const std::string& path) {
  const std::string base = path + ".damaged-" + std::to_string(static_cast<long long>(std::time(nullptr)));
  std::string name = base;
  std::error_code ec;
  for (int n = 1; std::filesystem::exists(name, ec); ++n) name = base + "-" + std::to_string(n);
  return name;
}

}  // namespace

// The open connection and its prepared statements, plus the keys whose last write did not reach the file.
class KeyValueStore::Db {
 public:
  ~Db() {
    sqlite3_finalize(upsert);
    sqlite3_finalize(remove);
    sqlite3_finalize(removeAll);
    sqlite3_close_v2(handle);
  }

  // Steps a prepared statement to completion and makes it ready for its next use.
  int Run(sqlite3_stmt* stmt) {
    int rc = sqlite3_step(stmt);
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
  }

  int Exec(const char* sql) { return sqlite3_exec(handle, sql, nullptr, nullptr, nullptr); }

  sqlite3* handle = nullptr;
  sqlite3_stmt* upsert = nullptr;
  sqlite3_stmt* remove = nullptr;
  sqlite3_stmt* removeAll = nullptr;
  std::unordered_set<std::string> unsaved;
  bool unsavedAll = false;  // a DeleteAll did not reach the file: Save rewrites the whole table
  // Opened for reading only (read-only medium, no write permission): every write first tries to open the
  // file for writing again, and keeps the values in memory until it can.
  bool readOnly = false;
  std::string file;  // absolute path of the store file
};

namespace {

using ValueMap = std::unordered_map<std::string, std::variant<int, float, std::string>>;

// Whether a value stored in SQLite's storage class `storage` is one the store can read as its row's `type`.
// The store writes integers as INTEGER, floats as REAL (NaN as NULL) and strings as BLOB; a whole number under
// the float type and text under the string type read as what they say. Anything else (a blob or text read as
// a number, a number read as a string, a NULL anywhere but a float) comes from a foreign tool or a damaged
// file: read through SQLite's conversions it would be a made-up value, such as the byte "5" read as the
// number 5.
bool StorageFits(int type, int storage) {
  switch (type) {
    case TYPE_INT: return storage == SQLITE_INTEGER;
    case TYPE_FLOAT: return storage == SQLITE_FLOAT || storage == SQLITE_INTEGER || storage == SQLITE_NULL;
    case TYPE_STRING: return storage == SQLITE_BLOB || storage == SQLITE_TEXT;
    default: return false;
  }
}

const char* TypeName(int type) {
  switch (type) {
    case TYPE_INT: return "integer";
    case TYPE_FLOAT: return "float";
    default: return "string";
  }
}

const char* StorageName(int storage) {
  switch (storage) {
    case SQLITE_INTEGER: return "an integer";
    case SQLITE_FLOAT: return "a real";
    case SQLITE_TEXT: return "text";
    case SQLITE_BLOB: return "a blob";
    default: return "NULL";
  }
}

// A stored key for a log line: quoted, at most 40 bytes, control bytes as '?'.
std::string LoggedKey(std::string key) {
  if (key.size() > 40) key = key.substr(0, 40) + "...";
  for (char& c : key)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
  return "\"" + key + "\"";
}

// Reads every row into `values`. Rows of an unknown type, and rows whose value is not stored as their type
// is, are skipped: their keys read as absent, so every getter gives its default, and a later write of the key
// replaces the row. Each kind is reported in one line per load.
Attempt LoadRows(sqlite3* db, const std::string& path, ValueMap* values) {
  sqlite3_stmt* stmt = nullptr;
  int rc = sqlite3_prepare_v2(db, "SELECT key, type, value FROM bubble_kv", -1, &stmt, nullptr);
  if (rc != SQLITE_OK) {
    Attempt a = FromCode(db, rc, "no key-value table");
    if (!IsDamageCode(rc) && (rc & 0xff) == SQLITE_ERROR) a.outcome = Outcome::Damaged;
    return a;
  }
  constexpr int NAMED_MISFITS = 5;
  int skipped = 0;
  int misfits = 0;
  std::string misfitNames;
  while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    std::string key = ColumnBytes(stmt, 0);
    const int type = sqlite3_column_int(stmt, 1);
    // Asked before any read of the value: a read may convert it in place.
    const int storage = sqlite3_column_type(stmt, 2);
    if (type != TYPE_INT && type != TYPE_FLOAT && type != TYPE_STRING) {
      ++skipped;
      continue;
    }
    if (!StorageFits(type, storage)) {
      if (++misfits <= NAMED_MISFITS) {
        misfitNames += (misfits > 1 ? ", " : "") + LoggedKey(key) + " (" + TypeName(type) + " stored as " +
                       StorageName(storage) + ")";
      }
      continue;
    }
    switch (type) {
      case TYPE_INT: {
        const long long v = sqlite3_column_int64(stmt, 2);
        const long long lo = std::numeric_limits<int>::min();
        const long long hi = std::numeric_limits<int>::max();
        (*values)[std::move(key)] = static_cast<int>(v < lo ? lo : (v > hi ? hi : v));
        break;
      }
      case TYPE_FLOAT: {
        // SQLite stores NaN as NULL. A stored double beyond the float range (an edited file) reads as the
        // infinity of its sign rather than an undefined conversion.
        const double d = sqlite3_column_double(stmt, 2);
        const double top = std::numeric_limits<float>::max();
        const float inf = std::numeric_limits<float>::infinity();
        (*values)[std::move(key)] = storage == SQLITE_NULL ? std::numeric_limits<float>::quiet_NaN()
                                    : d > top              ? inf
                                    : d < -top             ? -inf
                                                           : static_cast<float>(d);
        break;
      }
      default:
        (*values)[std::move(key)] = ColumnBytes(stmt, 2);
        break;
    }
  }
  sqlite3_finalize(stmt);
  if (rc != SQLITE_DONE) return FromCode(db, rc, "cannot read values");
  if (skipped > 0) {
    Log::Warning(MODULE, "Key-value store " + path + ": skipped " + std::to_string(skipped) +
                             " value(s) of unknown type");
  }
  if (misfits > 0) {
    const std::string more = misfits > NAMED_MISFITS ? " and " + std::to_string(misfits - NAMED_MISFITS) + " more" : "";
    Log::Warning(MODULE, "Key-value store " + path + ": skipped " + std::to_string(misfits) +
                             " value(s) not stored as their type: " + misfitNames + more);
  }
  return {Outcome::Ok, {}};
}

// Decides whether the open file is a fresh database, one of our stores, or something else.
Attempt CheckOrCreate(sqlite3* db, const std::string& path, ValueMap* values, bool create = true) {
  long long tables = 0;
  // The first read of the file: a file that is not SQLite fails here with SQLITE_NOTADB.
  int rc = QueryInt(db, "SELECT count(*) FROM sqlite_master", &tables);
  if (rc != SQLITE_OK) return FromCode(db, rc, "not an SQLite database");
  long long appId = 0;
  long long version = 0;
  rc = QueryInt(db, "PRAGMA application_id", &appId);
  if (rc == SQLITE_OK) rc = QueryInt(db, "PRAGMA user_version", &version);
  if (rc != SQLITE_OK) return FromCode(db, rc, "cannot read the schema marker");

  if (tables == 0 && appId == 0 && version == 0) {
    // An empty file read without write access holds no values; it is made ours once it can be written.
    if (!create) return {Outcome::Ok, {}};
    // An empty or new file: make it ours.
    const std::string sql = MakeOursSql();
    rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
      Attempt a = FromCode(db, rc, "cannot create the store");
      sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
      return a;
    }
    return {Outcome::Ok, {}};
  }
  if (appId != APPLICATION_ID) return {Outcome::Damaged, "foreign database (unknown schema marker)"};
  if (version != SCHEMA_VERSION) {
    return {Outcome::Damaged, "unknown schema version " + std::to_string(version)};
  }
  const std::string check = QueryText(db, "PRAGMA quick_check(1)", &rc);
  if (rc != SQLITE_OK) return FromCode(db, rc, "integrity check failed");
  if (check != "ok") return {Outcome::Damaged, "integrity check failed: " + check};
  return LoadRows(db, path, values);
}

// `file` as the path of a "file:" URI: every byte but the unreserved ones and '/' percent-encoded.
std::string UriPath(const std::string& file) {
  static constexpr char HEX[] = "0123456789ABCDEF";
  std::string out;
  for (const unsigned char c : file) {
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                       c == '.' || c == '_' || c == '~' || c == '/';
    if (plain) {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += HEX[c >> 4];
      out += HEX[c & 0xF];
    }
  }
  return out;
}

}  // namespace

// WAL: a commit is one append, and a killed process never leaves a half-written store. NORMAL sync keeps
// every commit through a process crash; Save() checkpoints, which syncs it to stable storage. A read-only
// connection keeps the file's journal mode and only prepares the statements (their runs then fail).
int KeyValueStore::Prepare(Db& db) {
  int rc = SQLITE_OK;
  if (!db.readOnly) {
    rc = db.Exec("PRAGMA journal_mode = WAL");
    if (rc == SQLITE_OK) rc = db.Exec("PRAGMA synchronous = NORMAL");
  }
  if (rc == SQLITE_OK) {
    rc = sqlite3_prepare_v3(db.handle, "INSERT OR REPLACE INTO bubble_kv(key, type, value) VALUES(?1, ?2, ?3)", -1,
                            SQLITE_PREPARE_PERSISTENT, &db.upsert, nullptr);
  }
  if (rc == SQLITE_OK) {
    rc = sqlite3_prepare_v3(db.handle, "DELETE FROM bubble_kv WHERE key = ?1", -1, SQLITE_PREPARE_PERSISTENT,
                            &db.remove, nullptr);
  }
  if (rc == SQLITE_OK) {
    rc = sqlite3_prepare_v3(db.handle, "DELETE FROM bubble_kv", -1, SQLITE_PREPARE_PERSISTENT, &db.removeAll,
                            nullptr);
  }
  return rc;
}

bool KeyValueStore::ReopenForWriting() {
  if (!db_ || !db_->readOnly) return db_ != nullptr;
  auto db = std::make_unique<Db>();
  db->file = db_->file;
  // No create flag: the file must still be the one that was read.
  int rc = sqlite3_open_v2(db->file.c_str(), &db->handle, SQLITE_OPEN_READWRITE, nullptr);
  if (rc != SQLITE_OK || sqlite3_db_readonly(db->handle, "main") != 0) return false;
  sqlite3_extended_result_codes(db->handle, 1);
  sqlite3_busy_timeout(db->handle, 2000);
  long long appId = 0;
  rc = QueryInt(db->handle, "PRAGMA application_id", &appId);
  if (rc != SQLITE_OK) return false;
  if (appId == 0) {
    // The file was empty when read: make it ours now.
    const std::string sql = MakeOursSql();
    if (db->Exec(sql.c_str()) != SQLITE_OK) return false;
  } else if (appId != APPLICATION_ID) {
    return false;
  }
  if (Prepare(*db) != SQLITE_OK) return false;
  db->unsaved = std::move(db_->unsaved);
  db->unsavedAll = db_->unsavedAll;
  db_ = std::move(db);
  Log::Info(MODULE, "Key-value store " + path_ + " can be written again");
  return true;
}

KeyValueStore::KeyValueStore() = default;

KeyValueStore::~KeyValueStore() { Close(); }

bool KeyValueStore::IsOpen() const { return db_ != nullptr; }

OpenResult KeyValueStore::Open(const std::string& path) {
  Close();
  openError_.clear();
  OpenResult result;
  const auto fail = [&](const std::string& why) {
    result.status = OpenStatus::Failed;
    result.error = why;
    openError_ = why;
    Log::Error(MODULE, "Key-value store " + path + " cannot be used (" + why + "); values are kept in memory only");
    return result;
  };
  if (path.empty()) return fail("empty path");

  std::error_code ec;
  const std::filesystem::path parent = std::filesystem::path(path).parent_path();
  if (!parent.empty()) {
    if (std::string why = Files::MakeFolder(parent.string()); !why.empty()) return fail(why);
  }

  // SQLite may read a relative name starting with "file:" as a URI with options; an absolute path is
  // always just a file.
  const std::string file = std::filesystem::absolute(path, ec).string();
  if (ec) return fail("cannot resolve the path: " + ec.message());

  // Tries to open the file as our store; on success `db` holds the connection and values_ its rows.
  auto db = std::make_unique<Db>();
  const auto open = [&](const std::string& name, int flags, bool create) -> Attempt {
    db = std::make_unique<Db>();
    db->file = file;
    db->readOnly = (flags & SQLITE_OPEN_READONLY) != 0;
    values_.clear();
    const int rc = sqlite3_open_v2(name.c_str(), &db->handle, flags, nullptr);
    if (rc != SQLITE_OK) return FromCode(db->handle, rc, "cannot open");
    sqlite3_extended_result_codes(db->handle, 1);
    sqlite3_busy_timeout(db->handle, 2000);
    return CheckOrCreate(db->handle, path, &values_, create);
  };
  const auto attempt = [&] {
    MakeStorePrivate(file);
    return open(file, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, true);
  };

  Attempt first = attempt();
  first.reason = OneLine(first.reason);
  if (first.outcome == Outcome::Damaged) {
    db.reset();  // the file must be closed before it is moved
    values_.clear();
    const std::string aside = DamagedName(path);
    std::string moveError;
    if (!MoveStoreFile(path, aside, &moveError)) return fail(first.reason + "; " + moveError);
    Log::Warning(MODULE, "Key-value store " + path + " is damaged or not ours (" + first.reason + "); moved to " +
                             aside + " and replaced by an empty store");
    result.status = OpenStatus::Recovered;
    result.movedTo = aside;
    result.error = first.reason;
    first = attempt();
    first.reason = OneLine(first.reason);
  } else if (first.outcome == Outcome::Failed && std::filesystem::is_regular_file(file, ec)) {
    // A store that can be read but not written (read-only medium, no write permission) still holds the
    // player's progress. Read-only first; then as immutable, for a journalled file whose side files can be
    // neither found nor made.
    const std::string uri = "file:" + UriPath(file);
    const int flags = SQLITE_OPEN_READONLY | SQLITE_OPEN_URI;
    Attempt read = open(uri + "?mode=ro", flags, false);
    if (read.outcome == Outcome::Failed) read = open(uri + "?immutable=1", flags, false);
    if (read.outcome == Outcome::Ok) {
      first = read;
    } else {
      db.reset();
      values_.clear();
    }
  } else {
    result.status = OpenStatus::Ok;
  }
  if (first.outcome != Outcome::Ok) {
    db.reset();
    values_.clear();
    return fail(first.reason);
  }
  // A file without write permission may open "read-write" and only refuse the first write.
  if (!db->readOnly && sqlite3_db_readonly(db->handle, "main") == 1) db->readOnly = true;
  if (db->readOnly) {
    result.status = OpenStatus::ReadOnly;
    result.error = "the file cannot be written";
    Log::Warning(MODULE, "Key-value store " + path + " can be read but not written; its values are used, and " +
                             "each write is kept in memory and retried");
  }

  if (Prepare(*db) != SQLITE_OK) {
    const std::string why = std::string("cannot prepare the store: ") + sqlite3_errmsg(db->handle);
    db.reset();
    values_.clear();
    return fail(why);
  }
  db_ = std::move(db);
  path_ = path;
  return result;
}

void KeyValueStore::Close() {
  // A store closed inside a transaction still keeps what was written.
  depth_ = 0;
  if (db_) {
    Save();
    db_.reset();
  }
  path_.clear();
  values_.clear();
}

int KeyValueStore::GetInt(const std::string& key, int def) const {
  const auto it = values_.find(key);
  if (it == values_.end()) return def;
  const int* v = std::get_if<int>(&it->second);
  return v != nullptr ? *v : def;
}

float KeyValueStore::GetFloat(const std::string& key, float def) const {
  const auto it = values_.find(key);
  if (it == values_.end()) return def;
  const float* v = std::get_if<float>(&it->second);
  return v != nullptr ? *v : def;
}

std::string KeyValueStore::GetString(const std::string& key, const std::string& def) const {
  const auto it = values_.find(key);
  if (it == values_.end()) return def;
  const std::string* v = std::get_if<std::string>(&it->second);
  return v != nullptr ? *v : def;
}

void KeyValueStore::SetInt(const std::string& key, int value) { Put(key, value); }

void KeyValueStore::SetFloat(const std::string& key, float value) { Put(key, value); }

void KeyValueStore::SetString(const std::string& key, const std::string& value) { Put(key, value); }

bool KeyValueStore::HasKey(const std::string& key) const { return values_.count(key) != 0; }

void KeyValueStore::DeleteKey(const std::string& key) {
  if (values_.erase(key) == 0) return;
  Persist(key);
}

void KeyValueStore::DeleteAll() {
  values_.clear();
  if (!db_) return;
  db_->unsaved.clear();
  db_->unsavedAll = true;
  Write("all values");
}

KeyValueStore::Transaction::Transaction(KeyValueStore& store) : store_(store) { ++store_.depth_; }

KeyValueStore::Transaction::~Transaction() {
  if (store_.depth_ == 0 || --store_.depth_ > 0) return;
  std::string what = std::move(store_.pendingWhat_);
  store_.pendingWhat_.clear();
  if (store_.db_ && (store_.db_->unsavedAll || !store_.db_->unsaved.empty())) store_.Write(what);
}

void KeyValueStore::Put(const std::string& key, Value value) {
  // Storing the value already held changes nothing on disk; on a store that cannot be written it would
  // only log another failure.
  const auto held = values_.find(key);
  if (held != values_.end() && held->second == value && !(db_ && db_->unsaved.count(key) != 0)) return;
  values_[key] = std::move(value);
  Persist(key);
}

void KeyValueStore::Persist(const std::string& key) {
  if (!db_) return;
  db_->unsaved.insert(key);
  Write("key \"" + key + "\"");
}

void KeyValueStore::Write(const std::string& what) {
  if (depth_ > 0) {
    // Held back to the transaction's end; its failure line names every key it wrote.
    if (pendingWhat_.find(what) == std::string::npos) pendingWhat_ += (pendingWhat_.empty() ? "" : ", ") + what;
    return;
  }
  std::string why;
  if (CommitUnsaved(&why) == SQLITE_OK) return;
  // One line per write that fails; the held values stay in memory and the next write tries them again.
  Log::Error(MODULE, "Key-value store " + path_ + ": cannot write " + what + ": " + why +
                         "; kept in memory and retried on the next write");
}

int KeyValueStore::CommitUnsaved(std::string* why) {
  if (db_->readOnly && !ReopenForWriting()) {
    *why = "the file cannot be written";
    return SQLITE_READONLY;
  }
  const bool wasAll = db_->unsavedAll;
  const std::unordered_set<std::string> before = db_->unsaved;
  int rc = db_->Exec("BEGIN IMMEDIATE");
  if (rc == SQLITE_OK) rc = WriteUnsaved();
  if (rc == SQLITE_OK) rc = db_->Exec("COMMIT");
  if (rc != SQLITE_OK) {
    *why = sqlite3_errmsg(db_->handle);
    db_->Exec("ROLLBACK");
    // The rollback undid whatever this commit wrote: all of it is unsaved again.
    db_->unsavedAll = wasAll;
    db_->unsaved.insert(before.begin(), before.end());
  }
  return rc;
}

// Writes the held state (value or absence) of every key whose last write did not reach the file, and the
// whole table after a DeleteAll that did not. SQLITE_OK once nothing is left unsaved. Callers wrap it in a
// transaction, so the file never holds part of it.
int KeyValueStore::WriteUnsaved() {
  if (db_->unsavedAll) {
    const int rc = db_->Run(db_->removeAll);
    if (rc != SQLITE_OK) return rc;
    db_->unsavedAll = false;
    for (const auto& entry : values_) db_->unsaved.insert(entry.first);
  }
  int failed = SQLITE_OK;
  for (auto it = db_->unsaved.begin(); it != db_->unsaved.end();) {
    const int rc = WriteKey(*it);
    if (rc == SQLITE_OK) {
      it = db_->unsaved.erase(it);
    } else {
      failed = rc;
      ++it;
    }
  }
  return failed;
}

int KeyValueStore::WriteKey(const std::string& key) {
  const auto it = values_.find(key);
  int rc = SQLITE_OK;
  if (it == values_.end()) {
    rc = sqlite3_bind_blob(db_->remove, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    return rc == SQLITE_OK ? db_->Run(db_->remove) : (sqlite3_clear_bindings(db_->remove), rc);
  }
  sqlite3_stmt* stmt = db_->upsert;
  rc = sqlite3_bind_blob(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
  if (const int* i = std::get_if<int>(&it->second)) {
    if (rc == SQLITE_OK) rc = sqlite3_bind_int(stmt, 2, TYPE_INT);
    if (rc == SQLITE_OK) rc = sqlite3_bind_int(stmt, 3, *i);
  } else if (const float* f = std::get_if<float>(&it->second)) {
    if (rc == SQLITE_OK) rc = sqlite3_bind_int(stmt, 2, TYPE_FLOAT);
    if (rc == SQLITE_OK) rc = std::isnan(*f) ? sqlite3_bind_null(stmt, 3) : sqlite3_bind_double(stmt, 3, *f);
  } else {
    const std::string& s = std::get<std::string>(it->second);
    if (rc == SQLITE_OK) rc = sqlite3_bind_int(stmt, 2, TYPE_STRING);
    if (rc == SQLITE_OK) rc = sqlite3_bind_blob(stmt, 3, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
  }
  return rc == SQLITE_OK ? db_->Run(stmt) : (sqlite3_clear_bindings(stmt), rc);
}

bool KeyValueStore::Save() {
  if (!db_) return true;
  // An open transaction's writes are not the save's to make: they land together at its end.
  const bool pending = depth_ == 0 && (db_->unsavedAll || !db_->unsaved.empty());
  if (db_->readOnly && !pending) return true;  // nothing to write, and no journal of ours to fold
  if (pending) {
    const std::size_t count = Unsaved();
    std::string why;
    if (CommitUnsaved(&why) != SQLITE_OK) {
      Log::Error(MODULE, "Key-value store " + path_ + ": cannot save " + std::to_string(count) +
                             " value(s): " + why);
      return false;
    }
  }
  const int rc = sqlite3_wal_checkpoint_v2(db_->handle, nullptr, SQLITE_CHECKPOINT_FULL, nullptr, nullptr);
  if (rc != SQLITE_OK) {
    Log::Error(MODULE, "Key-value store " + path_ + ": cannot checkpoint: " + sqlite3_errmsg(db_->handle));
    return false;
  }
  return true;
}

std::size_t KeyValueStore::Unsaved() const {
  if (!db_) return values_.size();
  return db_->unsavedAll ? values_.size() : db_->unsaved.size();
}

namespace {

struct PrefsState {
  KeyValueStore store;
  bool opened = false;
  bool warned = false;
};

// Never destroyed: the store may be used from other static destructors, and every write is already in the
// file. The game calls Prefs::Close() on quit to fold the journal into the main file.
PrefsState& PrefsGlobal() {
  static PrefsState* state = new PrefsState;
  return *state;
}

}  // namespace

OpenResult Prefs::Open(const std::string& path) {
  PrefsState& s = PrefsGlobal();
  s.opened = true;
  s.warned = false;
  return s.store.Open(path);
}

void Prefs::Close() {
  PrefsState& s = PrefsGlobal();
  s.store.Close();
  s.opened = false;
  s.warned = false;
}

KeyValueStore& Prefs::Store() {
  PrefsState& s = PrefsGlobal();
  if (!s.opened && !s.warned) {
    s.warned = true;
    Log::Warning(MODULE, "Prefs used before Prefs::Open; values are kept in memory only");
  }
  return s.store;
}

}  // namespace eng

namespace eng {

std::map<std::string, std::string> KeyValueStore::Snapshot() const {
  std::map<std::string, std::string> out;
  for (const auto& [key, value] : values_) {
    if (const int* i = std::get_if<int>(&value)) {
      out[key] = std::to_string(*i);
    } else if (const float* f = std::get_if<float>(&value)) {
      char buffer[32];
      std::snprintf(buffer, sizeof buffer, "%g", static_cast<double>(*f));
      out[key] = buffer;
    } else {
      out[key] = std::get<std::string>(value);
    }
  }
  return out;
}

}  // namespace eng
