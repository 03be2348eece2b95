#pragma once
// Persistent key-value store of 32-bit integers, 32-bit floats and strings, on an SQLite file.
//
// Every Set/Delete is written to the file at once (its own transaction, WAL journal), so a killed
// process keeps everything written before it died. Writes that belong together (several keys of one change
// of progress) are grouped in a Transaction: they reach the file in one commit, so after a kill at any moment
// the file holds all of them or none. A write that fails (full disk, file-size limit, read-only file) logs
// one line and keeps the value in memory; every later write, and Save(), first writes what is still
// unsaved, again in one commit. Save() also checkpoints the journal into the main file. Reads come from an in-memory copy and never touch
// the disk. A key holds one type at a time: setting a string on an integer key replaces it, and a
// typed getter on a key of another type returns its default. A row of the file whose value is not stored as
// its type is (a blob under the integer type, from a foreign tool or a damaged file) is skipped at Open with
// one warning line: its key reads as absent.
//
// A store that is not open (never opened, closed, or failed to open) works the same on memory only.
// Main thread only. Keys and values are outside input; they only ever reach SQL as bound parameters.
#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <variant>

namespace eng {

enum class OpenStatus {
  Ok,         // the file was opened (or created) and its values loaded
  Recovered,  // the file was damaged or not ours: it was moved aside and replaced by an empty store
  Failed,     // no file could be used; the store works on memory only
  ReadOnly,   // the file was read but cannot be written: its values are used, and writes stay in memory
              // (each failure logged) until a later write finds the file writable again
};

struct OpenResult {
  OpenStatus status = OpenStatus::Failed;
  std::string movedTo;  // Recovered: where the damaged file now is
  std::string error;    // Recovered/Failed/ReadOnly: what was wrong, for the log and the player's report

  // True when values are persisted (Ok or Recovered).
  bool Persistent() const { return status == OpenStatus::Ok || status == OpenStatus::Recovered; }
};

class KeyValueStore {
 public:
  KeyValueStore();
  ~KeyValueStore();
  KeyValueStore(const KeyValueStore&) = delete;
  KeyValueStore& operator=(const KeyValueStore&) = delete;

  // Opens (creating it and its folders if needed) the store file at `path`, replacing the values held
  // now by the file's. A damaged or foreign file is logged (one warning naming it), renamed to
  // "<path>.damaged-<unix seconds>" and replaced by an empty store. An open store is closed first.
  OpenResult Open(const std::string& path);
  // Saves, closes the file and leaves an empty in-memory store.
  void Close();
  bool IsOpen() const;
  // Path of the open file ("" when not open).
  const std::string& Path() const { return path_; }

  int GetInt(const std::string& key, int def = 0) const;
  float GetFloat(const std::string& key, float def = 0.0f) const;
  std::string GetString(const std::string& key, const std::string& def = "") const;
  void SetInt(const std::string& key, int value);
  void SetFloat(const std::string& key, float value);
  void SetString(const std::string& key, const std::string& value);
  bool HasKey(const std::string& key) const;
  void DeleteKey(const std::string& key);
  void DeleteAll();
  // Every key held, with its value as text (whole and decimal numbers in decimal), sorted by key.
  std::map<std::string, std::string> Snapshot() const;

  // Makes sure every value held is committed to the file and the journal is folded into it.
  // Returns false (after logging) when something could not be written; true when not open. Inside a
  // transaction it only folds the journal: the transaction's writes wait for its end.
  bool Save();
  // How many of the values held have not reached a file: those whose writes failed, or, with no file open
  // (none could be opened or made, or none was asked for), every value held.
  std::size_t Unsaved() const;
  // Why the last Open found no file it could use (the reason its result gave), "" when it found one (even one
  // that can only be read) and before any Open. Kept through Close: it tells what the run could keep.
  const std::string& OpenError() const { return openError_; }

  // Groups the writes made while it lives into one commit, made when it ends (the outermost one, when
  // nested). Reads see the new values at once. The commit that fails is logged and retried like any write.
  // Keep it within one call: a transaction held across frames would hold back every write meanwhile.
  class Transaction {
   public:
    explicit Transaction(KeyValueStore& store);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

   private:
    KeyValueStore& store_;
  };
  bool InTransaction() const { return depth_ > 0; }

 private:
  using Value = std::variant<int, float, std::string>;
  class Db;

  void Put(const std::string& key, Value value);
  // Marks `key` unsaved and, outside a transaction, writes what is unsaved; `what` names the write in the
  // failure line.
  void Persist(const std::string& key);
  void Write(const std::string& what);
  // Writes everything unsaved in one commit; on failure rolls back and leaves all of it unsaved.
  int CommitUnsaved(std::string* why);
  int WriteUnsaved();
  int WriteKey(const std::string& key);
  static int Prepare(Db& db);
  // Swaps a read-only connection for a writable one when the file has become writable.
  bool ReopenForWriting();

  std::unordered_map<std::string, Value> values_;
  std::unique_ptr<Db> db_;
  std::string path_;
  std::string openError_;
  int depth_ = 0;            // open transactions
  std::string pendingWhat_;  // names the writes a transaction holds back, for its failure line
};

// Static facade over the one process-wide store (the game's progress lives in it).
// Used before Open it works on memory only and logs one warning. Main thread only.
class Prefs {
 public:
  static OpenResult Open(const std::string& path);
  // Closes the file; the next use before another Open warns again.
  static void Close();
  static KeyValueStore& Store();

  static int GetInt(const std::string& key, int def = 0) { return Store().GetInt(key, def); }
  static float GetFloat(const std::string& key, float def = 0.0f) { return Store().GetFloat(key, def); }
  static std::string GetString(const std::string& key, const std::string& def = "") {
    return Store().GetString(key, def);
  }
  static void SetInt(const std::string& key, int value) { Store().SetInt(key, value); }
  static void SetFloat(const std::string& key, float value) { Store().SetFloat(key, value); }
  static void SetString(const std::string& key, const std::string& value) { Store().SetString(key, value); }
  static bool HasKey(const std::string& key) { return Store().HasKey(key); }
  static void DeleteKey(const std::string& key) { Store().DeleteKey(key); }
  static void DeleteAll() { Store().DeleteAll(); }
  static bool Save() { return Store().Save(); }
  static std::size_t Unsaved() { return Store().Unsaved(); }
  static const std::string& OpenError() { return Store().OpenError(); }
  static std::map<std::string, std::string> Snapshot() { return Store().Snapshot(); }

  // A transaction on the process-wide store: every key written while it lives lands in one commit.
  class Transaction : public KeyValueStore::Transaction {
   public:
    Transaction() : KeyValueStore::Transaction(Store()) {}
  };
};

}  // namespace eng
